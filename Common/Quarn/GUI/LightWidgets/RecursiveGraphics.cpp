#include "Quarn/GUI/LightWidgets/RecursiveGraphics.h"

#include "Quarn/GUI/FrameTimes.h"
#include "Quarn/GUI/LightWidgets/LightWidget.h"
#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/BitmapOperations.h"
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
    const IDrawSurface* offscreen = isWhole ? UpdateOffscreen() : nullptr;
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

void CRecursiveGraphics::DropOffscreen() {
    m_offscreenSurface.reset();
    m_offscreen.reset();
    m_keptPixels.Release();
}

IDrawSurface* CRecursiveGraphics::UpdateOffscreen() {
    const C2DSize size = GetSize();
    if (!m_offscreen || m_offscreen->GetSize() != size) {
        m_offscreenSurface.reset();
        m_offscreen = std::make_unique<Graphics::CDIBBitmap>(32, size);
        m_offscreenSurface = m_offscreen->CreateDrawSurface();
        m_dirty = true;
    }
    if (!m_offscreenSurface || (m_buffered && !m_dirty)) return m_offscreenSurface.get();

    if (m_owner.IsTransparent()) m_offscreen->Clear();
    const Graphics::CScopedSurfaceState state(*m_offscreenSurface);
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

void CRecursiveGraphics::DrawTree(IDrawSurface& surface, const ISimple2DRegion& region) {
    {
        const CFrameStageTimer timer(EFrameStage::Widgets, &m_owner);
        m_owner.GetGraphics().Draw(surface, &region);
    }

    const C2DRectangle regionBounds = region.GetBoundingRect();
    const auto children = m_owner.GetChildren();
    for (children->First(); !children->IsDone(); children->Next()) {
        ILightWidget& child = *children->GetCurrent();
        const C2DRectangle place(child.GetPosition(), child.GetSize());
        // Most children lie far from what is repainted, and comparing rectangles is much cheaper than making regions.
        if (!child.IsVisible() || IntersectRectangles(place, regionBounds).IsEmpty()) continue;

        const auto childRegion = region.Clone();
        childRegion->IntersectRect(place);
        if (childRegion->IsEmpty()) continue;

        childRegion->Offset(-place.GetTopLeft());
        surface.OffsetOrigin(place.GetTopLeft());
        child.GetRecursiveGraphics().Draw(surface, childRegion.get());
        surface.OffsetOrigin(-place.GetTopLeft());
    }
}

}  // namespace Quarn::GUI
