/*
 * Drives text widgets and the fine edit dialog through real windows, with mouse clicks, typed keys
 * and focus changes. Results are read from pixels, window texts and a gesture log, in which "[" is
 * a capture, "v" a value change and "]" a release. The dialog tests share a fixture that opens the
 * dialog before each test body runs.
 */
#include "Quarn/DataModel/GUIWidgets/TextWidgets.h"

#include <gtest/gtest.h>

#include <optional>

#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;

/// The window of the dialog that has the focus, once it is on the screen.
HWND GetOpenDialog() {
    PumpMessages();
    // The focus is in the edit box, which is a child window, so its parent is the dialog.
    return GetParent(GetFocus());
}

TEST(TextWidgets, FollowTheirTextAndPaintOnlyTheirOwnBackground) {
    Objects::CCaptureString string;
    CTestParam param(0, 100, 42);
    CLightHost host({200, 100}, kBlue);
    auto& label = host.Emplace<CGUIStringViewer>({10, 10}, string);
    auto& number = host.Emplace<CGUIParamTextWidget>({10, 50}, param);
    label.GetLook().SetColor(kRed);
    host.Repaint();

    // The text is set after the first repaint, so the label has to grow and repaint by itself.
    string.SetValue("Stereo width");
    EXPECT_GT(label.GetSize().width, number.GetSize().width);
    // GetPaintedBounds spans what differs from the blue host. Its bottom is the number's bottom
    // edge, since that widget fills its whole rectangle.
    EXPECT_EQ(host.Capture()->GetPaintedBounds(kBlue).GetBottom(), 50 + number.GetSize().height);
    EXPECT_LT(host.Capture()->GetPaintedBounds(kBlue).y, 10 + label.GetSize().height);
    // The label's corner stays blue because it paints glyphs but no background, unlike the number
    // below it.
    EXPECT_EQ(host.GetColor({10, 10}), kBlue);
    EXPECT_EQ(host.GetColor({10, 50}), Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
}

TEST(TextField, IsEditedAfterAClickAndResetByTheRightButton) {
    Objects::CCaptureString string;
    string.SetValue("Untitled");
    string.EditInfo().SetDefault("none");
    CGestureLog log(string);
    CLightHost host;
    host.Emplace<CGUIStringEditableViewer>({10, 10}, string);

    host.mouse.Click({15, 15});
    const HWND first = GetOpenDialog();
    // A second click replaces the open dialog. The first one ends with an empty gesture "[]", and
    // the second logs one change for each of the three letters, which gives "[][vvv]".
    host.mouse.Click({20, 15});
    EXPECT_FALSE(IsWindow(first));
    ASSERT_TRUE(IsWindowVisible(GetOpenDialog()));
    TypeText(GetFocus(), "Mix");
    EXPECT_STREQ(string.GetValue(), "Mix");
    SetFocus(host.GetHandle());
    EXPECT_EQ(log.Take(), "[][vvv]");

    host.mouse.Click({15, 15}, CMouse::EButton::Right);
    EXPECT_STREQ(string.GetValue(), "none");
    EXPECT_EQ(log.Take(), "[v]");
}

// Members are destroyed in reverse order, so the editor goes before the host window, the control
// and the parameter that it works on.
class FineEditDialog : public testing::Test {
protected:
    FineEditDialog() {
        m_param.EditInfo().SetName("Gain");
        m_param.EditInfo().SetUnit("dB");
        // Name and unit are set before this call because the dialog shows both.
        m_editor->Open(m_control, {20, 10});
        m_dialog = GetOpenDialog();
    }

    CTestParam m_param{0, 10, 0.5f};
    CGestureLog m_log{m_param};
    Controls::CParamControl m_control{m_param};
    CLightHost m_host;
    // Optional, so that a test can destroy the editor while the dialog is still open.
    std::optional<CFineEditor> m_editor{m_host.GetRoot()};
    HWND m_dialog;
};

TEST_F(FineEditDialog, OpensAtThePointAndFitsTheNumberAndItsUnit) {
    ASSERT_TRUE(IsWindowVisible(m_dialog));
    EXPECT_EQ(GUI::Win32GetWindowText(m_dialog), "Gain");
    EXPECT_EQ(GUI::Win32GetWindowText(GetFocus()), "0.500000");
    const Core::C2DRectangle frame = GUI::Win32GetWindowRect(m_dialog);
    EXPECT_EQ(frame.GetTopLeft(), GUI::Win32MapPoint({20, 10}, m_host.GetHandle(), nullptr));

    const Core::C2DRectangle number = GUI::Win32GetWindowRect(GetFocus());
    const std::vector<HWND> children = GetChildWindows(m_dialog);
    // The order of the two children is not assumed: the unit is whichever one lacks the focus.
    const Core::C2DRectangle unit = GUI::Win32GetWindowRect(children.at(children.at(0) == GetFocus() ? 1 : 0));
    EXPECT_EQ(unit.x, number.GetRight() + 2);
    EXPECT_LE(unit.GetRight(), frame.GetRight());
    EXPECT_EQ(GUI::Win32GetClientSize(m_dialog).height, number.GetSize().height);
}

TEST_F(FineEditDialog, EnterAppliesTheTypedNumberInOneGestureAndCloses) {
    // Unlike the text field, the dialog holds the number back until Enter, so nine typed
    // characters give a single "v".
    TypeText(GetFocus(), "1.2345678\r");
    EXPECT_EQ(m_param.GetValue(), 1.2345678f);
    EXPECT_FALSE(IsWindow(m_dialog));
    EXPECT_FALSE(m_control.IsCaptured());
    // An edit box captures again after Enter, in case the user goes on typing.
    EXPECT_EQ(m_log.Take(), "[v][]");
}

TEST_F(FineEditDialog, CommitsAndClosesWhenTheFocusLeaves) {
    TypeText(GetFocus(), "3");
    SetFocus(m_host.GetHandle());
    EXPECT_EQ(m_param.GetValue(), 3);
    EXPECT_FALSE(IsWindow(m_dialog));
    EXPECT_EQ(m_log.Take(), "[v]");
}

TEST_F(FineEditDialog, CommitsWhenItsFrameIsClosed) {
    TypeText(GetFocus(), "3");
    // SendMessageA returns after the window has handled the message, so the dialog can be checked
    // at once without pumping.
    SendMessageA(m_dialog, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(m_dialog) || m_control.IsCaptured());
    EXPECT_EQ(m_log.Take(), "[v]");
}

TEST_F(FineEditDialog, EndsItsGestureWhenItsOpenerIsDestroyed) {
    // Opening the dialog began the gesture; with nothing typed, its end adds "]" but no "v".
    m_editor.reset();
    EXPECT_FALSE(IsWindow(m_dialog));
    EXPECT_FALSE(m_control.IsCaptured());
    EXPECT_EQ(m_log.Take(), "[]");
}

TEST_F(FineEditDialog, FollowsTheControlToAnotherParameter) {
    CTestParam other(0, 10, 2);
    // The open dialog must move its text and its capture to the new parameter, so neither may stay
    // captured after the editor is gone.
    m_control.Connect(&other);
    EXPECT_EQ(GUI::Win32GetWindowText(GetFocus()), "2.000000");
    m_editor.reset();
    EXPECT_FALSE(m_param.IsCaptured() || other.IsCaptured());
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
