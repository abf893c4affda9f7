/*
 * Keeps named values as child elements of an XML element, with TinyXML as parser and printer.
 * Writes go through ReplaceValue, which drops the old child and appends a new one; scalars are
 * formatted as text and handed to WriteString. Reads go through FindValue and convert the text
 * back. A nested object gets a temporary view on its own element, so it uses the same calls as its
 * parent. Loading lets FindSafeXmlDocument cut or refuse the text, parses what is left and points
 * the view at the new root.
 */
#include "Quarn/Serialization/XmlDataObject.h"

#include <tinyxml.h>

#include <cstdio>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/Text.h"
#include "Quarn/Serialization/Base64.h"
#include "Quarn/Serialization/StoredNumbers.h"
#include "Quarn/Serialization/XmlOutline.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Serialization {

namespace {

// The switch is global to our copy of TinyXML, so it is set once, before any thread can parse.
[[maybe_unused]] const bool kKeepsBlanks = (TiXmlBase::SetCondenseWhiteSpace(false), true);

// unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
struct SFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, SFileCloser>;

/// Empty when the file cannot be read.
std::string ReadBytes(const char* path) {
    const File file(std::fopen(path, "rb"));
    if (!file) return {};
    std::string bytes;
    char block[4096];
    while (const std::size_t count = std::fread(block, 1, sizeof block, file.get())) bytes.append(block, count);
    // fread returns 0 at the end of the file and on an error alike, and ferror tells them apart. A
    // partly read file counts as empty.
    return std::ferror(file.get()) ? std::string() : bytes;
}

// Turns CR LF and a lone CR into LF, so "a\r\nb\rc" becomes "a\nb\nc". The previous character is
// remembered as it was read, not as it was written, so "\r\n\n" correctly gives two line ends.
std::string NormalizeLineEnds(std::string_view text) {
    std::string normalized;
    normalized.reserve(text.size());
    char previous = 0;
    for (const char character : text) {
        if (character != '\n' || previous != '\r') normalized += character == '\r' ? '\n' : character;
        previous = character;
    }
    return normalized;
}

bool PrintToFile(const TiXmlDocument& document, const char* path) {
    File file(std::fopen(path, "w"));
    // The file is released into an explicit fclose because its result tells whether the last
    // buffered bytes were written. When SaveFile fails, the owner closes the file instead.
    return file && document.SaveFile(file.get()) && std::fclose(file.release()) == 0;
}

// False when the element is missing or does not begin with text, as in "<gain/>"; the value is
// then untouched.
template <class T>
bool ReadNumber(const TiXmlElement* element, T& value) {
    const char* text = element ? element->GetText() : nullptr;
    if (text) ParseStoredNumber(text, value);
    return text != nullptr;
}

}  // namespace

TiXmlElement* CXmlBaseDataObject::FindValue(const char* name) const {
    return m_element ? m_element->FirstChildElement(name) : nullptr;
}

TiXmlElement* CXmlBaseDataObject::ReplaceValue(const char* name) {
    // RemoveValue is true whenever there is an element, so null means that the view has none. The
    // parent takes ownership of the new child.
    return RemoveValue(name) ? m_element->LinkEndChild(new TiXmlElement(name))->ToElement() : nullptr;
}

bool CXmlBaseDataObject::HasValue(const char* name) const { return FindValue(name) != nullptr; }

bool CXmlBaseDataObject::RemoveValue(const char* name) {
    if (TiXmlElement* value = FindValue(name)) m_element->RemoveChild(value);
    return m_element != nullptr;
}

void CXmlBaseDataObject::Clear() {
    if (m_element) m_element->Clear();
}

bool CXmlBaseDataObject::ReadObject(const char* name, IDeSerialize& object) const {
    TiXmlElement* value = FindValue(name);
    // The view lasts only for this call, so the object must not keep a reference to the stream.
    return value && object.DeSerialize(CXmlBaseDataObject(value));
}

bool CXmlBaseDataObject::ReadData(const char* name, ByteBlock& bytes) const {
    const TiXmlElement* value = FindValue(name);
    if (value) bytes = DecodeBase64(Core::OrEmpty(value->GetText())).value_or(ByteBlock());
    return value != nullptr;
}

bool CXmlBaseDataObject::ReadString(const char* name, Core::CCharString& text) const {
    const TiXmlElement* value = FindValue(name);
    if (value) text = value->GetText();
    return value != nullptr;
}

bool CXmlBaseDataObject::ReadDouble(const char* name, double& value) const {
    return ReadNumber(FindValue(name), value);
}
bool CXmlBaseDataObject::ReadFloat(const char* name, float& value) const { return ReadNumber(FindValue(name), value); }
bool CXmlBaseDataObject::ReadInt(const char* name, int& value) const { return ReadNumber(FindValue(name), value); }
bool CXmlBaseDataObject::ReadBool(const char* name, bool& value) const { return ReadNumber(FindValue(name), value); }

bool CXmlBaseDataObject::WriteObject(const char* name, const ISerialize& object) {
    CXmlBaseDataObject view(ReplaceValue(name));
    // The earlier value is already gone here, so a Serialize that fails leaves the new element
    // with whatever it had written.
    return view.m_element && object.Serialize(view);
}

bool CXmlBaseDataObject::WriteString(const char* name, const char* text) {
    TiXmlElement* value = ReplaceValue(name);
    return value && value->LinkEndChild(new TiXmlText(Core::OrEmpty(text)));
}

bool CXmlBaseDataObject::WriteData(const char* name, ByteView bytes) {
    return WriteString(name, EncodeBase64(bytes).c_str());
}
bool CXmlBaseDataObject::WriteDouble(const char* name, double value) {
    return WriteString(name, FormatStoredNumber(value).c_str());
}
bool CXmlBaseDataObject::WriteFloat(const char* name, float value) {
    return WriteString(name, FormatStoredNumber(value).c_str());
}
bool CXmlBaseDataObject::WriteInt(const char* name, int value) {
    return WriteString(name, std::to_string(value).c_str());
}
bool CXmlBaseDataObject::WriteBool(const char* name, bool value) { return WriteString(name, value ? "1" : "0"); }

CXmlDocHolder::CXmlDocHolder(const char* rootName) : m_document(std::make_unique<TiXmlDocument>()) {
    m_document->LinkEndChild(new TiXmlDeclaration("1.0", "utf-8", ""));
    m_document->LinkEndChild(new TiXmlElement(rootName));
}

// Defined here because unique_ptr needs the complete TiXmlDocument to delete it, and the header
// only declares that class.
CXmlDocHolder::~CXmlDocHolder() = default;

// CXmlDocHolder comes before CXmlBaseDataObject in the list of bases, so the document exists when
// its root element is taken.
CXmlDataObject::CXmlDataObject(const char* rootName)
    : CXmlDocHolder(rootName), CXmlBaseDataObject(m_document->RootElement()) {}

bool CXmlDataObject::SaveToFile(const char* path) const {
    if (Core::IsNullOrEmpty(path)) return false;
    // Named after the thread, because several hosts may save the same settings file at once.
    const std::string draft = std::string(path) + "." + std::to_string(GetCurrentThreadId()) + ".tmp";
    // The draft is complete and closed before it replaces the target. It lies in the same folder,
    // so the move is a rename and not a copy between volumes.
    if (PrintToFile(*m_document, draft.c_str()) && MoveFileExA(draft.c_str(), path, MOVEFILE_REPLACE_EXISTING))
        return true;
    DeleteFileA(draft.c_str());
    return false;
}

bool CXmlDataObject::SaveToString(Core::CCharString& text) const {
    TiXmlPrinter printer;
    printer.SetStreamPrinting();
    m_document->Accept(&printer);
    text = printer.CStr();
    return true;
}

bool CXmlDataObject::LoadFromBuffer(const char* text, std::size_t length) {
    // This destroys the old document while the view still points into it, so no value may be
    // touched before SetElement below. The text must not point into the old document either.
    m_document = std::make_unique<TiXmlDocument>();
    if (const auto safe = FindSafeXmlDocument({text, text ? length : 0})) {
        // We write 8-bit text under a declaration that says UTF-8; believing it would let one accented letter swallow
        // the tag behind it. Only a signature, which TinyXML detects itself, means UTF-8.
        const TiXmlEncoding encoding = HasUtf8Signature(*safe) ? TIXML_ENCODING_UNKNOWN : TIXML_ENCODING_LEGACY;
        // The copy supplies the terminator that Parse needs, as the accepted part may end in the
        // middle of the buffer.
        m_document->Parse(std::string(*safe).c_str(), nullptr, encoding);
        // TinyXML can keep the elements it read before an error. Clearing them makes the root
        // null, which the lines below report as a failure.
        if (m_document->Error()) m_document->Clear();
    }
    SetElement(m_document->RootElement());
    return m_document->RootElement() != nullptr;
}

bool CXmlDataObject::LoadFromFile(const char* path) {
    const std::string text = NormalizeLineEnds(ReadBytes(Core::OrEmpty(path)));
    return LoadFromBuffer(text.data(), text.size());
}

}  // namespace Quarn::Serialization
