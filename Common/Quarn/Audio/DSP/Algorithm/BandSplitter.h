#pragma once

#include <array>

#include "Quarn/Audio/DSP/Algorithm/FilterResponses.h"
#include "Quarn/Audio/DSP/Algorithm/FiltersCascade.h"
#include "Quarn/Math/Aggregates.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/FunctionsLibrary.h"

namespace Quarn::Audio::DSP::Algorithm {

inline constexpr int kMaxBands = 3;
inline constexpr int kMaxCrossoverOrder = 8;

using CProductFunction = Math::TFunctionsOperation<&Math::FunctionsLibrary::Product>;

/// A Linkwitz-Riley crossover: one Butterworth low-pass applied twice gives the low band, and what it leaves of the
/// all-pass with the same poles is the high band.
struct CCrossover {
    void SetOrder(int order);
    /// The frequency is in radians per sample, and is kept below half the sample rate, beyond which the filters would
    /// be unstable.
    void DesignCrossover(double frequency);
    void Reset();

    TButterworthFilter<double> lowPass{kMaxCrossoverOrder};
    TButterworthFilter<double> secondLowPass{kMaxCrossoverOrder};
    TButterworthFilter<double> allPass{kMaxCrossoverOrder};
};

/// The linear gains of a splitter's bands over frequency. Each band's is the product of the sides of the crossovers
/// that its signal passes: the high sides of those below it, and the low side of its own.
class CBandResponses {
public:
    CBandResponses();
    CBandResponses(const CBandResponses&) = delete;  // its functions refer to each other

    /// 0 everywhere for a band that is not in use. Ask again after each `CBandSplitter::BuildResponses`.
    const Math::IFunction& GetBand(int band) const;

private:
    friend class CBandSplitter;

    struct CCrossoverResponse {
        CFilterCascadeGainResponse butterworth;
        CProductFunction low;
        Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference> high;
    };

    /// The gain of what has passed the high sides of the crossovers up to this one.
    const Math::IFunction& GetAbove(int crossover) const;

    const Math::CConstantFunction m_zero{0};
    const Math::CConstantFunction m_one{1};
    std::array<CCrossoverResponse, kMaxBands - 1> m_crossovers;
    std::array<CProductFunction, kMaxBands - 2> m_aboveCrossovers;  // entry i: above crossovers 0 to i + 1
    std::array<CProductFunction, kMaxBands - 2> m_middleBands;
    int m_bandCount = 1;
};

/// Splits a signal into bands, lowest first, and puts them together again in phase, so that the whole is an all-pass.
class CBandSplitter {
public:
    using Bands = std::array<double, kMaxBands>;

    /// Counts and orders are limited to what there is room for.
    void SetBandCount(int count);
    void SetOrder(int crossover, int order);
    /// In radians per sample. Also needed after a change of order.
    void SetFrequency(int crossover, double frequency);

    int GetBandCount() const { return m_bandCount; }
    int GetCrossoverCount() const { return m_bandCount - 1; }

    /// Forgets the signal.
    void Reset();
    Bands Split(double x);
    double Recombine(const Bands& bands);

    void BuildResponses(double invSampleRate, CBandResponses& responses) const;

private:
    std::array<CCrossover, kMaxBands - 1> m_crossovers;
    /// Entry i gives the bands up to i the phase that crossover i + 1 gave the higher ones.
    std::array<TButterworthFilter<double>, kMaxBands - 2> m_compensations{
        TButterworthFilter<double>(kMaxCrossoverOrder)};
    int m_bandCount = 1;
};

}  // namespace Quarn::Audio::DSP::Algorithm
