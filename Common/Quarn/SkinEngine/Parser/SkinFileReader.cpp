#include "Quarn/SkinEngine/Parser/SkinFileReader.h"

#include <cstddef>
#include <cstring>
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
#include <xercesc/parsers/SAX2XMLReaderImpl.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/util/BinMemInputStream.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>
#include <xercesc/validators/DTD/DTDAttDef.hpp>
#include <xercesc/validators/DTD/DTDElementDecl.hpp>
#include <xercesc/validators/DTD/DTDEntityDecl.hpp>

#include "Quarn/SkinEngine/Parser/EntitySizes.h"
#include "Quarn/SkinEngine/Parser/LoadBudget.h"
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

/// Thrown through the reader to stop it; the reason is in the log.
struct SReadingRefused {};

/// Stops the reader once its budget is spent, with one logged error. It is called only where the reader expects to be
/// stopped: from its callbacks and the errors that it reports, among them the early end of a document whose budget is
/// spent; never from inside its allocations, which could leave it holding a block that it has already given back.
/// [one thread: the reader's]
class CBudgetStop {
public:
    CBudgetStop(CLoadBudget& budget, const char* displayName, CParseLog log)
        : m_budget(budget), m_displayName(displayName), m_log(log) {}

    const char* GetDisplayName() const { return m_displayName; }
    void SetLocator(const Locator* locator) { m_locator = locator; }
    /// Once the reader has ended its document, its locator points into readers that it has taken down: where it
    /// stopped is then the line of its last element.
    void EndReading(int lastLine) {
        m_locator = nullptr;
        m_lastLine = lastLine;
    }
    int GetLine() const { return m_locator ? static_cast<int>(m_locator->getLineNumber()) : m_lastLine; }
    bool IsRefused() const { return m_isRefused; }
    /// For the document that declares a DOCTYPE, whose declarations may make reading cost more than its bytes.
    void NoteDoctype() { m_hasDoctype = true; }

    /// Spends `units`, and stops the reader if the budget is spent, by them or by what the reader spent before.
    void Spend(std::uint64_t units) {
        m_budget.Spend(units);
        // While an exception unwinds, nothing is stopped, so that the clean-up can go on.
        if (m_budget.IsSpent() && std::uncaught_exceptions() == 0) {
            Refuse();
            throw SReadingRefused();
        }
    }

    /// Stops the reader without a word once the handler has spent the budget: it logged why. Only right after a
    /// handler, before which `Spend` found the budget unspent.
    void StopIfSpentByHandler() {
        if (!m_budget.IsSpent()) return;
        m_isRefused = true;
        throw SReadingRefused();
    }

    /// Logs, once, that the document was refused because reading it spent its budget: the reader's own limit, which
    /// only what a DOCTYPE declares makes it pass, or the load's, which names the work that spent the most of it.
    void Refuse() {
        if (m_isRefused) return;
        m_isRefused = true;
        const CCharString line = Core::FormatText("Fatal error line %d: ", GetLine());
        if (!m_budget.IsReadingLimitPassed()) {
            m_log.Error(line + m_budget.DescribeRefusal("reading files", m_displayName));
            return;
        }
        const std::string allowed = std::to_string(m_budget.GetReadingLimit()) + " units of work that its " +
                                    std::to_string(m_budget.GetDocumentBytes()) + " bytes allow";
        m_log.Error(line + "reading the document would take more than the " + allowed.c_str() +
                    (m_hasDoctype ? ": its DOCTYPE makes the reader expand or add too much" : "") + " (" +
                    m_displayName + ")");
    }

private:
    CLoadBudget& m_budget;
    const char* m_displayName;
    CParseLog m_log;
    const Locator* m_locator = nullptr;
    int m_lastLine = 0;
    bool m_isRefused = false;
    bool m_hasDoctype = false;
};

/// Gives the reader the document a little at a time, and ends it once the budget is spent. All that the reader does
/// follows from what it reads, so between two readings it can do no more than a few hundred bytes of the document
/// make it do, even where it reports nothing; once the document ends, it stops as at the end of any truncated file.
/// The file stays with its source: a stopped reader may leave its stream behind, as it leaves other blocks.
/// [one thread: the reader's]
class CBudgetedFileStream : public BinInputStream {
public:
    /// The most that the reader is given at once.
    static constexpr XMLSize_t kStep = 512;

    CBudgetedFileStream(BinInputStream& file, const CReadingBudget& budget) : m_file(file), m_budget(budget) {}

    XMLFilePos curPos() const override { return m_file.curPos(); }
    XMLSize_t readBytes(XMLByte* toFill, XMLSize_t maxToRead) override {
        return m_budget.IsSpent() ? 0 : m_file.readBytes(toFill, maxToRead < kStep ? maxToRead : kStep);
    }
    const XMLCh* getContentType() const override { return m_file.getContentType(); }

private:
    BinInputStream& m_file;
    const CReadingBudget& m_budget;
};

/// Reading a document allocates everything from here, and each block is spent from the document's budget: every
/// reader that an expansion pushes, every buffer that it grows and every copy of what it produced, the reader's own
/// and those that the callbacks make. Nothing is refused here: the reader is stopped at its next callback. A block
/// costs its bytes, for as long as it lives and after. Only a reader, 160 KB of buffers for any text, costs no more
/// than an expansion's own work once it is given back, and is kept for the next expansion; while it lives, it costs
/// all of its bytes, so that what is held at once follows the budget. It is told from other blocks of its size by the
/// stream over the entity's text or the file, which the reader makes just before it. The reader does not give back
/// everything that it was building when it was stopped, so whatever it leaves is given back here, once it is gone.
/// [one thread: the reader's]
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
        while (SBlock* reader = TakeFreeReader()) ::operator delete(reader);
    }

    MemoryManager* getExceptionMemoryManager() override { return XMLPlatformUtils::fgMemoryManager; }

    void* allocate(XMLSize_t size) override {
        m_budget.Spend(size + CReadingBudget::kBlockCost);
        const bool isReader = m_isAfterStream && size == GetObjectSize(sizeof(XMLReader));
        // An expansion reads all of its entity's text, wherever it goes: in an attribute that the DOCTYPE declares as
        // tokens, spaces are read and dropped and show no block. The reader makes the stream over the text just
        // before the reader over it.
        if (isReader) m_budget.Spend(GetEntityLength(m_lastBlock) * CReadingBudget::kCharacterCost);
        m_isAfterStream =
            size == GetObjectSize(sizeof(BinMemInputStream)) || size == GetObjectSize(sizeof(CBudgetedFileStream));
        SBlock* block = isReader ? TakeFreeReader() : nullptr;
        if (!block) block = static_cast<SBlock*>(::operator new(kHeaderSize + size, std::nothrow));
        if (!block) throw OutOfMemoryException();
        block->isReader = isReader;
        block->previous = &m_blocks;
        block->next = m_blocks.next;
        m_blocks.next = block->next->previous = block;
        void* const memory = reinterpret_cast<std::byte*>(block) + kHeaderSize;
        m_lastBlock = memory;
        return memory;
    }

    void deallocate(void* memory) override {
        if (!memory) return;
        auto* block = reinterpret_cast<SBlock*>(static_cast<std::byte*>(memory) - kHeaderSize);
        if (memory == m_lastBlock) m_lastBlock = nullptr;
        block->previous->next = block->next;
        block->next->previous = block->previous;
        if (block->isReader) {
            m_budget.Refund(GetObjectSize(sizeof(XMLReader)) - CReadingBudget::kExpansionCost);
            // Most of an expansion's time went into taking a fresh reader's memory from the system and giving it back.
            block->next = m_freeReaders;
            m_freeReaders = block;
            return;
        }
        ::operator delete(block);
    }

private:
    /// What the reader asks for to make an object of `size` bytes: the object, behind the memory manager that made it.
    static XMLSize_t GetObjectSize(std::size_t size) {
        return XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*)) + size;
    }

    /// The characters of the entity's text that the stream made in `memory` reads; 0 for any other object.
    static std::uint64_t GetEntityLength(const void* memory) {
        static const BinMemInputStream probe(nullptr, 0, BinMemInputStream::BufOpt_Reference);
        if (!memory) return 0;
        const auto* object = static_cast<const std::byte*>(memory) +
                             XMLPlatformUtils::alignPointerForNewBlockAllocation(sizeof(MemoryManager*));
        // The object is a stream over an entity's text only if it has the class of one.
        if (std::memcmp(object, &probe, sizeof(void*)) != 0) return 0;
        return reinterpret_cast<const BinMemInputStream*>(object)->getSize() / sizeof(XMLCh);
    }

    /// Stands before each block.
    struct SBlock {
        SBlock* previous;
        SBlock* next;   ///< of a free reader: the next free one
        bool isReader;  ///< of an expansion or of the document
    };

    SBlock* TakeFreeReader() {
        SBlock* reader = m_freeReaders;
        if (reader) m_freeReaders = reader->next;
        return reader;
    }
    /// What a block takes before the memory that it gives, so that this is as aligned as the heap's own blocks.
    static constexpr std::size_t kHeaderSize = (sizeof(SBlock) + __STDCPP_DEFAULT_NEW_ALIGNMENT__ - 1) /
                                               __STDCPP_DEFAULT_NEW_ALIGNMENT__ * __STDCPP_DEFAULT_NEW_ALIGNMENT__;

    CReadingBudget& m_budget;
    SBlock m_blocks;               ///< the ring of live blocks
    bool m_isAfterStream = false;  ///< the last block was of the size of a stream over an entity's text or the file
    const void* m_lastBlock = nullptr;  ///< the memory of the last block given, for as long as it lives
    /// Readers given back, kept for the next expansions: no more than were ever alive at once, which the budget paid.
    SBlock* m_freeReaders = nullptr;
};

/// The document, read through a `CBudgetedFileStream` from `memory`. It must outlive the reader that reads it.
class CBudgetedFileSource : public LocalFileInputSource {
public:
    CBudgetedFileSource(const XMLCh* path, const CReadingBudget& budget, MemoryManager& memory)
        : LocalFileInputSource(path), m_budget(budget), m_memory(memory) {}

    BinInputStream* makeStream() const override {
        m_file.reset(LocalFileInputSource::makeStream());
        return m_file ? new (&m_memory) CBudgetedFileStream(*m_file, m_budget) : nullptr;
    }

private:
    const CReadingBudget& m_budget;
    MemoryManager& m_memory;
    mutable std::unique_ptr<BinInputStream> m_file;
};

/// Spends on what the reader does for each element and no block shows: it looks at every attribute that the DOCTYPE
/// declares for the element, gives the element those that it adds, with their values, and resolves each prefix by
/// passing over the namespace declarations of every open element. It is told of each element when all of that is
/// done, after the element has been handed on. It also spends on each expansion in the content, for the text that it
/// reads, and knows when the content being read comes from one. [one thread: the reader's]
class CElementWork : public XMLDocumentHandler {
public:
    explicit CElementWork(CBudgetStop& stop) : m_stop(stop) {}

    /// Whether the content being read comes from an entity that the reader expands.
    bool IsExpanding() const { return m_expansions > 0; }

    void startElement(const XMLElementDecl& element, unsigned int, const XMLCh*, const RefVectorOf<XMLAttr>& attributes,
                      XMLSize_t count, bool isEmpty, bool) override {
        const std::uint64_t declared = element.hasAttDefs() ? element.getAttDefList().getAttDefCount() : 0;
        std::uint64_t added = 0, addedCharacters = 0, declarations = 0, prefixes = 0;
        for (XMLSize_t i = 0; i < count; ++i) {
            const XMLAttr& attribute = *attributes.elementAt(i);
            if (!attribute.getSpecified()) {
                ++added;
                addedCharacters += XMLString::stringLen(attribute.getValue());
            }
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
        m_stop.Spend(declared * CReadingBudget::kDeclaredAttributeCost + added * CReadingBudget::kAddedAttributeCost +
                     addedCharacters * CReadingBudget::kCharacterCost + lookups * CReadingBudget::kNamespaceLookupCost);
    }

    void endElement(const XMLElementDecl&, unsigned int, bool, const XMLCh*) override {
        Close();
        m_stop.Spend(0);
    }

    void docCharacters(const XMLCh*, XMLSize_t, bool) override { m_stop.Spend(0); }
    void docComment(const XMLCh*) override { m_stop.Spend(0); }
    void docPI(const XMLCh*, const XMLCh*) override { m_stop.Spend(0); }
    void endDocument() override {}
    void endEntityReference(const XMLEntityDecl&) override { m_expansions -= m_expansions > 0; }
    void ignorableWhitespace(const XMLCh*, XMLSize_t, bool) override { m_stop.Spend(0); }
    void resetDocument() override {}
    void startDocument() override {}
    // The text that it reads was spent on with the reader that the expansion pushed.
    void startEntityReference(const XMLEntityDecl&) override {
        ++m_expansions;
        m_stop.Spend(CReadingBudget::kContentExpansionCost);
    }
    void XMLDecl(const XMLCh*, const XMLCh*, const XMLCh*, const XMLCh*) override {}

private:
    void Close() {
        if (m_declarations.empty()) return;
        m_openDeclarations -= m_declarations.back();
        m_declarations.pop_back();
    }

    CBudgetStop& m_stop;
    std::vector<std::uint64_t> m_declarations;  ///< of each open element
    std::uint64_t m_openDeclarations = 0;
    std::size_t m_expansions = 0;  ///< open in the content
};

/// The reader, stopped also between the declarations of the DOCTYPE, where it reports them, the white space that
/// parameter references bring and what it skips, and spending on the defaults that it reads. [one thread: the
/// reader's]
class CBudgetedReader : public SAX2XMLReaderImpl {
public:
    CBudgetedReader(MemoryManager& memory, CBudgetStop& stop) : SAX2XMLReaderImpl(&memory), m_stop(stop) {}

    void attDef(const DTDElementDecl& element, const DTDAttDef& attribute, bool isIgnored) override {
        SAX2XMLReaderImpl::attDef(element, attribute, isIgnored);
        const XMLCh* value = attribute.getValue();
        m_stop.Spend((value ? XMLString::stringLen(value) : 0) * CReadingBudget::kCharacterCost);
    }
    void doctypeDecl(const DTDElementDecl& root, const XMLCh* const publicId, const XMLCh* const systemId,
                     const bool hasIntSubset, const bool hasExtSubset) override {
        m_stop.NoteDoctype();
        SAX2XMLReaderImpl::doctypeDecl(root, publicId, systemId, hasIntSubset, hasExtSubset);
    }
    void doctypeComment(const XMLCh* comment) override {
        SAX2XMLReaderImpl::doctypeComment(comment);
        m_stop.Spend(XMLString::stringLen(comment) * CReadingBudget::kCharacterCost);
    }
    void doctypePI(const XMLCh* target, const XMLCh* data) override {
        SAX2XMLReaderImpl::doctypePI(target, data);
        m_stop.Spend(XMLString::stringLen(data) * CReadingBudget::kCharacterCost);
    }
    void doctypeWhitespace(const XMLCh* characters, XMLSize_t length) override {
        SAX2XMLReaderImpl::doctypeWhitespace(characters, length);
        m_stop.Spend(length * CReadingBudget::kCharacterCost);
    }
    void elementDecl(const DTDElementDecl& element, bool isIgnored) override {
        SAX2XMLReaderImpl::elementDecl(element, isIgnored);
        m_stop.Spend(0);
    }
    void endAttList(const DTDElementDecl& element) override {
        SAX2XMLReaderImpl::endAttList(element);
        m_stop.Spend(0);
    }
    void entityDecl(const DTDEntityDecl& entity, bool isParameter, bool isIgnored) override {
        SAX2XMLReaderImpl::entityDecl(entity, isParameter, isIgnored);
        m_stop.Spend(0);
    }

private:
    CBudgetStop& m_stop;
};

class CReaderCallbacks : public DefaultHandler {
public:
    CReaderCallbacks(IParserElementHandler& handler, SReadPosition& position, CParseLog log, CBudgetStop& stop,
                     MemoryManager& memory, const CElementWork& elements, SReadFile* read)
        : m_handler(handler),
          m_position(position),
          m_log(log),
          m_stop(stop),
          m_memory(memory),
          m_elements(elements),
          m_read(read) {}

    bool IsOk() const { return m_ok; }

    void setDocumentLocator(const Locator* locator) override {
        m_locator = locator;
        m_stop.SetLocator(locator);
    }

    void startElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName, const Attributes& attributes) override {
        // An element that the document does not hold is spent on before the handler's work on it, not after.
        m_stop.Spend(m_elements.IsExpanding() ? CReadingBudget::kAddedElementCost +
                                                    attributes.getLength() * CReadingBudget::kAddedAttributeCost
                                              : 0);
        const CCharString name = Narrow(qualifiedName, m_memory);
        m_position = {name, GetLine()};
        CXMLNamedAttributes values(attributes, m_memory);
        // The values are transcoded and copied, which their blocks do not show; all of it before the handler sees them.
        std::uint64_t characters = 0;
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i)
            characters += XMLString::stringLen(attributes.getValue(i));
        m_stop.Spend(characters * CReadingBudget::kCharacterCost);
        if (m_read) m_read->elements.emplace_back(name.GetString(), &values, m_position.line);
        m_handler.OnElementOpen(name.GetString(), values);
        m_stop.StopIfSpentByHandler();
    }

    void endElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName) override {
        const CCharString name = Narrow(qualifiedName, m_memory);
        // Whatever the reader spent, the name's copy included, is refused as its own before the handler may spend.
        m_stop.Spend(0);
        m_position.line = GetLine();
        if (m_read) m_read->elements.emplace_back(name.GetString(), nullptr, m_position.line);
        m_handler.OnElementClose(name.GetString());
        m_stop.StopIfSpentByHandler();
    }

    void internalEntityDecl(const XMLCh* name, const XMLCh* value) override {
        const std::size_t work = m_entities.GetWork();
        const std::u16string refused = m_entities.Admit(name, value);
        if (refused.empty()) {
            m_stop.Spend((m_entities.GetWork() - work) * CReadingBudget::kMeasureStepCost);
            return;
        }
        const std::u16string reason = u"entity '" + refused + u"' is too large or refers to itself";
        fatalError(SAXParseException(reason.c_str(), *m_locator));
        throw SReadingRefused();
    }

    void warning(const SAXParseException& problem) override {
        m_stop.Spend(0);
        if (m_read) m_read->isSilent = false;
        m_log.Warning(Describe("%d: ", problem));
    }
    void error(const SAXParseException& problem) override {
        m_stop.Spend(0);
        if (m_read) m_read->isSilent = false;
        m_ok = m_log.Error(Describe("line %d: ", problem));
    }
    // The end of the document that a spent budget makes is refused as too costly.
    void fatalError(const SAXParseException& problem) override {
        m_stop.Spend(0);
        if (m_read) m_read->isSilent = false;
        m_ok = m_log.Error(Describe("Fatal error line %d: ", problem));
    }

private:
    int GetLine() const { return m_locator ? static_cast<int>(m_locator->getLineNumber()) : 0; }

    CCharString Describe(const char* lineFormat, const SAXParseException& problem) const {
        return Core::FormatText(lineFormat, static_cast<int>(problem.getLineNumber())) + Narrow(problem.getMessage()) +
               " (" + m_stop.GetDisplayName() + ")";
    }

    IParserElementHandler& m_handler;
    SReadPosition& m_position;
    CParseLog m_log;
    CBudgetStop& m_stop;
    MemoryManager& m_memory;
    const CElementWork& m_elements;
    SReadFile* m_read;
    const Locator* m_locator = nullptr;
    CEntitySizes m_entities;
    bool m_ok = true;
};

/// Skins come from strangers: their DOCTYPE may neither fetch anything nor make reading cost more than their size.
/// False when the reader logged an error, a refusal as too costly among them.
bool Parse(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
           CParseLog log, CLoadBudget& budget, SReadFile* read) {
    CBudgetedMemory memory(budget);
    CBudgetStop stop(budget, displayName, log);
    CElementWork elements(stop);
    CReaderCallbacks callbacks(handler, position, log, stop, memory, elements, read);
    SecurityManager limits;
    limits.setEntityExpansionLimit(kMaxEntityExpansions);
    const CBudgetedFileSource source(Widen(path).get(), budget, memory);
    CBudgetedReader reader(memory, stop);
    reader.setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader.setFeature(XMLUni::fgXercesSchema, false);
    reader.setFeature(XMLUni::fgXercesLoadSchema, false);
    reader.setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader.setProperty(XMLUni::fgXercesSecurityManager, &limits);
    reader.setContentHandler(&callbacks);
    reader.setErrorHandler(&callbacks);
    reader.setDeclarationHandler(&callbacks);
    reader.installAdvDocHandler(&elements);
    reader.parse(source);
    // What the reader spent after its last callback, on white space after the root or on ending the document, is
    // refused here.
    stop.EndReading(position.line);
    if (budget.IsSpent()) stop.Refuse();
    return callbacks.IsOk() && !stop.IsRefused();
}

}  // namespace

SReadElement::SReadElement(const char* name, const Containers::IConstNamedAttributes* attributes, int line)
    : texts(name), line(line), isOpening(attributes != nullptr) {
    texts += '\0';
    if (!attributes) return;
    attributes->ForEach([&](const char* attribute, const char* value) {
        texts.append(attribute).push_back('\0');
        texts.append(value).push_back('\0');
    });
}

Containers::CNamedAttributes SReadElement::GetAttributes() const {
    Containers::CNamedAttributes attributes;
    for (std::size_t at = texts.find('\0') + 1; at < texts.size();) {
        const char* const name = texts.c_str() + at;
        at += std::char_traits<char>::length(name) + 1;
        const char* const value = texts.c_str() + at;
        at += std::char_traits<char>::length(value) + 1;
        attributes.SetValue(name, value);
    }
    return attributes;
}

bool ReadSkinFile(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
                  CParseLog log, CLoadBudget& budget, SReadFile* read) {
    static const CXmlPlatform platform;
    if (!platform.IsStarted()) return log.Error("Unknown internal error");
    try {
        return Parse(path, displayName, handler, position, log, budget, read);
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
