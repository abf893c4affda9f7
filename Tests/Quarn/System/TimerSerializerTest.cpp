/*
 * Checks a timer that serves several commands through a single registration with a base provider.
 * The registration's period follows the commands' periods, so it changes as they come and go. The
 * base is advanced by hand, and its list of periods shows what is registered at each step.
 */
#include "Quarn/System/TimerSerializer.h"

#include <gmock/gmock.h>

#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ManualTimerProvider.h"

namespace Quarn::System {
namespace {

using testing::ElementsAre;

class TimerSerializer : public testing::Test {
protected:
    Testing::CManualTimerProvider base;
    // Held by pointer, so that tests can destroy it early, even from one of its own commands.
    std::unique_ptr<CTimerSerializer> serializer = std::make_unique<CTimerSerializer>(base);
    Testing::CEventCounter first;
    Testing::CEventCounter second;
};

TEST_F(TimerSerializer, TicksAtTheCommonDivisorOfRoundedPeriods) {
    // 21 is rounded up to 30; with 50 the common divisor is 10. In 150 that makes 150 / 30 = 5 and
    // 150 / 50 = 3 ticks.
    serializer->AddTimer(21, &first);
    EXPECT_THAT(base.GetPeriods(), ElementsAre(30));
    serializer->AddTimer(50, &second);
    EXPECT_THAT(base.GetPeriods(), ElementsAre(10));
    base.Advance(150);
    EXPECT_EQ(first.GetCount(), 5);
    EXPECT_EQ(second.GetCount(), 3);

    serializer->StopTimer(first);
    EXPECT_THAT(base.GetPeriods(), ElementsAre(50));
    serializer->StopTimer(second);
    EXPECT_THAT(base.GetPeriods(), ElementsAre());
    // A period of 0 is raised to 10.
    serializer->AddTimer(0, &first);
    EXPECT_THAT(base.GetPeriods(), ElementsAre(10));
}

TEST_F(TimerSerializer, ResetMakesTimersWaitAFullPeriod) {
    serializer->AddTimer(10, &first);
    serializer->AddTimer(30, &second);
    base.Advance(20);
    // The second timer had 10 left to wait. After the reset it needs 30 again, so it ticks at 50
    // rather than 30.
    serializer->ResetTimers();
    base.Advance(20);
    EXPECT_EQ(second.GetCount(), 0);
    base.Advance(10);
    EXPECT_EQ(second.GetCount(), 1);
}

TEST_F(TimerSerializer, IsRegisteredOnlyWhileEnabledAndWithOneProvider) {
    serializer->Enable(false);
    serializer->AddTimer(20, &first);
    EXPECT_EQ(base.GetTimerCount(), 0);
    serializer->Enable(true);
    EXPECT_EQ(base.GetTimerCount(), 1);

    Testing::CManualTimerProvider other;
    serializer->SetTimerProvider(&other);
    EXPECT_EQ(base.GetTimerCount(), 0);
    EXPECT_THAT(other.GetPeriods(), ElementsAre(20));
    // Must go before the local provider, which it is registered with and which the fixture's
    // member would otherwise outlive.
    serializer.reset();
    EXPECT_EQ(other.GetTimerCount(), 0);
}

TEST_F(TimerSerializer, SurvivesACommandThatChangesTheTimers) {
    int runs = 0;
    CScopedTimer meddler(*serializer, [&] {
        ++runs;
        // Runs ahead of the first counter in the same tick, so that one never gets its turn.
        // Restarting the meddler must neither run it twice in a tick nor cost the second counter
        // one: two ticks give 2 and 2.
        serializer->StopTimer(first);
        meddler.Start(10);
    });
    meddler.Start(10);
    serializer->AddTimer(10, &first);
    serializer->AddTimer(10, &second);
    base.Advance(20);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(first.GetCount(), 0);
    EXPECT_EQ(second.GetCount(), 2);
}

TEST_F(TimerSerializer, SurvivesACommandThatDestroysIt) {
    const auto destroy = Core::MakeCommand([&] { serializer.reset(); });
    serializer->AddTimer(10, destroy.get());
    serializer->AddTimer(10, &first);
    // The first tick destroys the serializer with a command still to come, which must not run; the
    // second finds nothing registered.
    base.Advance(20);
    EXPECT_EQ(first.GetCount(), 0);
}

}  // namespace
}  // namespace Quarn::System
