#include "PluginsFilters/StereoDistribution.h"

#include <emmintrin.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numbers>

#include "Quarn/System/FloatingPointGuard.h"

namespace PluginsFilters {

namespace {

constexpr int kLanes = sizeof(__m128) / sizeof(float);
constexpr float kLowestLevel = 1e-6f;

float GetCoefficient(float samples) {
    return samples > 0 ? static_cast<float>(std::exp(-std::numbers::ln10 * (1 / samples))) : 0;
}

float ToLevel(float energy) { return std::sqrt(energy * 0.5f); }

__m128 ToLevels(__m128 energies, float gain) {
    return _mm_mul_ps(_mm_sqrt_ps(_mm_mul_ps(energies, _mm_set1_ps(0.5f))), _mm_set1_ps(gain));
}

/// Zero for every value below the smallest normal number in size, as FlushToZero.
__m128 FlushTiny(__m128 values) {
    const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), values);
    return _mm_and_ps(values, _mm_cmpnlt_ps(size, _mm_set1_ps(std::numeric_limits<float>::min())));
}

/// Energies are never negative, so the subnormal ones are those below the smallest normal number.
__m128 FlushSubnormals(__m128 energies) {
    return _mm_and_ps(energies, _mm_cmple_ps(_mm_set1_ps(std::numeric_limits<float>::min()), energies));
}

/// Moves each energy toward its target, attacking where the target lies above it and releasing elsewhere.
__m128 Approach(__m128 energies, __m128 targets, float attackCoefficient, float releaseCoefficient) {
    const __m128 rising = _mm_cmpgt_ps(targets, energies);
    const __m128 coefficients = _mm_or_ps(_mm_and_ps(rising, _mm_set1_ps(attackCoefficient)),
                                          _mm_andnot_ps(rising, _mm_set1_ps(releaseCoefficient)));
    return FlushSubnormals(_mm_add_ps(targets, _mm_mul_ps(_mm_sub_ps(energies, targets), coefficients)));
}

/// Writes one bin with a store as wide as those of the decay: the next decay can then take the bins straight from the
/// store instead of waiting for it to reach the cache.
void StoreBin(float* bins, int index, __m128 broadcast) {
    float* const vector = bins + index / kLanes * kLanes;
    const __m128 lane = _mm_castsi128_ps(_mm_cmpeq_epi32(_mm_set1_epi32(index % kLanes), _mm_setr_epi32(0, 1, 2, 3)));
    _mm_storeu_ps(vector, _mm_or_ps(_mm_and_ps(lane, broadcast), _mm_andnot_ps(lane, _mm_loadu_ps(vector))));
}

}  // namespace

CStereoDistribution::CStereoDistribution(int reservedBins) {
    for (Curve* curve : {&m_instant, &m_peak, &m_average}) {
        curve->GetTable().SetMin(-kPositionLimit);
        curve->GetTable().SetMax(kPositionLimit);
    }
    // Bins and tables keep their storage when they shrink.
    SetBinCount(reservedBins);
    SetBinCount(0);
}

void CStereoDistribution::SetResolution(int binCount, float attackSamples, float releaseSamples) {
    m_releaseSamples = releaseSamples;
    m_releaseCoefficient = GetCoefficient(releaseSamples);
    m_attackCoefficient = GetCoefficient(attackSamples);
    if (binCount != m_binCount) SetBinCount(binCount);
}

void CStereoDistribution::SetBinCount(int count) {
    m_binCount = std::max(count, 0);
    m_bins.resize((m_binCount + kLanes - 1) / kLanes * kLanes);
    for (Curve* curve : {&m_instant, &m_peak, &m_average}) {
        curve->GetTable().SetCount(m_binCount);
        for (int i = 0; i < m_binCount; ++i) curve->GetTable().SetValue(i, 0);
    }
    Reset();
}

void CStereoDistribution::SetDisplaySetting(float& setting, float value) {
    m_curvesChanged |= setting != value;
    setting = value;
}

void CStereoDistribution::ProcessSample(float right, float left) {
    if (m_binCount == 0 || !std::isfinite(right * right + left * left)) return;
    Absorb(LocatePair(m_panLaw, right, left, m_binCount));
    ++m_elapsedSamples;
    m_curvesChanged = true;
}

void CStereoDistribution::ProcessSamples(CStridedSamples right, CStridedSamples left, int count) {
    if (m_binCount == 0) return;
    // A host may run this thread with exceptions unmasked, and the batched location divides and compares in the lanes
    // where the plain code takes another branch.
    const Quarn::System::CFloatingPointGuard floatingPoint;
    CBlockTargets targets;
    for (int first = 0; first < count; first += kPairsPerLocation) {
        const auto offset = [first](CStridedSamples samples) {
            return CStridedSamples{samples.data + static_cast<std::ptrdiff_t>(first) * samples.stride, samples.stride};
        };
        const int located = LocatePairs(m_panLaw, offset(right), offset(left),
                                        std::min(count - first, kPairsPerLocation), m_binCount, targets);
        for (int i = 0; i < located; ++i) Absorb(targets[i]);
        m_elapsedSamples += located;
        m_curvesChanged |= located > 0;
    }
}

void CStereoDistribution::Absorb(const CPairTargets& targets) {
    const auto [lower, upper] = targets;
    float* const bins = m_bins.data();
    // Both targets at once, the lower in lane 0 and the upper in lane 1: a branch on the direction of each envelope
    // would go wrong about every other sample.
    const __m128 energies = _mm_unpacklo_ps(_mm_load_ss(bins + lower.index), _mm_load_ss(bins + upper.index));
    // Decaying all bins and then overwriting two keeps every branch out of the loop.
    DecayBins();
    const __m128 goals = _mm_unpacklo_ps(_mm_set_ss(lower.energy), _mm_set_ss(upper.energy));
    const __m128 approached = Approach(energies, goals, m_attackCoefficient, m_releaseCoefficient);
    StoreBin(bins, lower.index, _mm_shuffle_ps(approached, approached, _MM_SHUFFLE(0, 0, 0, 0)));
    StoreBin(bins, upper.index, _mm_shuffle_ps(approached, approached, _MM_SHUFFLE(1, 1, 1, 1)));
}

void CStereoDistribution::DecayBins() {
    const __m128 release = _mm_set1_ps(m_releaseCoefficient);
    float* const end = m_bins.data() + m_bins.size();
#pragma GCC unroll 4
    for (float* bins = m_bins.data(); bins != end; bins += kLanes) {
        _mm_storeu_ps(bins, FlushSubnormals(_mm_mul_ps(_mm_loadu_ps(bins), release)));
    }
}

bool CStereoDistribution::UpdateCurves() {
    if (!m_curvesChanged) return false;
    m_curvesChanged = false;

    const __m128 floor = _mm_set1_ps(GetFloor());
    const __m128 peakFall = _mm_set1_ps(m_peakDecay * static_cast<float>(m_elapsedSamples));
    const auto passes = static_cast<float>(m_averageCount);
    const __m128 passWeight = _mm_set1_ps(1 / (passes + 1));
    auto& peak = m_peak.GetTable();
    auto& average = m_average.GetTable();

    // A stretch of bins at a time, so that each curve takes its points in one piece.
    constexpr int kStretch = 64;
    alignas(16) float peaks[kStretch] = {};
    alignas(16) float averages[kStretch] = {};
    alignas(16) float levels[kStretch] = {};
    for (int first = 0; first < m_binCount; first += kStretch) {
        const int count = std::min(kStretch, m_binCount - first);
        const int vectors = (count + kLanes - 1) / kLanes;
        std::ranges::copy(peak.GetValues().subspan(first, count), peaks);
        std::ranges::copy(average.GetValues().subspan(first, count), averages);
        for (int i = 0; i < vectors * kLanes; i += kLanes) {
            const __m128 all = ToLevels(_mm_loadu_ps(m_bins.data() + first + i), m_gain);
            const __m128 shown = _mm_andnot_ps(_mm_cmplt_ps(all, floor), all);
            // The level wins a tie, as with std::max.
            _mm_store_ps(peaks + i, _mm_max_ps(_mm_sub_ps(_mm_load_ps(peaks + i), peakFall), shown));
            const __m128 sums = _mm_add_ps(_mm_mul_ps(_mm_load_ps(averages + i), _mm_set1_ps(passes)), shown);
            _mm_store_ps(averages + i, FlushTiny(_mm_mul_ps(sums, passWeight)));
            _mm_store_ps(levels + i, shown);
        }
        peak.SetValuesAt(first, std::span(peaks, count));
        average.SetValuesAt(first, std::span(averages, count));
        m_instant.GetTable().SetValuesAt(first, std::span(levels, count));
    }

    ++m_averageCount;
    m_elapsedSamples = 0;
    return true;
}

float CStereoDistribution::GetFloor() const {
    __m128 loudest = _mm_setzero_ps();
    for (std::size_t i = 0; i < m_bins.size(); i += kLanes) loudest = _mm_max_ps(loudest, _mm_loadu_ps(&m_bins[i]));
    loudest = _mm_max_ps(loudest, _mm_movehl_ps(loudest, loudest));
    loudest = _mm_max_ss(loudest, _mm_shuffle_ps(loudest, loudest, _MM_SHUFFLE(1, 1, 1, 1)));
    return std::max({kLowestLevel, m_absoluteThreshold, ToLevel(_mm_cvtss_f32(loudest)) * m_relativeThreshold});
}

void CStereoDistribution::ResetPeak() { RestartFromInstant(m_peak); }

void CStereoDistribution::ResetAverage() {
    RestartFromInstant(m_average);
    m_averageCount = 1;
}

void CStereoDistribution::RestartFromInstant(Curve& curve) {
    for (int i = 0; i < m_binCount; ++i) curve.GetTable().SetValue(i, m_instant.GetTable().GetValues()[i]);
    m_curvesChanged = true;
}

void CStereoDistribution::Reset() {
    std::ranges::fill(m_bins, 0.0f);
    m_elapsedSamples = 0;
    m_averageCount = 0;
    m_curvesChanged = true;
}

}  // namespace PluginsFilters
