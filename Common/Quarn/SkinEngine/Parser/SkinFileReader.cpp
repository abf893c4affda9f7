#include "Quarn/SkinEngine/Parser/SkinFileReader.h"

#include <cstddef>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <vector>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/framework/MemoryManager.hpp>
#include <xercesc/framework/XMLAttr.hpp>
#include <xercesc/framework/XMLDocumentHandler.hpp>
#include <xercesc/framework/XMLElementDecl.hpp>
#include <xercesc/internal/XMLReader.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "Quarn/SkinEngine/Parser/EntitySizes.h"
#include "Quarn/SkinEngine/Parser/ReadingBudget.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

namespace {

using namespace xercesc;
using Core::CCharString;

constexpr XMLSize_t kMaxEntityExpansions = 10000;

/// Keeps the XML platform started. There is one for as long as the module is loaded, because each start leaks locks.
/// Once started, it lets each thread parse with a reader of its own. [any thread]
class CXmlPlatform {
public:
    CXmlPlatform() {
        try {
            XMLPlatformUtils::Initialize("en_US");
            m_isStarted = true;
        } catch (const XMLException&) {
            m_isStarted = false;
        }
    }
    CXmlPlatform(const CXmlPlatform&) = delete;
    ~CXmlPlatform() {
        if (m_isStarted) XMLPlatformUtils::Terminate();
    }

    bool IsStarted() const { return m_isStarted; }

private:
    bool m_isStarted;
};

/// Gives a text back to the memory that it came from.
class CTextReleaser {
public:
    explicit CTextReleaser(MemoryManager& memory = *XMLPlatformUtils::fgMemoryManager) : m_memory(&memory) {}

    template <class Character>
    void operator()(Character* text) const {
        XMLString::release(&text, m_memory);
    }

private:
    MemoryManager* m_memory;
};

CCharString Narrow(const XMLCh* text, MemoryManager& memory = *XMLPlatformUtils::fgMemoryManager) {
    return std::unique_ptr<char, CTextReleaser>(XMLString::transcode(text, &memory), CTextReleaser(memory)).get();
}

auto Widen(const char* text) { return std::unique_ptr<XMLCh, CTextReleaser>(XMLString::transcode(text)); }

class CXMLNamedAttributes : public Containers::CNamedAttributes {
public:
    CXMLNamedAttributes(const Attributes& attributes, MemoryManager& memory) {
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            SetValue(Narrow(attributes.getQName(i), memory).GetString(),
                     Narrow(attributes.getValue(i), memory).GetString());
        }
    }
};

/// Spends `units` of `budget`, and stops the reader when that spends it, as if memory had run out: the reader is built
/// to pass that on. While an exception unwinds, nothing is stopped, so that the clean-up can go on.
void Spend(CReadingBudget& budget, std::uint64_t units) {
    if (!budget.Spend(units) && std::uncaught_exceptions() == 0) throw OutOfMemoryException();
}

/// Reading a document allocates everything from here, and each block is spent from the document's budget before it is
/// taken: every reader that an expansion pushes, every buffer that it grows and every copy of what it produced, the
/// reader's own and those that the callbacks make. A block costs its bytes, for as long as it lives and after. Only
/// the reader that an expansion pushes, 160 KB of buffers for any text, costs no more than an expansion can use of
/// it once it is given back; while it lives, it costs all of its bytes, so that what is held at once never passes the
/// budget. Only reading is stopped: making and taking down the reader may always allocate. The reader does not give
/// back everything that it was building when it was stopped, so whatever it leaves is given back here, once it is
/// gone. [one thread: the reader's]
class CBudgetedMemory : public MemoryManager {
public:
    explicit CBudgetedMemory(CReadingBudget& budget) : m_budget(budget) {
        static_assert(sizeof(XMLReader) > CReadingBudget::kExpansionCost);
        m_blocks.previous = m_blocks.next = &m_blocks;
        m_blocks.isReader = false;
    }
    CBudgetedMemory(const CBudgetedMemory&) = delete;
    ~CBudgetedMemory() override {
        while (m_blocks.next != &m_blocks) deallocate(reinterpret_cast<std::byte*>(m_blocks.next) + kHeaderSize);
    }

    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }

    void* allocate(XMLSize_t size) override {
        if (m_isReading)
            Spend(m_budget, size + CReadingBudget::kBlockCost);
        else
            m_budget.Spend(size + CReadingBudget::kBlockCost);
        auto* block = static_cast<SBlock*>(::operator new(kHeaderSize + size, std::nothrow));
        if (!block) throw OutOfMemoryException();
        block->isReader = size == GetReaderSize();
        block->previous = &m_blocks;
        block->next = m_blocks.next;
        m_blocks.next = block->next->previous = block;
        return reinterpret_cast<std::byte*>(block) + kHeaderSize;
    }

    void deallocate(void* memory) override {
        if (!memory) return;
        auto* block = reinterpret_cast<SBlock*>(static_cast<std::byte*>(memory) - kHeaderSize);
        block->previous->next = block->next;
        block->next->previous = block->previous;
        if (block->isReader) m_budget.Refund(GetReaderSize() - CReadingBudget::kExpansionCost);
        ::operator delete(block);
    }

    /// Marks the time in which a spent budget stops the reader.
    class CReading {
    public:
        explicit CReading(CBudgetedMemory& memory) : m_memory(memory) { m_memory.m_isReading = true; }
        CReading(const CReading&) = delete;
        ~CReading() { m_memory.m_isReading = false; }

    private:
        CBudgetedMemory& m_memory;
    };

private:
    /// What the reader asks for to make a reader: the reader, behind the memory manager that made it.
    static XMLSize_t GetReaderSize() {
        return XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*)) + sizeof(XMLReader);
    }

    /// Stands before each block.
    struct SBlock {
        SBlock* previous;
        SBlock* next;
        bool isReader;  ///< of the document or of an expansion
    };
    /// What a block takes before the memory that it gives, so that this is as aligned as the heap's own blocks.
    static constexpr std::size_t kHeaderSize = (sizeof(SBlock) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                                               __STDCPP_DEFAULT_NEW_ALIGNMENT__ * __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    CReadingBudget& m_budget;
    SBlock m_blocks;  ///< the ring of live blocks
    bool m_isReading = false;
};

/// Spends on what the reader does for each element and no block shows: it looks at every attribute that the DOCTYPE
/// declares for the element, gives the element those that it adds, and resolves each prefix by passing over the
/// namespace declarations of every open element. It is told of each element when all of that is done, after the
/// element has been handed on. It also knows when the content being read comes from an expansion.
/// [one thread: the reader's]
class CElementWork : public XMLDocumentHandler {
public:
    explicit CElementWork(CReadingBudget& budget) : m_budget(budget) {}

    /// Whether the content being read comes from an entity that the reader expands.
    bool IsExpanding() const { return m_expansions > 0; }

    void startElement(const XMLElementDecl& element, unsigned int, const XMLCh*, const RefVectorOf<XMLAttr>& attributes,
                      XMLSize_t count, bool isEmpty, bool) override {
        const std::uint64_t declared = element.hasAttDefs() ? element.getAttDefList().getAttDefCount() : 0;
        std::uint64_t added = 0, declarations = 0, prefixes = 0;
        for (XMLSize_t i = 0; i < count; ++i) {
            const XMLAttr& attribute = *attributes.elementAt(i);
            added += !attribute.getSpecified();
            const bool isDeclaration = XMLString::equals(attribute.getQName(), XMLUni::fgXMLNSString) ||
                                       XMLString::equals(attribute.getPrefix(), XMLUni::fgXMLNSString);
            declarations += isDeclaration;
            const XMLCh* prefix = attribute.getPrefix();
            prefixes += !isDeclaration && prefix && *prefix;
        }
        m_declarations.push_back(declarations);
        m_openDeclarations += declarations;
        // The element's own prefix is resolved at both of its tags.
        const std::uint64_t lookups = (2 + prefixes) * m_openDeclarations;
        if (isEmpty) Close();
        Spend(m_budget, declared * CReadingBudget::kDeclaredAttributeCost +
                            added * CReadingBudget::kAddedAttributeCost +
                            lookups * CReadingBudget::kNamespaceLookupCost);
    }

    void endElement(const XMLElementDecl&, unsigned int, bool, const XMLCh*) override { Close(); }

    void docCharacters(const XMLCh*, XMLSize_t, bool) override {}
    void docComment(const XMLCh*) override {}
    void docPI(const XMLCh*, const XMLCh*) override {}
    void endDocument() override {}
    void endEntityReference(const XMLEntityDecl&) override { m_expansions -= m_expansions > 0; }
    void ignorableWhitespace(const XMLCh*, XMLSize_t, bool) override {}
    void resetDocument() override {}
    void startDocument() override {}
    void startEntityReference(const XMLEntityDecl&) override { ++m_expansions; }
    void XMLDecl(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*) override {}

private:
    void Close() {
        if (m_declarations.empty()) return;
        m_openDeclarations -= m_declarations.back();
        m_declarations.pop_back();
    }

    CReadingBudget& m_budget;
    std::vector<std::uint64_t> m_declarations;  ///< of each open element
    std::uint64_t m_openDeclarations = 0;
    std::size_t m_expansions = 0;  ///< open in the content
};

/// Thrown through the reader to stop it; the reason is in the log.
struct SReadingRefused {};

class CReaderCallbacks : public DefaultHandler {
public:
    CReaderCallbacks(const char* displayName, IParserElementHandler& handler, SReadPosition& position, CParseLog log,
                     CReadingBudget& budget, MemoryManager& memory, const CElementWork& elements)
        : m_displayName(displayName),
          m_handler(handler),
          m_position(position),
          m_log(log),
          m_budget(budget),
          m_memory(memory),
          m_elements(elements) {}

    bool IsOk() const { return m_ok; }
    /// Whether the handler spent the budget, and so stopped the reader.
    bool IsStoppedByHandler() const { return m_isStoppedByHandler; }

    void setDocumentLocator(const Locator* locator) override { m_locator = locator; }

    void startElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName, const Attributes& attributes) override {
        // An element that the document does not hold is spent on before the handler's work on it, not after.
        if (m_elements.IsExpanding())
            Spend(m_budget,
                  CReadingBudget::kAddedElementCost + attributes.getLength() * CReadingBudget::kAddedAttributeCost);
        const CCharString name = Narrow(qualifiedName, m_memory);
        m_position = {name, GetLine()};
        CXMLNamedAttributes values(attributes, m_memory);
        m_handler.OnElementOpen(name.GetString(), values);
        StopIfSpent();
    }

    void endElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName) override {
        m_position.line = GetLine();
        m_handler.OnElementClose(Narrow(qualifiedName, m_memory).GetString());
        StopIfSpent();
    }

    void internalEntityDecl(const XMLCh* name, const XMLCh* value) override {
        const std::size_t work = m_entities.GetWork();
        const std::u16string refused = m_entities.Admit(name, value);
        if (refused.empty()) {
            Spend(m_budget, (m_entities.GetWork() - work) * CReadingBudget::kMeasureStepCost);
            return;
        }
        const std::u16string reason = u"entity '" + refused + u"' is too large or refers to itself";
        fatalError(SAXParseException(reason.c_str(), *m_locator));
        throw SReadingRefused();
    }

    /// Logs that the document was refused because reading it spent its budget.
    void RefuseAsTooCostly() {
        m_ok = m_log.Error(
            Core::FormatText("Fatal error line %d: reading the document would take more than the ", GetLine()) +
            std::to_string(m_budget.GetLimit()).c_str() + " units of work that its " +
            std::to_string(m_budget.GetDocumentBytes()).c_str() +
            " bytes allow: its DOCTYPE makes the reader expand or add too much (" + m_displayName + ")");
    }

    void warning(const SAXParseException& problem) override { m_log.Warning(Describe("%d: ", problem)); }
    void error(const SAXParseException& problem) override { m_ok = m_log.Error(Describe("line %d: ", problem)); }
    void fatalError(const SAXParseException& problem) override {
        m_ok = m_log.Error(Describe("Fatal error line %d: ", problem));
    }

private:
    int GetLine() const { return m_locator ? static_cast<int>(m_locator->getLineNumber()) : 0; }

    /// The handler logged why, if it spent the budget.
    void StopIfSpent() {
        if (!m_budget.IsSpent()) return;
        m_ok = false;
        m_isStoppedByHandler = true;
        throw SReadingRefused();
    }

    CCharString Describe(const char* lineFormat, const SAXParseException& problem) const {
        return Core::FormatText(lineFormat, static_cast<int>(problem.getLineNumber())) + Narrow(problem.getMessage()) +
               " (" + m_displayName + ")";
    }

    const char* m_displayName;
    IParserElementHandler& m_handler;
    SReadPosition& m_position;
    CParseLog m_log;
    CReadingBudget& m_budget;
    MemoryManager& m_memory;
    const CElementWork& m_elements;
    const Locator* m_locator = nullptr;
    CEntitySizes m_entities;
    bool m_ok = true;
    bool m_isStoppedByHandler = false;
};

/// Skins come from strangers: their DOCTYPE may neither fetch anything nor make reading cost more than their size.
/// False when the reader logged an error, a refusal as too costly among them.
bool Parse(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
           CParseLog log, CReadingBudget& budget) {
    CBudgetedMemory memory(budget);
    CElementWork elements(budget);
    CReaderCallbacks callbacks(displayName, handler, position, log, budget, memory, elements);
    SecurityManager limits;
    limits.setEntityExpansionLimit(kMaxEntityExpansions);
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader(&memory));
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &limits);
    reader->setContentHandler(&callbacks);
    reader->setErrorHandler(&callbacks);
    reader->setDeclarationHandler(&callbacks);
    reader->installAdvDocHandler(&elements);
    try {
        const CBudgetedMemory::CReading reading(memory);
        reader->parse(LocalFileInputSource(Widen(path).get()));
    } catch (const OutOfMemoryException&) {
        if (!budget.IsSpent()) throw;
    } catch (const SReadingRefused&) {
        if (!callbacks.IsStoppedByHandler()) throw;
    }
    // While the reader lives, it can still tell where it stopped.
    if (budget.IsSpent() && !callbacks.IsStoppedByHandler()) callbacks.RefuseAsTooCostly();
    return callbacks.IsOk();
}

}  // namespace

bool ReadSkinFile(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
                  CParseLog log, CReadingBudget& budget) {
    static const CXmlPlatform platform;
    if (!platform.IsStarted()) return log.Error("Unknown internal error");
    try {
        return Parse(path, displayName, handler, position, log, budget);
    } catch (const SReadingRefused&) {
        return false;
    } catch (const OutOfMemoryException&) {
        return log.Error("Out of memory");
    } catch (const std::bad_alloc&) {
        return log.Error("Out of memory");
    } catch (...) {
        return log.Error("Internal error");
    }
}

}  // namespace Quarn::SkinEngine
