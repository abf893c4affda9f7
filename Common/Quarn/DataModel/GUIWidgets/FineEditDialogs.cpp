/*
 * Runs the life of a small window around one edit box, for a parameter or for a string. OnOpen has
 * the subclass create its widgets, then captures the gesture, gives the box the focus and starts
 * three listeners. Enter, or a loss of focus by the box or the window, leads to Destroy, and
 * OnClose releases the gesture.
 */
#include "Quarn/DataModel/GUIWidgets/FineEditDialogs.h"

#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Quarn/System/Win32.h"

namespace Quarn::DataModel::GUIWidgets {

CBaseFineEditDialog::CBaseFineEditDialog(Core::ICapture& gesture)
    : CWidgetEventsTarget(m_defaultEventsTarget), m_gesture(gesture) {}

bool CBaseFineEditDialog::Create(HWND owner) { return CreateNativeWindow(owner, WS_EX_TOOLWINDOW); }

// The subclasses' destructors call this too, so it also runs after the window has closed, or when
// it never opened.
void CBaseFineEditDialog::Destroy() {
    // Closing takes the focus from the edit box, which must not close the window a second time.
    m_editFocusListener.Reset();
    m_enterListener.Reset();
    m_focusListener.Reset();
    CWindow::Destroy();
}

bool CBaseFineEditDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
    SetCloseOnEscape(true);
    CWidgetEventsTarget::OnOpen(event);
    SetTitle(GetEditedInfo().GetName());
    GUI::IWidget* const content = GetContentWidget();
    if (!content || !CreateWidgets(*content)) return false;

    // Not before: a window that failed to open may get no OnClose.
    m_gesture.Capture();
    GetEditBox().SelectAll();
    GetEditBox().SetFocus(true);
    // Last, since the box's listener closes the window at any change of its focus, and the call
    // above may cause one.
    ListenForTheEnd();
    return true;
}

void CBaseFineEditDialog::OnClose(const GUI::IEvent& event) {
    m_gesture.Release();
    CWidgetEventsTarget::OnClose(event);
}

void CBaseFineEditDialog::ListenForTheEnd() {
    m_editFocusListener = {GetEditBox().GetFocusChangedEvent(), [this] { Destroy(); }};
    m_enterListener = {GetEditBox().GetEnterEvent(), [this] { OnEnter(); }};
    m_focusListener = {GetFocusChangedEvent(), [this] { OnFocusChanged(); }};
}

void CBaseFineEditDialog::OnEnter() {
    // The box has written what was typed and now shows it rounded, which must not be written over it.
    GetEditBox().Discard();
    Destroy();
}

void CBaseFineEditDialog::OnFocusChanged() {
    // Posted, so that the window is not destroyed within its own focus event. Gaining the focus
    // does nothing.
    if (!HasFocus()) GetThreadInvoker().Post([this] { Destroy(); });
}

void CBaseFineEditDialog::LayOutRow(GUI::IWidget& content, std::initializer_list<GUI::IWidget*> widgets) {
    constexpr int kSpacing = 2;
    Layout::CWidgetLayoutCell row(content, 0, 0, kSpacing, Layout::ELayoutType::Horizontal);
    row.SetAutoWidth(true);
    row.SetAutoHeight(true);
    for (GUI::IWidget* const widget : widgets) row.AddCell(std::make_unique<Layout::CWidgetLayoutCell>(*widget));
    row.RequestLayout();
}

CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : CBaseFineEditDialog(control),
      m_control(control),
      m_editBox(*control.GetParam()),
      m_unitLabel(*control.GetParam()),
      m_paramListener(control.GetParamInfoChangedEvent(), [this] { FollowControl(); }) {
    // The box holds the number alone and the label holds the unit. In printf's notation, `%f`
    // writes 0.5 as 0.500000.
    Objects::CParamDataToText& number = m_editBox.GetHeld().GetConverter();
    number.SetText("{value}");
    if (control.GetParamInfo().GetType() == Objects::EParamType::Float) number.SetFormat("%f");

    m_unitLabel.GetViewer().GetConverter().SetText("{unit}");
    m_unitLabel.GetLook().SetTransparent(true);
}

bool CGUISysParamFineEditDialog::CreateWidgets(GUI::IWidget& content) {
    // The label is a light widget, so it is its adapter that is created and laid out. A failure
    // here makes OnOpen return false before it captures the gesture.
    if (!m_editBox.Create(content) || !m_labelHost.Create(content)) return false;
    LayOutRow(content, {&m_editBox, &m_labelHost});
    return true;
}

// Both widgets are connected anew when the control reports a change, so that what is typed goes to
// the parameter that the control has now, beside that one's unit.
void CGUISysParamFineEditDialog::FollowControl() {
    m_unitLabel.GetViewer().Connect(m_control.GetParam());
    m_editBox.GetHeld().Connect(m_control.GetParam());
}

bool CGUISysStringFineEditDialog::CreateWidgets(GUI::IWidget& content) {
    if (!m_editBox.Create(content)) return false;
    LayOutRow(content, {&m_editBox});
    return true;
}

}  // namespace Quarn::DataModel::GUIWidgets
