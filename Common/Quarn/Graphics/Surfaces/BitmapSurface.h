#pragma once

#include <vector>

#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/GdiSurface.h"
#include "Quarn/Graphics/Region.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"
#include "Quarn/Graphics/Surfaces/Rasteriser.h"

namespace Quarn::Graphics {

/// A surface that knows the bitmap selected in its device context.
class CBitmapSurface : public CDrawSurface {
public:
    /// `previousBitmap`, which may be null, is reselected before the device context is deleted.
    CBitmapSurface(HDC dc, HBITMAP bitmap, HBITMAP previousBitmap)
        : CDrawSurface(dc), m_bitmap(bitmap), m_previousBitmap(previousBitmap) {}
    ~CBitmapSurface() override {
        if (m_previousBitmap) SelectObject(GetDC(), m_previousBitmap);
    }

    const IBitmap* GetConstBitmap() const override { return &m_bitmap; }

private:
    CBitmapAdapter m_bitmap;
    HBITMAP m_previousBitmap;
};

/// Writes lines and points, the bulk of every graph, straight into a DIB section. Lines follow the pen's style as GDI
/// draws it; everything is clipped to the clip region.
template <class Iterator>
class TDIBSurface : public CBitmapSurface {
public:
    TDIBSurface(HDC dc, HBITMAP bitmap, HBITMAP previousBitmap)
        : CBitmapSurface(dc, bitmap, previousBitmap), m_pixels(ReadBitmapHeader(bitmap)) {}

    void DrawAntiAliasedPolyline(std::span<const C2DFloatPoint> points) override {
        ForEachClipBox([&](const auto& rasteriser) { rasteriser.DrawAntiAliasedPolyline(points); });
    }
    void DrawPolyline(std::span<const C2DPoint> points) override {
        ForEachClipBox([&](const auto& rasteriser) { rasteriser.DrawPolyline(points); });
    }
    void DrawAntiAliasedPoints(std::span<const C2DFloatPoint> points) override {
        ForEachClipBox([&](const auto& rasteriser) { rasteriser.DrawAntiAliasedPoints(points); });
    }
    void DrawPoints(std::span<const C2DPoint> points) override {
        ForEachClipBox([&](const auto& rasteriser) { rasteriser.DrawPoints(points); });
    }
    void DrawAntiAliasedSegments(std::span<const C2DFloatPoint> ends) override {
        ForEachClipBox([&](const auto& rasteriser) {
            for (std::size_t i = 1; i < ends.size(); i += 2) rasteriser.DrawAntiAliasedPolyline(ends.subspan(i - 1, 2));
        });
    }
    void DrawSegments(std::span<const C2DPoint> ends) override {
        ForEachClipBox([&](const auto& rasteriser) { rasteriser.DrawSegments(ends); });
    }

    /// A colour fill of a 32-bit bitmap is written straight into its bits, as GDI fills them and with the opacity that
    /// `RestoreOpacity` would give them after: a background is repainted under every graph at every frame, and GDI's
    /// fill with that second pass cost several times as much. Other depths and brushes go through GDI.
    void FillRectangle(const C2DRectangle& rectangle) override {
        if (!FillOpaque(rectangle)) CBitmapSurface::FillRectangle(rectangle);
    }

private:
    /// False, having drawn nothing, where GDI must fill.
    bool FillOpaque(const C2DRectangle& rectangle) const {
        if (Iterator::kBytes != 4 || !GetFillBrush() || rectangle.IsEmpty()) return false;
        LOGBRUSH brush{};
        if (GetObjectA(GetFillBrush(), sizeof brush, &brush) != sizeof brush || brush.lbStyle != BS_SOLID) return false;
        RECT box{};
        const int clip = GetClipBox(GetDC(), &box);
        if (clip == NULLREGION) return true;
        if (clip != SIMPLEREGION && clip != COMPLEXREGION) return false;
        const C2DPoint origin = GetOrigin();
        // In device coordinates, as the pixels are.
        std::vector<C2DRectangle> boxes{FromRECT(box).MovedBy(origin)};
        if (clip == COMPLEXREGION) {
            CSimple2DRegion region;
            if (GetClipRgn(GetDC(), region.GetHandle()) != 1) return false;
            boxes = GetRegionRectangles(region.GetHandle());
        }
        GdiFlush();
        const C2DRectangle area = IntersectRectangles(rectangle.MovedBy(origin), C2DRectangle(m_pixels.GetSize()));
        const std::uint32_t pixel = CDIB32BGRIterator::FromColor(CRGBColor::FromColorRef(brush.lbColor));
        for (const C2DRectangle& part : boxes) {
            const C2DRectangle filled = IntersectRectangles(area, part);
            for (int y = filled.y; y < filled.GetBottom(); ++y) m_pixels.WriteRow(filled.x, y, filled.width, pixel);
        }
        return true;
    }

    /// A clip region of several rectangles is drawn one rectangle at a time, so that nothing is drawn outside it and
    /// what blends is blended once. A detached surface has an empty clip, so the bits are not touched any more.
    template <class Draw>
    void ForEachClipBox(Draw draw) const {
        GdiFlush();
        const C2DPoint origin = GetOrigin();
        const C2DRectangle bounds(m_pixels.GetSize());
        const auto drawIn = [&](const C2DRectangle& box) {
            draw(TRasteriser<TDIBPixels<Iterator>>(m_pixels, GetPenColor(), origin, IntersectRectangles(box, bounds),
                                                   GetLineLook()));
        };
        // Only a clip of several rectangles needs its region read, which costs more than drawing a short line.
        RECT box{};
        if (GetClipBox(GetDC(), &box) == COMPLEXREGION) {
            if (CSimple2DRegion region; GetClipRgn(GetDC(), region.GetHandle()) == 1) {
                // In device coordinates, as the pixels are.
                const std::vector<C2DRectangle> boxes = GetRegionRectangles(region.GetHandle());
                if (boxes.size() > 1) {
                    for (const C2DRectangle& part : boxes) drawIn(part);
                    return;
                }
            }
        }
        drawIn(FromRECT(box).MovedBy(origin));
    }

    TDIBPixels<Iterator> m_pixels;
};

}  // namespace Quarn::Graphics
