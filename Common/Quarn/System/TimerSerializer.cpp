/*
 * Adds up the elapsed time of each timer on one shared tick and runs the commands whose period is
 * reached. As the tick's period divides every timer's period, each of these is a whole number of
 * ticks. Adding or removing a timer works out the base period again, and only a change of it
 * touches the registration with the provider. m_registered tells whether there is a tick to take
 * back.
 */
#include "Quarn/System/TimerSerializer.h"

#include <algorithm>
#include <climits>
#include <numeric>

namespace Quarn::System {

namespace {

constexpr int kResolution = 10;

int RoundUpPeriod(int milliseconds) {
    // 1 to 10 give 10, and 11 gives 20; zero and negative periods count as 1. The upper bound
    // keeps the addition from overflowing.
    return (std::clamp(milliseconds, 1, INT_MAX - kResolution) + kResolution - 1) / kResolution * kResolution;
}

}  // namespace

CTimerSerializer::~CTimerSerializer() {
    Unregister();
    // A command may destroy the serializer during a tick; the tick then goes on over its own copy
    // of the list and skips these timers.
    for (const auto& timer : m_timers) timer->command = nullptr;
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* provider) {
    // The old provider has to give up the tick before the pointer changes, because Unregister goes
    // through m_provider.
    Enable(false);
    m_provider = provider;
    Enable(true);
}

void CTimerSerializer::AddTimer(int milliseconds, Core::ICommand* command) {
    if (!command) return;
    m_timers.push_back(std::make_shared<Timer>(Timer{command, RoundUpPeriod(milliseconds)}));
    UpdateBasePeriod();
}

void CTimerSerializer::RemoveTimer(Core::ICommand*& command, bool destroy) {
    for (const auto& timer : m_timers) {
        if (timer->command != command) continue;
        timer->command = nullptr;
        if (!destroy) break;
    }
    std::erase_if(m_timers, [](const auto& timer) { return !timer->command; });
    UpdateBasePeriod();
    Core::DestroyIf(destroy, command);
}

void CTimerSerializer::ResetTimers() {
    for (const auto& timer : m_timers) timer->elapsed = 0;
}

void CTimerSerializer::Execute() {
    // Copies, because a command may change the timers or destroy the serializer.
    const int step = m_basePeriod;
    const auto timers = m_timers;
    for (const auto& timer : timers) {
        timer->elapsed += step;
        if (!timer->command || timer->elapsed < timer->period) continue;
        timer->elapsed = 0;
        timer->command->Execute();
    }
}

void CTimerSerializer::ApplyEnabledState() {
    if (!IsEnabled() || m_timers.empty() || !m_provider) return Unregister();
    m_registered = true;
    m_provider->AddTimer(m_basePeriod, this);
}

void CTimerSerializer::UpdateBasePeriod() {
    int period = 0;
    // gcd(0, n) is n, so the first timer sets the value: periods of 40 and 60 give 20, and adding
    // one of 50 brings it down to 10.
    for (const auto& timer : m_timers) period = std::gcd(period, timer->period);
    if (std::exchange(m_basePeriod, period) == period) return;

    if (m_timers.empty()) {
        Unregister();
    } else if (IsEnabled()) {
        // Switching off and on registers the tick anew with the changed period.
        Enable(false);
        Enable(true);
    }
}

void CTimerSerializer::Unregister() {
    if (std::exchange(m_registered, false)) m_provider->StopTimer(*this);
}

}  // namespace Quarn::System
