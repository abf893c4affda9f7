#include "Quarn/SkinEngine/Parser/SkinFileReader.h"

#include <memory>
#include <string>
#include <xercesc/framework/LocalFileInputSource.hpp>
#include <xercesc/sax/Locator.hpp>
#include <xercesc/sax2/Attributes.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>
#include <xercesc/util/OutOfMemoryException.hpp>
#include <xercesc/util/SecurityManager.hpp>

#include "Quarn/SkinEngine/Parser/EntitySizes.h"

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

struct STextReleaser {
    template <class Character>
    void operator()(Character* text) const {
        XMLString::release(&text);
    }
};

CCharString Narrow(const XMLCh* text) { return std::unique_ptr<char, STextReleaser>(XMLString::transcode(text)).get(); }

auto Widen(const char* text) { return std::unique_ptr<XMLCh, STextReleaser>(XMLString::transcode(text)); }

class CXMLNamedAttributes : public Containers::CNamedAttributes {
public:
    explicit CXMLNamedAttributes(const Attributes& attributes) {
        for (XMLSize_t i = 0; i < attributes.getLength(); ++i) {
            SetValue(Narrow(attributes.getQName(i)).GetString(), Narrow(attributes.getValue(i)).GetString());
        }
    }
};

/// Thrown through the reader to stop it; the reason is in the log.
struct SReadingRefused {};

class CReaderCallbacks : public DefaultHandler {
public:
    CReaderCallbacks(const char* displayName, IParserElementHandler& handler, SReadPosition& position, CParseLog log)
        : m_displayName(displayName), m_handler(handler), m_position(position), m_log(log) {}

    bool IsOk() const { return m_ok; }

    void setDocumentLocator(const Locator* locator) override { m_locator = locator; }

    void startElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName, const Attributes& attributes) override {
        const CCharString name = Narrow(qualifiedName);
        m_position = {name, GetLine()};
        CXMLNamedAttributes values(attributes);
        m_handler.OnElementOpen(name.GetString(), values);
    }

    void endElement(const XMLCh*, const XMLCh*, const XMLCh* qualifiedName) override {
        m_position.line = GetLine();
        m_handler.OnElementClose(Narrow(qualifiedName).GetString());
    }

    void internalEntityDecl(const XMLCh* name, const XMLCh* value) override {
        const std::u16string refused = m_entities.Admit(name, value);
        if (refused.empty()) return;
        const std::u16string reason = u"entity '" + refused + u"' is too large or refers to itself";
        fatalError(SAXParseException(reason.c_str(), *m_locator));
        throw SReadingRefused();
    }

    void warning(const SAXParseException& problem) override { m_log.Warning(Describe("%d: ", problem)); }
    void error(const SAXParseException& problem) override { m_ok = m_log.Error(Describe("line %d: ", problem)); }
    void fatalError(const SAXParseException& problem) override {
        m_ok = m_log.Error(Describe("Fatal error line %d: ", problem));
    }

private:
    int GetLine() const { return m_locator ? static_cast<int>(m_locator->getLineNumber()) : 0; }

    CCharString Describe(const char* lineFormat, const SAXParseException& problem) const {
        return Core::FormatText(lineFormat, static_cast<int>(problem.getLineNumber())) + Narrow(problem.getMessage()) +
               " (" + m_displayName + ")";
    }

    const char* m_displayName;
    IParserElementHandler& m_handler;
    SReadPosition& m_position;
    CParseLog m_log;
    const Locator* m_locator = nullptr;
    CEntitySizes m_entities;
    bool m_ok = true;
};

/// Skins come from strangers: their DOCTYPE may neither fetch anything nor expand without bound.
void Parse(const char* path, CReaderCallbacks& callbacks) {
    SecurityManager limits;
    limits.setEntityExpansionLimit(kMaxEntityExpansions);
    const std::unique_ptr<SAX2XMLReader> reader(XMLReaderFactory::createXMLReader());
    reader->setFeature(XMLUni::fgXercesLoadExternalDTD, false);
    reader->setFeature(XMLUni::fgXercesSchema, false);
    reader->setFeature(XMLUni::fgXercesLoadSchema, false);
    reader->setFeature(XMLUni::fgXercesDisableDefaultEntityResolution, true);
    reader->setProperty(XMLUni::fgXercesSecurityManager, &limits);
    reader->setContentHandler(&callbacks);
    reader->setErrorHandler(&callbacks);
    reader->setDeclarationHandler(&callbacks);
    reader->parse(LocalFileInputSource(Widen(path).get()));
}

}  // namespace

bool ReadSkinFile(const char* path, const char* displayName, IParserElementHandler& handler, SReadPosition& position,
                  CParseLog log) {
    static const CXmlPlatform platform;
    if (!platform.IsStarted()) return log.Error("Unknown internal error");
    try {
        CReaderCallbacks callbacks(displayName, handler, position, log);
        Parse(path, callbacks);
        return callbacks.IsOk();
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
