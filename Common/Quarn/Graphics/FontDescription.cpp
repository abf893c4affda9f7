/*
 * Translates between font descriptions and GDI's LOGFONT, in both directions. Reading goes through
 * the setters of the interface and creating through its getters, so any implementation will do.
 * One table serves both directions of the quality mapping, and escapement changes its unit on the
 * way.
 */
#include "Quarn/Graphics/FontDescription.h"

#include <algorithm>
#include <cmath>

#include "Quarn/Core/Numeric.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {
namespace {

constexpr struct {
    EFontQuality quality;
    BYTE gdiQuality;
} kQualities[] = {{EFontQuality::AntiAliased, ANTIALIASED_QUALITY},
                  {EFontQuality::ClearType, CLEARTYPE_QUALITY},
                  {EFontQuality::NotAntiAliased, NONANTIALIASED_QUALITY}};

BYTE ToGdiQuality(EFontQuality quality) {
    for (const auto& row : kQualities) {
        if (row.quality == quality) return row.gdiQuality;
    }
    // Reached for `Default` and for a value outside the table.
    return DEFAULT_QUALITY;
}

EFontQuality FromGdiQuality(BYTE gdiQuality) {
    for (const auto& row : kQualities) {
        if (row.gdiQuality == gdiQuality) return row.quality;
    }
    // GDI qualities without a row, such as PROOF_QUALITY, are read as `Default`, so they do not
    // survive a round trip.
    return EFontQuality::Default;
}

}  // namespace

CFontDescription& CFontDescription::operator=(const CFontDescription& source) {
    // `Assign` leaves this object's listeners in place and notifies them if something changed.
    Assign(source);
    return *this;
}

void CFontDescription::SetEscapement(float degrees) {
    // A NaN would make the description unequal to itself, and its font could never be released.
    Change(m_attributes.escapement, std::isfinite(degrees) ? degrees : 0.0f);
}

CFontDescription::CAttributes CFontDescription::ReadAttributes(const IFontDescription& source) {
    // The order must follow the members of `CAttributes`: width and height are both int, so
    // swapping them would still compile.
    return {source.GetFaceName(), source.GetWidth(),    source.GetHeight(),   source.GetQuality(),   source.GetWeight(),
            source.IsItalic(),    source.IsUnderline(), source.IsStrikeOut(), source.GetEscapement()};
}

void ReadFontDescription(IFontDescription& description, HFONT font) {
    LOGFONTA attributes{};
    if (!font || GetObjectA(font, sizeof attributes, &attributes) == 0) return;
    // Each setter acts alone, so a listener may be called several times and see a half-updated
    // description, unlike with `Assign`.
    description.SetFaceName(attributes.lfFaceName);
    description.SetWidth(attributes.lfWidth);
    description.SetHeight(attributes.lfHeight);
    description.SetQuality(FromGdiQuality(attributes.lfQuality));
    description.SetWeight(attributes.lfWeight);
    description.SetItalic(attributes.lfItalic == 1);
    description.SetUnderline(attributes.lfUnderline == 1);
    description.SetStrikeOut(attributes.lfStrikeOut == 1);
    // GDI counts in tenths of a degree: 900 is read as 90 degrees.
    description.SetEscapement(static_cast<float>(attributes.lfEscapement * 0.1));
}

TGdiObject<HFONT> CreateFontFromDescription(const IFontDescription& description) {
    LOGFONTA attributes{};
    attributes.lfOutPrecision = OUT_STRING_PRECIS;
    attributes.lfClipPrecision = CLIP_STROKE_PRECIS;
    lstrcpynA(attributes.lfFaceName, description.GetFaceName(), LF_FACESIZE);
    // The limit works on both signs, because the sign of the height selects cell or character
    // height: -5000 becomes -2048, not 2048.
    attributes.lfWidth = std::clamp(description.GetWidth(), -kMaxFontPixels, kMaxFontPixels);
    attributes.lfHeight = std::clamp(description.GetHeight(), -kMaxFontPixels, kMaxFontPixels);
    attributes.lfQuality = ToGdiQuality(description.GetQuality());
    attributes.lfWeight = description.GetWeight();
    attributes.lfItalic = description.IsItalic();
    attributes.lfUnderline = description.IsUnderline();
    attributes.lfStrikeOut = description.IsStrikeOut();
    attributes.lfEscapement = Core::SaturateToInt(description.GetEscapement() * 10.0 + 0.5);
    // In the compatible graphics mode GDI expects both angles to be the same.
    attributes.lfOrientation = attributes.lfEscapement;
    return TGdiObject<HFONT>(CreateFontIndirectA(&attributes));
}

}  // namespace Quarn::Graphics
