#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "Quarn/Graphics/Color.h"
#include "Quarn/Graphics/TextFormat.h"
#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

class IBitmap;
class IFont;
class IImage;

/// The numbers are GDI's pen styles.
enum class ELineStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3, DashDotDot = 4 };

inline constexpr std::uint8_t kOpaque = 255;

/// What everything is painted on. Coordinates are relative to the current origin. Nothing reports errors: what cannot
/// be drawn is left out. A surface never owns the bitmaps and fonts that it is given. [GUI thread]
class IDrawSurface {
public:
    virtual HDC GetDC() const = 0;

    /// The colour of lines, points and text.
    virtual void SetColor(const CRGBColor& color) = 0;
    /// Honoured by what GDI draws: rectangles everywhere, and plain lines on surfaces that are not pixel surfaces.
    virtual void SetLineStyle(ELineStyle style) = 0;

    /// Draws nothing for coordinates that are not finite, like the other anti-aliased operations.
    virtual void DrawAntiAliasedLine(const C2DFloatPoint& from, const C2DFloatPoint& to) = 0;
    /// Pixel surfaces draw the end point, the others do not.
    virtual void DrawLine(const C2DPoint& from, const C2DPoint& to) = 0;
    virtual void DrawAntiAliasedPolyline(std::span<const C2DFloatPoint> points) = 0;
    virtual void DrawPolyline(std::span<const C2DPoint> points) = 0;
    virtual void DrawAntiAliasedPoint(const C2DFloatPoint& point) = 0;
    virtual void DrawPoint(const C2DPoint& point) = 0;
    virtual void DrawAntiAliasedPoints(std::span<const C2DFloatPoint> points) = 0;
    virtual void DrawPoints(std::span<const C2DPoint> points) = 0;
    /// Each pair of points is a line of its own, as a polyline of the two would be; a last point without a partner is
    /// left out. Many short lines cost much less so than one by one.
    virtual void DrawAntiAliasedSegments(std::span<const C2DFloatPoint> ends) = 0;
    virtual void DrawSegments(std::span<const C2DPoint> ends) = 0;
    /// The outline only, along the outermost pixels inside the rectangle.
    virtual void DrawRectangle(const C2DRectangle& rectangle) = 0;

    /// The colour of FillRectangle, and of the opaque background of text and dashed lines.
    virtual void SetFillColor(const CRGBColor& color) = 0;
    /// Paints nothing before a fill colour was set.
    virtual void FillRectangle(const C2DRectangle& rectangle) = 0;

    // The "Alpha" operations blend; they take a 32-bit source to hold premultiplied colours. The others copy.
    virtual void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                           const C2DSize& size) = 0;
    virtual void DrawImageAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                                const C2DSize& size, std::uint8_t opacity) = 0;
    /// Filters the colours. The result is opaque, whatever the alpha of the source.
    virtual void StretchImage(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                            const C2DSize& size) = 0;
    virtual void DrawBitmapAlpha(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                                 const C2DSize& size, std::uint8_t opacity) = 0;
    virtual void StretchBitmap(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination) = 0;
    virtual void DrawWholeImage(const IImage& image, const C2DPoint& destination) = 0;
    virtual void DrawWholeImageAlpha(const IImage& image, const C2DPoint& destination, std::uint8_t opacity) = 0;
    virtual void StretchWholeImage(const IImage& image, const C2DRectangle& destination) = 0;
    virtual void CopySurface(const IDrawSurface& surface, const C2DPoint& source, const C2DPoint& destination,
                             const C2DSize& size) = 0;

    // A null text draws nothing and measures 0 x 0. On a 32-bit bitmap, text adds its coverage to the alpha channel.
    /// One line, with its top-left corner at the position.
    virtual void DrawTextAt(const char* text, const C2DPoint& position) = 0;
    /// The format is ignored for a rotated font.
    virtual void DrawTextInRect(const char* text, const C2DRectangle& rectangle, const CTextFormat& format) = 0;
    /// The font must live, unchanged, until another one is set or the state is restored.
    virtual void SetFont(const IFont& font) = 0;
    virtual void SetBackgroundMode(bool transparent) = 0;
    /// The extent of one line; for a rotated font, of its bounding box.
    virtual C2DSize GetTextSize(const char* text) const = 0;
    /// The extent of the text laid out in the format, which may wrap it at `width`.
    virtual C2DSize MeasureTextInRect(const char* text, const CTextFormat& format, int width) const = 0;

    virtual void OffsetOrigin(const C2DPoint& offset) = 0;
    /// In device pixels.
    virtual C2DPoint GetOrigin() const = 0;
    virtual C2DRectangle GetClipRect() const = 0;
    virtual void IntersectClipRect(const C2DRectangle& rectangle) = 0;

    /// Saves origin, clip, colour, line style, font, background mode and fill colour. Calls nest.
    virtual void SaveState() = 0;
    /// Does nothing without a matching save.
    virtual void RestoreState() = 0;

    /// The bitmap drawn into; null for a surface on a window or an offscreen.
    virtual IBitmap* GetBitmap() = 0;
    virtual const IBitmap* GetConstBitmap() const = 0;

    virtual ~IDrawSurface() = default;
};

/// A surface on a device context, which it owns: destroying the surface releases or deletes it.
class IAdaptedDrawSurface : public virtual IDrawSurface {
public:
    /// Hands the device context back to the caller. The surface draws nothing afterwards.
    virtual HDC Detach() = 0;
};

/// Saves a surface's state, and restores it at the end of the scope.
class CScopedSurfaceState {
public:
    explicit CScopedSurfaceState(IDrawSurface& surface) : m_surface(surface) { m_surface.SaveState(); }
    CScopedSurfaceState(const CScopedSurfaceState&) = delete;
    CScopedSurfaceState& operator=(const CScopedSurfaceState&) = delete;
    ~CScopedSurfaceState() { m_surface.RestoreState(); }

private:
    IDrawSurface& m_surface;
};

/// The best surface for the device context, which it then owns; null for a null one.
std::unique_ptr<IAdaptedDrawSurface> CreateDrawSurface(HDC dc);

/// A surface on the DIB section selected in the device context, which it then owns. Before deleting the context, the
/// surface reselects `previousBitmap`, if given. Null, leaving the context alone, when no DIB section is selected.
std::unique_ptr<IAdaptedDrawSurface> CreateBitmapDrawSurface(HDC dc, HBITMAP previousBitmap = nullptr);

/// The size that the text takes, without a window. A width of 0 is no limit; a null font is the system's.
C2DSize MeasureText(const char* text, const CTextFormat& format, int width, const IFont* font);
/// How many device contexts `MeasureText` has made for measuring since the process started. [any thread]
std::int64_t CountTextMeasuringContexts();
/// How many texts `MeasureText` has measured since the process started. [any thread]
std::int64_t CountTextMeasurements();

}  // namespace Quarn::Graphics
