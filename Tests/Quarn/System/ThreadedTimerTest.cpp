/*
 * Checks timers whose ticks come from one source but run on a target thread. The first fixture
 * drives both sides by hand: the base makes ticks, which wait in the target until RunPending. The
 * last test uses a real thread.
 */
#include "Quarn/System/ThreadedTimer.h"

#include <gtest/gtest.h>

#include "Quarn/System/MessageLoopThread.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/QueuedThreadInvoker.h"

namespace Quarn::System {
namespace {

class TimerWithThreadSynchronization : public testing::Test {
protected:
    TimerWithThreadSynchronization() { timers->AddTimer(10, &ticks); }

    Testing::CManualTimerProvider base;
    Testing::CQueuedThreadInvoker target;
    Testing::CEventCounter ticks;
    // Optional, so that a test can destroy it while a tick is still waiting in the target.
    std::optional<CTimerWithThreadSynchronization> timers{std::in_place, base, target};
};

TEST_F(TimerWithThreadSynchronization, DropsSixteenTicksWhileTheTargetIsBusy) {
    // Makes 17 ticks: the first is posted and the next 16 are dropped. The 18th is posted again
    // although the first has not run.
    base.Advance(170);
    EXPECT_EQ(target.GetPendingCount(), 1);
    base.Advance(10);
    EXPECT_EQ(target.RunPending(), 2);
    EXPECT_EQ(ticks.GetCount(), 2);
    base.Advance(10);
    EXPECT_EQ(target.GetPendingCount(), 1);
}

TEST_F(TimerWithThreadSynchronization, ForgetsTicksUnderWayAfterRemovalOrDestruction) {
    base.Tick();
    timers->StopTimer(ticks);
    // The posted command still runs, but must find its timer gone and tick nothing.
    EXPECT_EQ(target.RunPending(), 1);

    timers->AddTimer(10, &ticks);
    base.Tick();
    timers.reset();
    EXPECT_EQ(target.RunPending(), 1);
    EXPECT_EQ(ticks.GetCount(), 0);
    EXPECT_EQ(base.GetTimerCount(), 0);
}

TEST(ThreadedTimer, TicksOnTheTargetsThreadEachTimeItIsEnabled) {
    CMessageLoopThread target;
    CThreadedTimer timer(target);
    CWaitableEvent ticked;
    CScopedTimer tick(timer, [&] {
        EXPECT_TRUE(target.IsCurrentThread());
        // Disabling itself limits each round to a single tick, so the second wait needs the second
        // enabling.
        timer.Enable(false);
        ticked.Set();
    });
    EXPECT_FALSE(timer.IsEnabled());
    target.Call([&] { tick.Start(1); });
    for (int round = 0; round < 2; ++round) {
        target.Call([&] { timer.Enable(true); });
        ticked.Wait(kWaitForever);
    }
    target.Stop();
}

}  // namespace
}  // namespace Quarn::System
