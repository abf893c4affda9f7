/*
 * Splits a signal sample by sample at up to two crossovers, sums the bands again, and describes
 * the gain of each band as a curve. Each crossover takes its low band off the signal and hands the
 * rest to the next one. Recombine sends the low band through the all-pass that the higher bands
 * have been through, and that filter has memory, so it has to run once for each Split.
 */
#include "Quarn/Audio/DSP/Algorithm/BandSplitter.h"

namespace Quarn::Audio::DSP::Algorithm {

void CCrossover::SetOrder(int order) {
    for (auto* filter : {&lowPass, &secondLowPass, &allPass}) filter->SetOrder(order);
}

void CCrossover::DesignCrossover(double frequency) {
    constexpr double kHighest = 0.99 * std::numbers::pi;
    // A NaN fails the comparison too and is designed as 0.
    lowPass.DesignLowPass(frequency > 0 ? std::min(frequency, kHighest) : 0);
    // Both other filters are derived from the new low-pass, so it is designed first.
    secondLowPass.CopyCoefficients(lowPass);
    allPass.DesignAllPass(lowPass);
}

void CCrossover::Reset() {
    for (auto* filter : {&lowPass, &secondLowPass, &allPass}) filter->Reset();
}

CBandResponses::CBandResponses() {
    for (auto& [butterworth, low, high] : m_crossovers) {
        low.SetOperands(butterworth, butterworth);
        // For gains this difference is exact: a squared Butterworth gain is 1 / (1 + w^2n), and
        // what it leaves of the all-pass has the gain w^2n / (1 + w^2n). At the cut-off both sides
        // are 0.5.
        high.SetOperands(m_one, low);
    }
    for (int i = 0; i < kMaxBands - 2; ++i) {
        m_aboveCrossovers[i].SetOperands(GetAbove(i), m_crossovers[i + 1].high);
        m_middleBands[i].SetOperands(GetAbove(i), m_crossovers[i + 1].low);
    }
}

const Math::IFunction& CBandResponses::GetAbove(int crossover) const {
    if (crossover == 0) return m_crossovers[0].high;
    return m_aboveCrossovers[crossover - 1];
}

const Math::IFunction& CBandResponses::GetBand(int band) const {
    if (band >= m_bandCount) return m_zero;
    if (m_bandCount == 1) return m_one;
    if (band == 0) return m_crossovers[0].low;
    // Tested before the middle bands: of two bands, band 1 is the top one and takes just the high
    // side of crossover 0.
    if (band == m_bandCount - 1) return GetAbove(band - 1);
    return m_middleBands[band - 1];
}

void CBandSplitter::SetBandCount(int count) { m_bandCount = std::clamp(count, 1, kMaxBands); }

void CBandSplitter::SetOrder(int crossover, int order) {
    order = std::clamp(order, 1, kMaxCrossoverOrder);
    m_crossovers[crossover].SetOrder(order);
    // The compensation needs the same order as the all-pass whose coefficients it copies.
    if (crossover > 0) m_compensations[crossover - 1].SetOrder(order);
}

void CBandSplitter::SetFrequency(int crossover, double frequency) {
    m_crossovers[crossover].DesignCrossover(frequency);
    if (crossover > 0) m_compensations[crossover - 1].CopyCoefficients(m_crossovers[crossover].allPass);
}

void CBandSplitter::Reset() {
    for (auto& crossover : m_crossovers) crossover.Reset();
    for (auto& compensation : m_compensations) compensation.Reset();
}

CBandSplitter::Bands CBandSplitter::Split(double x) {
    Bands bands{};
    for (int i = 0; i < GetCrossoverCount(); ++i) {
        CCrossover& crossover = m_crossovers[i];
        bands[i] = crossover.secondLowPass.ProcessSample(crossover.lowPass.ProcessSample(x));
        x = FlushToZero(crossover.allPass.ProcessSample(x) - bands[i]);
    }
    // What the last crossover leaves is the top band; with a single band that is the input itself.
    bands[GetCrossoverCount()] = x;
    return bands;
}

double CBandSplitter::Recombine(const Bands& bands) {
    double sum = 0;
    for (int i = 0; i < m_bandCount; ++i) {
        sum += bands[i];
        // With three bands, band 0 alone is filtered here; bands 1 and 2 already sum to the output
        // of that all-pass.
        if (i + 1 < GetCrossoverCount()) sum = m_compensations[i].ProcessSample(sum);
    }
    return sum;
}

void CBandSplitter::BuildResponses(double invSampleRate, CBandResponses& responses) const {
    responses.m_bandCount = m_bandCount;
    for (int i = 0; i < GetCrossoverCount(); ++i) {
        // The low-pass is enough, since the curves of all bands derive from its gain.
        responses.m_crossovers[i].butterworth.SetCascade(m_crossovers[i].lowPass, invSampleRate);
    }
}

}  // namespace Quarn::Audio::DSP::Algorithm
