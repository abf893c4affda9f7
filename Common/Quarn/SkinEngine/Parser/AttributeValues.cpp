/*
 * Turns attribute texts into integers, floating-point numbers and colours, and compares them with
 * expected texts. The number readers replace a failed parse with the caller's fallback.
 */
#include "Quarn/SkinEngine/Parser/AttributeValues.h"

#include <cstdlib>

#include "Quarn/Core/NumberText.h"
#include "Quarn/Core/Text.h"

namespace Quarn::SkinEngine {

bool IsAttributeEqual(const Containers::IConstNamedAttributes& attributes, const char* name, const char* text) {
    const char* value = attributes.GetValue(name);
    return value && Core::AreEqualTexts(value, text);
}

int GetIntAttribute(const Containers::IConstNamedAttributes& attributes, const char* name, int fallback) {
    int value = 0;
    // The parser's result, not the value, decides between value and fallback, so a parsed 0 is
    // returned as 0.
    return Core::ParseInt(attributes.GetValue(name), value) > 0 ? value : fallback;
}

double ParseDouble(const char* text, double fallback) {
    double value = 0;
    return Core::ParseDouble(text, value) > 0 ? value : fallback;
}

float ParseFloat(const char* text, float fallback) { return static_cast<float>(ParseDouble(text, fallback)); }

bool ParseColor(const char* text, std::array<std::uint8_t, 3>& color) {
    const int mark = Core::FindFirstChar(text, '#');
    if (mark < 0) return false;
    // For "#FF8000" the bits are 0xFF8000, and the casts keep the low byte of each shift: 255, 128
    // and 0.
    const unsigned long bits = std::strtoul(text + mark + 1, nullptr, 16);
    color = {static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 8),
             static_cast<std::uint8_t>(bits)};
    return true;
}

}  // namespace Quarn::SkinEngine
