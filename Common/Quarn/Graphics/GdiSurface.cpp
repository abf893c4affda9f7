/*
 * Draws lines, fills, images and text into a device context that the surface holds until another
 * is attached or it is detached. Plain shapes go straight to GDI, and anti-aliased ones through a
 * rasteriser that works on the context's pixels. Images are selected for a moment into a second,
 * lazily made context and copied from there. Since much of GDI ignores the alpha channel, fills
 * and stretches on a 32-bit bitmap are followed by a pass that makes the touched pixels opaque,
 * and text goes through a layer of its own. Saving and restoring state must be paired and nest.
 */
#include "Quarn/Graphics/GdiSurface.h"

#include <array>
#include <atomic>
#include <utility>

#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/Font.h"
#include "Quarn/Graphics/Region.h"
#include "Quarn/Graphics/Surfaces/GdiText.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"
#include "Quarn/Graphics/Surfaces/Rasteriser.h"

namespace Quarn::Graphics {
namespace {

void CopyPixels(HDC target, HDC from, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size) {
    if (!target) return;
    BitBlt(target, destination.x, destination.y, size.width, size.height, from, source.x, source.y, SRCCOPY);
}

// A running total of the source contexts made by all surfaces; destroying one does not lower it.
std::atomic<int> g_sourceContexts = 0;

/// From `bitmap`, selected in `sourceDC` meanwhile.
void CopyPixels(HDC target, HDC sourceDC, HBITMAP bitmap, const C2DPoint& source, const C2DPoint& destination,
                const C2DSize& size) {
    if (!bitmap || !sourceDC) return;
    // GDI lets a bitmap be selected in only one device context at a time, so the selection ends
    // with the copy.
    const CScopedSelection selection(sourceDC, bitmap);
    CopyPixels(target, sourceDC, source, destination, size);
}

void BlendPixels(HDC target, HDC sourceDC, HBITMAP bitmap, const C2DRectangle& source, const C2DPoint& destination,
                 std::uint8_t opacity) {
    // A null bitmap gives a header of zeros, hence an empty intersection and an early return.
    const BITMAP header = ReadBitmapHeader(bitmap);
    // Unlike the other blits, this one refuses a source that is not wholly inside the bitmap.
    const C2DRectangle from = IntersectRectangles(source, {0, 0, header.bmWidth, header.bmHeight});
    if (!target || !sourceDC || from.IsEmpty()) return;

    // Moves the target by as much as was cut off at the left and top: a source starting at x = -3
    // is read from 0 and drawn 3 pixels further right.
    const C2DPoint to = destination + (from.GetTopLeft() - source.GetTopLeft());
    // Only a 32-bit source has alpha per pixel; others are blended with `opacity` alone.
    const BYTE alphaFormat = header.bmBitsPixel == 32 ? AC_SRC_ALPHA : 0;
    const CScopedSelection selection(sourceDC, bitmap);
    AlphaBlend(target, to.x, to.y, from.width, from.height, sourceDC, from.x, from.y, from.width, from.height,
               {AC_SRC_OVER, 0, opacity, alphaFormat});
}

}  // namespace

int CDrawSurface::CountSourceContexts() { return g_sourceContexts; }

HDC CDrawSurface::GetSourceDC() {
    // Without a target none is made, because CreateCompatibleDC would take null to mean the
    // screen.
    if (!m_sourceDC && m_dc) {
        m_sourceDC.reset(CreateCompatibleDC(m_dc));
        if (m_sourceDC) ++g_sourceContexts;
    }
    return m_sourceDC.get();
}

void CDrawSurface::Attach(HDC dc) {
    // What was made for the old context goes first, while that context still exists.
    m_sourceDC.reset();
    m_fillBrush = {};
    m_pen.reset();
    m_savedStates.clear();
    // A window's context has to be released and a memory context deleted; `m_window`, which is
    // null for the latter, tells them apart.
    if (m_dc && m_window) {
        ReleaseDC(m_window, m_dc);
    } else if (m_dc) {
        DeleteDC(m_dc);
    }
    m_dc = dc;
    m_window = dc ? WindowFromDC(dc) : nullptr;
}

HDC CDrawSurface::Detach() {
    // Emptying `m_dc` first makes `Attach` drop the helpers without releasing or deleting the
    // context, which now belongs to the caller.
    const HDC dc = std::exchange(m_dc, nullptr);
    Attach(nullptr);
    return dc;
}

CPen& CDrawSurface::GetPen() {
    if (!m_pen) m_pen = std::make_unique<CPen>(m_dc);
    return *m_pen;
}

void CDrawSurface::SetColor(const CRGBColor& color) {
    GetPen().SetColor(color);
    // Lines and text share one colour, so text drawn after this call takes it as well.
    SetTextColor(m_dc, color.ToColorRef());
}

void CDrawSurface::SetLineStyle(ELineStyle style) { GetPen().SetLineStyle(style); }

CLineLook CDrawSurface::GetLineLook() const {
    const CLinePattern pattern(m_pen ? m_pen->GetLineStyle() : ELineStyle::Solid);
    // The gaps of a dashed line are painted only in opaque mode, with the background colour that
    // `SetFillColor` sets; a solid line has none.
    if (pattern.IsSolid() || GetBkMode(m_dc) != OPAQUE) return {pattern, std::nullopt};
    return {pattern, CRGBColor::FromColorRef(GetBkColor(m_dc))};
}

void CDrawSurface::DrawAntiAliasedLine(const C2DFloatPoint& from, const C2DFloatPoint& to) {
    DrawAntiAliasedPolyline(std::array{from, to});
}

void CDrawSurface::DrawLine(const C2DPoint& from, const C2DPoint& to) { DrawPolyline(std::array{from, to}); }

void CDrawSurface::DrawAntiAliasedPolyline(std::span<const C2DFloatPoint> points) {
    TRasteriser(CDCPixels(m_dc), GetPen().GetColor(), {}, GetClipRect()).DrawAntiAliasedPolyline(points);
}

void CDrawSurface::DrawPolyline(std::span<const C2DPoint> points) {
    std::vector<POINT> corners;
    corners.reserve(points.size());
    for (const C2DPoint& point : points) corners.push_back({point.x, point.y});
    // A single point makes no line, and an empty span draws nothing.
    if (corners.size() > 1) Polyline(m_dc, corners.data(), static_cast<int>(corners.size()));
}

void CDrawSurface::DrawAntiAliasedPoints(std::span<const C2DFloatPoint> points) {
    TRasteriser(CDCPixels(m_dc), GetPen().GetColor(), {}, GetClipRect()).DrawAntiAliasedPoints(points);
}

void CDrawSurface::DrawPoints(std::span<const C2DPoint> points) {
    for (const C2DPoint& point : points) {
        MoveToEx(m_dc, point.x, point.y, nullptr);
        // LineTo leaves out its end point, so with a pen one pixel wide a line from (5, 7) to (5,
        // 8) paints just (5, 7).
        LineTo(m_dc, point.x, (point + C2DPoint{0, 1}).y);
    }
}

void CDrawSurface::DrawAntiAliasedSegments(std::span<const C2DFloatPoint> ends) {
    // `i` is the second end of each pair, and a last point without a partner is ignored: five
    // points give the segments 0-1 and 2-3.
    for (std::size_t i = 1; i < ends.size(); i += 2) DrawAntiAliasedPolyline(ends.subspan(i - 1, 2));
}

void CDrawSurface::DrawSegments(std::span<const C2DPoint> ends) {
    for (std::size_t i = 1; i < ends.size(); i += 2) DrawPolyline(ends.subspan(i - 1, 2));
}

void CDrawSurface::DrawRectangle(const C2DRectangle& rectangle) {
    // Rectangle also fills its inside with the selected brush, so a hollow one keeps what is
    // there.
    const CScopedSelection hollow(m_dc, GetStockObject(NULL_BRUSH));
    Rectangle(m_dc, rectangle.x, rectangle.y, rectangle.GetRight(), rectangle.GetBottom());
}

void CDrawSurface::SetFillColor(const CRGBColor& color) {
    // A saved state may still refer to the previous brush; the shared reference keeps it alive
    // until that state is restored or dropped.
    m_fillBrush = TSharedGdiObject<HBRUSH>(TGdiObject<HBRUSH>(CreateSolidBrush(color.ToColorRef())));
    SetBkColor(m_dc, color.ToColorRef());
}

void CDrawSurface::FillRectangle(const C2DRectangle& rectangle) {
    if (!m_fillBrush.Get() || rectangle.IsEmpty()) return;
    const RECT area = ToRECT(rectangle);
    FillRect(m_dc, &area, m_fillBrush.Get());
    // FillRect leaves zero in the alpha bytes, which would make the filled area transparent when
    // the bitmap is blended later.
    RestoreOpacity(rectangle);
}

void CDrawSurface::DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                             const C2DSize& size) {
    CopyPixels(m_dc, GetSourceDC(), image.GetHandle(), source, destination, size);
    // A 32-bit image brings its own alpha along in the copy; one of another depth has none to
    // bring.
    if (image.GetHandle() && image.GetBitsPerPixel() != 32) RestoreOpacity({destination, size});
}

void CDrawSurface::DrawImageAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                                  const C2DSize& size, std::uint8_t opacity) {
    BlendPixels(m_dc, GetSourceDC(), image.GetHandle(), {source, size}, destination, opacity);
}

void CDrawSurface::StretchImage(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) {
    Stretch(image.GetHandle(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                              const C2DSize& size) {
    CopyPixels(m_dc, GetSourceDC(), bitmap.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawBitmapAlpha(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                                   const C2DSize& size, std::uint8_t opacity) {
    BlendPixels(m_dc, GetSourceDC(), bitmap.GetHandle(), {source, size}, destination, opacity);
}

void CDrawSurface::StretchBitmap(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination) {
    Stretch(bitmap.GetHandle(), source, destination);
}

void CDrawSurface::DrawWholeImage(const IImage& image, const C2DPoint& destination) {
    DrawImage(image, {}, destination, image.GetSize());
}

void CDrawSurface::DrawWholeImageAlpha(const IImage& image, const C2DPoint& destination, std::uint8_t opacity) {
    DrawImageAlpha(image, {}, destination, image.GetSize(), opacity);
}

void CDrawSurface::StretchWholeImage(const IImage& image, const C2DRectangle& destination) {
    StretchImage(image, C2DRectangle(image.GetSize()), destination);
}

void CDrawSurface::CopySurface(const IDrawSurface& surface, const C2DPoint& source, const C2DPoint& destination,
                               const C2DSize& size) {
    // The other surface's context already has its bitmap selected, so no source context is needed,
    // and `source` is subject to that surface's own origin.
    CopyPixels(m_dc, surface.GetDC(), source, destination, size);
}

void CDrawSurface::Stretch(HBITMAP bitmap, const C2DRectangle& from, const C2DRectangle& to) {
    if (!m_dc || !bitmap || !GetSourceDC()) return;
    const int previousMode = SetStretchBltMode(m_dc, HALFTONE);
    const CScopedSelection selection(GetSourceDC(), bitmap);
    StretchBlt(m_dc, to.x, to.y, to.width, to.height, GetSourceDC(), from.x, from.y, from.width, from.height, SRCCOPY);
    // The mode belongs to the device context, which others may share, so it is put back.
    SetStretchBltMode(m_dc, previousMode);
    RestoreOpacity(to);
}

void CDrawSurface::RestoreOpacity(const C2DRectangle& area) {
    if (!HasAlphaChannel()) return;
    const HBITMAP bitmap = GetConstBitmap()->GetHandle();
    // The area and the clip box are in logical coordinates, while the bitmap is addressed in
    // device pixels: with the origin at (10, 20), a corner at (5, 5) becomes (15, 25).
    const C2DRectangle covered = IntersectRectangles(area, GetClipRect()).MovedBy(GetOrigin());
    // The clip box holds pixels between the rectangles of a clip region that GDI left alone.
    CSimple2DRegion clip;
    // Any result but 1 means that there is no clip region to go by, so the box alone decides. The
    // region comes in device coordinates, as `covered` already is.
    if (GetClipRgn(m_dc, clip.GetHandle()) != 1) return MakeOpaque(bitmap, covered);
    clip.IntersectRect(covered);
    for (const C2DRectangle& piece : GetRegionRectangles(clip.GetHandle())) MakeOpaque(bitmap, piece);
}

bool CDrawSurface::HasAlphaChannel() const {
    const IBitmap* bitmap = GetConstBitmap();
    return m_dc && bitmap && bitmap->GetBitsPerPixel() == 32;
}

const CFontDescription& CDrawSurface::RefreshFontDescription() const {
    // Whoever shares the device context may have selected another font since the last text.
    m_fontDescription.Reset();
    // If the font cannot be read, the defaults from the reset stay, rather than the values of an
    // earlier text.
    ReadFontDescription(m_fontDescription, static_cast<HFONT>(GetCurrentObject(m_dc, OBJ_FONT)));
    return m_fontDescription;
}

void CDrawSurface::DrawTextAt(const char* text, const C2DPoint& position) {
    if (!text) return;
    if (!HasAlphaChannel()) return WriteTextAt(m_dc, text, position);
    const C2DRectangle box = GetTextAtBox(m_dc, text, position, GetTextAngle(RefreshFontDescription()));
    // The layer has its own origin at the corner of the box: with the box at (8, 20), a position
    // of (10, 20) becomes (2, 0).
    CAlphaTextLayer(*this, box).Draw({.text = text, .place = {position - box.GetTopLeft(), C2DSize{}}});
}

void CDrawSurface::DrawTextInRect(const char* text, const C2DRectangle& rectangle, const CTextFormat& format) {
    if (!text) return;
    const double angle = GetTextAngle(RefreshFontDescription());
    if (!HasAlphaChannel()) return WriteTextInRect(m_dc, text, rectangle, format, angle);
    CAlphaTextLayer(*this, rectangle)
        .Draw({.text = text, .place = C2DRectangle(rectangle.GetSize()), .format = format, .angle = angle});
}

// The context goes on using the handle after this call, so the font must stay alive and unchanged
// while text is drawn with it.
void CDrawSurface::SetFont(const IFont& font) { SelectObject(m_dc, font.GetConstHandle()); }

void CDrawSurface::SetBackgroundMode(bool transparent) { SetBkMode(m_dc, transparent ? TRANSPARENT : OPAQUE); }

C2DSize CDrawSurface::GetTextSize(const char* text) const {
    return text ? GetRotatedTextExtent(m_dc, text, GetTextAngle(RefreshFontDescription())) : C2DSize{};
}

C2DSize CDrawSurface::MeasureTextInRect(const char* text, const CTextFormat& format, int width) const {
    return text ? GetLaidOutTextExtent(m_dc, text, format, width, GetTextAngle(RefreshFontDescription())) : C2DSize{};
}

// Offsets add up: two calls with (10, 0) move the origin by 20. `RestoreState` undoes those made
// since the matching save.
void CDrawSurface::OffsetOrigin(const C2DPoint& offset) { OffsetViewportOrgEx(m_dc, offset.x, offset.y, nullptr); }

C2DPoint CDrawSurface::GetOrigin() const {
    POINT origin{};
    GetViewportOrgEx(m_dc, &origin);
    return {origin.x, origin.y};
}

C2DRectangle CDrawSurface::GetClipRect() const {
    RECT box{};
    GetClipBox(m_dc, &box);
    return FromRECT(box);
}

void CDrawSurface::IntersectClipRect(const C2DRectangle& rectangle) {
    // An empty rectangle is passed as all zeros, which clips away all further drawing until the
    // state is restored.
    const RECT box = rectangle.IsEmpty() ? RECT{} : ToRECT(rectangle);
    ::IntersectClipRect(m_dc, box.left, box.top, box.right, box.bottom);
}

// The fill brush is saved too, so that a surface that is kept from one paint to the next, each in a saved state of its
// own, begins each paint as a new surface would: everything else that it holds is read from the device context.
void CDrawSurface::SaveState() {
    // The pen is pushed before SaveDC and popped after RestoreDC, so the two kinds of saved state
    // nest.
    if (m_pen) m_pen->PushPen();
    m_savedStates.push_back({SaveDC(m_dc), m_fillBrush});
}

void CDrawSurface::RestoreState() {
    // A call without a matching save does nothing.
    if (m_savedStates.empty()) return;
    // Naming the exact state also discards any that other users of the context saved above it and
    // did not restore.
    RestoreDC(m_dc, m_savedStates.back().dcState);
    m_fillBrush = std::move(m_savedStates.back().fillBrush);
    m_savedStates.pop_back();
    if (m_pen) m_pen->PopPen();
    // Once the outermost state is restored, a surface kept between paints holds no source context;
    // the next image drawn makes a new one.
    if (m_savedStates.empty()) m_sourceDC.reset();
}

}  // namespace Quarn::Graphics
