/*
 * Turns key events into steps, resets and the opening of a dialog. Arrows and page keys go through
 * StepBy, which opens the gesture of their axis and leaves it open across repeats; characters are
 * handled as single edits. A gesture ends when the key that began it comes up, when the focus is
 * lost or when the dialog opens. Since ending one may delete the widget together with this
 * handler, a lifetime watch on the stack is asked before members are used again.
 */
#include "Quarn/DataModel/GUIWidgets/Input/KeyboardControls.h"

#include <string_view>

namespace Quarn::DataModel::GUIWidgets {

CBaseStepKeyboardControl::CBaseStepKeyboardControl(const GUI::CLightWidget& widget, const CInputAxes& axes)
    : m_widget(widget), m_axes(axes) {}

bool CBaseStepKeyboardControl::WantsKey(const GUI::IKeyEvent& event) {
    constexpr std::string_view kCharacters = "+-dDeE";
    return IsNavigationKey(event.GetKey()) || kCharacters.find(event.GetCharacter()) != kCharacters.npos;
}

void CBaseStepKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
    FollowFineModifier(m_axes.GetControls(), event);
    const auto count = static_cast<float>(event.GetRepeatCount());
    const GUI::EKeyCode key = event.GetKey();
    switch (key) {
        case GUI::EKeyCode::Right: return StepBy(CInputAxes::kX, count, key);
        case GUI::EKeyCode::Left: return StepBy(CInputAxes::kX, -count, key);
        case GUI::EKeyCode::Up: return StepBy(CInputAxes::kY, count, key);
        case GUI::EKeyCode::Down: return StepBy(CInputAxes::kY, -count, key);
        case GUI::EKeyCode::PageUp: return PageBy(CInputAxes::kY, count, key);
        case GUI::EKeyCode::PageDown: return PageBy(CInputAxes::kY, -count, key);
        case GUI::EKeyCode::Character: return OnCharacter(event);
        default: return;
    }
}

void CBaseStepKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
    FollowFineModifier(m_axes.GetControls(), event);
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    for (CKeyGesture* held : {&m_xGesture, &m_yGesture}) {
        if (!widget.IsAlive()) return;
        // An axis without a holding key is skipped too, because an empty optional differs from any
        // key.
        if (held->key != event.GetKey()) continue;
        // The key is forgotten first, as End may delete this handler and nothing here could be
        // written after it.
        held->key.reset();
        held->gesture.End();
    }
}

void CBaseStepKeyboardControl::OnKillFocus(const GUI::IEvent&) {
    // The keys that are down, Shift among them, will come up elsewhere.
    for (Controls::IParamControl* control : m_axes.GetControls()) control->SetFineMode(false);
    EndGestures();
}

void CBaseStepKeyboardControl::OnCharacter(const GUI::IKeyEvent& event) {
    if (IsResetKey(event)) return ResetControls(m_widget, m_axes.GetControls());
    switch (event.GetCharacter()) {
        case '+': return StepValueBy(event.GetRepeatCount());
        case '-': return StepValueBy(-event.GetRepeatCount());
        case 'e':
        case 'E': return OpenDialog();
        default: return;
    }
}

void CBaseStepKeyboardControl::StepBy(CInputAxes::EAxis axis, float steps, GUI::EKeyCode key) {
    CKeyGesture& held = GetKeyGesture(axis);
    // A second key on the same axis steps it but does not take over: with Up held, Page Up moves Y
    // as well, and only the release of Up ends the gesture.
    if (!held.key) held.key = key;
    held.gesture.Begin();
    StepAxis(m_widget, m_axes, axis, steps);
}

void CBaseStepKeyboardControl::PageBy(CInputAxes::EAxis axis, float pages, GUI::EKeyCode key) {
    // A page is a number of plain steps: with a coarse ratio of 10, Page Down with a repeat count
    // of 2 gives -20 steps.
    StepBy(axis, m_axes.GetControl(axis).GetCoarseRatio() * pages, key);
}

void CBaseStepKeyboardControl::StepValueBy(int steps) const {
    // No key-up carries the character, so the step is a gesture by itself.
    Controls::IParamControl& control = m_axes.GetControl(CInputAxes::kZ);
    CInputGesture gesture(m_widget, {&control});
    gesture.Begin();
    // A reversed control gets the opposite sign, so "+" with a repeat count of 3 passes -3 to
    // StepAxis.
    StepAxis(m_widget, m_axes, CInputAxes::kZ, static_cast<float>(control.IsReverse() ? -steps : steps));
}

void CBaseStepKeyboardControl::OpenDialog() {
    if (!m_axes.IsDialogEnabled() || !m_widget.IsEnabled()) return;
    EndGestures();
    m_editor.Open(m_axes.GetControl(CInputAxes::kZ), GetDialogPoint(m_widget.GetSize()));
}

void CBaseStepKeyboardControl::EndGestures() {
    const GUI::CLifetimeWatch widget = m_widget.WatchLifetime();
    // Both keys are cleared before either gesture ends, because the first End may already delete
    // this handler.
    m_xGesture.key.reset();
    m_yGesture.key.reset();
    m_xGesture.gesture.End();
    if (widget.IsAlive()) m_yGesture.gesture.End();
}

}  // namespace Quarn::DataModel::GUIWidgets
