#include "Quarn/GUI/Native/Window.h"

#include <gtest/gtest.h>

#include "Quarn/GUI/Widgets/Button.h"
#include "Quarn/GUI/Widgets/TextEditBox.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;

/// An edit box, then "Ok", which is the default, and a disabled button.
class CDialog : public CWindow, CWidgetEventsTarget {
public:
    CDialog() : CWidgetEventsTarget(m_defaultEventsTarget) { SetSize({201, 100}); }

    using CWindow::Create;
    bool Create(HWND owner) override { return CreateDialogWindow(owner); }
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    bool opens = true;
    bool accepted = false;
    int closings = 0;
    Widgets::CTextEditBox edit;
    Widgets::CButton ok;
    Widgets::CButton disabled;

private:
    bool OnOpen(const IWindowCreateEvent&) override {
        GetDefaultButtonManager().SetDefault(&ok);
        disabled.Enable(false);
        return opens && edit.Create(*GetContentWidget()) && ok.Create(*GetContentWidget()) &&
               disabled.Create(*GetContentWidget());
    }
    void OnClosing(const IEvent&) override { ++closings; }

    Core::CScopedListener m_okListener{ok.GetClickedEvent(), [this] {
                                           accepted = true;
                                           Destroy();
                                       }};
};

class Window : public testing::Test {
protected:
    /// Runs the dialog, doing `action` once inside its loop.
    template <class Action>
    void RunModalWith(Action action) {
        ASSERT_TRUE(m_dialog.Create(m_host.GetHandle()));
        m_dialog.GetThreadInvoker().Post([&] {
            EXPECT_FALSE(IsWindowEnabled(m_host.GetHandle()));
            action();
        });
        m_dialog.RunModal();
    }

    CHostWindow m_host{{400, 60}};
    CDialog m_dialog;
};

TEST_F(Window, IsCreatedWithTheStateItWasGiven) {
    m_dialog.SetTitle("Settings");
    m_dialog.SetPosition({60, 70});
    m_dialog.SetOpacity(0.5f);
    m_dialog.SetVisible(false);
    ASSERT_TRUE(m_dialog.Create(m_host.GetHandle()));

    EXPECT_EQ(Win32GetWindowText(m_dialog.GetHandle()), "Settings");
    EXPECT_EQ(Win32GetWindowRect(m_dialog.GetHandle()), C2DRectangle(60, 70, 201, 100));
    EXPECT_TRUE(m_dialog.IsTransparent());
    EXPECT_FALSE(m_dialog.IsShown());
    EXPECT_TRUE(Win32HasStyle(m_dialog.ok.GetHandle(), BS_DEFPUSHBUTTON));
    EXPECT_EQ(CWindowBase::FromHandle(m_dialog.GetHandle()), &m_dialog);
    SetWindowTextA(m_dialog.GetHandle(), "Renamed");
    EXPECT_STREQ(m_dialog.GetTitle(), "Renamed");
}

TEST_F(Window, StaysWithoutAWindowWhenOpeningIsRefused) {
    m_dialog.opens = false;
    EXPECT_FALSE(m_dialog.Create(m_host.GetHandle()));
    EXPECT_FALSE(m_dialog.IsCreated());
    EXPECT_EQ(m_dialog.GetContentWidget(), nullptr);
}

TEST_F(Window, CentersOnItsOwnerWithoutLeavingTheScreen) {
    m_dialog.SetSize({201, 300});
    m_dialog.Create(m_host.GetHandle());
    m_dialog.CenterOnOwner();
    EXPECT_EQ(m_dialog.GetPosition(), (C2DPoint{139, 0}));
}

TEST_F(Window, FitsItsContentUntilThatIsGone) {
    CFrameWindow frame;
    frame.Create(nullptr);
    auto content = std::make_unique<CCustomWidget>();
    ASSERT_TRUE(content->CreateInParentWidget(frame));
    content->SetSize({300, 200});
    EXPECT_EQ(frame.GetClientSize(), (C2DSize{300, 200}));
    frame.SetSize({500, 500});
    EXPECT_EQ(frame.GetClientSize(), (C2DSize{300, 200}));

    content.reset();
    frame.GetContentWidget()->SetSize({220, 110});
    EXPECT_EQ(frame.GetClientSize(), (C2DSize{220, 110}));
}

TEST_F(Window, TabWalksTheEnabledControlsInTheOrderOfCreation) {
    m_dialog.Create(m_host.GetHandle());
    Widgets::CButton last;
    last.Create(*m_dialog.GetContentWidget());
    m_dialog.edit.SetFocus(true);
    for (const IWidget* expected : std::initializer_list<IWidget*>{&m_dialog.ok, &last, &m_dialog.edit}) {
        SendKeyDown(GetFocus(), VK_TAB);
        PumpMessages();
        EXPECT_EQ(GetFocus(), expected->GetHandle());
    }
    const CScopedKeyDown shift(VK_SHIFT);
    SendKeyDown(m_dialog.GetHandle(), VK_TAB);
    EXPECT_TRUE(last.HasFocus());
}

TEST_F(Window, EnterInAnEditBoxClicksTheDefaultButtonAndEndsTheModalLoop) {
    RunModalWith([&] { SendKeyDown(m_dialog.edit.GetHandle(), VK_RETURN); });
    EXPECT_TRUE(m_dialog.accepted);
    EXPECT_FALSE(m_dialog.IsCreated());
    EXPECT_TRUE(IsWindowEnabled(m_host.GetHandle()));
}

TEST_F(Window, EscapeClosesOnlyWhenAskedTo) {
    RunModalWith([&] {
        SendKeyDown(m_dialog.GetHandle(), VK_ESCAPE);
        EXPECT_TRUE(m_dialog.IsCreated());
        m_dialog.SetCloseOnEscape(true);
        SendKeyDown(m_dialog.edit.GetHandle(), VK_ESCAPE);
    });
    EXPECT_FALSE(m_dialog.accepted);
    EXPECT_EQ(m_dialog.closings, 0);
}

TEST_F(Window, TheCloseBoxEndsTheModalLoopAndADisabledOwnerStaysSo) {
    EnableWindow(m_host.GetHandle(), FALSE);
    RunModalWith([&] { SendMessageA(m_dialog.GetHandle(), WM_CLOSE, 0, 0); });
    EXPECT_EQ(m_dialog.closings, 1);
    EXPECT_FALSE(IsWindowEnabled(m_host.GetHandle()));
}

TEST_F(Window, AModalOneGivesItsOwnerBackInTimeToBeActivated) {
    bool ownerEnabled = false;
    const Core::CScopedListener closed(m_dialog.GetSystemEvent(),
                                       [&] { ownerEnabled = IsWindowEnabled(m_host.GetHandle()); });
    RunModalWith([&] { SendMessageA(m_dialog.GetHandle(), WM_CLOSE, 0, 0); });
    EXPECT_TRUE(ownerEnabled);
}

TEST_F(Window, TheModalLoopLeavesAQuitRequestToTheHost) {
    RunModalWith([] { PostQuitMessage(7); });
    EXPECT_TRUE(IsWindowEnabled(m_host.GetHandle()));
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE) && message.message != WM_QUIT) DispatchMessageA(&message);
    EXPECT_EQ(message.message, UINT{WM_QUIT});
    EXPECT_EQ(message.wParam, 7u);
}

TEST_F(Window, MayBeDeletedByOneOfItsOwnButtons) {
    auto dialog = std::make_unique<CDialog>();
    dialog->Create(m_host.GetHandle());
    const HWND window = dialog->GetHandle();
    dialog->disabled.Enable(true);
    const Core::CScopedListener deleter(dialog->disabled.GetClickedEvent(), [&] { dialog.reset(); });
    SendKeyDown(dialog->disabled.GetHandle(), VK_RETURN);
    EXPECT_FALSE(IsWindow(window));
}

TEST_F(Window, ClosesOnceWhenTheFocusThatItLosesInClosingClosesItAgain) {
    m_dialog.Create(m_host.GetHandle());
    m_dialog.edit.SetFocus(true);
    CEventCounter destroyed(m_dialog.GetSystemEvent());
    const Core::CScopedListener onEnter(m_dialog.edit.GetEnterEvent(), [&] { m_dialog.Destroy(); });
    const Core::CScopedListener onFocus(m_dialog.edit.GetFocusChangedEvent(), [&] { m_dialog.Destroy(); });
    TypeText(m_dialog.edit.GetHandle(), "1\r");
    EXPECT_EQ(destroyed.GetCount(), 1);
    EXPECT_FALSE(m_dialog.IsCreated());
    EXPECT_FALSE(m_dialog.edit.GetHeld().IsCaptured());
}

TEST(DefaultButtonManager, FollowsTheFocusAndForgetsAButtonThatDied) {
    const CHostWindow host;
    CDefaultButtonManager manager;
    auto first = std::make_unique<Widgets::CButton>();
    Widgets::CButton second;
    first->Create(host.GetWidget());
    second.Create(host.GetWidget());
    manager.SetDefault(first.get());
    manager.SetDefault(&second);
    first->SetFocus(true);
    EXPECT_EQ(manager.GetDefault(), first.get());
    EXPECT_FALSE(Win32HasStyle(second.GetHandle(), BS_DEFPUSHBUTTON));
    first.reset();
    EXPECT_EQ(manager.GetDefault(), nullptr);
}

}  // namespace
}  // namespace Quarn::GUI
