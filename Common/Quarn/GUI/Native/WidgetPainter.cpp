#include "Quarn/GUI/Native/WidgetPainter.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Quarn/GUI/FrameTimes.h"
#include "Quarn/GUI/Native/WidgetDrawer.h"
#include "Quarn/GUI/Native/WidgetIterator.h"
#include "Quarn/Graphics/Gdi.h"

namespace Quarn::GUI {
namespace {

using Graphics::CScopedSurfaceState;
using Graphics::CSimple2DRegion;
using Graphics::IDrawSurface;
using Graphics::ISimple2DRegion;

/// False when no surface could be made on the device context.
template <class Draw>
bool WithSurfaceOn(HDC dc, Draw draw) {
    const auto surface = Graphics::CreateDrawSurface(dc);
    if (!surface) return false;
    draw(*surface);
    surface->Detach();
    return true;
}

void Combine(CSimple2DRegion& result, const CSimple2DRegion& other, int mode) {
    CombineRgn(result.GetHandle(), result.GetHandle(), other.GetHandle(), mode);
}

/// Paints the children from the bottom up, each with its own children, until `end` (null for all of them).
void PaintChildren(const IWidget& parent, const IWidget* end, IDrawSurface& surface, const ISimple2DRegion& region) {
    CWidgetIterator children(parent);
    for (children.Last(); !children.IsDone() && children.GetCurrent() != end; children.Previous()) {
        IWidget& child = *children.GetCurrent();
        if (!child.IsShown()) continue;
        const auto part = region.Clone();
        part->Offset(-child.GetPosition());
        part->IntersectRect(C2DRectangle(child.GetSize()));
        if (part->IsEmpty()) continue;

        const CScopedSurfaceState state(surface);
        surface.OffsetOrigin(child.GetPosition());
        child.GetDrawer().Draw(surface, part.get());
        PaintChildren(child, nullptr, surface, *part);
    }
}

void PaintWithAncestors(IWidget& widget, IDrawSurface& surface, const ISimple2DRegion& region) {
    if (IWidget* const parent = widget.IsTransparent() ? widget.GetParentWidget() : nullptr) {
        const CScopedSurfaceState state(surface);
        surface.OffsetOrigin(-widget.GetPosition());
        const auto inParent = region.Clone();
        inParent->Offset(widget.GetPosition());
        PaintWithAncestors(*parent, surface, *inParent);
        PaintChildren(*parent, &widget, surface, *inParent);
    }
    widget.GetDrawer().Draw(surface, &region);
}

/// Gives the device context back its clip region at the end of the scope, and where the system cannot copy that region,
/// its whole state. [the context's thread]
class CScopedClip {
public:
    explicit CScopedClip(IDrawSurface& surface) : m_dc(surface.GetDC()) {
        const int kind = m_clip.GetHandle() ? GetClipRgn(m_dc, m_clip.GetHandle()) : -1;
        m_hasClip = kind == 1;
        if (kind < 0) m_state.emplace(surface);
    }
    CScopedClip(const CScopedClip&) = delete;
    CScopedClip& operator=(const CScopedClip&) = delete;
    ~CScopedClip() {
        if (!m_state) SelectClipRgn(m_dc, m_hasClip ? m_clip.GetHandle() : nullptr);
    }

private:
    HDC m_dc;
    CSimple2DRegion m_clip;
    bool m_hasClip = false;
    std::optional<CScopedSurfaceState> m_state;
};

/// For a surface whose origin has not been moved: clip regions are in device coordinates. A widget that nothing shows
/// through and whose drawer is the toolkit's leaves the surface as it found it, since that drawer draws inside a saved
/// state of its own, so only the clip needs to come back; a saved state here would cost restoring it, in which the
/// system selects the context's font again. Any other drawer may leave anything behind.
void Render(IWidget& widget, IDrawSurface& surface, const CSimple2DRegion& region) {
    if (region.IsEmpty()) return;
    std::optional<CScopedClip> clip;
    std::optional<CScopedSurfaceState> state;
    if (!widget.IsTransparent() && dynamic_cast<const CWidgetDrawer*>(&widget.GetDrawer())) {
        clip.emplace(surface);
    } else {
        state.emplace(surface);
    }
    ExtSelectClipRgn(surface.GetDC(), region.GetHandle(), RGN_AND);
    PaintWithAncestors(widget, surface, region);
}

}  // namespace

void CWidgetPainter::SetOffscreenType(EOffscreenType type) {
    if (type == m_type) return;
    m_type = type;
    DropOffscreens();
}

void CWidgetPainter::MarkStale(const C2DRectangle& rectangle) {
    if (m_type != EOffscreenType::None && !rectangle.IsEmpty()) Combine(m_stale, CSimple2DRegion(rectangle), RGN_OR);
}

void CWidgetPainter::Paint() {
    const CFrameStageTimer timer(EFrameStage::Copy);
    const HWND window = m_widget.GetHandle();
    CSimple2DRegion update;
    const int updateKind = GetUpdateRgn(window, update.GetHandle(), FALSE);
    PAINTSTRUCT paint{};
    const HDC dc = BeginPaint(window, &paint);
    // Short of GDI objects, the system may tell neither us nor the paint what to paint, and then validates it all.
    bool isShort = updateKind == ERROR || (updateKind != NULLREGION && IsRectEmpty(&paint.rcPaint));
    update.IntersectRect(Graphics::FromRECT(paint.rcPaint));
    if (!update.IsEmpty()) {
        isShort |= !WithSurfaceOn(dc, [&](IDrawSurface& screen) {
            if (m_type == EOffscreenType::None) {
                const CFrameStageTimer composition(EFrameStage::Composition);
                return Render(m_widget, screen, update);
            }
            isShort |= !PaintThroughOffscreen(screen, update);
        });
    }
    EndPaint(window, &paint);
    if (isShort) ReportShortage();
}

void CWidgetPainter::ReportShortage() {
    // The toolkit keeps no log of its own, and a window that the system leaves blank must not stay so unexplained.
    if (!std::exchange(m_hasReportedShortage, true)) OutputDebugStringA(kShortageReport);
}

bool CWidgetPainter::PaintThroughOffscreen(IDrawSurface& screen, const CSimple2DRegion& update) {
    if (!m_keptPixels.Keep(m_widget.GetClientSize())) return PaintInBands(screen, update);
    IDrawSurface* const offscreen = OpenOffscreen(screen);
    // As when the system is short of memory or of GDI objects.
    if (!offscreen) return PaintInBands(screen, update);
    if (std::exchange(m_allStale, false)) m_stale = CSimple2DRegion(C2DRectangle(m_widget.GetClientSize()));

    CSimple2DRegion toRender;
    CombineRgn(toRender.GetHandle(), m_stale.GetHandle(), update.GetHandle(), RGN_AND);
    // Before rendering, so that what a drawer invalidates meanwhile stays stale.
    Combine(m_stale, update, RGN_DIFF);
    {
        const CFrameStageTimer composition(EFrameStage::Composition);
        Render(m_widget, *offscreen, toRender);
    }

    // The system clips the screen to the update region.
    const C2DRectangle bounds = update.GetBoundingRect();
    screen.CopySurface(*offscreen, bounds.GetTopLeft(), bounds.GetTopLeft(), bounds.GetSize());
    return true;
}

bool CWidgetPainter::PaintInBands(IDrawSurface& screen, const CSimple2DRegion& update) {
    DropOffscreens();
    const C2DRectangle bounds = update.GetBoundingRect();
    const int rows = static_cast<int>(std::max<std::int64_t>(kBandPixels / std::max(bounds.width, 1), 1));
    Graphics::CDIBBitmap band(32, {bounds.width, std::min(rows, bounds.height)});
    const std::unique_ptr<IDrawSurface> surface = band.CreateDrawSurface();
    const CFrameStageTimer composition(EFrameStage::Composition);
    if (!surface) {
        // Straight onto the screen, which shows the drawing as it goes, rather than not at all.
        Render(m_widget, screen, update);
        return false;
    }

    for (int y = bounds.y; y < bounds.GetBottom(); y += rows) {
        const C2DRectangle strip{bounds.x, y, bounds.width, std::min(rows, bounds.GetBottom() - y)};
        CSimple2DRegion part(strip);
        Combine(part, update, RGN_AND);
        if (part.IsEmpty()) continue;
        {
            const CScopedSurfaceState state(*surface);
            CSimple2DRegion inBand;
            Combine(inBand, part, RGN_OR);
            inBand.Offset(-strip.GetTopLeft());
            ExtSelectClipRgn(surface->GetDC(), inBand.GetHandle(), RGN_AND);
            surface->OffsetOrigin(-strip.GetTopLeft());
            PaintWithAncestors(m_widget, *surface, part);
        }
        screen.CopySurface(*surface, {}, strip.GetTopLeft(), strip.GetSize());
    }
    return true;
}

void CWidgetPainter::DropOffscreens() {
    m_offscreenSurface.reset();
    m_bitmap.reset();
    m_deviceOffscreen.reset();
    m_keptPixels.Release();
    MarkAllStale();
}

IDrawSurface* CWidgetPainter::OpenOffscreen(const IDrawSurface& screen) {
    const C2DSize size = m_widget.GetClientSize();
    const auto open = [&](auto& offscreen, auto make) {
        if (!offscreen || offscreen->GetSize() != size) {
            m_offscreenSurface.reset();
            offscreen = make();
            MarkAllStale();
        }
        if (!m_offscreenSurface) m_offscreenSurface = offscreen->CreateDrawSurface();
        return m_offscreenSurface.get();
    };
    if (m_type == EOffscreenType::Device) {
        return open(m_deviceOffscreen, [&] { return std::make_unique<Graphics::CDDBOffscreen>(size, &screen); });
    }
    return open(m_bitmap, [&] { return std::make_unique<Graphics::CDIBBitmap>(32, size); });
}

bool DrawIntoDeviceContext(Graphics::I2DDrawer& drawer, HDC dc) {
    bool hasRegion = true;
    const bool hasSurface = WithSurfaceOn(dc, [&](IDrawSurface& surface) {
        CSimple2DRegion region(surface.GetClipRect());
        hasRegion = region.GetHandle() != nullptr;
        if (CSimple2DRegion clip; GetClipRgn(dc, clip.GetHandle()) > 0) {
            POINT origin{};
            LPtoDP(dc, &origin, 1);
            clip.Offset(-C2DPoint{origin.x, origin.y});
            Combine(region, clip, RGN_AND);
        }
        if (region.IsEmpty()) return;
        const CScopedSurfaceState state(surface);
        drawer.Draw(surface, &region);
    });
    return hasSurface && hasRegion;
}

}  // namespace Quarn::GUI
