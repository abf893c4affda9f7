/*
 * Checks actions, which join something to execute with an enabled state. A plain action holds a
 * command, a wrapper calls methods of an object and can take its state from there, and the
 * asynchronous form queues its call on an invoker.
 */
#include <gtest/gtest.h>

#include <optional>

#include "Quarn/DataModel/Objects/ActionWrapper.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/QueuedThreadInvoker.h"

namespace Quarn::DataModel::Objects {
namespace {

using Testing::CEventCounter;

class CMachine : public Core::CEnable {
public:
    // Counts the call whatever the enabled state, so the tests see exactly what the actions let
    // through.
    void Run() { ++runs; }
    int runs = 0;
};

TEST(Action, RunsItsCommandOnlyWhileEnabled) {
    CEventCounter command;
    // The false leaves the command, a local variable, to its own scope.
    CAction action({&command, false});
    action.Execute();
    action.Enable(false);
    action.Execute();
    // An action without a command can be executed and does nothing.
    CAction().Execute();
    EXPECT_EQ(command.GetCount(), 1);
}

TEST(ActionWrapper, FollowsItsObjectAndReportsEachChangeOnce) {
    CMachine machine;
    TActionWrapper<CMachine> action(machine, &CMachine::Run, &Core::IConstEnable::IsEnabled,
                                    &Core::IConstEnable::GetEnableChangedEvent, &Core::IEnable::Enable);
    CEventCounter changes(action.GetEnableChangedEvent());
    machine.Enable(false);
    // The change goes to the machine and comes back through its event. It must be reported once,
    // which with the change made on the machine itself makes two.
    action.Enable(true);
    EXPECT_TRUE(machine.IsEnabled());
    EXPECT_EQ(changes.GetCount(), 2);

    machine.Enable(false);
    EXPECT_FALSE(action.IsEnabled());
    // Unlike the plain action, the wrapper calls Run although it reports itself as disabled.
    action.Execute();
    EXPECT_EQ(machine.runs, 1);
}

TEST(ActionWrapper, KeepsAndReportsTheStateThatItsObjectDoesNot) {
    CMachine machine;
    // With no way to read the state or hear of changes, the wrapper keeps a state and an event of
    // its own, starts enabled and still passes changes on to the machine.
    TActionWrapper<CMachine> action(machine, &CMachine::Run, nullptr, nullptr, &CMachine::Enable);
    CEventCounter changes(action.GetEnableChangedEvent());
    EXPECT_TRUE(action.IsEnabled());
    action.Enable(false);
    action.Enable(false);
    EXPECT_FALSE(action.IsEnabled());
    EXPECT_FALSE(machine.IsEnabled());
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST(AsyncActionWrapper, RunsLaterUnlessItIsGone) {
    CMachine machine;
    Testing::CQueuedThreadInvoker invoker;
    // The optional lets the test destroy the action while a call is still queued.
    std::optional<TConstAsyncActionWrapper<CMachine>> action(std::in_place, invoker, machine, &CMachine::Run);
    EXPECT_TRUE(action->IsEnabled());
    action->Execute();
    EXPECT_EQ(machine.runs, 0);
    invoker.RunPending();
    EXPECT_EQ(machine.runs, 1);

    action->Execute();
    // The queued call outlives the action, and must then do nothing instead of reaching for it.
    action.reset();
    invoker.RunPending();
    EXPECT_EQ(machine.runs, 1);
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
