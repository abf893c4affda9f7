#pragma once

#include <array>
#include <cstdint>

#include "Quarn/Containers/NamedAttributes.h"

// Typed values from attribute texts. Numbers use a point under every locale and may be followed by anything; a text
// that is null or holds no number gives the fallback.

namespace Quarn::SkinEngine {

/// True only when the attribute exists and equals the text, letter case included.
bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text);

int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int fallback);
double ParseDouble(const char* text, double fallback);
float ParseFloat(const char* text, float fallback);

/// Reads the hexadecimal number behind the first "#" as red, green and blue. Without a "#" the colour stays as it is
/// and the result is false.
bool ParseColor(const char* text, std::array<std::uint8_t, 3>& color);

}  // namespace Quarn::SkinEngine
