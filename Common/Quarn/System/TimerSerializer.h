#pragma once

#include <memory>
#include <vector>

#include "Quarn/Core/Enable.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::System {

/// Serves many timers from one timer of another provider, which ticks at the greatest common divisor of their periods.
/// That provider is borrowed. A new serializer is enabled. [the provider's thread]
class CTimerSerializer : public virtual Core::ICommand, public virtual ITimerProvider, public Core::CEnable {
public:
    /// Nothing ticks until it is given a provider.
    CTimerSerializer() = default;
    explicit CTimerSerializer(ITimerProvider& provider) : m_provider(&provider) {}
    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;
    ~CTimerSerializer() override;

    /// Moves the tick to another provider, or to none, and leaves the serializer enabled.
    void SetTimerProvider(ITimerProvider* provider);

    /// Rounds the period up to a multiple of 10 ms. A command that is added twice has two timers.
    void AddTimer(int milliseconds, Core::ICommand* command) override;
    /// Removes the command's first timer or, with `destroy`, all of them.
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;
    /// Makes every timer wait a full period from now.
    void ResetTimers();

    /// The tick. Its commands may change the timers: removed ones no longer fire, added ones count from the next tick.
    void Execute() override;

private:
    struct Timer {
        Core::ICommand* command;  // null once removed, for the tick that still holds the timer
        int period;
        int elapsed = 0;
    };

    void ApplyEnabledState() override;
    void UpdateBasePeriod();
    void Unregister();

    std::vector<std::shared_ptr<Timer>> m_timers;
    int m_basePeriod = 0;  // 0 without timers
    ITimerProvider* m_provider = nullptr;
    bool m_registered = false;
};

}  // namespace Quarn::System
