#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "PluginsFilters/StereoPosition.h"
#include "Tests/Support/PageAligned.h"

namespace Quarn::Testing {

/// The analyser's envelopes, one bin at a time: the yardstick for the results and the speed of the vector code.
class CPlainBins {
public:
    CPlainBins(int count, float attackSamples, float releaseSamples)
        : bins(count), m_attack(GetCoefficient(attackSamples)), m_release(GetCoefficient(releaseSamples)) {}

    void ProcessSample(float right, float left) {
        const int count = static_cast<int>(bins.size());
        const auto [lower, upper] = LocatePair(PluginsFilters::EPanLaw::PCosine, right, left, count);
        const float release = m_release;
        for (int i = 0; i < count; ++i) {
            float x = bins[i];
            if (i == lower.index || i == upper.index) {
                const float target = i == lower.index ? lower.energy : upper.energy;
                x = target + (x - target) * (target > x ? m_attack : release);
            } else {
                x *= release;
            }
            bins[i] = (std::bit_cast<std::uint32_t>(x) & kExponentBits) == 0 ? 0 : x;
        }
    }

    /// Half a page in, away from the pages of the noise that a benchmark feeds it.
    std::vector<float, TPageAligned<float, 2048>> bins;

private:
    static constexpr std::uint32_t kExponentBits = 0x7F800000;

    static float GetCoefficient(float samples) {
        return samples == 0 ? 0 : static_cast<float>(std::exp(-std::log(10.0) * (1 / samples)));
    }

    float m_attack;
    float m_release;
};

}  // namespace Quarn::Testing
