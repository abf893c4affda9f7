/*
 * Checks the model objects that hold a value and report gestures. The log writes v for a changed
 * value and brackets for the start and end of a capture. Parameters clamp their value, curves and
 * surfaces keep clones, and the two text holders differ in when they notify.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Quarn/DataModel/CaptureText.h"
#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Quarn/Math/Constants.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::Objects {
namespace {

using Testing::CGestureLog;
using Testing::CTestParam;

TEST(CaptureParam, ClampsAndTellsChangesFromWrites) {
    CTestParam param;
    CGestureLog log(param);
    Testing::CEventCounter writes(param.GetValueSetEvent());
    param.SetValue(1.7f);
    EXPECT_EQ(param.GetValue(), 1);
    // 2 is clamped to 1, which is already stored, so the log stays at one v while the write event
    // counts both calls.
    param.SetValue(2);
    EXPECT_EQ(log.Take(), "v");
    EXPECT_EQ(writes.GetCount(), 2);

    param.SetValue(-3);
    EXPECT_EQ(param.GetValue(), 0);
    param.SetValue(NAN);
    // NaN passes the clamping and never equals the stored value, so even the repeated write is a
    // change.
    param.SetValue(NAN);
    EXPECT_TRUE(std::isnan(param.GetValue()));
    EXPECT_EQ(log.Take(), "vvv");
}

TEST(CaptureParam, MaximumWinsInAnInvertedRange) {
    CTestParam param(5, 2);
    // With a minimum of 5 and a maximum of 2, -1 ends at 2 because the upper limit has the last
    // word.
    param.SetValue(-1);
    EXPECT_EQ(param.GetValue(), 2);
}

TEST(CaptureParam, GesturesDoNotNest) {
    CTestParam param;
    CGestureLog log(param);
    // This release has no capture to end and leaves no bracket in the log.
    param.Release();
    param.Capture();
    param.Capture();
    EXPECT_TRUE(param.IsCaptured());
    param.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(log.Take(), "[]");
}

TEST(CaptureCurve, StartsAsTheIdentityAndKeepsItsOwnClone) {
    CCaptureCurve curve;
    CGestureLog log(curve);
    EXPECT_EQ(curve.GetValue().GetValue(0.25f), 0.25f);

    Math::CConstantFunction function(4);
    curve.SetValue(function);
    function.SetValue(5);
    // The curve receives its own function, so it must clone before it drops the old one. The write
    // is reported although the function stays the same.
    curve.SetValue(curve.GetValue());
    EXPECT_EQ(curve.GetValue().GetValue(0), 4);
    EXPECT_EQ(log.Take(), "vv");
}

TEST(CaptureSurface, StartsAsTheAverageAndKeepsItsOwnClone) {
    CCaptureSurface surface;
    CGestureLog log(surface);
    // The average of 1 and 2 is 1.5.
    EXPECT_EQ(surface.GetValue().GetValue(1, 2), 1.5f);

    // The temporary function is gone after this statement, so the surface needs its own clone.
    surface.SetValue(Math::CConstantBinaryFunction(4));
    EXPECT_EQ(surface.GetValue().GetValue(1, 2), 4);
    EXPECT_EQ(log.Take(), "v");
}

TEST(CaptureString, NotifiesOnlyOfChangesWhereATextAlwaysDoes) {
    CCaptureString string;
    CCaptureText text;
    CGestureLog stringLog(string);
    CGestureLog textLog(text);
    // The cast gives the list a single element type; a bare nullptr would keep it from being
    // deduced.
    for (const char* value : {"", "a", "a", static_cast<const char*>(nullptr)}) {
        string.SetValue(value);
        text.SetValue(value);
    }
    // Four writes count as two changes for the string, while the text reports all four.
    EXPECT_EQ(stringLog.Take(), "vv");
    EXPECT_EQ(textLog.Take(), "vvvv");
    EXPECT_STREQ(string.GetValue(), "");
    EXPECT_STREQ(text.GetValue(), "");
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
