#include "Quarn/DataModel/GUIWidgets/Pads/ZoomSelector.h"

#include <algorithm>
#include <cmath>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using Core::C2DPoint;
using Core::C2DRectangle;

/// Both points lie inside.
C2DRectangle Span(const C2DPoint& a, const C2DPoint& b) {
    return {C2DPoint{std::min(a.x, b.x), std::min(a.y, b.y)}, C2DPoint{std::max(a.x, b.x), std::max(a.y, b.y)}};
}

/// What a selection asks of one axis. The centre is a position in the whole range.
struct CView {
    float zoom;
    float center;
};

/// The part of an axis that the display shows, over at least two pixels.
struct CShownAxis {
    float zoom;
    float offset;
    int pixels;
    bool pointsUp;

    /// Limits a pixel to those that the whole range would cover.
    int Limit(int pixel) const {
        const float hiddenBefore = (zoom - 1) * (pointsUp ? 1 - offset : offset);
        const int first = PositionToIndex(-hiddenBefore, pixels - 1);
        const int last = PositionToIndex(zoom - hiddenBefore, pixels - 1);
        return std::min(std::max(pixel, first), last);
    }

    CView Select(int start, int length) const {
        const float middle =
            (static_cast<float>(start) + static_cast<float>(length) / 2) / static_cast<float>(pixels - 1);
        const float magnification = length > 1 ? static_cast<float>(pixels) / static_cast<float>(length) : 1;
        return {zoom * magnification, ((pointsUp ? 1 - middle : middle) + (zoom - 1) * offset) / zoom};
    }
};

void WriteValue(const Controls::IParamControl& control, float value) {
    // No parameter could clamp what an infinite zoom leads to.
    if (!std::isnan(value)) control.GetParam()->SetValue(value);
}

/// Centres the display under the zoom that its parameter has accepted.
void WriteOffset(const Controls::IParamControl& offset, const Controls::IParamControl& zoom, float center) {
    const float accepted = zoom.GetParam()->GetValue();
    if (accepted != 1) WriteValue(offset, (accepted * center - 0.5f) / (accepted - 1));
}

}  // namespace

void CGUIXYZoomSelectorGraphics::SetSelection(const C2DRectangle& selection) {
    const C2DRectangle previous = GetSelection();
    if (selection == previous) return;
    m_selectionCorner = selection.GetTopLeft();
    m_selectionDrawer.SetSize(selection.GetSize());
    Invalidate(previous);
    Invalidate(selection);
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const Graphics::CScopedSurfaceState state(surface);
    surface.OffsetOrigin(m_selectionCorner);
    m_selectionDrawer.Draw(surface, nullptr);
}

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(CGUIXYZoomSelector& selector)
    : CMouseCoordinatesMouseControl(selector, selector.GetXControl(), selector.GetYControl()),
      m_selector(selector),
      m_viewControls{&selector.GetXZoomControl(), &selector.GetYZoomControl(), &selector.GetXOffsetControl(),
                     &selector.GetYOffsetControl()},
      m_selectGesture(selector, m_viewControls),
      m_resetGesture(selector, m_viewControls) {}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    if (IsResetClick(event)) return ResetControlsInOneGesture(m_selector, m_viewControls);
    m_selecting = true;
    m_start = event.GetPosition();
    m_selector.GetLook().SetSelection(Span(m_start, m_start));
    m_selectGesture.Begin();
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
    // The release went to another window, as after Alt+Tab.
    if (m_selecting && !event.IsButtonDown(GUI::EMouseButton::Left)) return EndSelection();
    if (m_selecting) m_selector.GetLook().SetSelection(Span(m_start, event.GetPosition()));
    WritePointer(event.GetPosition());
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    if (!m_selecting) return;
    const GUI::CLifetimeWatch selector = m_selector.WatchLifetime();
    ZoomToSelection(event.GetPosition());
    if (selector.IsAlive()) EndSelection();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&) {
    const GUI::CLifetimeWatch selector = m_selector.WatchLifetime();
    // The release of a double click comes without a press.
    ResetControlsInOneGesture(m_selector, m_viewControls);
    if (selector.IsAlive()) m_resetGesture.End();
}

void CGUIXYZoomSelectorMouseControl::ZoomToSelection(const C2DPoint& end) {
    const auto [width, height] = m_selector.GetSize();
    if (width <= 1 || height <= 1) return;

    const Controls::IParamControl& xControl = m_selector.GetXControl();
    const Controls::IParamControl& yControl = m_selector.GetYControl();
    const CShownAxis x{xControl.GetZoom(), xControl.GetZoomOffset(), width, false};
    const CShownAxis y{yControl.GetZoom(), yControl.GetZoomOffset(), height, true};
    const C2DRectangle selection = Span(m_start, {x.Limit(end.x), y.Limit(end.y)});
    const CView xView = x.Select(selection.x, selection.width);
    const CView yView = y.Select(selection.y, selection.height);

    m_selectGesture.Begin();
    const CEditPermit permit(m_selector);
    if (permit) WriteValue(m_selector.GetXZoomControl(), xView.zoom);
    if (permit) WriteValue(m_selector.GetYZoomControl(), yView.zoom);
    if (permit) WriteOffset(m_selector.GetXOffsetControl(), m_selector.GetXZoomControl(), xView.center);
    if (permit) WriteOffset(m_selector.GetYOffsetControl(), m_selector.GetYZoomControl(), yView.center);
}

void CGUIXYZoomSelectorMouseControl::EndSelection() {
    m_selecting = false;
    m_selector.GetLook().SetSelection({});
    m_selectGesture.End();
}

CGUIXYZoomSelector::CGUIXYZoomSelector(IParam& x, IParam& y, IParam& xZoom, IParam& xOffset, IParam& yZoom,
                                       IParam& yOffset)
    : m_x(x), m_y(y), m_xZoom(xZoom), m_yZoom(yZoom), m_xOffset(xOffset), m_yOffset(yOffset) {
    ConnectGraphics();
}

}  // namespace Quarn::DataModel::GUIWidgets
