/*
 * Runs presses of buttons by mouse or key and turns them into edits or actions. Events meet in
 * Press and Release, which change the pushed state first and then call OnPressed or OnReleased;
 * both return early when there is nothing to change, which keeps the two calls in turn. A key that
 * holds the press is kept in m_pressKey, and mouse events leave the press alone until it is
 * cleared. Derived handlers open a gesture on the press and close it on the release, whether or
 * not the press was completed.
 */
#include "Quarn/DataModel/GUIWidgets/Input/PressControls.h"

#include <utility>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {

void CBasePressControl::OnLeftButtonUp(const GUI::IMouseEvent&) {
    m_pushedWhenLeft = false;
    if (!m_pressKey) Release(m_widget.IsMouseOver());
}

void CBasePressControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    OnLeftButtonDown(event);
    if (widget.IsAlive()) OnLeftButtonUp(event);
}

void CBasePressControl::OnMouseEnter(const GUI::IMouseEvent& event) {
    if (m_pressKey) return;
    // The exchange stands first so that the flag is cleared even if the button came up outside;
    // otherwise a later entry with the button down could resume an old press.
    if (std::exchange(m_pushedWhenLeft, false) && event.IsButtonDown(GUI::EMouseButton::Left)) {
        Press();
    } else {
        Release(false);
    }
}

void CBasePressControl::OnMouseLeave(const GUI::IMouseEvent&) {
    if (m_pressKey) return;
    // This must be read before Release clears the pushed state.
    if (m_state.IsPushed()) m_pushedWhenLeft = true;
    Release(false);
}

void CBasePressControl::OnKeyDown(const GUI::IKeyEvent& event) {
    const GUI::EKeyCode key = event.GetKey();
    // Key repeats stop here, since the first key-down has already pushed the button.
    if (!IsPressKey(key) || m_state.IsPushed() || !m_widget.IsEnabled()) return;
    m_pressKey = key;
    Press();
}

void CBasePressControl::OnKeyUp(const GUI::IKeyEvent& event) {
    if (m_pressKey != event.GetKey()) return;
    // The key is cleared before Release, which may delete this handler.
    m_pressKey.reset();
    Release(true);
}

void CBasePressControl::OnKillFocus(const GUI::IEvent&) {
    if (!m_pressKey) return;
    m_pressKey.reset();
    Release(false);
}

bool CBasePressControl::IsPressKey(GUI::EKeyCode key) const {
    return key == GUI::EKeyCode::Enter || IsNavigationKey(key);
}

void CBasePressControl::Press() {
    if (m_state.IsPushed() || !m_widget.IsEnabled()) return;
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    m_state.SetPushed(true);
    if (widget.IsAlive()) OnPressed();
}

void CBasePressControl::Release(bool completed) {
    // A button-up after the pointer has left ends here, because leaving has already released the
    // press.
    if (!m_state.IsPushed()) return;
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    m_state.SetPushed(false);
    // A widget that was disabled during the press still gets OnReleased, so that gestures end, but
    // with completed as false.
    if (widget.IsAlive()) OnReleased(completed && m_widget.IsEnabled());
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    FollowFineModifier({&m_control}, event);
    if (IsResetClick(event)) return ResetControlsInOneGesture(m_widget, {&m_control});
    CBasePressControl::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    FollowFineModifier({&m_control}, event);
    CBasePressControl::OnLeftButtonUp(event);
    // Keys do not look at Shift, and would go on making fine steps.
    if (widget.IsAlive()) m_control.SetFineMode(false);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent&) {
    m_resetGesture.Begin();
    ResetControls(m_widget, {&m_control});
}

bool CButtonUserControl::WantsKey(const GUI::IKeyEvent& event) {
    return event.GetCharacter() == 'd' || CBasePressControl::WantsKey(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
    if (event.GetCharacter() == 'd') return ResetControls(m_widget, {&m_control});
    CBasePressControl::OnKeyDown(event);
}

void CButtonUserControl::OnReleased(bool completed) {
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    if (completed) Advance();
    // The gesture closes after the step, so the write falls inside it, and also closes when a
    // press is abandoned.
    if (widget.IsAlive()) m_pressGesture.End();
}

void CButtonUserControl::Advance() {
    const int last = Core::SaturateToInt(m_control.GetVisiblePositionsCount()) - 1;
    // With one position or none there is nowhere to step.
    if (last < 1) return;
    const int current = PositionToIndex(m_control.GetNormalizedValue(), last);
    if (current >= last && !m_loop) return;
    m_pressGesture.Begin();
    // With 4 positions last is 3: index 1 goes on to 2, and index 3 wraps to position 0 if m_loop
    // is set.
    m_control.SetNormalizedValue(current < last ? IndexToPosition(current + 1, last) : 0);
}

void CToggleSwitchUserControl::OnPressed() {
    m_gesture.Begin();
    m_control.SetNormalizedValue(1);
}

void CToggleSwitchUserControl::OnReleased(bool) {
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    // The write comes before End so that it still belongs to the gesture.
    m_control.SetNormalizedValue(0);
    if (widget.IsAlive()) m_gesture.End();
}

void CActionButtonUserControl::OnReleased(bool completed) {
    if (completed) m_action->Execute();
}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event) {
    CMouseTarget::OnRightClick(event);
    ResetControlsInOneGesture(m_widget, {&m_control});
}

bool CSkinParamDropDownUserControl::WantsKey(const GUI::IKeyEvent& event) {
    return IsResetKey(event) || CKeyboardTarget::WantsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
    // The reset key stops here, while other keys go on to the base handler.
    if (IsResetKey(event)) return ResetControls(m_widget, {&m_control});
    CKeyboardTarget::OnKeyDown(event);
}

}  // namespace Quarn::DataModel::GUIWidgets
