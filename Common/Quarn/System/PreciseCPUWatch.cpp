/*
 * Measures time in ticks of the performance counter, or of a replacement clock that all watches
 * share. Construction estimates what one reading costs; Start and Stop each store a reading, and
 * the elapsed time is their difference less that cost. Seconds and milliseconds are worked out
 * from the ticks with the frequency of the clock in force when they are asked for.
 */
#include "Quarn/System/PreciseCPUWatch.h"

#include <algorithm>
#include <atomic>

#include "Quarn/System/Win32.h"

namespace Quarn::System {

namespace {

std::atomic<const IClock*> replacementClock = nullptr;

std::int64_t Now() {
    if (const IClock* clock = replacementClock) return clock->GetTicks();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart;
}

}  // namespace

CPreciseCPUWatch::CPreciseCPUWatch() {
    // The quicker of two samples: one that the scheduler interrupts would hold the watch back for good.
    const std::int64_t first = Now();
    const std::int64_t second = Now();
    m_overhead = std::min(second - first, Now() - second);
}

void CPreciseCPUWatch::Start() {
    m_running = true;
    m_start = Now();
}

void CPreciseCPUWatch::Stop() {
    m_stop = Now();
    m_running = false;
}

std::int64_t CPreciseCPUWatch::GetElapsedTicks() const {
    // With an overhead of 3 and a start of 1000, a stop at 1500 gives 497; a stop at 1002 would
    // give -1 and is raised to 0.
    return std::max<std::int64_t>((m_running ? Now() : m_stop) - m_overhead - m_start, 0);
}

double CPreciseCPUWatch::GetElapsedSeconds() const { return static_cast<double>(GetElapsedTicks()) / GetFrequency(); }

double CPreciseCPUWatch::GetElapsedMilliseconds() const { return 1000.0 * GetElapsedTicks() / GetFrequency(); }

std::int64_t CPreciseCPUWatch::GetFrequency() const {
    if (const IClock* clock = replacementClock) return clock->GetFrequency();
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

void CPreciseCPUWatch::SetClock(const IClock* clock) { replacementClock = clock; }

}  // namespace Quarn::System
