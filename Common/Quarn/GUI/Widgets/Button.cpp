/*
 * Turns the messages of native "Button" controls into the callbacks and events of push buttons and
 * check boxes. A click by mouse, by Enter or through SendClick comes back from the control as a
 * BN_CLICKED command, on which Dispatch calls the subclass's OnClicked. CButton notifies its event
 * from there, while CCheckBoxBase tells its handler first and its listeners after that.
 */
#include "Quarn/GUI/Widgets/Button.h"

#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI::Widgets {

void CButtonControl::SetCaption(const char* caption) {
    m_caption = caption;
    SendPointer(WM_SETTEXT, 0, m_caption.GetString());
}

bool CButtonControl::CreateButton(unsigned long style, IWidget& parent) {
    return CreateControl(0, "Button", m_caption.GetString(), style, parent);
}

void CButtonControl::SendClick() { Send(BM_CLICK); }

void CButtonControl::Dispatch(INativeEvent& event) {
    if (GetCommandCode(event) == BN_CLICKED) return OnClicked();

    const CLifetimeWatch window = WatchWindow();
    // BM_CLICK runs the whole click before it returns, so a listener may have destroyed the window
    // by the next line.
    if (event.GetMessage() == WM_KEYDOWN && event.GetWParam() == VK_RETURN) SendClick();
    if (!window.IsAlive()) return;

    // A themed button asks its parent to erase the corners that it leaves uncovered.
    IWidget* const background = event.GetMessage() == WM_PAINT ? GetParentWidget() : nullptr;
    if (background) background->SetPaintOnErase(true);
    CStandardControl::Dispatch(event);
    if (background) background->SetPaintOnErase(false);
}

bool CButton::Create(IWidget& parent) { return CreateButton(BS_PUSHBUTTON, parent); }

void CButton::SetDefault(bool isDefault) {
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so this one bit switches between the two
    // looks.
    Win32SetStyle(GetHandle(), BS_DEFPUSHBUTTON, isDefault);
    Invalidate();
}

void CButton::Dispatch(INativeEvent& event) {
    if (event.GetMessage() == WM_SETFOCUS) SetDefault(true);
    CButtonControl::Dispatch(event);
}

bool CCheckBoxBase::Create(IWidget& parent) {
    if (!CreateButton(BS_AUTOCHECKBOX | (m_pushLike ? BS_PUSHLIKE : 0), parent)) return false;
    Invalidate();
    return true;
}

void CCheckBoxBase::SetChecked(bool checked) { Send(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }

bool CCheckBoxBase::IsChecked() const { return Send(BM_GETCHECK) == BST_CHECKED; }

void CCheckBoxBase::SetPushLike(bool pushLike) {
    m_pushLike = pushLike;
    Win32SetStyle(GetHandle(), BS_PUSHLIKE, pushLike);
}

void CCheckBoxBase::OnClicked() {
    // The automatic check box has toggled by now, so the handler already reads the new state from
    // IsChecked. It may also destroy the window.
    const CLifetimeWatch window = WatchWindow();
    GetEventsHandler().OnClick();
    if (window.IsAlive()) m_stateChanged.Notify();
}

}  // namespace Quarn::GUI::Widgets
