/*
 * Runs commands and timers on a loop with its own thread, and checks order, ownership, removal and
 * what callers get when the loop goes away. A call waits for its command and tells whether it ran;
 * a post does not wait. Several tests therefore use a call as a barrier: once it returns, what was
 * queued before it has run, and plain variables written on the loop's thread can be read. Events
 * hold one thread still where two must overlap, and a wait that times out after kGrace shows that
 * the other is blocked.
 */
#include "Quarn/System/MessageLoop.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Quarn/System/AllocationGuard.h"
#include "Quarn/System/MessageLoopThread.h"
#include "Quarn/System/Win32.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::System {
namespace {

using namespace std::chrono_literals;
using Core::ICommand;
using Core::MakeCommand;

// Long enough for a thread that is not blocked to get on.
constexpr auto kGrace = 100ms;

// Its start fails, so that a test can see what becomes of calls already waiting.
class CThreadlessLoop : public CMessageLoop {
    bool StartThread() override { return false; }
};

// Calls on the loop from another thread, and returns once that is waiting.
std::future<bool> QueueWaiter(CMessageLoop& loop) {
    CEvent calling;
    auto waiter = std::async(std::launch::async, [&] {
        calling.Set();
        return loop.Call([] { ADD_FAILURE() << "The command ran."; });
    });
    // The event shows that the thread is about to call, and the timeout that the call then blocks.
    // As the future comes from std::async, its destructor waits for the thread, so a test must
    // release the waiter before letting go of it.
    calling.Wait();
    EXPECT_EQ(waiter.wait_for(kGrace), std::future_status::timeout);
    return waiter;
}

TEST(MessageLoop, RunsCommandsInOrderOnItsThreadAndDeletesThoseHandedOver) {
    CMessageLoop loop;
    std::string calls;
    const auto capture = std::make_shared<int>();
    const auto kept = MakeCommand([&] { calls += 'a'; });
    loop.InvokeAsync(kept.get(), false);
    // The inner call is made on the loop's own thread, so it must run its command directly:
    // waiting in line behind itself would never end.
    loop.Post([&, capture] { loop.Call([&] { calls += loop.IsCurrentThread() ? 'b' : '?'; }); });
    ASSERT_TRUE(loop.Start());

    EXPECT_TRUE(loop.Call([&, capture] { calls += 'c'; }));
    EXPECT_FALSE(loop.IsCurrentThread());
    EXPECT_EQ(calls, "abc");
    // The posted command and the one called each held a copy; a count of 1 shows that both are
    // gone.
    EXPECT_EQ(capture.use_count(), 1);
}

TEST(MessageLoop, DropsACommandOrATickThatRunsOutOfMemoryAndGoesOn) {
    const std::size_t stopped = CountStoppedAllocationFailures();
    CMessageLoop loop;
    ASSERT_TRUE(loop.Start());
    std::atomic<int> ticks = 0;
    // The first tick throws; reaching a third shows that the timer stays registered.
    const auto timer = MakeCommand([&] {
        if (++ticks == 1) throw std::bad_alloc();
    });
    loop.AddTimer(1, timer.get());
    EXPECT_FALSE(loop.Call([] { throw std::bad_alloc(); }));
    while (ticks < 3) std::this_thread::yield();
    ICommand* removed = timer.get();
    loop.RemoveTimer(removed, false);
    EXPECT_TRUE(loop.Call([] {}));
    // One for the first tick and one for the call.
    EXPECT_EQ(CountStoppedAllocationFailures(), stopped + 2);
}

TEST(MessageLoop, StopsItselfAndKeepsTheRestForTheNextStart) {
    CMessageLoop loop;
    Testing::CEventCounter later;
    // Both commands are in line before the start, so the stop is sure to come ahead of the other.
    loop.Post([&] { loop.Stop(); });
    loop.InvokeAsync(&later, false);
    loop.Start();
    while (loop.IsRunning()) std::this_thread::yield();
    EXPECT_EQ(later.GetCount(), 0);

    loop.Start();
    loop.Call([] {});
    EXPECT_EQ(later.GetCount(), 1);
}

TEST(MessageLoop, ReleasesAWaiterWhenItIsDestroyed) {
    auto loop = std::make_unique<CMessageLoop>();
    auto waiter = QueueWaiter(*loop);
    loop.reset();
    EXPECT_FALSE(waiter.get());
}

TEST(MessageLoop, ReleasesWaitersWhenItGetsNoThread) {
    CThreadlessLoop loop;
    auto waiter = QueueWaiter(loop);
    EXPECT_FALSE(loop.Start());
    EXPECT_FALSE(waiter.get());
    // Before the start was tried, a call waited; now that it has failed, a call returns false
    // instead.
    EXPECT_FALSE(loop.Call([] {}));
}

TEST(MessageLoop, DoesNotWaitForAThreadThatWasKilled) {
    const auto die = MakeCommand([] { ExitThread(0); });
    CMessageLoopThread loop;
    CHandle thread;
    // Opened on the loop's thread, because the id must be that thread's own. The handle lets the
    // test wait until the thread has really ended before it calls again.
    loop.Call([&] { thread.reset(OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId())); });
    loop.InvokeAsync(die.get(), false);
    WaitForHandle(thread, kWaitForever);
    EXPECT_FALSE(loop.Call([] {}));
}

TEST(MessageLoop, LetsATickRemoveItsOwnTimerAndAddAnother) {
    CMessageLoopThread loop;
    CEvent secondTicked;
    int firstTicks = 0;
    // Declared ahead of the first timer, whose command starts it. At 20 ms against 1 ms, it leaves
    // a first timer that failed to stop ample time to tick again.
    CScopedTimer second(loop, [&] { secondTicked.Set(); });
    CScopedTimer first(loop, [&] {
        ++firstTicks;
        first.Stop();
        second.Start(20);
    });
    first.Start(1);
    secondTicked.Wait();
    // Ends the ticking before the plain counter is read.
    loop.Stop();
    EXPECT_EQ(firstTicks, 1);
}

TEST(MessageLoop, RemovalWaitsForTheTickAndHoldsEvenIfThatRestartsItsTimer) {
    CMessageLoopThread loop;
    CEvent ticking;
    CEvent proceed;
    std::atomic<int> ticks = 0;
    // The type is spelled out because the command names itself, which auto does not allow.
    const std::unique_ptr<ICommand> tick = MakeCommand([&] {
        ticking.Set();
        proceed.Wait();
        loop.AddTimer(0, tick.get());
        ++ticks;
    });
    loop.AddTimer(1, tick.get());
    ticking.Wait();

    auto removal = std::async(std::launch::async, [&] { loop.StopTimer(*tick); });
    EXPECT_EQ(removal.wait_for(kGrace), std::future_status::timeout);
    proceed.Set();
    removal.get();
    // The tick has added its timer again with period 0 while the removal waited. Had that taken
    // hold, the count would grow during the sleep.
    const int ticksAtRemoval = ticks;
    std::this_thread::sleep_for(kGrace);
    EXPECT_EQ(ticks, ticksAtRemoval);
    loop.Stop();
}

TEST(MessageLoop, NeverTicksATimerThatAnotherThreadHasRemoved) {
    CMessageLoopThread loop;
    const auto churn = [&] {
        for (int i = 0; i < 200; ++i) {
            std::atomic<bool> removed = false;
            CEvent ticked;
            CScopedTimer timer(loop, [&] {
                ticked.Set();
                EXPECT_FALSE(removed);
            });
            timer.Start(0);
            // Even rounds stop a timer that has begun to tick, odd ones a timer that may not have
            // ticked yet.
            if (i % 2 == 0) ticked.Wait();
            timer.Stop();
            removed = true;
        }
    };
    std::thread other(churn);
    churn();
    other.join();
}

TEST(SharedWorkerThread, LivesWhileAHolderThatAskedForItDoes) {
    const CSharedWorkerThread neverAsks;
    auto first = std::make_unique<CSharedWorkerThread>();
    auto second = std::make_unique<CSharedWorkerThread>();
    EXPECT_EQ(&first->GetInstance(), &second->GetInstance());

    // Never run, so it goes only with the loop.
    const auto capture = std::make_shared<int>();
    // Stopped first, so that the command posted next stays in line and its copy of the capture
    // shows whether the loop still exists.
    first->GetInstance().Stop();
    first->GetInstance().Post([capture] {});
    first.reset();
    EXPECT_EQ(capture.use_count(), 2);
    second.reset();
    // The loop is gone although neverAsks still exists: a holder counts from its first
    // GetInstance.
    EXPECT_EQ(capture.use_count(), 1);
    EXPECT_TRUE(CSharedWorkerThread().GetInstance().IsRunning());
}

}  // namespace
}  // namespace Quarn::System
