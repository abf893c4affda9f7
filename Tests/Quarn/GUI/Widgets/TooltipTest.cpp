/*
 * Drives a tooltip over a real host window and checks it by asking the system's tooltip control
 * and by logging the messages it receives. The fixture builds a host, a tool widget inside it and
 * a balloon tooltip, and each test attaches the tooltip to a tool. Simulated mouse input then goes
 * to the tool, and the control's answers or the logged orders show what reached the control.
 * Creation is lazy: attaching succeeds first, and the control appears with the first mouse move
 * over the tool.
 */
#include "Quarn/GUI/Widgets/Tooltip.h"

#include <gmock/gmock.h>

#include <string>

#include "Quarn/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/Windows.h"

#include <commctrl.h>

namespace Quarn::GUI::Widgets {
namespace {

using namespace Testing;

class Tooltip : public testing::Test {
protected:
    // The tool starts insensitive to the mouse, so that a test can see the tooltip's Create turn
    // that on.
    Tooltip() {
        m_tool->SetSize({50, 50});
        m_tool->SetMouseSensitive(false);
        m_tool->Create(m_host.GetWidget());
    }

    LRESULT Ask(UINT message, WPARAM wParam = 0, void* data = nullptr) const {
        return SendMessageA(m_tip->GetHandle(), message, wParam, reinterpret_cast<LPARAM>(data));
    }

    // Enumerates the tool at index 0 and lets the control write its text into the local buffer. If
    // the control has no tool, the buffer stays as it began and the result is an empty string.
    std::string GetShownText() const {
        char text[100] = "";
        TOOLINFOA tool{};
        tool.cbSize = TTTOOLINFOA_V2_SIZE;
        tool.lpszText = text;
        Ask(TTM_ENUMTOOLSA, 0, &tool);
        return text;
    }

    /// What the control was told since the last call: "m" for a mouse move, "1" and "0" for on and off.
    std::string TakeOrders() { return std::exchange(m_orders, {}); }

    CHostWindow m_host;
    std::unique_ptr<CCustomWidget> m_tool = std::make_unique<CCustomWidget>();
    std::unique_ptr<CTooltip> m_tip = std::make_unique<CTooltip>(ETooltipStyle::Balloon);
    std::string m_orders;
    // Declared last and so destroyed first: the lambda writes to m_orders and listens to m_tip,
    // and both must still exist while it is registered.
    Core::TScopedArgListener<const IEvent&> m_spy{m_tip->GetEventProvider(), [this](const IEvent& event) {
                                                      const INativeEvent& native = event.GetNativeEvent();
                                                      if (native.GetMessage() == TTM_RELAYEVENT) m_orders += 'm';
                                                      if (native.GetMessage() == TTM_ACTIVATE)
                                                          m_orders += native.GetWParam() ? '1' : '0';
                                                  }};
};

TEST_F(Tooltip, MakesItsControlForThePointerWithTheSettingsMadeBeforeAndFollowsItsText) {
    m_tip->GetHeld().SetValue("Gain");
    m_tip->SetTextColor(kGreen);
    // The control takes a delay as a 16-bit value, so 0x10123 comes back below as its low word,
    // 0x123.
    m_tip->SetDelay(0x10123);
    m_tip->SetShowTime(CTooltipBase::kDefaultTime);
    ASSERT_TRUE(m_tip->Create(*m_tool));
    // A successful Create does not yet mean a control; the mouse move below brings it about.
    EXPECT_FALSE(m_tip->IsCreated());
    EXPECT_EQ(m_tip->GetToolWidget(), m_tool.get());
    EXPECT_TRUE(m_tool->IsMouseSensitive());

    CMouse(*m_tool).MoveTo({5, 5});
    ASSERT_TRUE(m_tip->IsCreated());
    EXPECT_TRUE(Win32HasStyle(m_tip->GetHandle(), TTS_BALLOON));
    EXPECT_EQ(m_tip->GetToolWidget(), m_tool.get());
    EXPECT_EQ(Ask(TTM_GETTIPTEXTCOLOR), 0x00FF00);
    EXPECT_EQ(Ask(TTM_GETDELAYTIME, TTDT_RESHOW), 0x123);
    // The system's default show time is ten times the double-click time, for example 5000 ms for
    // 500 ms.
    EXPECT_EQ(Ask(TTM_GETDELAYTIME, TTDT_AUTOPOP), GetDoubleClickTime() * 10);
    EXPECT_EQ(GetShownText(), "Gain");
    // The control exists by now, so the new text has to reach it without another Create.
    m_tip->GetHeld().SetValue("-3 dB");
    EXPECT_EQ(GetShownText(), "-3 dB");
}

TEST_F(Tooltip, AppearsWhileThePointerRestsOnItsTool) {
    m_tip->GetHeld().SetValue("Gain");
    m_tip->SetDelay(1);
    m_tip->Create(*m_tool);
    // SetCursorPos wants screen coordinates, while the simulated mouse takes the tool's own.
    const C2DPoint onTool = m_tool->GetScreenPosition() + C2DPoint{20, 20};
    SetCursorPos(onTool.x, onTool.y);
    CMouse(*m_tool).MoveTo({20, 20});
    // The control shows and hides by timer, so messages must be pumped before the state can
    // change.
    EXPECT_TRUE(PumpUntil([&] { return m_tip->IsShown(); }));

    SetCursorPos(0, 0);
    EXPECT_TRUE(PumpUntil([&] { return !m_tip->IsShown(); }));
}

TEST_F(Tooltip, HidesOrShowsOnAClick) {
    m_tip->Create(*m_tool);
    CMouse mouse(*m_tool);
    mouse.Click({5, 5});
    mouse.Leave();
    // One relayed move, then two pairs of off and on. Switching off hides the tip, and switching
    // on again leaves the control ready for the next time.
    EXPECT_EQ(TakeOrders(), "m0101");
    m_tip->SetShowOnClick(true);
    mouse.Press({5, 5}, CMouse::EButton::Middle);
    // TakeOrders emptied the log above, so this is the press alone: the control is switched on
    // before the move is relayed.
    EXPECT_EQ(TakeOrders(), "1m");
}

TEST_F(Tooltip, FollowsALightToolWithinItsHost) {
    const auto makeWidget = [](const C2DSize& size) {
        auto widget =
            std::make_unique<LightWidgets::CGraphicsLightWidget>(std::make_unique<Graphics::CColorDrawer>(kRed, true));
        widget->SetSize(size);
        return widget;
    };
    auto root = makeWidget({100, 100});
    const auto tool = makeWidget({20, 20});
    // The child is handed over by reference and the local pointer stays its owner. The adapter,
    // declared later, is destroyed before the tool.
    root->AddChild(Core::TOwnership<ILightWidget>(*tool));
    // The light widgets are in no adapter yet, so there is no window to attach to.
    EXPECT_FALSE(m_tip->CreateAtParentOffset(*tool));

    CLightWidgetAdapter adapter(std::move(root));
    adapter.Create(m_host.GetWidget());
    ASSERT_TRUE(m_tip->CreateAtParentOffset(*tool));
    // Inside the 100 x 100 root but outside the 20 x 20 tool, so the control must hear nothing.
    CMouse(adapter).MoveTo({50, 50});
    EXPECT_EQ(TakeOrders(), "");
    CMouse(adapter).MoveTo({5, 5});
    EXPECT_THAT(TakeOrders(), testing::StartsWith("m"));
    CMouse(adapter).MoveTo({50, 50});
    EXPECT_THAT(TakeOrders(), testing::EndsWith("01"));
}

TEST_F(Tooltip, LeavesTheControlItsFontAndOutlivesOrPrecedesItsTool) {
    m_tip->Create(*m_tool);
    m_tip->GetFont();
    const auto handle = reinterpret_cast<HFONT>(Ask(WM_GETFONT));
    Graphics::CFont expected;
    ReadFontDescription(expected, handle);
    EXPECT_TRUE(expected.Equals(Graphics::CFont(m_tip->GetFont())));
    // Same description but a different handle: the tooltip hands out a font of its own, not the
    // control's.
    EXPECT_NE(m_tip->GetFont().GetConstHandle(), handle);

    auto second = std::make_unique<CTooltip>();
    second->Create(*m_tool);
    // This tooltip goes before its tool, and the click that follows must not reach it. The first
    // one then outlives the tool.
    second.reset();
    CMouse(*m_tool).Click({5, 5});
    m_tool.reset();
    m_tip->GetHeld().SetValue("orphan");
    EXPECT_EQ(m_tip->GetToolWidget(), nullptr);
}

}  // namespace
}  // namespace Quarn::GUI::Widgets
