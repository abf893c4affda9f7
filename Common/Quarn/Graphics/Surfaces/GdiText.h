#pragma once

#include <cstdint>
#include <optional>

#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/Surfaces/TextLayerCache.h"

// Text in the font, colour and background mode of a device context. No text may be null. An angle is the rotation of
// the device context's font, in radians.

namespace Quarn::Graphics {

class IFontDescription;

/// The rotation of text in that font.
double GetTextAngle(const IFontDescription& font);

/// The bounding box of one line, which is larger than the line when the font is rotated.
C2DSize GetRotatedTextExtent(HDC dc, const char* text, double angle);
C2DSize GetLaidOutTextExtent(HDC dc, const char* text, const CTextFormat& format, int width, double angle);

/// A box that holds a line written at a position, whose glyphs reach above or left of it when the line is turned. It
/// leaves room around them, as the system places a turned line a pixel apart when it starts near a bitmap's edge.
C2DRectangle GetTextAtBox(HDC dc, const char* text, const C2DPoint& position, double angle);

void WriteTextAt(HDC dc, const char* text, const C2DPoint& position);
void WriteTextInRect(HDC dc, const char* text, const C2DRectangle& rectangle, const CTextFormat& format, double angle);

/// A text as `CAlphaTextLayer` writes it, with the box's corner at (0, 0): without a format, a line that starts at the
/// corner of `place`; with one, laid out in `place` and turned by `angle`.
struct CLayerText {
    const char* text = "";
    C2DRectangle place{};
    std::optional<CTextFormat> format{};
    double angle = 0;

    void WriteOn(HDC dc) const;
};

/// Gets text onto a surface's 32-bit bitmap without losing the alpha channel, which GDI zeroes wherever it writes. The
/// text is written twice: over a copy of the background for its colours, and in white on black for its coverage.
/// What that leaves is kept for a while, and the same text over the same pixels is put back instead of being written.
class CAlphaTextLayer {
public:
    /// `box` is where the text goes, in the surface's coordinates.
    CAlphaTextLayer(IDrawSurface& target, const C2DRectangle& box);

    void Draw(const CLayerText& text) const;

    /// 7 MiB of layers, which hold 7 bytes a pixel. A larger box is written a band of its visible part at a time.
    static constexpr std::int64_t kMaxLayerPixels = std::int64_t{1} << 20;

private:
    /// The part of the box inside the bitmap.
    C2DRectangle GetVisibleBox() const;
    /// None when the result may not be kept: when the box or the text is too large, or the state cannot be read or
    /// maps the text in a way that the state does not describe.
    std::optional<CTextLayerState> ReadState(const CLayerText& text) const;
    void DrawInBands(const CLayerText& text) const;
    /// Writes the part of the text inside `piece`, a part of the box in device coordinates. False when the layers
    /// could not be made.
    bool Write(const CLayerText& text, const C2DRectangle& piece) const;
    void CopyClipRegion(HDC layer, const C2DRectangle& piece) const;
    void CopyTextStyle(HDC layer, const CRGBColor& color, const CRGBColor& background) const;
    void Merge(const IBitmap& colors, const IBitmap& coverage, const C2DRectangle& piece) const;

    IDrawSurface& m_target;
    C2DPoint m_position;
    C2DRectangle m_deviceBox;  // cut at the bitmap's right and bottom edges
};

}  // namespace Quarn::Graphics
