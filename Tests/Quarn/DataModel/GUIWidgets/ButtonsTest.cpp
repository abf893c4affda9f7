/*
 * Drives push buttons, toggle switches, action buttons and drop-down menu buttons with simulated
 * mouse and key input, and checks what they do to a parameter or an action. Each test adds a
 * widget to the fixture's host, plays input and then takes the log or the run count, which starts
 * them afresh for the next step. In a log, "[" opens a gesture, "v" is a change of value and "]"
 * closes the gesture, so "[]" is a press that wrote nothing. Mouse and keys share the same pressed
 * state, which is why many tests mix the two.
 */
#include <gmock/gmock.h>

#include "Quarn/DataModel/GUIWidgets/Buttons/MenuButtons.h"
#include "Quarn/DataModel/GUIWidgets/Buttons/ParamButtons.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/SkinImages.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using testing::ElementsAre;

// Widgets under test cover 20 by 20 pixels from (0, 0), so this point is on them and the next one
// is off.
constexpr Core::C2DPoint kInside{10, 10};
constexpr Core::C2DPoint kBelow{10, 30};  // where a film strip has its next frame

// The host is declared last and so destroyed first: its widgets go before the parameter, the log
// and the action they work with.
class ButtonTest : public testing::Test {
protected:
    template <class Widget, class Model>
    Widget& Add(Model& model) {
        // The host's tree owns the widget, so the reference dangles once the tree's children are
        // removed.
        Widget& widget = host.Emplace<Widget>({0, 0}, model);
        widget.SetSize({20, 20});
        // Keys sent to the host go to the widget in focus, so key tests depend on this.
        widget.SetFocus(true);
        return widget;
    }

    /// Presses on the button, and releases at the end of the path.
    void PressAlong(std::initializer_list<Core::C2DPoint> path) {
        host.mouse.MoveTo(kInside);
        host.mouse.Press(kInside);
        for (const Core::C2DPoint& point : path) host.mouse.MoveTo(point);
        // Reads the last point, so the path must not be empty.
        host.mouse.Release(*std::rbegin(path));
    }

    /// What the pointer may do while a key holds the widget down: none of it may end that press or begin another.
    void WanderAndClick() {
        host.mouse.MoveTo(kInside);
        host.mouse.MoveTo(kBelow);
        host.mouse.Click(kInside);
        // Leaves the pointer off the widget, so a key release that follows cannot lean on
        // hovering.
        host.mouse.MoveTo(kBelow);
    }

    CTestParam param;
    CGestureLog log{param};
    CEventCounter runs;
    Objects::CAction action{Core::TOwnership<Core::ICommand>(runs)};
    CLightHost host;
};

class ParamButton : public ButtonTest {
protected:
    // The button member is initialised before this body runs. Three images give it the positions
    // 0, 0.5 and 1.
    ParamButton() { LoadFilmStrip(button, 3); }

    CGUIImageParamButton& button = Add<CGUIImageParamButton>(param);
};

TEST_F(ParamButton, StepsThroughItsImagesAndWrapsUnlessToldNotTo) {
    // Starting from 0, the third click passes the last image and wraps to 0.
    for (const float expected : {0.5f, 1.0f, 0.0f}) {
        host.mouse.Click(kInside);
        EXPECT_EQ(param.GetValue(), expected);
        EXPECT_EQ(log.Take(), "[v]");
    }
    // Both clicks of a double click step, from 0 to 0.5 to 1. Without the loop, the next click
    // then stays at 1.
    host.mouse.DoubleClick(kInside);
    EXPECT_EQ(log.Take(), "[v][v]");
    button.SetLoop(false);
    host.mouse.Click(kInside);
    EXPECT_EQ(param.GetValue(), 1);
}

TEST_F(ParamButton, StepsOnlyWhenReleasedOverIt) {
    PressAlong({kBelow});
    EXPECT_EQ(log.Take(), "[]");
    // Leaving the button closes the gesture, and coming back with the mouse still down opens
    // another, which the release completes with a step.
    PressAlong({kBelow, kInside});
    EXPECT_EQ(log.Take(), "[][v]");
}

TEST_F(ParamButton, AKeyStepsOnceAtItsReleaseAndNotAfterTheFocusHasGone) {
    // This key is down already when the next line presses it again, as auto-repeat would do. Only
    // one gesture and one step may come of it.
    SendKeyDown(host.GetHandle(), VK_RETURN);
    host.PressKey(VK_RETURN);
    EXPECT_EQ(log.Take(), "[v]");

    SendKeyDown(host.GetHandle(), VK_UP);
    // Losing the focus ends the press with no step, since the key's release may never arrive.
    button.SetFocus(false);
    EXPECT_EQ(log.Take(), "[]");
    EXPECT_FALSE(button.GetPushableState().IsPushed());
}

TEST_F(ParamButton, AKeyPressEndsWithItsOwnKeyWhateverThePointerAndTheOtherKeysDo) {
    SendKeyDown(host.GetHandle(), VK_RETURN);
    WanderAndClick();
    // A different key, pressed and released, must not end the press that Enter began. The log
    // still holds only the opening bracket.
    host.PressKey(VK_UP);
    EXPECT_TRUE(button.GetPushableState().IsPushed());
    EXPECT_EQ(log.Take(), "[");
    SendKeyUp(host.GetHandle(), VK_RETURN);
    EXPECT_EQ(log.Take(), "v]");
    EXPECT_EQ(param.GetValue(), 0.5f);
}

TEST_F(ParamButton, DisabledMidPressItComesUpWithoutStepping) {
    host.mouse.Press(kInside);
    // Disabling closes the gesture at once. The release and the key down that follow find a
    // disabled button and add nothing.
    button.Enable(false);
    host.mouse.Release(kInside);
    SendKeyDown(host.GetHandle(), VK_RETURN);
    EXPECT_EQ(log.Take(), "[]");
    EXPECT_FALSE(button.GetPushableState().IsPushed());
}

TEST_F(ParamButton, RepaintsOnlyForAnotherFrameOrAnotherStrip) {
    // Only the pushed state gets a strip of its own, three frames of 20 by 20, so hovering goes on
    // showing the normal strip.
    button.GetLook().GetDrawer().GetCatalog().SetImage(PushableWidget::kPushed, *MakeSolidImage({20, 60}, 0xFFFF0000));
    // An asterisk expects a repaint and an empty string expects none. With three frames, 0.2 is
    // nearest to frame 0, already shown, and 0.3 is nearest to frame 1. The release then steps
    // from frame 1 to frame 2, which is the value 1.
    ExpectRepaints(button, {{"the same position", [&] { param.SetValue(0.2f); }, ""},
                            {"the next position", [&] { param.SetValue(0.3f); }, "*"},
                            {"hovered, the same bitmap", [&] { host.mouse.MoveTo(kInside); }, ""},
                            {"pushed, another bitmap", [&] { host.mouse.Press(kInside); }, "*"},
                            {"released, a step on", [&] { host.mouse.Release(kInside); }, "*"}});
    EXPECT_EQ(param.GetValue(), 1);
}

TEST_F(ParamButton, Resets) {
    param.SetValue(1);
    host.mouse.Click(kInside, CMouse::EButton::Right);
    param.SetValue(1);
    host.Type("d");
    param.SetValue(0.5f);
    // Alt stays down until the test ends, which makes the left click below a reset.
    const CScopedKeyDown alt(VK_MENU);
    host.mouse.Click(kInside);
    // In order: a set value, the right click, a set value, the key, a set value, the Alt click.
    // The clicks reset inside a gesture, while the key writes without one.
    EXPECT_EQ(log.Take(), "v[v]vvv[v]");
    EXPECT_EQ(param.GetValue(), 0);
}

using InvisibleButton = ButtonTest;

TEST_F(InvisibleButton, TogglesABooleanAndLeavesAContinuousParameterAlone) {
    Add<CGUIInvisibleParamButton>(param);
    host.mouse.Click(kInside);
    // A continuous parameter has no next value to step to, so the click opens and closes a gesture
    // without writing.
    EXPECT_EQ(log.Take(), "[]");
    param.EditInfo().SetType(Objects::EParamType::Boolean);
    for (const float expected : {1.0f, 0.0f}) {
        host.mouse.Click(kInside);
        EXPECT_EQ(param.GetValue(), expected);
    }
}

using ToggleSwitch = ButtonTest;

TEST_F(ToggleSwitch, IsOnExactlyWhileItIsHeld) {
    auto& toggle = Add<CGUIInvisibleParamToggleSwitch>(param);
    PressAlong({kBelow, kInside});
    host.mouse.Click(kInside, CMouse::EButton::Right);
    // Each press is one gesture with two writes, on and off. Moving off and back writes nothing,
    // so only the release switches off, and the right button works like the left.
    EXPECT_EQ(log.Take(), "[vv][vv]");

    SendKeyDown(host.GetHandle(), VK_RETURN);
    EXPECT_EQ(param.GetValue(), 1);
    toggle.SetFocus(false);
    EXPECT_EQ(param.GetValue(), 0);

    host.mouse.Press(kInside);
    // Disabling switches off just as losing the focus does, so the parameter is never left on. The
    // release afterwards adds nothing to the log.
    toggle.Enable(false);
    host.mouse.Release(kInside);
    EXPECT_EQ(log.Take(), "[vv][vv]");
}

TEST_F(ToggleSwitch, StaysOnWhileItsKeyIsHeldWhateverThePointerDoes) {
    Add<CGUIInvisibleParamToggleSwitch>(param);
    SendKeyDown(host.GetHandle(), VK_RETURN);
    WanderAndClick();
    host.PressKey(VK_DOWN);
    EXPECT_EQ(param.GetValue(), 1);
    SendKeyUp(host.GetHandle(), VK_RETURN);
    // Still a single on and off, in spite of the click and the other key in between.
    EXPECT_EQ(log.Take(), "[vv]");
}

TEST_F(ToggleSwitch, RepaintsForItsStateButNotForItsValue) {
    auto& toggle = Add<CGUIImageParamToggleSwitch>(param);
    // Gives the states images to draw, so a change of state has something to repaint while a
    // change of value has not.
    FillCatalog(toggle.GetLook().GetDrawer().GetCatalog(), {20, 20});
    ExpectRepaints(toggle, {{"set elsewhere", [&] { param.SetValue(1); }, ""},
                            {"hovered", [&] { host.mouse.MoveTo(kInside); }, "*"},
                            {"held", [&] { host.mouse.Press(kInside); }, "*"},
                            {"let go", [&] { host.mouse.Release(kInside); }, "*"}});
}

using ActionButton = ButtonTest;

TEST_F(ActionButton, RunsForEachCompletedPress) {
    auto& button = Add<CGUIInvisibleActionButton>(action);
    // None of these three completes a press: a release off the button, a key that does not run
    // actions, and Enter cut short by the loss of focus.
    PressAlong({kBelow});
    host.PressKey(VK_UP);
    SendKeyDown(host.GetHandle(), VK_RETURN);
    button.SetFocus(false);
    EXPECT_EQ(runs.TakeCount(), 0);

    PressAlong({kBelow, kInside});
    EXPECT_EQ(runs.TakeCount(), 1);
    host.mouse.DoubleClick(kInside);
    EXPECT_EQ(runs.TakeCount(), 2);
    // Enter needs no hovering, so it runs the action with the pointer off the button.
    host.mouse.MoveTo(kBelow);
    host.PressKey(VK_RETURN);
    EXPECT_EQ(runs.TakeCount(), 1);
}

TEST_F(ActionButton, RunsNothingWhenItsWindowGoesWhileItIsHeld) {
    auto& button = Add<CGUIInvisibleActionButton>(action);
    host.mouse.MoveTo(kInside);
    host.mouse.Press(kInside);
    // If the button were not held here, the checks after the window has gone would prove nothing.
    ASSERT_TRUE(button.GetPushableState().IsPushed());

    // Only the window goes. The widget stays in the host's tree, so it can still be asked for its
    // state.
    DestroyWindow(GetParent(host.GetHandle()));
    EXPECT_EQ(runs.TakeCount(), 0);
    EXPECT_FALSE(button.GetPushableState().IsPushed());
}

TEST_F(ActionButton, RunsAtTheReleaseOfEnterWhateverThePointerDid) {
    Add<CGUIInvisibleActionButton>(action);
    SendKeyDown(host.GetHandle(), VK_RETURN);
    WanderAndClick();
    EXPECT_EQ(runs.TakeCount(), 0);
    SendKeyUp(host.GetHandle(), VK_RETURN);
    EXPECT_EQ(runs.TakeCount(), 1);
}

TEST_F(ActionButton, FollowsTheEnabledStateOfItsPresentAction) {
    Objects::CAction fallback;
    auto& button = Add<CGUIImageActionButton>(fallback);
    action.Enable(false);
    // From here the connected action decides: it is disabled, and so is the button, although the
    // fallback is enabled.
    button.GetAction().Connect(&action);
    EXPECT_FALSE(button.IsEnabled());

    action.Enable(true);
    // The action replaced by the connection no longer counts, so disabling it leaves the button
    // working.
    fallback.Enable(false);
    host.PressKey(VK_RETURN);
    EXPECT_EQ(runs.TakeCount(), 1);

    // Disabled mid-press, and pressed while disabled.
    SendKeyDown(host.GetHandle(), VK_RETURN);
    button.Enable(false);
    SendKeyUp(host.GetHandle(), VK_RETURN);
    EXPECT_FALSE(button.GetPushableState().IsPushed());
    // A key down that reached a disabled button must not turn into a press when the button is
    // enabled before the key comes up.
    SendKeyDown(host.GetHandle(), VK_RETURN);
    button.Enable(true);
    EXPECT_FALSE(button.GetPushableState().IsPushed());
    SendKeyUp(host.GetHandle(), VK_RETURN);
    EXPECT_EQ(runs.TakeCount(), 0);
}

TEST_F(ActionButton, SurvivesAnActionThatDeletesIt) {
    Objects::CAction unload(Core::MakeCommand([this] { host.GetRoot().RemoveAllChildren(); }));
    // The watch can be asked after the deletion, when a reference to the button would dangle.
    const GUI::CLifetimeWatch button = Add<CGUIInvisibleActionButton>(unload).WatchLifetime();
    // The first click deletes the button from within its own action, and the second finds nothing
    // there.
    host.mouse.DoubleClick(kInside);
    EXPECT_FALSE(button.IsAlive());
}

class MenuButton : public ButtonTest {
protected:
    MenuButton() {
        // The values 0 to 2 are named Soft, Even and Hard, with "law" as their unit.
        param.EditInfo().CopyFrom(Objects::CParamInfo("Law", 0, Objects::EParamType::Integer, 2, 0, "law",
                                                      std::make_unique<Objects::CEnumToText>(0, "Soft;Even;Hard")));
        param.SetValue(1);
        // Drops what the set-up itself logged, so each test starts from an empty log with the
        // value at 1.
        log.Take();
    }

    // Made before the constructor's body runs, so the button exists while its parameter still
    // turns into a list of names.
    CGUIInvisibleParamDropDownList& button = Add<CGUIInvisibleParamDropDownList>(param);
    CModalDriver user;
};

TEST_F(MenuButton, TicksThePresentValueAndWritesTheChosenOne) {
    // The menu is modal and holds up the click until it closes, so the choice has to be arranged
    // before the click.
    user.ChooseMenuItem({2});
    host.mouse.Click(kInside);
    EXPECT_EQ(param.GetValue(), 2);
    EXPECT_EQ(log.Take(), "[v]");

    button.GetConverter().SetText("{text_value}");
    button.GetControl().SetReverse(true);
    user.DismissMenu();
    host.PressKey(VK_RETURN);
    EXPECT_EQ(log.Take(), "[]");
    // An asterisk marks the ticked entry. The first menu has Even ticked and shows units. The
    // second is reversed, has names only and ticks Hard, chosen in the first.
    EXPECT_THAT(user.menus,
                ElementsAre(ElementsAre("Soft law", "*Even law", "Hard law"), ElementsAre("*Hard", "Even", "Soft")));
}

TEST_F(MenuButton, WithoutPositionsItOnlyResets) {
    param.EditInfo().SetType(Objects::EParamType::Float);
    // Takes the count from the changed type. A continuous parameter offers no positions, so the
    // left click opens no menu and logs nothing.
    button.GetControl().ResetPositionsCount();
    host.mouse.Click(kInside);
    host.mouse.Click(kInside, CMouse::EButton::Right);
    EXPECT_EQ(log.Take(), "[v]");
    param.SetValue(1);
    host.Type("D");
    EXPECT_EQ(log.Take(), "vv");
}

TEST_F(MenuButton, MayBeDeletedWhileItsMenuIsOpen) {
    // Posted before the click, so that the deletion runs while the menu's own loop is handling
    // messages. The item chosen afterwards must not be written, yet the gesture is still closed.
    host.GetAdapter().GetThreadInvoker().Post([this] { host.GetRoot().RemoveAllChildren(); });
    user.ChooseMenuItem({2});
    host.mouse.Click(kInside);
    EXPECT_EQ(log.Take(), "[]");
}

TEST_F(MenuButton, TicksThePresentValueInTheSubmenuWhereItLiesAndMakesThatSubmenuOnlyOnceItOpens) {
    // Names for 3000 values, more than one menu holds, go into 55 submenus of up to 55 entries,
    // the first being n0 to n54.
    std::string names = "n0";
    for (int name = 1; name < 3000; ++name) names += ";n" + std::to_string(name);
    param.EditInfo().CopyFrom(Objects::CParamInfo("Long", 0, Objects::EParamType::Integer, 2999, 0, "",
                                                  std::make_unique<Objects::CEnumToText>(0, names.c_str())));
    button.GetControl().ResetPositionsCount();
    button.GetConverter().SetText("{text_value}");
    log.Take();
    // Looks while the menu is open: the first submenu must have no items before anyone opens it.
    user.DismissMenu([&] { EXPECT_EQ(GetMenuItemCount(GetSubMenu(GetOpenMenu(), 0)), 0); });
    user.ChooseMenuText("*n0 - n54");
    user.ChooseMenuText("n54");
    host.mouse.Click(kInside);
    host.mouse.Click(kInside);
    // Two menus come from the two clicks, and the third is the submenu opened in the second one.
    // The value is still 1 there, so n1 carries the tick.
    ASSERT_EQ(user.menus.size(), 3u);
    EXPECT_EQ(user.menus[0].size(), 55u);
    EXPECT_EQ(user.menus[1], user.menus[0]);
    EXPECT_EQ(user.menus[2].size(), 55u);
    EXPECT_EQ(user.menus[2][1], "*n1");
    EXPECT_EQ(param.GetValue(), 54);
    EXPECT_EQ(log.Take(), "[][v]");
}

TEST(MenuButtonEntries, GoIntoSubmenusOfEqualSizeOnlyPastWhatOneMenuHolds) {
    // A size of 1 puts entries straight into the menu, which works up to 2001. Beyond that the
    // sizes fit a root of the count, rounded up, as the number of groups: 2002 has a square root
    // of 44.7, so 45 groups of 45. Two levels reach 2001 times 2001, or 4,004,001. One entry more
    // takes three levels: the cube root gives 159 groups of 25,183, and each of those splits again
    // into groups of 159.
    const struct {
        int count;
        int groupSize;
    } cases[] = {
        {0, 1},
        {2001, 1},
        {2002, 45},
        {20'000, 141},
        {20'001, 141},
        {4'004'001, 2001},
        {4'004'002, 25'183},
        {25'183, 159},
        {2'147'483'647, 1'663'427},
    };
    for (const auto& c : cases) EXPECT_EQ(CDropDownListButtonAction::GetGroupSize(c.count), c.groupSize) << c.count;
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
