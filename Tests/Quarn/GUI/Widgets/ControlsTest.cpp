#include <gtest/gtest.h>

#include <string>

#include "Quarn/GUI/Widgets/Button.h"
#include "Quarn/GUI/Widgets/DropDownList.h"
#include "Quarn/GUI/Widgets/ScrollablePane.h"
#include "Quarn/GUI/Widgets/TabWidget.h"
#include "Quarn/GUI/Widgets/TextEditBox.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI::Widgets {
namespace {

using namespace Testing;

class Controls : public testing::Test {
protected:
    CHostWindow m_host;
    IWidget& m_parent = m_host.GetWidget();
};

TEST_F(Controls, AButtonIsClickedOnceByTheMouseEnterOrSpace) {
    CButton button;
    button.SetCaption("Ok");
    ASSERT_TRUE(button.Create(m_parent));
    EXPECT_EQ(Win32GetWindowText(button.GetHandle()), "Ok");
    EXPECT_EQ(button.GetSize(), (C2DSize{75, 23}));

    CEventCounter clicks(button.GetClickedEvent());
    CMouse(button).Click({5, 5});
    EXPECT_EQ(clicks.TakeCount(), 1);
    EXPECT_TRUE(Win32HasStyle(button.GetHandle(), BS_DEFPUSHBUTTON));
    for (const int key : {VK_RETURN, VK_SPACE}) {
        PressKey(button.GetHandle(), key);
        EXPECT_EQ(clicks.TakeCount(), 1);
    }
}

TEST_F(Controls, ComeFromVersion6OfTheCommonControls) {
    CButton button;
    button.Create(m_parent);
    SIZE ideal{};
    constexpr UINT kGetIdealSize = 0x1601;  // unknown to earlier buttons
    EXPECT_TRUE(SendMessageA(button.GetHandle(), kGetIdealSize, 0, reinterpret_cast<LPARAM>(&ideal)));
}

TEST_F(Controls, ACheckBoxTogglesBeforeItsHandlerHearsOfIt) {
    struct CBox : CCheckBoxBase, IButtonEventsHandler {
        IButtonEventsHandler& GetEventsHandler() override { return *this; }
        void OnClick() override { seen += IsChecked() ? '1' : '0'; }
        std::string seen;
    } box;
    ASSERT_TRUE(box.Create(m_parent));
    CEventCounter changes(box.GetStateChangedEvent());
    box.Click();
    PressKey(box.GetHandle(), VK_RETURN);
    box.SetChecked(true);
    box.Click();
    EXPECT_EQ(box.seen, "100");
    EXPECT_EQ(changes.GetCount(), 3);
}

TEST_F(Controls, ADropDownListReportsOnlyTheUsersChoices) {
    struct CList : CDropDownListWidgetBase, IDropDownListEventsHandler {
        IDropDownListEventsHandler& GetEventsHandler() override { return *this; }
        void OnSelectionAccepted() override { seen += '+'; }
        void OnSelectionChanged(int index) override { seen += std::to_string(index); }
        void OnSelectionCancelled() override { seen += '-'; }
        std::string seen;
    } list;
    list.SetSize({80, 120});
    ASSERT_TRUE(list.Create(m_parent));
    for (const char* item : {"a", "b", "c"}) list.AddItem(item);
    list.SetSelection(1);
    PressKey(list.GetHandle(), VK_DOWN);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.seen, "+2");

    SendMessageA(list.GetHandle(), CB_SHOWDROPDOWN, TRUE, 0);
    SendMessageA(list.GetHandle(), CB_SHOWDROPDOWN, FALSE, 0);
    EXPECT_EQ(list.seen, "+2-");
}

TEST_F(Controls, TabsCreateAndShowOnlyTheSelectedPage) {
    CTabWidget tabs;
    CCustomWidget pages[3];
    const auto shown = [&] {
        PumpMessages();
        std::string states;
        for (const CCustomWidget& page : pages) states += page.IsShown() ? 'S' : page.IsCreated() ? 'h' : '.';
        return states;
    };
    ASSERT_TRUE(tabs.Create(m_parent));
    for (CCustomWidget& page : pages) tabs.AddPage("Page", page);
    EXPECT_EQ(shown(), "S..");
    PressKey(tabs.GetHandle(), VK_RIGHT);
    EXPECT_EQ(shown(), "hS.");
    tabs.SetSelection(7);
    EXPECT_EQ(shown(), "hS.");
    tabs.SetSelection(-3);
    EXPECT_EQ(shown(), "hh.");

    tabs.SetSelection(2);
    tabs.RemoveAllPages();
    tabs.Destroy();
    EXPECT_EQ(tabs.GetSelection(), 2);
}

TEST_F(Controls, TabsKeepPagesAndSelectionForALaterControl) {
    CTabWidget tabs;
    CCustomWidget page;
    tabs.AddPage("Page", page);
    tabs.SetSelection(5);
    tabs.Create(m_parent);
    EXPECT_FALSE(page.IsCreated());

    tabs.Destroy();
    tabs.SetSelection(0);
    tabs.Create(m_parent);
    PumpMessages();
    EXPECT_TRUE(page.IsShown());
}

TEST_F(Controls, AnEditBoxWritesEveryEditInsideOneGestureButNeverItsOwnDisplay) {
    CTextEditBox box;
    box.GetHeld().SetValue("0.5");
    CGestureLog log(box.GetHeld());
    ASSERT_TRUE(box.Create(m_parent));
    EXPECT_EQ(box.GetText(), "0.5");
    box.GetHeld().SetValue("0.7");
    EXPECT_EQ(box.GetText(), "0.7");
    EXPECT_EQ(log.Take(), "v");

    box.SetFocus(true);
    box.SelectAll();
    TypeText(box.GetHandle(), "1\t2");
    EXPECT_STREQ(box.GetHeld().GetValue(), "12");
    box.SetFocus(false);
    EXPECT_EQ(log.Take(), "[vvv]");
}

TEST_F(Controls, AnEditBoxCanWaitForEnter) {
    CTextEditBox box;
    box.SetUpdateWhileTyping(false);
    box.Create(m_parent);
    CGestureLog log(box.GetHeld());
    CEventCounter entered(box.GetEnterEvent());
    box.SetFocus(true);
    TypeText(box.GetHandle(), "ab");
    EXPECT_EQ(log.Take(), "[");
    TypeText(box.GetHandle(), "\r");
    EXPECT_EQ(log.Take(), "v][");
    EXPECT_STREQ(box.GetHeld().GetValue(), "ab");
    EXPECT_EQ(entered.GetCount(), 1);
}

TEST_F(Controls, AnEditBoxFillsItselfWithItsBrushColor) {
    CTextEditBox box;
    box.Create(m_parent);
    for (const Graphics::CRGBColor& color : {kRed, kGreen}) {
        box.SetBrushColor(color);
        EXPECT_EQ(GetWindowPixel(box.GetHandle(), {40, 10}), color);
    }
}

class ScrollablePane : public Controls {
protected:
    ScrollablePane() {
        m_pane.SetSize({200, 100});
        m_pane.SetHorizontalLineStep(5);
        m_pane.SetVerticalLineStep(20);
        m_pane.Create(m_parent);
        m_content.SetSize({600, 1000});
        m_content.Create(m_parent);
        m_pane.SetContent(&m_content);
    }

    CScrollablePane m_pane;
    CCustomWidget m_content;
};

TEST_F(ScrollablePane, ScrollsByLinesPagesAndTheWheel) {
    EXPECT_EQ(m_content.GetParentWidget(), &m_pane);
    SendKeyDown(m_pane.GetHandle(), VK_DOWN, 3);
    SendKeyDown(m_pane.GetHandle(), VK_RIGHT);
    SendMessageA(m_pane.GetHandle(), WM_HSCROLL, SB_LINERIGHT, 0);
    CMouse(m_content).TurnWheel(1);
    EXPECT_EQ(m_content.GetPosition(), (C2DPoint{-10, -40}));

    SendKeyDown(m_pane.GetHandle(), VK_NEXT);
    EXPECT_EQ(m_content.GetPosition().y, -40 - m_pane.GetClientSize().height);
    m_pane.ScrollVertically(-1000);
    EXPECT_EQ(m_content.GetPosition().y, 0);
}

TEST_F(ScrollablePane, ScrollsBackWhenItsContentShrinks) {
    SendMessageA(m_pane.GetHandle(), WM_VSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(m_content.GetPosition().y, m_pane.GetClientSize().height - 1001);
    m_content.SetSize({50, 50});
    EXPECT_EQ(m_content.GetPosition(), C2DPoint{});
    EXPECT_FALSE(m_pane.HasVerticalScrollBar());
}

TEST_F(ScrollablePane, LetsGoOfItsContent) {
    m_pane.SetContent(nullptr);
    m_content.SetSize({700, 700});
    m_pane.ScrollVertically(1);
    EXPECT_EQ(m_content.GetPosition(), C2DPoint{});
    EXPECT_FALSE(m_pane.HasVerticalScrollBar());
}

}  // namespace
}  // namespace Quarn::GUI::Widgets
