#pragma once

#include <optional>
#include <string_view>

namespace Quarn::Serialization {

/// Far beyond any state that we write, far below what exhausts a host thread's stack.
inline constexpr int kMaxXmlDepth = 1000;

bool HasUtf8Signature(std::string_view text);

/// The text up to the end of its first element, when TinyXML may safely be given it. TinyXML recurses once per level
/// without any limit, so text that is cut off, nests deeper than `kMaxXmlDepth`, or is malformed in a way that would
/// hide its true depth gives nothing.
std::optional<std::string_view> FindSafeXmlDocument(std::string_view text);

}  // namespace Quarn::Serialization
