/*
 * Plays the same pseudo-random mouse and key input to each kind of widget in a table and checks
 * that gestures close, disabled widgets write nothing and deletion in mid-write is survived. A
 * table entry pairs a name with a function that adds the widget to a host and ties it to some of
 * three shared parameters. The tests run once per entry: they add the widget, start a round with
 * known values and the focus, and play input, sometimes with an interruption mixed in. The
 * generator has a fixed seed, so a failing round fails again in the next run.
 */
#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <random>

#include "Quarn/DataModel/GUIWidgets/Buttons/MenuButtons.h"
#include "Quarn/DataModel/GUIWidgets/Buttons/ParamButtons.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Slider.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/TextControl.h"
#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"
#include "Quarn/DataModel/GUIWidgets/Pads/ZoomSelector.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/SkinImages.h"

// What holds for every widget that edits parameters, whatever the user does to it.

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Params = std::array<CTestParam, 3>;

// The name ends up in the test's name and is the key into the table of endings below, so it must
// be unique, made of letters and digits, and listed there.
struct CWidgetKind {
    const char* name;
    GUI::CLightWidget& (*add)(CLightHost&, Params&);
};

// GoogleTest finds this by argument lookup and takes the test's suffix from it.
void PrintTo(const CWidgetKind& kind, std::ostream* out) { *out << kind.name; }

// The indexes choose the parameters for the widget's constructor, in order. They may repeat: the
// zoom selector takes parameter 1 twice.
template <class Widget, int... Indexes>
GUI::CLightWidget& Add(CLightHost& host, Params& params) {
    Widget& widget = host.Emplace<Widget>({0, 0}, params[Indexes]...);
    // Only widgets that can count images get a film strip. The others skip this at compile time.
    if constexpr (requires { widget.SetImagesCount(1); }) LoadFilmStrip(widget, 5);
    if constexpr (std::is_same_v<Widget, CSkinLinearParamSlider>) LoadTrack(widget, {20, 20}, {5, 5});
    if constexpr (std::is_same_v<Widget, CGUIImageParamJoystick>)
        FillCatalog(widget.GetLook().GetThumbImages(), {40, 40});
    return widget;
}

// Needs an argument beyond its parameters, which the template above cannot pass.
GUI::CLightWidget& AddTextControl(CLightHost& host, Params& params) {
    return host.Emplace<CGUIParamTextControl>({0, 0}, params[0], true);
}

const CWidgetKind kWidgetKinds[] = {
    {"Knob", Add<CGUIImageParamKnob, 0>},
    {"Slider", Add<CSkinLinearParamSlider, 0>},
    {"TextControl", AddTextControl},
    {"Button", Add<CGUIImageParamButton, 0>},
    {"Switch", Add<CGUIInvisibleParamToggleSwitch, 0>},
    {"MenuButton", Add<CGUIInvisibleParamDropDownList, 0>},  // opens no menu: the parameter is continuous
    {"ScratchPad", Add<CParamScratchPad, 0, 1, 2>},
    {"Joystick", Add<CGUIImageParamJoystick, 0, 1, 2>},
    {"XYPad", Add<CGUIParamMouseCoordinates, 0, 1>},
    {"ZoomSelector", Add<CGUIXYZoomSelector, 1, 1, 0, 2, 0, 2>},
};

class EveryWidget : public testing::TestWithParam<CWidgetKind> {
protected:
    static constexpr int kRounds = 40;
    static constexpr int kInputsPerRound = 8;

    void AddWidget() {
        widget = &GetParam().add(host, params);
        widget->SetSize({20, 20});
    }

    /// Starts away from the defaults, so that a reset is a change.
    void StartRound() {
        for (CTestParam& param : params) param.SetValue(0.5f);
        widget->SetFocus(true);
    }

    /// Random input, of which only the mouse buttons are sure to have come up in the end.
    void PlayRound(const std::function<void()>& interruption = [] {}) {
        constexpr int kKeys[] = {VK_UP, VK_LEFT, VK_NEXT, VK_RETURN, VK_SHIFT};
        constexpr int kModifiers[] = {VK_SHIFT, VK_MENU, VK_CONTROL, VK_CONTROL};
        for (int i = 0; i < kInputsPerRound; ++i) {
            // Held for this one input only, as it goes out of scope with the loop's body. Control
            // is listed twice and so comes up half the time.
            const CScopedKeyDown modifier(kModifiers[Draw(4)]);
            // Coordinates run from 1 to 24 on a widget of 20 by 20, so some input falls off it.
            // The braces fix the order of the two draws.
            const Core::C2DPoint point{1 + Draw(24), 1 + Draw(24)};
            const auto button = Draw(3) ? CMouse::EButton::Left : CMouse::EButton::Right;
            // Presses and moves have two cases each and come twice as often as the rest. The tenth
            // value is left for the interruption.
            switch (Draw(10)) {
                case 0:
                case 1: host.mouse.Press(point, button); break;
                case 2: host.mouse.Release(point, button); break;
                case 3:
                case 4: host.mouse.MoveTo(point); break;
                case 5: host.mouse.TurnWheel(1); break;
                case 6: SendKeyDown(host.GetHandle(), kKeys[Draw(5)]); break;
                case 7: SendKeyUp(host.GetHandle(), kKeys[Draw(5)]); break;
                case 8: host.Type(std::string(1, "+-d"[Draw(3)])); break;
                default: interruption();
            }
        }
        // Keys may still be down after this, so a caller that wants every gesture closed must also
        // take the focus away.
        host.mouse.Release({10, 10}, CMouse::EButton::Right);
        host.mouse.Release({10, 10});
    }

    // Gives 0 to count - 1. The count must not be 0.
    int Draw(unsigned count) { return static_cast<int>(random() % count); }
    bool IsAnyCaptured() const { return std::ranges::any_of(params, &CTestParam::IsCaptured); }

    std::mt19937 random;
    Params params;
    // Declared after the parameters, so its widgets are destroyed before them.
    CLightHost host;
    // Belongs to the host's tree, and dangles once the children are removed until a widget is
    // added again.
    GUI::CLightWidget* widget = nullptr;
};

TEST_P(EveryWidget, ClosesEveryGestureOnceTheButtonsAreUpAndTheFocusHasGone) {
    AddWidget();
    for (int round = 0; round < kRounds; ++round) {
        // The last round may have ended with the widget disabled.
        widget->Enable(true);
        StartRound();
        PlayRound([&] { Draw(2) ? widget->Enable(!widget->IsEnabled()) : widget->SetFocus(false); });
        // Ends what a key still holds, as the keys are not sure to have come up.
        widget->SetFocus(false);
        ASSERT_FALSE(IsAnyCaptured()) << "round " << round;
    }
}

TEST_P(EveryWidget, ChangesNothingWhileDisabled) {
    AddWidget();
    widget->Enable(false);
    StartRound();
    // Made after the round has started, so the values set there are not logged.
    CGestureLog logs[] = {CGestureLog(params[0]), CGestureLog(params[1]), CGestureLog(params[2])};
    for (int round = 0; round < kRounds; ++round) PlayRound();
    host.Type("e");
    // Shows that the keys did go to the widget and were not lost for want of focus.
    EXPECT_TRUE(widget->HasFocus());
    // Brackets are allowed, since a gesture that writes nothing is harmless here.
    for (CGestureLog& log : logs) EXPECT_THAT(log.Take(), testing::Not(testing::HasSubstr("v")));
}

TEST_P(EveryWidget, SurvivesAWriteThatDeletesIt) {
    int deletions = 0;
    for (int round = 0; round < kRounds; ++round) {
        AddWidget();
        StartRound();
        const GUI::CLifetimeWatch watch = widget->WatchLifetime();
        // Connected only after the round's starting values are set, which would otherwise delete
        // the widget before any input. From here on a change of the first parameter removes the
        // widget while its own write is still running.
        const Core::CScopedListener rebuild(params[0].GetValueChangedEvent(),
                                            [&] { host.GetRoot().RemoveAllChildren(); });
        PlayRound();
        deletions += !watch.IsAlive();
        // Clears a widget that survived, so the next round starts with an empty host.
        host.GetRoot().RemoveAllChildren();
        ASSERT_FALSE(IsAnyCaptured()) << "round " << round;
    }
    // Without one real deletion the test would have shown nothing.
    EXPECT_GT(deletions, 0);
}

TEST_P(EveryWidget, EndsAPressOfTheMouseAsAReleaseOffItWhenItsWindowGoes) {
    // What each parameter hears once the window is gone, after a press at (10, 10) and a move to (12, 13).
    const std::map<std::string, std::array<std::string, 3>> kEndings = {
        {"Knob", {"]", "", ""}},          {"Slider", {"]", "", ""}},    {"TextControl", {"]", "", ""}},
        {"Button", {"]", "", ""}},        {"Switch", {"v]", "", ""}},   {"MenuButton", {"", "", ""}},
        {"ScratchPad", {"]", "]", ""}},   {"Joystick", {"]", "]", ""}}, {"XYPad", {"", "", ""}},
        {"ZoomSelector", {"v]", "", "]"}}};
    AddWidget();
    StartRound();
    CGestureLog logs[] = {CGestureLog(params[0]), CGestureLog(params[1]), CGestureLog(params[2])};
    host.mouse.MoveTo({10, 10});
    host.mouse.Press({10, 10});
    host.mouse.MoveTo({12, 13});
    // Drops what the press and the move logged, so only the ending is compared. The switch, for
    // example, has "v]" left: it goes off and closes its gesture.
    for (CGestureLog& log : logs) log.Take();

    DestroyWindow(GetParent(host.GetHandle()));
    const auto& ending = kEndings.at(GetParam().name);
    for (int index = 0; index < 3; ++index) EXPECT_EQ(logs[index].Take(), ending[index]) << index;
    EXPECT_FALSE(IsAnyCaptured());
    EXPECT_FALSE(widget->IsMouseOver());
}

INSTANTIATE_TEST_SUITE_P(, EveryWidget, testing::ValuesIn(kWidgetKinds), testing::PrintToStringParamName());

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
