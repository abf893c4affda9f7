#pragma once

#include <cstdint>

namespace Quarn::System {

/// A counter that never goes back. [any thread]
class IClock {
public:
    virtual std::int64_t GetTicks() const = 0;
    /// Ticks per second.
    virtual std::int64_t GetFrequency() const = 0;
    virtual ~IClock() = default;
};

/// A stopwatch on the performance counter. A new one is stopped at zero.
class CPreciseCPUWatch {
public:
    CPreciseCPUWatch();

    /// Starts from zero, even if it is running.
    void Start();
    void Stop();
    bool IsRunning() const { return m_running; }

    /// Never negative.
    std::int64_t GetElapsedTicks() const;
    double GetElapsedSeconds() const;
    double GetElapsedMilliseconds() const;
    std::int64_t GetFrequency() const;

    /// Makes every watch of the process read this clock, which is borrowed and must allow any thread to read it; null
    /// goes back to the performance counter. Meant for tests. [any thread]
    static void SetClock(const IClock* clock);

private:
    std::int64_t m_start = 0;
    std::int64_t m_stop = 0;
    std::int64_t m_overhead = 0;  // what one reading of the counter takes
    bool m_running = false;
};

}  // namespace Quarn::System
