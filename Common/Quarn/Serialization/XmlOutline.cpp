/*
 * Scans XML text token by token, without recursion, to decide whether TinyXML may parse it.
 * ReadToken classifies and measures the token at the current position, and FindSafeXmlDocument
 * counts open elements until the first one closes. A token that is cut off or malformed ends the
 * scan with no result, and so does a depth below 0 or above kMaxXmlDepth. Verbatim tokens are
 * skipped without looking at their references or byte sequences.
 */
#include "Quarn/Serialization/XmlOutline.h"

#include <algorithm>
#include <bit>

namespace Quarn::Serialization {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::size_t FindEnd(std::string_view text, std::string_view terminator, std::size_t from) {
    const std::size_t position = text.find(terminator, from);
    return position == kNone ? kNone : position + terminator.size();
}

/// TinyXML skips from "&#" to the next ";" whatever lies between, tags included.
bool HasBrokenReference(std::string_view text) {
    for (std::size_t start = FindEnd(text, "&#", 0); start != kNone; start = FindEnd(text, "&#", start)) {
        // The search starts just past "&#", so "&#xE9;" stops at its ";" and passes, while "&#12
        // <b>;" stops at the blank and is refused.
        const std::size_t end = text.find_first_not_of("x0123456789abcdefABCDEF", start);
        if (end == kNone || text[end] != ';') return true;
    }
    return false;
}

/// In UTF-8 TinyXML takes as many bytes as a lead byte announces, markup included.
bool HasBrokenSequence(std::string_view text) {
    int awaited = 0;
    for (const unsigned char byte : text) {
        const int leadingOnes = std::countl_one(byte);
        if (awaited > 0 && leadingOnes != 1) return true;
        // For the bytes C3 A9, the first has two leading ones and sets this to 1, and the second
        // brings it back to 0. An ASCII byte would give -1, hence the max.
        awaited = std::max(0, (awaited > 0 ? awaited : leadingOnes) - 1);
    }
    return awaited > 0;
}

/// The length of the tag that begins the text. A "<" inside it, or a blank inside a declaration's value, is refused:
/// TinyXML may pair the quotes of such a tag differently.
std::size_t MeasureTag(std::string_view text) {
    const bool isDeclaration = text.starts_with("<?");
    char quote = 0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char character = text[i];
        if (character == '<') break;
        if (quote && isDeclaration && static_cast<unsigned char>(character) <= ' ') break;
        if (quote) {
            if (character == quote) quote = 0;
        } else if (character == '"' || character == '\'') {
            quote = character;
        } else if (character == '>') {
            return i + 1;
        }
    }
    return kNone;
}

enum class EToken { Text, Open, Close, EmptyElement, Declaration, Verbatim };

struct SToken {
    EToken kind;
    std::size_t length;  ///< kNone when the token is cut off or malformed
};

bool IsNameStart(unsigned char character) {
    const int lowerCase = character | 0x20;
    return character >= 127 || character == '_' || (lowerCase >= 'a' && lowerCase <= 'z');
}

SToken ReadToken(std::string_view text) {
    // Text with no "<" after it has the length kNone, because an element around it can no longer
    // close.
    if (text.size() < 2 || text[0] != '<') return {EToken::Text, text.find('<', 1)};
    if (text.starts_with("<!--")) return {EToken::Verbatim, FindEnd(text, "-->", 4)};
    if (text.starts_with("<![CDATA[")) return {EToken::Verbatim, FindEnd(text, "]]>", 9)};
    if (text.starts_with("</")) return {EToken::Close, MeasureTag(text)};
    if (text.starts_with("<?") && text.size() > 2 && (text[2] | 0x20) == 'x') {
        return {EToken::Declaration, MeasureTag(text)};
    }
    if (!IsNameStart(text[1]))
        return {EToken::Verbatim, text[1] == '!' || text[1] == '?' ? FindEnd(text, ">", 1) : kNone};
    const std::size_t length = MeasureTag(text);
    // The character before ">" decides: "<br/>" has length 5, and text[3] is the slash.
    return {length != kNone && text[length - 2] == '/' ? EToken::EmptyElement : EToken::Open, length};
}

}  // namespace

bool HasUtf8Signature(std::string_view text) { return text.starts_with("\xEF\xBB\xBF"); }

std::optional<std::string_view> FindSafeXmlDocument(std::string_view text) {
    // Parse takes a terminated string and stops at the first null byte, so the scan must not count
    // tags behind it.
    text = text.substr(0, text.find('\0'));
    const bool isUtf8 = HasUtf8Signature(text);
    int depth = 0;
    for (std::size_t position = 0; position < text.size();) {
        const auto [kind, length] = ReadToken(text.substr(position));
        if (length == kNone) break;
        const std::string_view token = text.substr(position, length);
        if (kind != EToken::Verbatim && (HasBrokenReference(token) || (isUtf8 && HasBrokenSequence(token)))) break;
        position += length;

        if (kind == EToken::Open) ++depth;
        if (kind == EToken::Close) --depth;
        if (depth < 0 || depth > kMaxXmlDepth) break;
        // In "<a><b/></a>" the depth is 1 after "<a>", still 1 after "<b/>" and 0 after "</a>",
        // where the result ends. Tag names are not compared.
        if (depth == 0 && (kind == EToken::Close || kind == EToken::EmptyElement)) return text.substr(0, position);
    }
    return std::nullopt;
}

}  // namespace Quarn::Serialization
