#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_map>

#include "Quarn/Core/Command.h"
#include "Quarn/System/CriticalSection.h"
#include "Quarn/System/PreciseCPUWatch.h"

namespace Quarn::System {

/// The timers of a message loop. A period counts from the start of the last tick, so late ticks are not made up and
/// never pile up.
class CTimerSchedule {
public:
    /// A command that has a timer already starts over with the new period. [any thread]
    void Add(int milliseconds, Core::ICommand& command);
    /// On return no tick of the command will start, and none is running on another thread. [any thread]
    void Remove(const Core::ICommand* command);

    /// Lines up the timers whose period is over. Returns the milliseconds until the next is due, or `kWaitForever`.
    /// [the loop's thread]
    int CollectDueTimers();
    /// Runs the first timer in line; false when there is none. [the loop's thread]
    bool RunNextDueTimer();

private:
    struct Timer {
        explicit Timer(Core::ICommand* tick) : command(tick) {}

        Core::ICommand* const command;
        std::int64_t periodTicks = 0;
        CPreciseCPUWatch watch;
        CCriticalSection tickLock;  // held while the command runs
    };

    /// Returns the timer whose tick is running this command, if there is one.
    std::shared_ptr<Timer> Unschedule(const Core::ICommand* command);
    std::shared_ptr<Timer> BeginTick();
    void EndTick(Timer& timer);

    CCriticalSection m_lock;  // guards all that follows; never held while a tick runs or is waited for
    std::unordered_map<const Core::ICommand*, std::shared_ptr<Timer>> m_timers;
    std::deque<std::shared_ptr<Timer>> m_due;
    std::shared_ptr<Timer> m_ticking;
    unsigned long m_tickingThread = 0;
    bool m_tickCancelled = false;  // another thread has removed the timer that is ticking
};

}  // namespace Quarn::System
