#include "Quarn/Graphics/Color.h"

#include <algorithm>
#include <cmath>

#include "Quarn/Core/Numeric.h"

namespace Quarn::Graphics {
namespace {

constexpr float kHueSectors = 6.0f;

float WrapHue(float hue) {
    if (!std::isfinite(hue)) return 0.0f;
    const float remainder = std::fmod(hue, kHueSectors);
    return remainder < 0.0f ? remainder + kHueSectors : remainder;
}

std::uint8_t ToByte(float channel) {
    return static_cast<std::uint8_t>(std::clamp(Core::SaturateToInt(channel), 0, 255));
}

CHSVColor Interpolate(const CHSVColor& start, const CHSVColor& end, float position) {
    const auto between = [position](float a, float b) { return a + (b - a) * position; };
    return {between(start.hue, end.hue), between(start.saturation, end.saturation), between(start.value, end.value)};
}

}  // namespace

CHSVColor RGBToHSV(const CRGBColor& color) {
    const float red = color.red;
    const float green = color.green;
    const float blue = color.blue;
    const float value = std::max({red, green, blue});
    const float spread = value - std::min({red, green, blue});
    if (spread == 0.0f) return {0.0f, 0.0f, value};

    const float hue = value == red     ? (green - blue) / spread
                      : value == green ? (blue - red) / spread + 2.0f
                                       : (red - green) / spread + 4.0f;
    return {WrapHue(hue), spread / value, value};
}

CRGBFloatColor HSVToRGBFloat(const CHSVColor& color) {
    const float hue = WrapHue(color.hue);
    const float high = color.value;
    const float low = (1.0f - color.saturation) * high;
    const auto partly = [high, low](float share) { return (high - low) * share + low; };
    switch (static_cast<int>(hue)) {
        case 0: return {high, partly(hue), low};
        case 1: return {partly(2.0f - hue), high, low};
        case 2: return {low, high, partly(hue - 2.0f)};
        case 3: return {low, partly(4.0f - hue), high};
        case 4: return {partly(hue - 4.0f), low, high};
        default: return {high, low, partly(kHueSectors - hue)};
    }
}

CRGBColor HSVToRGB(const CHSVColor& color) {
    const auto [red, green, blue] = HSVToRGBFloat(color);
    return {ToByte(red), ToByte(green), ToByte(blue)};
}

CRGBColor CHSVColorRange::GetColorAt(float position) const { return HSVToRGB(Interpolate(start, end, position)); }

CRGBFloatColor CHSVColorRange::GetFloatColorAt(float position) const {
    CHSVColor color = Interpolate(start, end, position);
    color.value *= 1.0f / 255.0f;
    return HSVToRGBFloat(color);
}

}  // namespace Quarn::Graphics
