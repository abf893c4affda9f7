/*
 * Turns presses, drags and the wheel into edits of the axes. A press records an anchor, that is
 * the pointer and the values of X and Y, and each drag event computes the values afresh from the
 * total travel since then. The anchor moves only when a press begins or fine mode changes. The
 * drag and the right button hold their gestures until the button comes up, while a wheel step
 * opens and closes its own.
 */
#include "Quarn/DataModel/GUIWidgets/Input/MouseControls.h"

#include <algorithm>

namespace Quarn::DataModel::GUIWidgets {

CBaseDragMouseControl::CBaseDragMouseControl(const GUI::CLightWidget& widget, const CInputAxes& axes)
    : m_widget(widget), m_axes(axes) {}

void CBaseDragMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    FollowFineModifier(GetDragControls(), event);
    // This returns before m_dragging is set, so moving the pointer after a reset click does not
    // start a drag.
    if (IsResetClick(event)) return ResetControlsInOneGesture(m_widget, m_axes.GetControls());

    m_dragging = true;
    m_lastPoint = event.GetPosition();
    AnchorAt(m_lastPoint);
    m_dragGesture.Begin();
    ShowDragging(true);
}

void CBaseDragMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
    if (!m_dragging) return;
    // The release went to another window, as after Alt+Tab.
    if (!event.IsButtonDown(GUI::EMouseButton::Left)) return OnLeftButtonUp(event);

    FollowFineModifier(GetDragControls(), event);
    // A change of speed applies only to the travel from here on; without a new anchor the whole
    // drag would be rescaled and the value would jump. The anchor takes the previous point, so the
    // movement of this event still counts.
    if (IsFineMode() != m_anchor.fine) AnchorAt(m_lastPoint);
    m_lastPoint = event.GetPosition();
    m_dragGesture.Begin();

    const Core::C2DPoint travel = m_lastPoint - m_anchor.point;
    const CEditPermit permit(m_widget);
    if (permit) DragAxis(CInputAxes::kX, m_anchor.x, travel.x);
    // Y grows downwards on the screen, hence the minus. The permit is asked again because the
    // write to X may have deleted or disabled the widget.
    if (permit) DragAxis(CInputAxes::kY, m_anchor.y, -travel.y);
}

void CBaseDragMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    FollowFineModifier(GetDragControls(), event);
    m_dragging = false;
    ShowDragging(false);
    m_dragGesture.End();
}

void CBaseDragMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    if (m_axes.IsDialogEnabled() && m_widget.IsEnabled()) {
        m_editor.Open(m_axes.GetControl(CInputAxes::kZ), event.GetPosition());
    }
}

void CBaseDragMouseControl::OnRightButtonDown(const GUI::IMouseEvent&) {
    m_resetGesture.Begin();
    ResetControls(m_widget, m_axes.GetControls());
}

void CBaseDragMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
    Controls::IParamControl& control = m_axes.GetControl(CInputAxes::kZ);
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    CInputGesture gesture(m_widget, {&control});
    gesture.Begin();
    FollowFineModifier({&control}, event);
    StepAxis(m_widget, m_axes, CInputAxes::kZ, static_cast<float>(event.GetDelta()));
    // Fine mode lasts for this one step, as no later event is sure to tell the wheel that Shift
    // came up.
    if (widget.IsAlive()) control.SetFineMode(false);
}

ControlList CBaseDragMouseControl::GetDragControls() const {
    return {&m_axes.GetControl(CInputAxes::kX), &m_axes.GetControl(CInputAxes::kY)};
}

bool CBaseDragMouseControl::IsFineMode() const {
    return std::ranges::any_of(GetDragControls(), &Controls::IParamControl::IsFineMode);
}

void CBaseDragMouseControl::AnchorAt(const Core::C2DPoint& point) {
    m_anchor = {point, m_axes.GetControl(CInputAxes::kX).GetNormalizedValue(),
                m_axes.GetControl(CInputAxes::kY).GetNormalizedValue(), IsFineMode()};
}

void CBaseDragMouseControl::DragAxis(CInputAxes::EAxis axis, float start, int pixels) const {
    const float range = m_axes.GetPixelRange(axis);
    // A range of 0 would divide by zero below.
    if (range == 0 || !IsDragged(axis)) return;
    Controls::IParamControl& control = m_axes.GetControl(axis);
    const float slowdown = m_anchor.fine ? static_cast<float>(control.GetFineRatio()) : 1;
    // With a range of 200 pixels, a start of 0.5 and a travel of 50, the result is 0.75; in fine
    // mode with a ratio of 10 it is 0.525.
    control.SetNormalizedValue(start + static_cast<float>(pixels) / range / slowdown);
}

}  // namespace Quarn::DataModel::GUIWidgets
