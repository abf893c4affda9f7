/*
 * Checks objects that compute their value from others: a parameter read off a curve or surface, a
 * builder of value names, and recorders that keep the past of a parameter or a curve. Recorders
 * run on a manual clock, so points are taken only when a test advances it. Durations and periods
 * are in milliseconds, while the recorded functions take seconds, with 0 as now and the past below
 * it. The later tests bound the memory that recorded points hold, for one recorder and for several
 * that share an account.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Quarn/DataModel/Derived/EnumValueBuilderString.h"
#include "Quarn/DataModel/Derived/FunctionValueParams.h"
#include "Quarn/DataModel/Derived/Recorders.h"
#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LUTFunction.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/StoredForms.h"
#include "Tests/Support/SystemResources.h"

namespace Quarn::DataModel::Objects {
namespace {

using Testing::CGestureLog;
using Testing::CTestParam;

TEST(CurveValueParam, FollowsItsSourcesInOneGesture) {
    CCaptureCurve curve;
    CTestParam x(0, 1, 0.25);
    CCaptureCurveValueParam value(&curve, &x);
    CGestureLog log(value);
    x.Capture();
    curve.Capture();
    curve.SetValue(*BuildFunction("2 * x", "x"));
    curve.Release();
    x.SetValue(0.5);
    x.Release();
    // The gestures of both sources overlap and merge into one, from the first capture to the last
    // release, with a change for the new curve and one for the new x.
    EXPECT_EQ(log.Take(), "[vv]");
    EXPECT_EQ(value.GetValue(), 1);

    curve.EditInfo().EditYInfo().SetDefault(3);
    // The value becomes its own x. The inner read stops at the default of 3 instead of recursing
    // without end, and the outer one doubles it to 6.
    value.SetX(&value);
    EXPECT_EQ(value.GetValue(), 6) << "the inner read gives the default";
    value.Disconnect();
    EXPECT_EQ(value.GetValue(), 3);
}

TEST(SurfaceValueParam, TakesXAsTheFirstArgument) {
    CCaptureSurface surface;
    surface.SetValue(Math::TBinaryFunction<&Math::FunctionsLibrary::Difference>::GetInstance());
    surface.EditInfo().EditZInfo().SetUnit("dB");
    CTestParam x(0, 9, 1), y(0, 9, 4);
    const CCaptureSurfaceValueParam value(&surface, &x, &y);
    // 1 - 4 is -3; swapped arguments would give 3.
    EXPECT_EQ(value.GetValue(), -3);
    EXPECT_STREQ(value.GetInfo().GetUnit(), "dB");
}

TEST(EnumValueBuilderString, NamesValuesFromTheRoundedMinimumAndMayDieFirst) {
    for (const auto& [min, middle] : {std::pair(0.6f, 2.f), {-1, 0}}) {
        CParamInfo info("", min, EParamType::Integer, 9, 0);
        // The builder is a temporary that is gone after this statement, while the names stay in
        // the description. A minimum of 0.6 rounds to 1, so "Mid" is 2; with -1 it is 0.
        CParamTextEnumValueBuilderString(info).SetValue("Low;Mid;High");
        EXPECT_STREQ(info.GetValueToText().GetText(middle).GetString(), "Mid") << min;
    }
}

// The clock must be declared before the timers, which are built from it.
struct Recorders : testing::Test {
    Testing::CManualClock clock;
    Testing::CManualTimerProvider timers{clock};
};

TEST_F(Recorders, ShowThePastOfAParameter) {
    CTestParam param(0, 10, 7);
    CCurveFromParamOverTime recorder(&param, timers);
    recorder.SetDuration(2500);
    EXPECT_EQ(recorder.GetDuration(), 2500);
    EXPECT_EQ(recorder.GetInfo().GetXInfo().GetMin(), -2.5);
    for (const float value : {1, 2, 4}) {
        param.SetValue(value);
        timers.Advance(50);
    }
    const Math::IFunction& past = recorder.GetValue();
    EXPECT_EQ(past.GetValue(0), 4);
    // 25 ms ago lies halfway between the points 2 and 4, so the past is interpolated. A second ago
    // lies before the first point and reads 7, the default of the parameter.
    EXPECT_NEAR(past.GetValue(-0.025f), 3, 1e-4);
    EXPECT_EQ(past.GetValue(-1), 7);

    CGestureLog log(recorder);
    recorder.SetPaused(true);
    timers.Advance(100);
    recorder.SetPaused(false);
    recorder.Disconnect();
    timers.Advance(100);
    EXPECT_EQ(log.Take(), "");
    // The reference to the past stays in use after Disconnect, when the default of the old
    // parameter no longer answers.
    EXPECT_EQ(past.GetValue(-1), 0);
}

TEST_F(Recorders, ShowThePastOfACurveUntilThePeriodChanges) {
    CCaptureCurve curve;
    curve.EditInfo().EditYInfo().SetDefault(-1);
    CCaptureSurfaceFromCurveOverTime recorder(&curve, timers);
    timers.Advance(200);
    curve.SetValue(Math::CConstantFunction(9));
    timers.Advance(100);
    EXPECT_EQ(recorder.GetValue().GetValue(0, 3), 9);
    // 0.15 s ago lies between two points taken before the curve became 9; both gave 3 at x = 3.
    EXPECT_NEAR(recorder.GetValue().GetValue(-0.15f, 3), 3, 1e-4);

    recorder.SetRefreshTime(0);
    // A period of 0 becomes 1 ms. The change of period also drops the past, so the read gives the
    // curve's default of -1.
    EXPECT_EQ(timers.GetPeriods(), std::vector{1});
    EXPECT_EQ(recorder.GetValue().GetValue(-0.15f, 3), -1);
}

TEST_F(Recorders, KeepTheirPastThroughAStoredFormWhenShorterThanAPeriod) {
    CTestParam param(0, 10, 7);
    CCurveFromParamOverTime curveRecorder(&param, timers);
    CCaptureCurve curve;
    curve.EditInfo().EditYInfo().SetDefault(-1);
    CCaptureSurfaceFromCurveOverTime surfaceRecorder(&curve, timers);
    curveRecorder.SetDuration(20);
    surfaceRecorder.SetDuration(20);
    param.SetValue(4);
    curve.SetValue(Math::CConstantFunction(9));
    timers.Advance(100);

    const auto past = Testing::StoreAndRestore(curveRecorder.GetValue());
    ASSERT_TRUE(past);
    EXPECT_EQ(past->GetValue(0), 4);
    // The duration is shorter than a period, so the newest point is all that remains, and 10 ms
    // earlier the default answers. That default must survive the stored form too.
    EXPECT_EQ(past->GetValue(-0.01f), 7);
    const auto curves = Testing::StoreAndRestore(surfaceRecorder.GetValue());
    ASSERT_TRUE(curves);
    EXPECT_EQ(curves->GetValue(0, 3), 9);
    EXPECT_EQ(curves->GetValue(-0.01f, 3), -1);
}

TEST_F(Recorders, SurviveAbsurdDurations) {
    CTestParam param(0, 1, 1);
    CCurveFromParamOverTime recorder(&param, timers);
    recorder.SetRefreshTime(1);
    // At one point per millisecond, INT_MAX would ask for over two billion points, and -5 for
    // fewer than none. Both must still record the present value.
    for (const int duration : {INT_MAX, -5}) {
        recorder.SetDuration(duration);
        timers.Advance(3);
        EXPECT_EQ(recorder.GetValue().GetValue(0), 1);
    }
    EXPECT_EQ(recorder.GetDuration(), 0);
}

TEST_F(Recorders, HoldBoundedBytesWhateverEachPointOfTheirPastHolds) {
    // Each point of the surface is a copy of the other recorder's whole history, half a megabyte.
    CTestParam param(0, 1, 1);
    CCurveFromParamOverTime values(&param, timers);
    values.SetDuration(2000000000);
    CCaptureSurfaceFromCurveOverTime curves(&values, timers);
    curves.SetDuration(2000000000);
    // Measured after the durations are set, so only what the recording adds is counted. At half a
    // megabyte for each of the 600 points, an unbounded past would add some 300 MB.
    const std::size_t before = Testing::MeasureHeap().bytes;
    timers.Advance(100 * 600);
    EXPECT_LE(Testing::MeasureHeap().bytes - before, std::size_t{100} << 20);
    EXPECT_EQ(curves.GetValue().GetValue(0, 0), 1);
    EXPECT_EQ(curves.GetValue().GetValue(-1, 0), 1);
}

TEST_F(Recorders, KeepEveryPointOfTheirPastThatTheirBytesAllow) {
    // Each point of a surface over the past of a parameter is a copy of that whole past.
    const struct {
        int valuesDuration;
        int curvesDuration;
        int curvesPeriod;
        int recorded;
        int kept;
    } cases[] = {
        // Within the bound, the whole ring: a point for each period of the duration, rounded up to a power of two, at
        // most 16,384. Ten seconds of a parameter over half an hour at 100 ms, and a minute over ten minutes, take the
        // rings and points of these, which take a tenth of the time.
        {10000, 180000, 10, 170000, 16384},
        {60000, 60000, 10, 60000, 6000},
        // Past it: each point holds half a megabyte.
        {2000000000, 60000, 100, 30000, 190},
    };
    for (const auto& [valuesDuration, curvesDuration, curvesPeriod, recorded, kept] : cases) {
        SCOPED_TRACE(valuesDuration);
        CTestParam param(0, 1, 0);
        // The default is 0 and the recorded value 1, so a read tells a kept point from a missing
        // one.
        param.SetValue(1);
        CCurveFromParamOverTime values(&param, timers);
        values.SetDuration(valuesDuration);
        // Gives the first recorder a point of 1 before the second one copies it; otherwise the
        // oldest copies could read 0 themselves.
        timers.Advance(50);
        CCaptureSurfaceFromCurveOverTime curves(&values, timers);
        curves.SetRefreshTime(curvesPeriod);
        curves.SetDuration(curvesDuration);
        timers.Advance(recorded);
        const auto& past = dynamic_cast<const Math::CSweptCurvesFunction&>(curves.GetValue());
        EXPECT_EQ(past.GetPointsCount(), kept);
        // Between the two oldest points, and before the oldest.
        const float oldest = -0.001f * static_cast<float>(curvesPeriod * (kept - 1));
        const float half = 0.0005f * static_cast<float>(curvesPeriod);
        EXPECT_EQ(curves.GetValue().GetValue(oldest + half, 0), 1);
        EXPECT_EQ(curves.GetValue().GetValue(oldest - half, 0), 0);
    }
}

TEST_F(Recorders, HoldNoMoreTogetherThanTheAccountThatTheyShare) {
    // Each copy of this curve holds 40 KB of its own: unbounded, the three would hold 24 MB.
    Math::TLUTFunction<Math::CLinearTable> table;
    table.GetTable().SetValues(std::vector<float>(10000, 0.5f));
    CCaptureCurve curve;
    curve.SetValue(table);
    const auto account = std::make_shared<Math::CHeldBytesAccount>(std::size_t{8} << 20);
    std::vector<std::unique_ptr<CCaptureSurfaceFromCurveOverTime>> recorders;
    for (int i = 0; i < 3; ++i) {
        recorders.push_back(std::make_unique<CCaptureSurfaceFromCurveOverTime>(&curve, timers));
        recorders.back()->SetDuration(1000000);
        recorders.back()->SetHeldBytesAccount(account);
    }
    timers.Advance(100 * 200);
    EXPECT_LE(account->GetHeld(), account->GetLimit());
    for (const auto& recorder : recorders) {
        // 8 MiB hold about 209 copies of 40 KB, some 70 for each recorder. Asking for more than 40
        // from each shows that none is starved by the others.
        EXPECT_GT(dynamic_cast<const Math::CSweptCurvesFunction&>(recorder->GetValue()).GetPointsCount(), 40);
        EXPECT_EQ(recorder->GetValue().GetValue(-1, 0), 0.5f);
    }
    recorders.clear();
    // Destroyed recorders must give their bytes back, or the account would stay charged for points
    // that are gone.
    EXPECT_EQ(account->GetHeld(), 0u);
}

TEST_F(Recorders, KeepTheirLongestPastOfTheAnalysersCurves) {
    Math::TLUTFunction<Math::CSplineTable> bins;
    bins.GetTable().SetValues(std::vector<float>(241, 0.5f));
    CCaptureCurve curve;
    curve.SetValue(bins);
    CCaptureSurfaceFromCurveOverTime recorder(&curve, timers);
    // At 100 ms a point this is exactly 16,384 periods, the largest ring.
    recorder.SetDuration(1638400);
    const auto& past = dynamic_cast<const Math::CSweptCurvesFunction&>(recorder.GetValue());
    ASSERT_EQ(past.GetPointsCapacity(), 16384);
    timers.Advance(300);
    // Three points have been taken by now. The 241 values of a curve are under 1 KB, about 16 MB
    // over the full ring, so the byte bound must not shrink it.
    EXPECT_EQ(past.GetPointsCapacity(), 16384);
    EXPECT_EQ(recorder.GetValue().GetValue(-0.15f, 0), 0.5f);
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
