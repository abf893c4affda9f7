/*
 * Checks an invoker that lines up posted commands and runs them on a timer's tick, while a call
 * goes straight through. The timer provider is driven by hand, so periods and registrations can be
 * checked exactly.
 */
#include "Quarn/System/ThreadInvokerSerializer.h"

#include <gmock/gmock.h>

#include <string>

#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/QueuedThreadInvoker.h"

namespace Quarn::System {
namespace {

using testing::ElementsAre;

class ThreadInvokerSerializer : public testing::Test {
protected:
    Testing::CQueuedThreadInvoker direct;
    Testing::CManualTimerProvider timers;
    CThreadInvokerSerializer invoker{direct, timers};
    std::string calls;
};

TEST_F(ThreadInvokerSerializer, RunsPostedCommandsInOrderOnTheNextTick) {
    invoker.Start();
    for (const char letter : {'a', 'b', 'c'}) invoker.Post([this, letter] { calls += letter; });
    invoker.Call([&] { calls += '!'; });
    // Without a period set, the tick comes at 50: nothing posted has run at 49.
    timers.Advance(49);
    EXPECT_EQ(calls, "!");
    timers.Advance(1);
    EXPECT_EQ(calls, "!abc");
}

TEST_F(ThreadInvokerSerializer, KeepsWhatIsLeftAtStopUntilAskedToRunIt) {
    invoker.Start();
    // Stops the invoker in the middle of a tick, so the command behind it must wait even though
    // its turn was next.
    invoker.Post([&] { invoker.Stop(); });
    invoker.Post([&] { calls += 'a'; });
    timers.Advance(100);
    EXPECT_EQ(calls, "");
    invoker.RunPending();
    EXPECT_EQ(calls, "a");
}

TEST_F(ThreadInvokerSerializer, RegistersAnewOnlyForANewPeriodWhileStarted) {
    invoker.SetRefreshTime(20);
    EXPECT_EQ(timers.GetTimerCount(), 0);
    invoker.Start();
    invoker.SetRefreshTime(20);
    invoker.SetRefreshTime(70);
    EXPECT_THAT(timers.GetPeriods(), ElementsAre(70));
    // One from the start with 20 and one from the change to 70; setting 20 again added none.
    EXPECT_EQ(timers.GetAdditionCount(), 2);
}

}  // namespace
}  // namespace Quarn::System
