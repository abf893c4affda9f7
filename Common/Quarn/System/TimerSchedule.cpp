/*
 * Keeps timers in a map by command and lines up the due ones in a queue. The loop's thread
 * collects due timers, then runs them one by one: BeginTick takes a timer from the queue, holds
 * its tick lock and restarts its watch, the command runs with the schedule's lock released, and
 * EndTick clears up. Remove unschedules under the schedule's lock, then waits on the tick lock if
 * that command is running.
 */
#include "Quarn/System/TimerSchedule.h"

#include <algorithm>

#include "Quarn/Core/Numeric.h"
#include "Quarn/System/AllocationGuard.h"
#include "Quarn/System/Handle.h"
#include "Quarn/System/Win32.h"

namespace Quarn::System {

using Core::CAutoLock;

void CTimerSchedule::Add(int milliseconds, Core::ICommand& command) {
    const CAutoLock guard(m_lock);
    auto& timer = m_timers[&command];
    if (!timer) timer = std::make_shared<Timer>(&command);
    // At 10,000,000 ticks per second, 50 ms become 500,000 ticks.
    timer->periodTicks = milliseconds * timer->watch.GetFrequency() / 1000;
    timer->watch.Start();
    // A timer that was already lined up under its old period must not fire for it.
    std::erase(m_due, timer);
}

void CTimerSchedule::Remove(const Core::ICommand* command) {
    const auto ticking = Unschedule(command);
    // Passes at once inside the tick itself, as the lock is recursive.
    const CAutoLock waitForTick(ticking ? &ticking->tickLock : nullptr);
}

int CTimerSchedule::CollectDueTimers() {
    const CAutoLock guard(m_lock);
    if (m_timers.empty()) return kWaitForever;

    int wait = INT_MAX;
    for (const auto& [command, timer] : m_timers) {
        const std::int64_t remaining = std::max<std::int64_t>(timer->periodTicks - timer->watch.GetElapsedTicks(), 0);
        // A timer that is still in line from an earlier call is not queued twice.
        if (remaining == 0 && std::ranges::find(m_due, timer) == m_due.end()) m_due.push_back(timer);
        wait = std::min(wait, Core::SaturateToInt(1000.0 * remaining / timer->watch.GetFrequency() + 0.5));
    }
    return wait;
}

bool CTimerSchedule::RunNextDueTimer() {
    const auto timer = BeginTick();
    if (!timer) return false;
    GuardAllocation("running a timer", [&] { timer->command->Execute(); });
    EndTick(*timer);
    return true;
}

std::shared_ptr<CTimerSchedule::Timer> CTimerSchedule::Unschedule(const Core::ICommand* command) {
    const CAutoLock guard(m_lock);
    if (const auto removed = m_timers.extract(command)) std::erase(m_due, removed.mapped());
    if (!m_ticking || m_ticking->command != command) return nullptr;

    // On the ticking thread the command is removing its own timer; a timer that it adds afterwards
    // has to survive EndTick, so nothing is cancelled.
    if (GetCurrentThreadId() != m_tickingThread) m_tickCancelled = true;
    return m_ticking;
}

std::shared_ptr<CTimerSchedule::Timer> CTimerSchedule::BeginTick() {
    const CAutoLock guard(m_lock);
    if (m_due.empty()) return nullptr;

    m_ticking = std::move(m_due.front());
    m_due.pop_front();
    // Taken before m_lock is released: whoever sees m_ticking finds the tick lock held and cannot
    // slip past before the command has run.
    m_ticking->tickLock.Lock();
    m_ticking->watch.Start();
    m_tickingThread = GetCurrentThreadId();
    return m_ticking;
}

void CTimerSchedule::EndTick(Timer& timer) {
    const CAutoLock guard(m_lock);
    // A tick that has added its own timer again must not undo a removal that is waiting for it.
    if (std::exchange(m_tickCancelled, false)) m_timers.erase(timer.command);
    // The caller's shared pointer keeps the timer alive for the unlock, even if the map has let go
    // of it.
    m_ticking.reset();
    timer.tickLock.Unlock();
}

}  // namespace Quarn::System
