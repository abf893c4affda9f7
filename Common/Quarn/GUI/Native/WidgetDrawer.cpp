#include "Quarn/GUI/Native/WidgetDrawer.h"

#include "Quarn/GUI/Native/WidgetPainter.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

CWidgetDrawer::CWidgetDrawer(IWidget& widget, bool includeChildren)
    : m_widget(widget), m_includeChildren(includeChildren), m_opacityListener(widget.GetOpacityChangedEvent(), [this] {
          if (m_widget.GetOpacity() != 1.0f) return;
          m_blendSource.reset();
          m_keptPixels.Release();
      }) {}

CWidgetDrawer::~CWidgetDrawer() = default;

void CWidgetDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    if (!m_widget.IsShown()) return;
    const C2DRectangle bounds(m_widget.GetSize());
    const Graphics::CScopedSurfaceState state(surface);
    surface.IntersectClipRect(clip ? clip->GetBoundingRect() : bounds);

    const std::uint8_t alpha = OpacityToAlpha(m_widget.GetOpacity());
    if (alpha == Graphics::kOpaque) return Print(surface);
    if (!m_keptPixels.Keep(bounds.GetSize())) {
        m_blendSource.reset();
        return DrawInBands(surface, IntersectRectangles(clip ? clip->GetBoundingRect() : bounds, bounds), alpha);
    }

    if (!m_blendSource) m_blendSource = std::make_unique<Graphics::CDIBBitmap>(32);
    m_blendSource->Resize(bounds.GetSize());
    if (const auto source = m_blendSource->CreateDrawSurface()) {
        // GDI leaves no usable alpha behind, so the widget is printed over its real background and the two are mixed.
        source->CopySurface(surface, {}, {}, bounds.GetSize());
        Print(*source);
    }
    Graphics::MakeOpaque(m_blendSource->GetHandle());
    surface.DrawBitmapAlpha(*m_blendSource, {}, {}, bounds.GetSize(), alpha);
}

void CWidgetDrawer::DrawInBands(Graphics::IDrawSurface& surface, const C2DRectangle& part, std::uint8_t alpha) const {
    if (part.IsEmpty()) return;
    const int rows = static_cast<int>(std::max<std::int64_t>(CWidgetPainter::kBandPixels / part.width, 1));
    Graphics::CDIBBitmap band(32, {part.width, std::min(rows, part.height)});
    for (int y = part.y; y < part.GetBottom(); y += rows) {
        const C2DRectangle strip{part.x, y, part.width, std::min(rows, part.GetBottom() - y)};
        if (const auto source = band.CreateDrawSurface()) {
            source->CopySurface(surface, strip.GetTopLeft(), {}, strip.GetSize());
            source->OffsetOrigin(-strip.GetTopLeft());
            Print(*source);
        }
        Graphics::MakeOpaque(band.GetHandle());
        surface.DrawBitmapAlpha(band, {}, strip.GetTopLeft(), strip.GetSize(), alpha);
    }
}

bool CWidgetDrawer::HitTest(const C2DPoint& point) const {
    return m_widget.IsCreated() && Win32HitTest(m_widget.GetHandle(), point) > HTNOWHERE;
}

void CWidgetDrawer::Print(Graphics::IDrawSurface& surface) const {
    const LPARAM parts = PRF_CHECKVISIBLE | PRF_NONCLIENT | PRF_CLIENT | PRF_ERASEBKGND;
    SendMessageA(m_widget.GetHandle(), WM_PRINT, reinterpret_cast<WPARAM>(surface.GetDC()),
                 m_includeChildren ? parts | PRF_CHILDREN : parts);
}

}  // namespace Quarn::GUI
