#pragma once

#include <cstdint>

namespace Quarn::Graphics {

struct CRGBColor {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    constexpr bool operator==(const CRGBColor&) const = default;

    /// From and to GDI's COLORREF, 0x00BBGGRR.
    static constexpr CRGBColor FromColorRef(std::uint32_t value) {
        return {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                static_cast<std::uint8_t>(value >> 16)};
    }
    constexpr std::uint32_t ToColorRef() const { return static_cast<std::uint32_t>(red | green << 8 | blue << 16); }

    /// The grey level of the colour, with green counting double.
    constexpr std::uint8_t GetLuminance() const { return static_cast<std::uint8_t>((red + 2 * green + blue) >> 2); }
};

inline constexpr CRGBColor kBlack{0, 0, 0};
inline constexpr CRGBColor kWhite{255, 255, 255};

struct CRGBFloatColor {
    float red = 0.0f;
    float green = 0.0f;
    float blue = 0.0f;

    constexpr bool operator==(const CRGBFloatColor&) const = default;
};

struct CHSVColor {
    float hue = 0.0f;         ///< In six sectors: 0 to below 6.
    float saturation = 0.0f;  ///< 0 to 1.
    float value = 0.0f;       ///< On the scale of the channels: 0 to 255 for bytes.

    constexpr bool operator==(const CHSVColor&) const = default;
};

/// A grey has hue 0.
CHSVColor RGBToHSV(const CRGBColor& color);

/// The channels come on the scale of the value. A hue outside 0..6 wraps around; one that is not finite counts as 0.
CRGBFloatColor HSVToRGBFloat(const CHSVColor& color);

/// Truncates the channels, and keeps them within a byte.
CRGBColor HSVToRGB(const CHSVColor& color);

/// A gradient, linear in hue, saturation and value. The hue never takes the short way from 6 to 0.
struct CHSVColorRange {
    CHSVColor start;
    CHSVColor end{0.0f, 0.0f, 255.0f};

    void SetStartColor(const CRGBColor& color) { start = RGBToHSV(color); }
    void SetEndColor(const CRGBColor& color) { end = RGBToHSV(color); }

    /// Position 0 is the start and 1 the end; other positions are not clamped.
    CRGBColor GetColorAt(float position) const;
    /// The same, with channels from 0 to 1.
    CRGBFloatColor GetFloatColorAt(float position) const;
};

}  // namespace Quarn::Graphics
