/*
 * Checks the text side of the controls: a parameter shown as text and written from typed text, and
 * a plain string with its viewer and control. The text viewer builds its text from the value, the
 * unit and the converter, and announces a change when that text differs. A control can pass on a
 * gesture to its target, and must not leave one open.
 */
#include <gtest/gtest.h>

#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/Controls/StringControl.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::Controls {
namespace {

using namespace Testing;

TEST(ParamTextViewer, FollowsTheValueTheDescriptorAndTheConverter) {
    CTestParam param(0, 100, 0.5f), other(0, 100, 7);
    CParamTextViewer viewer(param);
    CGestureLog log(viewer);
    EXPECT_STREQ(viewer.GetValue(), "0.50 ");
    param.Capture();
    EXPECT_TRUE(viewer.IsCaptured());
    param.SetValue(0.501f);
    param.Release();
    // 0.501 still reads "0.50 ", so the gesture shows without a change.
    EXPECT_EQ(log.Take(), "[]");

    param.EditInfo().SetUnit("%");
    EXPECT_STREQ(viewer.GetValue(), "0.50 %");
    viewer.GetConverter().SetText("{value}");
    EXPECT_STREQ(viewer.GetValue(), "0.5");
    viewer.Connect(&other);
    param.SetValue(50);
    EXPECT_STREQ(viewer.GetValue(), "7.0");
    // The unit, the converter and the new parameter give one change each. The write of 50 to the
    // old parameter gives none.
    EXPECT_EQ(log.Take(), "vvv");
}

TEST(ParamTextControl, WritesTheLeadingNumberAndShowsTheParameterAgain) {
    const struct {
        const char* typed;
        // Numbers outside 0 to 100 go to the nearer end, and 1e999, too large for a float, goes to
        // 100. Text without a leading number leaves the value at 42.
        const char* shown;
    } cases[] = {{"12.5 dB", "12.50 "}, {"  7", "7.00 "}, {"1e999", "100.00 "}, {"-3", "0.00 "},    {"dB 12", "42.00 "},
                 {"nan", "42.00 "},     {"-", "42.00 "},  {"", "42.00 "},       {nullptr, "42.00 "}};
    for (const auto& c : cases) {
        CTestParam param(0, 100, 42);
        CParamTextControl control(param);
        std::string announced;
        // The string starts empty, so each case also proves that the event came. It is needed even
        // when the parameter keeps its value, or a text field would go on showing what was typed.
        const Core::CScopedListener listener(control.GetValueChangedEvent(), [&] { announced = control.GetValue(); });
        control.SetValue(c.typed);
        EXPECT_EQ(announced, c.shown);
    }
}

TEST(ParamTextControl, NeverLeavesAParameterCaptured) {
    CTestParam first, second;
    CGestureLog firstLog(first), secondLog(second);
    {
        CParamTextControl control(first);
        control.Capture();
        control.Connect(&second);
        control.SetValue("1");
    }
    // Connect in the middle of a gesture closes it on the first parameter, and the end of the
    // scope leaves none open on the second.
    EXPECT_EQ(firstLog.Take(), "[]");
    EXPECT_EQ(secondLog.Take(), "[v]");
}

TEST(StringControl, EditsTheStringInAGestureThatOtherViewersDoNotShare) {
    Objects::CCaptureString string;
    CStringControl control(string);
    const CStringViewer viewer(string);
    CGestureLog stringLog(string), controlLog(control), viewerLog(viewer);
    control.Capture();
    control.SetValue("left");
    control.Release();
    EXPECT_STREQ(viewer.GetValue(), "left");
    EXPECT_EQ(stringLog.Take(), "[v]");
    EXPECT_EQ(controlLog.Take(), "[v]");
    // The viewer sees the new text but no gesture: that belongs to the string and to the control
    // that opened it.
    EXPECT_EQ(viewerLog.Take(), "v");
}

TEST(StringViewer, AnnouncesAnotherStringOnlyWhenItsTextDiffers) {
    const Objects::CConstCaptureString first("a"), same("a"), different("b");
    CStringViewer viewer(first);
    CGestureLog log(viewer);
    viewer.Connect(&same);
    // The texts are compared, not the objects, so another string with the same text is no change.
    EXPECT_EQ(log.Take(), "");
    viewer.Connect(&different);
    EXPECT_EQ(log.Take(), "v");
}

}  // namespace
}  // namespace Quarn::DataModel::Controls
