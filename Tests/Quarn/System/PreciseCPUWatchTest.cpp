/*
 * Drives the stopwatch by a manual clock, so that elapsed times compare exactly.
 */
#include "Quarn/System/PreciseCPUWatch.h"

#include <gtest/gtest.h>

#include "Tests/Support/ManualClock.h"

namespace Quarn::System {
namespace {

TEST(PreciseCPUWatch, MeasuresFromItsLastStartToItsStop) {
    Testing::CManualClock clock;
    CPreciseCPUWatch watch;
    clock.Advance(5);
    EXPECT_EQ(watch.GetElapsedTicks(), 0);
    watch.Start();
    clock.Advance(250);
    EXPECT_EQ(watch.GetElapsedSeconds(), 0.25);
    // Starting again drops the first 250 ticks, and the stop shuts out the last 30.
    watch.Start();
    clock.Advance(30);
    watch.Stop();
    clock.Advance(30);
    EXPECT_EQ(watch.GetElapsedMilliseconds(), 30);
}

}  // namespace
}  // namespace Quarn::System
