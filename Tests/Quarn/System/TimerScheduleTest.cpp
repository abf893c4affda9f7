/*
 * Steps a schedule by a manual clock. Collecting puts due timers in line and returns the time
 * until the next one is due, or 0 if one is ready; running takes one out of line.
 */
#include "Quarn/System/TimerSchedule.h"

#include <gtest/gtest.h>

#include "Quarn/System/Handle.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ManualClock.h"

namespace Quarn::System {
namespace {

class TimerSchedule : public testing::Test {
protected:
    Testing::CManualClock clock;
    CTimerSchedule schedule;
    Testing::CEventCounter ticks;
};

TEST_F(TimerSchedule, CountsAPeriodFromTheStartOfTheLastTickAndMakesNoneUp) {
    const auto slowTick = Core::MakeCommand([&] { clock.Advance(30); });
    schedule.Add(100, *slowTick);
    clock.Advance(1000);
    // Collecting twice must not line the timer up twice. Its tick starts at 1000 and lasts until
    // 1030, so the next is due at 1100, 70 later, and the missed periods are dropped.
    EXPECT_EQ(schedule.CollectDueTimers(), 0);
    EXPECT_EQ(schedule.CollectDueTimers(), 0);
    EXPECT_TRUE(schedule.RunNextDueTimer());
    EXPECT_EQ(schedule.CollectDueTimers(), 70);
    EXPECT_FALSE(schedule.RunNextDueTimer());
}

TEST_F(TimerSchedule, TakesADueTimerOutOfLineWhenItIsAddedAgainOrRemoved) {
    schedule.Add(10, ticks);
    clock.Advance(10);
    schedule.CollectDueTimers();
    // Added again at 10 with period 40, the timer loses its place in line and is next due at 50.
    schedule.Add(40, ticks);
    EXPECT_FALSE(schedule.RunNextDueTimer());
    EXPECT_EQ(schedule.CollectDueTimers(), 40);

    clock.Advance(40);
    schedule.CollectDueTimers();
    schedule.Remove(&ticks);
    EXPECT_FALSE(schedule.RunNextDueTimer());
    EXPECT_EQ(schedule.CollectDueTimers(), kWaitForever);
}

}  // namespace
}  // namespace Quarn::System
