#include "Quarn/GUI/LightWidgets/RecursiveGraphics.h"

#include <vector>

#include "Quarn/GUI/FrameTimes.h"
#include "Quarn/GUI/LightWidgets/LightWidget.h"
#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/ImageDrawers.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

using Graphics::CSimple2DRegion;
using Graphics::IDrawSurface;
using Graphics::ISimple2DRegion;

CRecursiveGraphics::CRecursiveGraphics(CLightWidget& owner) : m_owner(owner) {}

CRecursiveGraphics::~CRecursiveGraphics() = default;

bool CRecursiveGraphics::IsTransparent() const { return m_owner.GetConstGraphics().IsTransparent(); }

Core::TIArgEventProvider<const C2DRectangle&>& CRecursiveGraphics::GetInvalidateEvent() const {
    return m_owner.GetInvalidatedRectEvent();
}

C2DSize CRecursiveGraphics::GetSize() const { return m_owner.GetConstGraphics().GetSize(); }

void CRecursiveGraphics::SetSize(const C2DSize& size) { m_owner.GetGraphics().SetSize(size); }

Core::IEventProvider& CRecursiveGraphics::GetSizeChangedEvent() const {
    return m_owner.GetConstGraphics().GetSizeChangedEvent();
}

C2DSize CRecursiveGraphics::GetKeptSize() const { return m_offscreen ? m_offscreen->GetSize() : C2DSize{}; }

void CRecursiveGraphics::SetBuffered(bool buffered) {
    if (buffered == m_buffered) return;
    m_buffered = buffered;
    if (buffered) return;
    DropOffscreen();
}

bool CRecursiveGraphics::HitTest(const C2DPoint& point) const {
    if (m_owner.GetConstGraphics().HitTest(point)) return true;
    const auto children = m_owner.GetChildren();
    for (children->First(); !children->IsDone(); children->Next()) {
        ILightWidget& child = *children->GetCurrent();
        if (child.GetRecursiveGraphics().HitTest(point - child.GetPosition())) return true;
    }
    return false;
}

void CRecursiveGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) {
    if (!m_owner.IsVisible()) return;

    const C2DRectangle bounds(GetSize());
    const Graphics::CScopedSurfaceState state(surface);
    surface.IntersectClipRect(clip ? clip->GetBoundingRect() : bounds);

    const std::uint8_t alpha = OpacityToAlpha(m_owner.GetOpacity());
    if (!m_buffered && alpha == Graphics::kOpaque) {
        return clip ? DrawTree(surface, *clip) : DrawTree(surface, CSimple2DRegion(bounds));
    }

    const C2DRectangle part = clip ? clip->GetIntersectionBounds(bounds) : bounds;
    bool isWhole = std::int64_t{bounds.width} * bounds.height <= kMaxWholePixels && m_keptPixels.Keep(bounds.GetSize());
    const IDrawSurface* offscreen = isWhole ? UpdateOffscreen(part) : nullptr;
    // Where the system cannot make the whole picture, short of memory or of GDI objects, it may still make the part.
    if (!offscreen) {
        isWhole = false;
        offscreen = UpdatePartOffscreen(part);
    }
    if (offscreen && !part.IsEmpty()) {
        const C2DPoint from = isWhole ? part.GetTopLeft() : C2DPoint{};
        if (m_owner.IsTransparent()) {
            // The offscreen cannot be selected a second time, as the surface's own blending would, so the blend is
            // made here in the same way: premultiplied, from a 32-bit bitmap.
            Graphics::BlendLayer(surface.GetDC(), part, offscreen->GetDC(), from, alpha);
        } else {
            surface.CopySurface(*offscreen, from, part.GetTopLeft(), part.GetSize());
        }
    }
    // Past the window's allowance, not even the part stays until the next paint.
    if (!isWhole && !m_keptPixels.Keep(m_offscreen ? m_offscreen->GetSize() : C2DSize{})) DropOffscreen();
}

namespace {

bool Contains(const C2DRectangle& outer, const C2DRectangle& inner) {
    return IntersectRectangles(outer, inner) == inner;
}

/// Makes the part of a 32-bit bitmap wholly transparent, as `Clear` makes all of it.
void ClearPart(Graphics::IBitmap& bitmap, const C2DRectangle& part) {
    const BITMAP header = Graphics::ReadBitmapHeader(bitmap.GetHandle());
    if (!header.bmBits || header.bmBitsPixel != 32) return bitmap.Clear();
    const Graphics::TDIBPixels<Graphics::CDIB32BGRIterator> pixels(header);
    const C2DRectangle cleared = IntersectRectangles(part, C2DRectangle(pixels.GetSize()));
    GdiFlush();
    for (int y = cleared.y; y < cleared.GetBottom(); ++y) pixels.WriteRow(cleared.x, y, cleared.width, 0);
}

}  // namespace

void CRecursiveGraphics::DropOffscreen() {
    m_offscreenSurface.reset();
    m_offscreen.reset();
    m_keptPixels.Release();
}

IDrawSurface* CRecursiveGraphics::UpdateOffscreen(const C2DRectangle& part) {
    const C2DSize size = GetSize();
    if (!m_offscreen || m_offscreen->GetSize() != size) {
        m_offscreenSurface.reset();
        m_offscreen = std::make_unique<Graphics::CDIBBitmap>(32, size);
        m_offscreenSurface = m_offscreen->CreateDrawSurface();
        m_dirty = true;
    }
    if (!m_offscreenSurface || (m_buffered && !m_dirty)) return m_offscreenSurface.get();

    const Graphics::CScopedSurfaceState state(*m_offscreenSurface);
    if (!m_buffered) {
        // Only the part is copied or blended from an offscreen that is not kept, so only the part is drawn: a widget
        // made translucent costs what it shows, not its whole size at every paint. Outside the part the offscreen
        // holds what earlier paints left, which nothing reads.
        if (part.IsEmpty()) return m_offscreenSurface.get();
        if (m_owner.IsTransparent()) ClearPart(*m_offscreen, part);
        m_offscreenSurface->IntersectClipRect(part);
        DrawTree(*m_offscreenSurface, CSimple2DRegion(part));
        return m_offscreenSurface.get();
    }
    if (m_owner.IsTransparent()) m_offscreen->Clear();
    DrawTree(*m_offscreenSurface, CSimple2DRegion(C2DRectangle(size)));
    m_dirty = false;
    return m_offscreenSurface.get();
}

IDrawSurface* CRecursiveGraphics::UpdatePartOffscreen(const C2DRectangle& part) {
    if (part.IsEmpty()) return nullptr;
    if (!m_offscreen || m_offscreen->GetSize() != part.GetSize()) {
        m_offscreenSurface.reset();
        m_offscreen = std::make_unique<Graphics::CDIBBitmap>(32, part.GetSize());
        m_offscreenSurface = m_offscreen->CreateDrawSurface();
    }
    // A part is not the whole picture that a buffered widget keeps.
    m_dirty = true;
    if (!m_offscreenSurface) return nullptr;

    if (m_owner.IsTransparent()) m_offscreen->Clear();
    const Graphics::CScopedSurfaceState state(*m_offscreenSurface);
    m_offscreenSurface->OffsetOrigin(-part.GetTopLeft());
    DrawTree(*m_offscreenSurface, CSimple2DRegion(part));
    return m_offscreenSurface.get();
}

bool HidesWhatLiesUnder(const ILightWidget& widget) {
    const Graphics::I2DGraphics& graphics = widget.GetConstGraphics();
    if (const auto* image = dynamic_cast<const Graphics::CImageGraphics*>(&graphics)) {
        const C2DSize tile = image->GetImageSize();
        if (tile.IsEmpty()) return false;
        const C2DSize size = image->GetSize();
        const bool covers = image->GetDrawMode() != Graphics::EImageDrawMode::Plain ||
                            (tile.width >= size.width && tile.height >= size.height);
        return covers && !widget.IsTransparent();
    }
    return dynamic_cast<const Graphics::CColorDrawer*>(&graphics) && !widget.IsTransparent();
}

bool CPaintCover::IsHidden(const ILightWidget& child, const C2DRectangle& seen) {
    if (m_area > 0 && Contains(m_cover, seen)) return true;
    const std::int64_t area = std::int64_t{seen.width} * seen.height;
    if (area > m_area && child.IsVisible() && HidesWhatLiesUnder(child)) {
        m_cover = seen;
        m_area = area;
    }
    return false;
}

bool CPaintCover::Covers(const C2DRectangle& painted) const { return m_area > 0 && Contains(m_cover, painted); }

void CRecursiveGraphics::DrawTree(IDrawSurface& surface, const ISimple2DRegion& region) {
    const C2DRectangle regionBounds = region.GetBoundingRect();
    // Most children lie far from what is repainted, and comparing rectangles is much cheaper than making regions.
    struct SPart {
        ILightWidget* child;
        C2DRectangle place;
        bool isHidden = false;
    };
    std::vector<SPart> parts;
    const auto children = m_owner.GetChildren();
    for (children->First(); !children->IsDone(); children->Next()) {
        ILightWidget& child = *children->GetCurrent();
        const C2DRectangle place(child.GetPosition(), child.GetSize());
        if (child.IsVisible() && !IntersectRectangles(place, regionBounds).IsEmpty()) parts.push_back({&child, place});
    }

    CPaintCover cover;
    for (auto part = parts.rbegin(); part != parts.rend(); ++part)
        part->isHidden = cover.IsHidden(*part->child, IntersectRectangles(part->place, regionBounds));

    if (!cover.Covers(regionBounds)) {
        const CFrameStageTimer timer(EFrameStage::Widgets, &m_owner);
        m_owner.GetGraphics().Draw(surface, &region);
    }

    for (const SPart& part : parts) {
        if (part.isHidden) continue;
        const auto childRegion = region.Clone();
        childRegion->IntersectRect(part.place);
        if (childRegion->IsEmpty()) continue;

        childRegion->Offset(-part.place.GetTopLeft());
        surface.OffsetOrigin(part.place.GetTopLeft());
        part.child->GetRecursiveGraphics().Draw(surface, childRegion.get());
        surface.OffsetOrigin(-part.place.GetTopLeft());
    }
}

}  // namespace Quarn::GUI
