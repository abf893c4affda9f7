/*
 * Shows when commands reach their target. The argument wrapper reads its argument through a
 * reference at each execution, while the asynchronous command only queues calls, which run once
 * the invoker is told to run what is pending.
 */
#include "Quarn/Core/Command.h"

#include <gtest/gtest.h>

#include "Tests/Support/QueuedThreadInvoker.h"

namespace Quarn::Core {
namespace {

struct CAccumulator {
    void Increment() { ++total; }
    void Add(const int& amount) { total += amount; }

    int total = 0;
};

TEST(ArgCommandWrapper, PassesItsStoredReferenceEachTime) {
    using AddCommand = TArgCommand<CAccumulator, const int&>;
    CAccumulator target;
    int amount = 2;
    TArgCommandWrapper<AddCommand> command(std::make_unique<AddCommand>(target, &CAccumulator::Add), amount);
    command.Execute();
    // The wrapper refers to this variable and holds no copy, so the second call adds 10 and the
    // total is 2 + 10. The variable must outlive the command.
    amount = 10;
    command.Execute();
    EXPECT_EQ(target.total, 12);
}

TEST(AsyncCommand, PostsOneCallForEachExecution) {
    CAccumulator target;
    Testing::CQueuedThreadInvoker invoker;
    System::TAsyncCommand<CAccumulator> command(&target, &CAccumulator::Increment, invoker);
    command.Execute();
    command.Execute();
    EXPECT_EQ(target.total, 0);
    invoker.RunPending();
    EXPECT_EQ(target.total, 2);
}

}  // namespace
}  // namespace Quarn::Core
