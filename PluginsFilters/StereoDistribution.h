#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "PluginsFilters/StereoPosition.h"
#include "Quarn/Math/LUTFunction.h"

namespace PluginsFilters {

/// Follows how much energy arrives at each stereo position, and turns it on request into three curves of level over
/// position. A steady pair of equal samples A settles at level A. It takes no lock.
class CStereoDistribution {
public:
    /// Nothing allocates afterwards unless the resolution exceeds `reservedBins`.
    explicit CStereoDistribution(int reservedBins = 0);

    /// The times are those that an envelope takes to cover nine tenths of its way. A new number of bins starts the
    /// analysis afresh.
    void SetResolution(int binCount, float attackSamples, float releaseSamples);
    void SetPanLaw(EPanLaw law) { m_panLaw = law; }
    /// A factor on every level shown.
    void SetGain(float gain) { SetDisplaySetting(m_gain, gain); }
    /// Levels below this show as 0. At 0 it is off.
    void SetAbsoluteThreshold(float level) { SetDisplaySetting(m_absoluteThreshold, level); }
    /// The same as a fraction of the loudest bin's level before the gain.
    void SetRelativeThreshold(float fraction) { SetDisplaySetting(m_relativeThreshold, fraction); }
    /// At 0 the peaks hold for ever.
    void SetPeakDecay(float levelPerSample) { m_peakDecay = levelPerSample; }

    float GetReleaseSamples() const { return m_releaseSamples; }
    float GetPeakDecay() const { return m_peakDecay; }

    /// Ignores a pair whose energy is not finite, and every pair until there is a resolution.
    void ProcessSample(float right, float left);
    /// The same for the first `count` pairs of a block, with the same result, but locates the pairs a batch at a time
    /// before it moves the bins.
    void ProcessSamples(CStridedSamples right, CStridedSamples left, int count);

    /// Brings the curves up to date; false when nothing has changed since the last time. Each pass that does counts
    /// equally in the average.
    bool UpdateCurves();
    /// Each restarts its curve from the instant one.
    void ResetPeak();
    void ResetAverage();
    /// Forgets the signal, but not the held peaks.
    void Reset();

    /// The smoothed energies, from left to right.
    std::span<const float> GetBins() const { return std::span(m_bins).first(m_binCount); }
    const Quarn::Math::IFunction& GetInstantCurve() const { return m_instant; }
    const Quarn::Math::IFunction& GetPeakCurve() const { return m_peak; }
    const Quarn::Math::IFunction& GetAverageCurve() const { return m_average; }

private:
    using Curve = Quarn::Math::TLUTFunction<Quarn::Math::CSplineTable>;

    void SetDisplaySetting(float& setting, float value);
    void SetBinCount(int count);
    void Absorb(const CPairTargets& targets);
    void DecayBins();
    float GetFloor() const;
    void RestartFromInstant(Curve& curve);

    std::vector<float> m_bins;  // never negative; padded with zeros to whole vector registers
    int m_binCount = 0;
    Curve m_instant;
    Curve m_peak;
    Curve m_average;
    std::int64_t m_averageCount = 0;
    std::int64_t m_elapsedSamples = 0;
    bool m_curvesChanged = true;

    EPanLaw m_panLaw = EPanLaw::PCosine;
    float m_attackCoefficient = 0;
    float m_releaseCoefficient = 0;
    float m_releaseSamples = 0;
    float m_absoluteThreshold = 0;
    float m_relativeThreshold = 0;
    float m_peakDecay = 0;
    float m_gain = 1;
};

}  // namespace PluginsFilters
