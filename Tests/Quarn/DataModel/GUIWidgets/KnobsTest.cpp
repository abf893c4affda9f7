/*
 * Drives parameter knobs, meters, sliders and a text control with simulated mouse and keyboard
 * input, then compares the parameter's value, the gestures it saw, the repaints and the drawn
 * pixels with expected ones. Interactive widgets sit in a light host window, which routes input to
 * them, while tests that only draw build a widget directly on a parameter. Knob tests share a
 * fixture whose log records an opened gesture as "[", a value change as "v" and a closed gesture
 * as "]"; taking the log empties it. Drawing tests read pixels back as rows of colour letters.
 */
#include <gmock/gmock.h>

#include "Quarn/DataModel/GUIWidgets/Buttons/ParamButtons.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Knob.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Meters.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Slider.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/TextControl.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/SkinImages.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Core::C2DPoint;
using Core::C2DSize;
using testing::ElementsAre;

// Absorbs float rounding only: it is far below the smallest step checked here, a fine step of
// about 0.00017.
constexpr float kTolerance = 1e-5f;

/// 601 frames at 0.2, which is also the default, with the focus.
class Knob : public testing::Test {
protected:
    // In host coordinates. The knob sits at {0, 40} and a frame is 20 by 20 pixels, so this is its
    // centre, with 10 pixels to each edge.
    static constexpr C2DPoint kOnKnob{10, 50};

    // Keys are sent to the host window, so the knob needs the focus to receive them.
    Knob() {
        LoadFilmStrip(knob, 601);
        knob.SetFocus(true);
    }

    // The declaration order matters: the log and the knob are built on the parameter and the knob
    // is created inside the host. Destruction runs backwards, so the host goes before the log and
    // the parameter.
    CTestParam param{0, 1, 0.2f};
    CGestureLog log{param};
    CLightHost host;
    CGUIImageParamKnob& knob = host.Emplace<CGUIImageParamKnob>({0, 40}, param);
};

TEST_F(Knob, FollowsADragInOneGestureAndRetracesAnOvershoot) {
    host.mouse.Press(kOnKnob);
    EXPECT_EQ(knob.GetPushableState().GetValue(), PushableWidget::kPushed);
    // A drag is measured from the press at y = 50, with 60 pixels for the full range: y = 20 gives
    // 0.2 + 30 / 60 = 0.7. At 80 and 62 the result is clipped to 0, so the second of these logs no
    // "v". The overshoot is remembered, so 56 gives 0.2 - 6 / 60 = 0.1. The x of 90 has no effect.
    for (const auto& [y, value] : {std::pair{20, 0.7f}, {80, 0.0f}, {62, 0.0f}, {56, 0.1f}}) {
        host.mouse.MoveTo({90, y});
        EXPECT_NEAR(param.GetValue(), value, kTolerance) << y;
    }
    host.mouse.Release({90, 56});
    EXPECT_EQ(log.Take(), "[vvv]");
    EXPECT_FALSE(knob.GetPushableState().IsPushed());
}

TEST_F(Knob, ShiftSlowsADragWithoutAJump) {
    knob.SetDragHorizontal(true);
    knob.SetPixelRange(100);
    host.mouse.Press(kOnKnob);
    // 30 of 100 pixels to the right add 0.3 to 0.2; the move in y is ignored.
    host.mouse.MoveTo({40, 10});
    EXPECT_NEAR(param.GetValue(), 0.5f, kTolerance);

    const CScopedKeyDown shift(VK_SHIFT);
    // With Shift down the next 100 pixels add a tenth of the range instead of all of it. Only
    // movement after the key went down is slowed; rescaling the whole drag would pull the value
    // back from 0.5.
    host.mouse.MoveTo({140, 10});
    EXPECT_NEAR(param.GetValue(), 0.6f, kTolerance);
}

TEST_F(Knob, TheWheelDoesNotSplitTheGestureOfADrag) {
    host.mouse.Press(kOnKnob);
    // The wheel changes the value inside the gesture that the press opened, so the log must not
    // show a "][" in the middle.
    host.mouse.TurnWheel(1);
    host.mouse.MoveTo({10, 20});
    host.mouse.Release({10, 20});
    EXPECT_EQ(log.Take(), "[vv]");
}

TEST_F(Knob, ADragEndsWhenItsButtonTurnsOutToBeUp) {
    host.mouse.Press(kOnKnob);
    // A second mouse knows nothing of the press, so its move reports no button down. The knob must
    // then close the gesture and ignore the movement, hence no "v".
    CMouse(host.GetHandle()).MoveTo({10, 20});
    EXPECT_EQ(log.Take(), "[]");
}

TEST_F(Knob, StepsByPositionsOrElseByPixels) {
    const struct {
        int positions;
        int key;
        float expected;
    } cases[] = {{11, VK_UP, 0.3f},    {11, VK_RIGHT, 0.3f}, {11, VK_DOWN, 0.1f},       {11, VK_LEFT, 0.1f},
                 {11, VK_PRIOR, 0.7f}, {11, VK_NEXT, 0.0f},  {-1, VK_PRIOR, 17 / 60.0f}};
    for (const auto& [positions, key, expected] : cases) {
        knob.GetControl().SetPositionsCount(positions);
        param.SetValue(0.2f);
        // Drops whatever setting the start value logged, so that only the key's own gesture is
        // compared.
        log.Take();
        SendKeyDown(host.GetHandle(), key);
        EXPECT_EQ(log.Take(), "[v");
        SendKeyUp(host.GetHandle(), key);
        EXPECT_EQ(log.Take(), "]");
        EXPECT_NEAR(param.GetValue(), expected, kTolerance) << key;
    }

    // The last case left the knob without positions, so three notches add 3 / 60 = 0.05. With
    // Shift a notch is a tenth of that, and six of them take off 6 / 600 = 0.01. Fine mode must
    // not outlast the wheel turn, even though Shift is still down.
    param.SetValue(0);
    host.mouse.TurnWheel(3);
    EXPECT_NEAR(param.GetValue(), 0.05f, kTolerance);
    const CScopedKeyDown shift(VK_SHIFT);
    host.mouse.TurnWheel(-6);
    EXPECT_NEAR(param.GetValue(), 0.04f, kTolerance);
    EXPECT_FALSE(knob.GetControl().IsFineMode());
}

TEST_F(Knob, ShiftChangesTheStepOfAHeldKeyButNotItsGesture) {
    // In units of 1 / 600 the value runs from 120 to 121, then by a fine tenth to 121.1, and the
    // last coarse step snaps 122.1 to 122. Shift's own key messages must neither log a value nor
    // close the gesture, which ends only when VK_UP is released.
    SendKeyDown(host.GetHandle(), VK_UP);
    {
        const CScopedKeyDown shift(VK_SHIFT);
        SendKeyDown(host.GetHandle(), VK_SHIFT);
        SendKeyDown(host.GetHandle(), VK_UP);
    }
    SendKeyUp(host.GetHandle(), VK_SHIFT);
    SendKeyDown(host.GetHandle(), VK_UP);
    EXPECT_EQ(log.Take(), "[vvv");
    SendKeyUp(host.GetHandle(), VK_UP);
    EXPECT_EQ(log.Take(), "]");
    // The fine step is lost again to the coarse positions of the last one.
    EXPECT_NEAR(param.GetValue(), 0.2f + 2 / 600.0f, kTolerance);
}

TEST_F(Knob, PlusAndMinusAreWholeGesturesThatFollowTheValueNotTheDisplay) {
    knob.GetControl().SetPositionsCount(11);
    knob.GetControl().SetReverse(true);
    // Plus and minus act on the value itself: 0.2 + 0.1 + 0.1 - 0.1 = 0.3. The arrow key follows
    // the reversed display, so VK_UP below lowers the value to 0.2.
    host.Type("++-");
    EXPECT_EQ(log.Take(), "[v][v][v]");
    EXPECT_NEAR(param.GetValue(), 0.3f, kTolerance);
    host.PressKey(VK_UP);
    EXPECT_NEAR(param.GetValue(), 0.2f, kTolerance);
}

TEST_F(Knob, ResetsInThreeWays) {
    // Starts each way from 1 with an empty log. The comparison is exact because a reset must
    // restore the default itself, not a value reached by steps.
    const auto reset = [&](auto act) {
        param.SetValue(1);
        log.Take();
        act();
        EXPECT_EQ(param.GetValue(), 0.2f);
        return log.Take();
    };
    // Typing resets without a gesture. The Alt drag logs a single "v", so its movement changes
    // nothing after the reset, and the right press leaves its gesture open because the button is
    // not released.
    EXPECT_EQ(reset([&] { host.Type("D"); }), "v");
    const CScopedKeyDown alt(VK_MENU);
    EXPECT_EQ(reset([&] { host.mouse.Drag(kOnKnob, {10, 20}); }), "[v]");
    EXPECT_EQ(reset([&] { host.mouse.Press(kOnKnob, CMouse::EButton::Right); }), "[v");
}

TEST_F(Knob, TheDialogKeepsItsGesturePastTheDoubleClickAndClosesWithTheKnob) {
    host.mouse.DoubleClick(kOnKnob);
    // The first click is a complete gesture; the second press opens another, which stays open for
    // as long as the dialog does.
    EXPECT_EQ(log.Take(), "[][");
    const HWND dialog = GUI::Win32GetTopLevelWindow(GetFocus());
    EXPECT_EQ(GUI::Win32GetWindowRect(dialog).GetTopLeft(), GUI::Win32MapPoint(kOnKnob, host.GetHandle(), nullptr));

    // The dialog and its open gesture must end with the knob. Nothing after this may use the
    // fixture's reference to it.
    host.GetRoot().RemoveAllChildren();
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(param.IsCaptured());
}

TEST_F(Knob, RepaintsOnlyForAnotherFrameOrAnotherStrip) {
    LoadFilmStrip(knob, 3);
    knob.GetControl().ResetPositionsCount();
    knob.GetLook().GetDrawer().GetCatalog().SetImage(PushableWidget::kPushed, *MakeSolidImage({20, 60}, 0xFFFF0000));
    CEventCounter repaints(knob.GetInvalidatedEvent());

    // Three frames lie at 0, 0.5 and 1, and the nearest is shown: 0.24 * 2 = 0.48 stays on the
    // first, as 0.2 did, while 0.25 * 2 = 0.5 rounds up to the second. Hovering brings no other
    // image, so it must not repaint either.
    param.SetValue(0.24f);
    host.mouse.MoveTo(kOnKnob);
    EXPECT_EQ(repaints.TakeCount(), 0);
    param.SetValue(0.25f);
    EXPECT_EQ(repaints.TakeCount(), 1);
    host.mouse.Press(kOnKnob);
    EXPECT_EQ(host.GetColor(kOnKnob), kRed);
}

TEST_F(Knob, AnImagesCountBelowOneCountsAsOne) {
    CGUIImageParamButton button(param);
    LoadFilmStrip(button, 601);
    CGUIImageParamMeter meter(param);
    // The same size as the knob's strip, 601 frames of 20 pixels. Counted as one frame, the whole
    // strip becomes the size of each widget, which also shows that no size is divided by zero or a
    // negative count.
    FillCatalog(meter.GetLook().GetDrawer().GetCatalog(), {20, 12020});
    for (const int count : {0, -1}) {
        knob.SetImagesCount(count);
        button.SetImagesCount(count);
        meter.GetLook().SetImagesCount(count);
        EXPECT_EQ(knob.GetControl().GetPositionsCount(), 1);
        EXPECT_EQ(button.GetControl().GetPositionsCount(), 1);
        knob.GetLook().UpdateSize();
        button.GetLook().UpdateSize();
        meter.GetLook().UpdateSize();
        for (const GUI::CLightWidget* widget :
             std::initializer_list<const GUI::CLightWidget*>{&knob, &button, &meter}) {
            EXPECT_EQ(widget->GetSize(), (C2DSize{20, 12020})) << count;
        }
    }
}

TEST(ImageMeter, ShowsTheNearestFrameOfTheStripOfItsState) {
    CTestParam param(0, 1, 0.75f);
    CGUIImageParamMeter meter(param);
    CGUIImageParamMeterGraphics& look = meter.GetLook();
    look.SetImagesCount(3);
    look.SetImageOrientation(EImageOrientation::Horizontal);
    // Each frame is two pixels wide. 0.75 * 2 = 1.5 rounds up to the last one, "BB", and 0.74 * 2
    // = 1.48 down to the middle one. Disabling keeps the frame but takes it from the other strip,
    // "WG".
    look.GetDrawer().GetCatalog().SetImage(InactiveWidget::kActive, *MakeImage({"RRGGBB"}));
    look.GetDrawer().GetCatalog().SetImage(InactiveWidget::kInactive, *MakeImage({"WRWGWB"}));
    look.UpdateSize();

    EXPECT_THAT(DrawRows(meter), ElementsAre("BB"));
    param.SetValue(0.74f);
    EXPECT_THAT(DrawRows(meter), ElementsAre("GG"));
    meter.Enable(false);
    EXPECT_THAT(DrawRows(meter), ElementsAre("WG"));
    EXPECT_FALSE(meter.IsMouseSensitive());
}

TEST(ImageMeter, RepaintsOnlyForAnotherFrameOrAnotherStrip) {
    CTestParam param;
    CLightHost host;
    auto& meter = host.Emplace<CGUIImageParamMeter>({0, 0}, param);
    CGUIImageParamMeterGraphics& look = meter.GetLook();
    look.SetImagesCount(3);
    FillCatalog(look.GetDrawer().GetCatalog(), {20, 60});
    look.UpdateSize();
    // The steps run in order, each from the state the one before left. An empty mark expects no
    // repaint and "*" expects one.
    ExpectRepaints(
        meter,
        {{"the same frame", [&] { param.SetValue(0.24f); }, ""},
         {"the next frame", [&] { param.SetValue(0.25f); }, "*"},
         {"hovered and focused",
          [&] {
              host.mouse.MoveTo({10, 10});
              meter.SetFocus(true);
          },
          ""},
         {"disabled, the same bitmap", [&] { meter.Enable(false); }, ""},
         {"enabled, another bitmap",
          [&] {
              // The inactive image is replaced while the meter is disabled, so enabling it now
              // switches between different bitmaps, unlike the step before.
              look.GetDrawer().GetCatalog().SetImage(InactiveWidget::kInactive, *MakeSolidImage({20, 60}, 0xFFFF0000));
              meter.Enable(true);
          },
          "*"}});
}

TEST(LinearMeter, RepaintsWhollyForAnotherPositionOrLookOnly) {
    CTestParam param;
    CLightHost host;
    auto& meter = host.Emplace<CGUIImageParamLinearMeter>({0, 0}, param);
    meter.GetViewer().SetPositionsCount(5);
    LoadTrack(meter, {5, 20});
    // Five positions lie 0.25 apart: 0.1 rounds to the first and 0.2 to the second.
    ExpectRepaints(meter, {{"the same position", [&] { param.SetValue(0.1f); }, ""},
                           {"the next position", [&] { param.SetValue(0.2f); }, "*"},
                           {"reversed", [&] { meter.GetViewer().SetReverse(true); }, "*"},
                           {"focused", [&] { meter.SetFocus(true); }, ""},
                           {"disabled", [&] { meter.Enable(false); }, "*"}});

    // Continuous, 20 pixels of travel and no thumb.
    CTestParam continuousParam(0, 1, 0.48f);
    auto& continuous = host.Emplace<CGUIImageParamLinearMeter>({10, 0}, continuousParam);
    LoadTrack(continuous, {5, 20});
    // 0.48 and 0.52 of 20 pixels are 9.6 and 10.4, both drawn as 10; 0.53 gives 10.6 and so 11.
    ExpectRepaints(continuous, {{"less than a pixel", [&] { continuousParam.SetValue(0.52f); }, ""},
                                {"another pixel", [&] { continuousParam.SetValue(0.53f); }, "*"}});
}

TEST(LinearMeter, LightsTheTrackFromTheMinimumToTheValue) {
    const struct {
        float value;
        bool reverse;
        std::string expected;
    } cases[] = {{0, false, "BBBBBBB"},
                 {0.25f, false, "RRBBBBB"},
                 {0.95f, false, "RRRRRBB"},
                 {1, false, "RRRRRRR"},
                 {0.75f, true, "BBRRRRR"}};
    for (const auto& [value, reverse, expected] : cases) {
        for (const bool horizontal : {true, false}) {
            CTestParam param(0, 1, value);
            CGUIImageParamLinearMeter meter(param);
            meter.SetHorizontal(horizontal);
            meter.GetViewer().SetReverse(reverse);
            meter.GetLook().GetTrack().SetMarginBefore(1);
            meter.GetLook().GetTrack().SetMarginAfter(2);
            LoadTrack(meter, horizontal ? C2DSize{7, 1} : C2DSize{1, 7});

            std::string fromTheStart;
            // Puts each lower row in front, so a vertical meter is read from its minimum at the
            // bottom and shares the expected string with the horizontal one.
            for (const std::string& row : DrawRows(meter)) fromTheStart.insert(0, row);
            EXPECT_EQ(fromTheStart, expected) << value << (horizontal ? " horizontal" : " vertical");
        }
    }
}

TEST(LinearMeter, IsOpaqueOnlyWhileItsImagesCoverIt) {
    CTestParam param;
    CGUIImageParamLinearMeter meter(param);
    LoadTrack(meter, {5, 20});
    EXPECT_FALSE(meter.IsTransparent());
    // One pixel more in either direction leaves a strip that the images do not cover, so what lies
    // behind must show through.
    for (const C2DSize size : {C2DSize{6, 20}, {5, 21}}) {
        meter.SetSize(size);
        EXPECT_TRUE(meter.IsTransparent());
    }
}

TEST(Slider, MakesRoomForTheThumbAndCentresItOnTheTrack) {
    CTestParam param(0, 1, 0.5f);
    CSkinLinearParamSlider slider(param);
    LoadTrack(slider, {1, 5}, {3, 3});
    // The thumb's centre runs from the first to the last pixel of the track, so a 3 pixel thumb
    // adds one pixel at each end: 5 + 2 = 7 rows. At 0.5 the centre is on the middle row.
    EXPECT_THAT(DrawRows(slider), ElementsAre("...", ".B.", "GGG", "GGG", "GGG", ".R.", "..."));
    param.SetValue(0);
    EXPECT_THAT(DrawRows(slider), ElementsAre("...", ".B.", ".B.", ".B.", "GGG", "GGG", "GGG"));

    slider.SetHorizontal(true);
    slider.GetLook().GetTrack().SetMarginBefore(2);
    // With its centre in its left column the thumb sticks out only on the right, by one pixel,
    // making the width 6 + 1. Resized to 5, the track shrinks to 4 and the thumb still fits.
    slider.GetLook().SetThumbCenter({0, 1});
    LoadTrack(slider, {6, 1}, {2, 2});
    param.SetValue(1);
    EXPECT_THAT(DrawRows(slider), ElementsAre(".....GG", "RRRRRGG"));
    slider.SetSize({5, 2});
    EXPECT_THAT(DrawRows(slider), ElementsAre("...GG", "RRRGG"));
}

TEST(Slider, DrawsWithAbsurdGeometry) {
    CTestParam param(0, 1, 0.5f);
    CSkinLinearParamSlider slider(param);
    for (const auto& [number, topRow] : {std::pair{INT_MAX, "GGG"}, {INT_MIN, "..."}}) {
        slider.GetLook().GetTrack().SetMarginBefore(number);
        slider.GetLook().GetTrack().SetMarginAfter(number);
        slider.GetLook().SetThumbCenter({number, number});
        LoadTrack(slider, {1, 5}, {3, 3});
        // Gives the widget an ordinary size to draw in, whatever size the extreme numbers led to.
        slider.SetSize({3, 7});
        EXPECT_EQ(DrawRows(slider).front(), topRow);
    }
}

TEST(Slider, RepaintsWhollyForAnotherPositionOrLookOnly) {
    // The centre has 49 pixels of travel up from y = 50, and 0.1 * 49 = 4.9 rounds to 5.
    constexpr C2DPoint kOnThumb{1, 45};  // at 0.1
    CTestParam param;
    CLightHost host;
    auto& slider = host.Emplace<CSkinLinearParamSlider>({0, 0}, param);
    slider.GetControl().SetPositionsCount(11);
    LoadTrack(slider, {1, 50}, {3, 3});
    ExpectRepaints(slider, {{"the same position", [&] { param.SetValue(0.04f); }, ""},
                            {"the next position", [&] { param.SetValue(0.06f); }, "*"},
                            {"hovered", [&] { host.mouse.MoveTo(kOnThumb); }, "*"},
                            {"pressed on the thumb", [&] { host.mouse.Press(kOnThumb); }, ""},
                            {"released", [&] { host.mouse.Release(kOnThumb); }, ""},
                            {"disabled", [&] { slider.Enable(false); }, "*"}});

    // Continuous: the track lights 50 pixels and the thumb's centre runs over 49.
    CTestParam continuousParam(0, 1, 0.4f);
    auto& continuous = host.Emplace<CSkinLinearParamSlider>({10, 0}, continuousParam);
    LoadTrack(continuous, {1, 50}, {3, 3});
    // Lit pixels against the thumb's: 0.4 gives 20 and 19.6, so both are at 20. 0.405 changes
    // neither, 0.414 gives 20.7 and 20.3, moving only the track, and 0.422 gives 21.1 and 20.7,
    // moving only the thumb.
    ExpectRepaints(continuous, {{"less than a pixel", [&] { continuousParam.SetValue(0.405f); }, ""},
                                {"the track's pixel only", [&] { continuousParam.SetValue(0.414f); }, "*"},
                                {"the thumb's pixel only", [&] { continuousParam.SetValue(0.422f); }, "*"},
                                {"both", [&] { continuousParam.SetValue(0.5f); }, "*"}});
}

TEST(Slider, JumpsToAPressOnTheTrackButNotToOneOnTheThumb) {
    CTestParam param;
    CGestureLog log(param);
    CLightHost host;
    auto& slider = host.Emplace<CSkinLinearParamSlider>({0, 0}, param);
    slider.SetHorizontal(true);
    slider.GetLook().GetTrack().SetMarginBefore(10);
    slider.GetLook().GetTrack().SetMarginAfter(10);
    LoadTrack(slider, {120, 9}, {11, 21});

    // The margins leave 100 pixels starting at x = 10, so a press at 35 jumps to 25 / 100 = 0.25.
    // The drag then goes on from there in the same gesture.
    host.mouse.Press({35, 10});
    EXPECT_EQ(param.GetValue(), 0.25f);
    host.mouse.MoveTo({60, 10});
    host.mouse.Release({60, 10});
    EXPECT_EQ(param.GetValue(), 0.5f);
    EXPECT_EQ(log.Take(), "[vv]");

    // The thumb is now centred at x = 60 and covers 55 to 65. A click 3 pixels off its centre must
    // not shift the value, so its gesture is empty. At y = 2 the thumb is drawn but the lower
    // track is not.
    host.mouse.Click({63, 2});
    EXPECT_EQ(log.Take(), "[]");
    EXPECT_EQ(host.GetColor({63, 2}), kGreen);
    EXPECT_EQ(host.GetColor({35, 2}), Graphics::kBlack);
}

TEST(TextControl, IsDraggedLikeAKnobAndFollowsItsTextAndItsState) {
    CTestParam param(0, 6000, 0);
    CLightHost host;
    auto& text = host.Emplace<CGUIParamTextControl>({0, 40}, param, true);
    text.GetLook().SetStateColor(PushableWidget::kNormal, kBlue);
    text.GetLook().SetStateColor(PushableWidget::kPushed, kRed);
    EXPECT_EQ(text.GetLook().GetDrawer().GetColor(), kBlue);
    const int width = text.GetSize().width;

    host.mouse.Press({3, 45});
    // 30 pixels up are half of the 60 for the full range, as with the knob, so half of 6000. The
    // longer text must widen the control while the drag is still on.
    host.mouse.MoveTo({3, 15});
    EXPECT_STREQ(text.GetViewer().GetValue(), "3000.00 ");
    EXPECT_GT(text.GetSize().width, width);
    EXPECT_EQ(text.GetLook().GetDrawer().GetColor(), kRed);
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
