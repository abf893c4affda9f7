#pragma once

#include <algorithm>
#include <vector>

#include "Quarn/System/TimerProvider.h"
#include "Tests/Support/ManualClock.h"

namespace Quarn::Testing {

/// Timers that fire only when the test says so. Adding a command again gives its timer the new period.
class CManualTimerProvider : public System::ITimerProvider {
public:
    CManualTimerProvider() = default;
    /// `Advance` moves this clock along.
    explicit CManualTimerProvider(CManualClock& clock) : m_clock(&clock) {}

    void AddTimer(int milliseconds, Core::ICommand* command) override {
        StopTimer(*command);
        m_timers.push_back({command, milliseconds, m_now});
        ++m_additions;
    }

    void RemoveTimer(Core::ICommand*& command, bool destroy) override {
        std::erase_if(m_timers, [&](const Timer& timer) { return timer.command == command; });
        Core::DestroyIf(destroy, command);
    }

    /// Fires every timer once, whatever its period. No time passes.
    void Tick() {
        FireIf([](const Timer&) { return true; });
    }

    /// Lets time pass, firing each timer whenever its period is over.
    void Advance(int milliseconds) {
        for (int i = 0; i < milliseconds; ++i) {
            ++m_now;
            if (m_clock) m_clock->Advance(1);
            FireIf([this](const Timer& timer) { return m_now - timer.started >= timer.period; });
        }
    }

    int GetTimerCount() const { return static_cast<int>(m_timers.size()); }
    /// How often `AddTimer` has been called.
    int GetAdditionCount() const { return m_additions; }

    std::vector<int> GetPeriods() const {
        std::vector<int> periods;
        for (const Timer& timer : m_timers) periods.push_back(timer.period);
        return periods;
    }

private:
    struct Timer {
        Core::ICommand* command;
        int period;
        int started;
    };

    template <class Predicate>
    void FireIf(Predicate isDue) {
        for (const Timer& candidate : std::vector(m_timers)) {
            const auto timer = std::ranges::find(m_timers, candidate.command, &Timer::command);
            if (timer == m_timers.end() || !isDue(*timer)) continue;
            timer->started = m_now;
            candidate.command->Execute();
        }
    }

    CManualClock* m_clock = nullptr;
    std::vector<Timer> m_timers;
    int m_now = 0;
    int m_additions = 0;
};

}  // namespace Quarn::Testing
