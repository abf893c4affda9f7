/*
 * Checks the mapping between a parameter's value and its normalized position, and the viewer and
 * control built on that mapping. The config reads its range and type from the parameter's
 * description and adds reversal, a response curve, a logarithmic scale, zoom and a count of
 * positions to snap to. The viewer announces moves of the snapped position, so small changes of
 * the value can go unseen. The control writes back, and its gestures must be closed when it
 * changes parameters or is destroyed.
 */
#include "Quarn/DataModel/Controls/ParamControl.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Quarn/Math/ResponseCurves.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::Controls {
namespace {

using namespace Testing;
using Objects::CParamInfo;
using enum Objects::EParamType;

TEST(ParamViewerConfig, SnapsToTheValuesOfTheType) {
    const struct {
        Objects::EParamType type;
        float min, max;
        int positions;
        float position, value;
    } cases[] = {{Boolean, 0, 1, 2, 0.49f, 0},
                 {Boolean, 0, 1, 2, 0.5f, 1},
                 {Trigger, 1, 2, 2, 0, 1},
                 {Boolean, -4, -2, 2, 1, -2},
                 {Integer, 0, 10, 11, 0.34f, 3},
                 {Integer, -10, 0, 11, 0.34f, -7},
                 {Integer, 0, 2147483648.0f, kContinuous, 1, 2147483648.0f},
                 {Float, 0, 10, kContinuous, 0.25f, 2.5f},
                 {Float, 3, 3, kContinuous, 0.25f, 3}};
    for (const auto& c : cases) {
        // The trace prints the index of the case, which needs the loop variable to be a reference
        // into the array.
        SCOPED_TRACE(&c - cases);
        const CParamInfo info("", c.min, c.type, c.max, c.min);
        const CParamViewerConfig config(info);
        EXPECT_EQ(config.GetPositionsCount(), c.positions);
        EXPECT_EQ(config.NormalizedToValue(c.position), c.value);
    }
}

TEST(ParamViewerConfig, NeverHasMorePositionsThanAnIntegerHasValues) {
    CParamInfo info("", 0, Integer, 10, 0);
    CParamViewerConfig config(info);
    // EXPECT_EQ takes -0.0 for 0, so the sign is tested by itself.
    EXPECT_FALSE(std::signbit(config.NormalizedToValue(0)));
    config.SetPositionsCount(50);
    EXPECT_EQ(config.GetPositionsCount(), 11);
    // The limit follows the description as it is now: 0 to 4 leaves five values, although 50
    // positions are still asked for.
    info.SetMax(4);
    EXPECT_EQ(config.GetPositionsCount(), 5);

    config.SetPositionsCount(0);
    // With a count of 0 each position falls to the start of the scale, which is the minimum, or
    // the maximum once reversed.
    EXPECT_EQ(config.NormalizedToValue(0.9f), 0);
    config.SetReverse(true);
    EXPECT_EQ(config.NormalizedToValue(0.9f), 4);
    config.ResetPositionsCount();
    EXPECT_EQ(config.GetPositionsCount(), 5);
}

TEST(ParamViewerConfig, MapsLogarithmicallyUnlessTheRangeReachesZero) {
    CParamInfo info("", 20, Float, 20000, 200);
    CParamViewerConfig config(info);
    config.SetLogarithmic(true);
    // The middle of a logarithmic scale is the geometric mean, the root of 20 * 20000. The default
    // of 200 is one decade up out of three, hence a third.
    EXPECT_NEAR(config.NormalizedToValue(0.5f), 632.46f, 0.01f);
    EXPECT_NEAR(config.GetNormalizedDefault(false), 0.33333f, 1e-5f);
    EXPECT_EQ(config.ValueToNormalized(0, true), 0);

    for (const float min : {0.0f, -20.0f}) {
        info.SetMin(min);
        // Such a range has no logarithm at its start, so both directions give 0 rather than NaN or
        // infinity, even with a minimum of -20.
        EXPECT_EQ(config.NormalizedToValue(0.5f), 0);
        EXPECT_EQ(config.ValueToNormalized(100, false), 0);
    }
}

TEST(ParamViewerConfig, ReversesBeforeItBends) {
    const CParamInfo info("", 0, Float, 16, 0);
    CParamViewerConfig config(info);
    config.SetResponseCurve(Math::kResponseSquare);
    config.SetReverse(true);
    // 0.25 reversed is 0.75, its square 0.5625, times 16 is 9. Bending first would give 15. The
    // way back undoes the steps in the opposite order.
    EXPECT_EQ(config.NormalizedToValue(0.25f), 9);
    EXPECT_EQ(config.ValueToNormalized(9, false), 0.25f);
    // The range start is an end of the scale, not the place of the minimum, which the reversal
    // moves to 1.
    EXPECT_EQ(config.GetNormalizedRangeStart(false), 0);
}

TEST(ParamViewerConfig, ZoomsAroundTheOffset) {
    const CParamInfo info("", 0, Float, 100, 0);
    CParamViewerConfig config(info);
    CEventCounter zooms(config.GetZoomChangedEvent());
    config.SetZoom(2);
    config.SetZoom(2);
    config.SetZoomOffset(0.5f);
    // Setting the same zoom again raises no event, and neither does this offset.
    EXPECT_EQ(zooms.GetCount(), 1);
    // The view shows the middle half, 25 to 75, so the ends of the full range lie half a view
    // outside it, at -0.5 and 1.5.
    EXPECT_EQ(config.NormalizedToValue(0), 25);
    EXPECT_EQ(config.GetNormalizedRangeStart(false), -0.5f);
    EXPECT_EQ(config.GetNormalizedRangeEnd(false), 1.5f);
    EXPECT_EQ(config.GetNormalizedRangeEnd(true), 1);

    config.SetZoomPositions(false);
    EXPECT_EQ(config.GetPositionsCount(), kContinuous);
    config.SetPositionsCount(11);
    // Eleven positions are ten steps. Zoom doubles them to twenty, so 21 positions in all and 11
    // in view. When the zoom leaves the positions alone, the view holds five of the ten steps and
    // so 6 positions.
    EXPECT_EQ(config.GetPositionsCount(), 21);
    EXPECT_EQ(config.GetVisiblePositionsCount(), 11);
    config.SetZoomPositions(true);
    EXPECT_EQ(config.GetVisiblePositionsCount(), 6);

    for (const float zoom : {0.5f, NAN}) {
        config.SetZoom(zoom);
        EXPECT_EQ(config.GetZoom(), 1);
    }
}

TEST(ParamViewer, AnnouncesOnlyNewPositionsOfItsPresentParameter) {
    CTestParam first(0, 10), second(0, 100, 100);
    CParamViewer viewer(first);
    viewer.SetPositionsCount(3);
    CEventCounter moves(viewer.GetNormalizedValueChangedEvent());
    first.SetValue(2);
    // Three positions stand at 0, 5 and 10. The value 2 still snaps to 0 and moves nothing, while
    // 4 snaps to 5.
    EXPECT_EQ(moves.GetCount(), 0);
    first.SetValue(4);
    EXPECT_EQ(viewer.GetNormalizedValue(), 0.5f);
    first.Capture();
    EXPECT_TRUE(viewer.GetParamCapture().IsCaptured());
    EXPECT_FALSE(viewer.IsCaptured());

    viewer.Connect(&second);
    first.SetValue(0);
    EXPECT_EQ(viewer.GetNormalizedValue(), 1);
    // The second move comes from Connect, as the new parameter stands at its maximum; the write to
    // the old one adds none.
    EXPECT_EQ(moves.GetCount(), 2);
    EXPECT_FALSE(viewer.GetParamCapture().IsCaptured());
}

TEST(ParamControl, WritesWithinTheRangeAndOnlyWhileEnabled) {
    CTestParam param(0, 10, 3);
    CParamControl control(param);
    control.SetPositionsCount(3);
    control.SetNormalizedValue(NAN);
    // NaN ends up at the maximum, not in the parameter.
    EXPECT_EQ(param.GetValue(), 10);
    control.ResetToDefault();
    // The default of 3 is written as it is, although the three positions are 0, 5 and 10.
    EXPECT_EQ(param.GetValue(), 3);
    control.SetNormalizedValue(-1);
    EXPECT_EQ(param.GetValue(), 0);

    CGestureLog log(param);
    control.Enable(false);
    control.Capture();
    control.SetNormalizedValue(1);
    control.ResetToDefault();
    control.Release();
    control.Enable(true);
    control.SetZoom(INFINITY);
    control.SetNormalizedValue(1);
    // There is no "v": neither the calls while disabled nor the write under an infinite zoom
    // changes the value.
    EXPECT_EQ(log.Take(), "[]");
}

TEST(ParamControl, NeverLeavesAParameterCaptured) {
    CTestParam first, second;
    CGestureLog firstLog(first), secondLog(second);
    {
        CParamControl control(first);
        control.Release();
        control.Capture();
        control.Capture();
        control.Connect(&second);
        control.SetNormalizedValue(1);
    }
    EXPECT_EQ(firstLog.Take(), "[]");
    EXPECT_EQ(secondLog.Take(), "[v]");
}

TEST(ParamControl, ShowsAPropertysGestureWithoutCapturingTheParameter) {
    CTestParam param;
    CParamControl control(param);
    control.CaptureParamGesture();
    EXPECT_TRUE(control.GetParamCapture().IsCaptured());
    // A property's gesture is kept apart from the control's own, so viewers can show it while the
    // parameter stays free.
    EXPECT_FALSE(control.IsCaptured() || param.IsCaptured());
    control.ReleaseParamGesture();
    EXPECT_FALSE(control.GetParamCapture().IsCaptured());
}

TEST(ParamControl, FineModeMultipliesThePositionsAndGivesThemBackUnderZoom) {
    CTestParam param;
    CParamControl control(param);
    control.SetPositionsCount(11);
    control.SetZoomPositions(false);
    control.SetZoom(2);
    control.SetFineMode(true);
    // Ten steps, doubled by the zoom and multiplied by a fine ratio of 10, give 200 steps and 201
    // positions. A ratio of 4 gives 81 at once, without leaving fine mode.
    EXPECT_EQ(control.GetPositionsCount(), 201);
    control.SetFineRatio(4);
    EXPECT_EQ(control.GetPositionsCount(), 81);
    control.SetFineMode(false);
    EXPECT_EQ(control.GetPositionsCount(), 21);

    control.SetFineRatio(INT_MAX);
    control.SetFineMode(true);
    // The multiplied count no longer fits an int, so fine mode is refused and the positions stay
    // as they were.
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), 21);
}

TEST(ParamControl, FineModeNeedsEnoughValues) {
    CTestParam param(0, 100);
    CParamControl control(param);
    control.SetFineMode(true);
    EXPECT_TRUE(control.IsFineMode());
    control.SetFineMode(false);

    param.EditInfo().SetType(Integer);
    control.SetPositionsCount(21);
    control.SetFineMode(true);
    // Twenty steps times 10 would need 201 positions, but the integers from 0 to 100 are just 101.
    EXPECT_FALSE(control.IsFineMode());
    EXPECT_EQ(control.GetPositionsCount(), 21);
}

}  // namespace
}  // namespace Quarn::DataModel::Controls
