#pragma once

#include <atomic>
#include <cmath>

#include "Quarn/System/PreciseCPUWatch.h"

namespace Quarn::Testing {

/// While it lives, every stopwatch reads this clock, which moves only when told to. One at a time.
class CManualClock : public System::IClock {
public:
    CManualClock() { System::CPreciseCPUWatch::SetClock(this); }
    ~CManualClock() override { System::CPreciseCPUWatch::SetClock(nullptr); }

    void Advance(double milliseconds) { m_microseconds += std::llround(milliseconds * 1000); }

    std::int64_t GetTicks() const override { return m_microseconds; }
    std::int64_t GetFrequency() const override { return 1'000'000; }

private:
    std::atomic<std::int64_t> m_microseconds = 0;
};

}  // namespace Quarn::Testing
