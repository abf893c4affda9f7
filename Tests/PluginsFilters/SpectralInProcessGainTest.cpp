/*
 * Plays sines, constants and an impulse through the multiband gain CSpectralInProcessGain and
 * compares what comes out with the curves that the core reports. Curve 0 is the sum of the bands
 * in decibels, and curve n is band n - 1 alone; the frequency and order of band n set the
 * crossover between it and the next band. Set also updates the outputs, so a curve can be read
 * straight after it.
 */
#include "PluginsFilters/SpectralInProcessGain.h"

#include <gmock/gmock.h>

#include <numbers>

#include "Tests/Support/AudioBlock.h"

namespace PluginsFilters {
namespace {

using namespace Quarn::Audio::DSP;
using namespace Quarn::Testing;
using Core = CSpectralInProcessGain;
using enum Core::EBandParam;

constexpr int kRate = 8000;  // fades take 80 samples

/// The amplitude that a unit sine comes out with, once it has settled. The frequency is a multiple of 10 Hz.
double MeasureGain(IFilter& core, double frequency) {
    // A window lasts a tenth of a second, 800 samples, so multiples of 10 Hz fill it with whole
    // cycles. The first two windows let the filters and fades settle, and only the third is
    // measured.
    constexpr int kWindow = kRate / 10;
    CAudioBlock block(1, std::vector<float>(3 * kWindow));
    for (int k = 0; k < 3 * kWindow; ++k) block.samples[k] = std::sin(2 * std::numbers::pi * frequency * k / kRate);
    core.Process(block.GetArgs());

    double energy = 0;
    for (const float sample : std::span(block.samples).last(kWindow)) energy += sample * sample;
    // Over whole cycles a sine's mean square is half its squared amplitude: a unit sine has an
    // energy of 400 here, and sqrt(2 * 400 / 800) = 1.
    return std::sqrt(2 * energy / kWindow);
}

class BandGain : public testing::Test {
protected:
    void Set(int index, float value) {
        m_params.SetValue(index, value);
        m_core.SetParams(m_params);
        m_core.UpdateOutputs();
    }
    void Set(int band, Core::EBandParam param, float value) { Set(Core::GetParamIndex(band, param), value); }

    float ReadCurve(int curve, float frequency) const { return m_core.GetCurves().GetValue(curve).GetValue(frequency); }

    // With a single band there is no crossover in the way, so each output sample is the gain at
    // that moment.
    std::vector<float> PlayOnes(int count, const IParamsVariations* variations = nullptr) {
        auto block = CAudioBlock::Repeat({1}, count);
        m_core.Process(block.GetArgs(variations));
        return block.samples;
    }

    Core m_core;
    CParamsValues m_params = StartCore(m_core, kRate);
};

// At the crossover each of the two bands passes half the amplitude, 20 * log10(0.5) = -6.0206 dB.
// The halves add up to 1 only if the bands stay in phase there, whatever the order.
TEST_F(BandGain, UnityBandsSumFlatAndMeetAtMinusSixDecibels) {
    for (const float order : {1, 2, 3, 8}) {
        Set(0, kOrder, order);
        Set(1, kOrder, order);
        for (const double frequency : {50, 200, 700, 2000, 3500}) {
            EXPECT_NEAR(MeasureGain(m_core, frequency), 1, 1e-3) << "order " << order << " at " << frequency;
        }
        for (const double frequency : {50, 200, 700, 2000, 3500}) EXPECT_NEAR(ReadCurve(0, frequency), 0, 1e-3);
        EXPECT_NEAR(ReadCurve(1, 200), -6.0206, 1e-3);
        EXPECT_NEAR(ReadCurve(3, 2000), ReadCurve(2, 2000), 1e-4);
    }
}

TEST_F(BandGain, SinesComeOutAsTheCurvesSay) {
    Set(0, kOrder, 3);
    Set(1, kOrder, 4);
    Set(0, kGain, 6);
    Set(1, kGain, -9);
    Set(2, kGain, 3);
    for (const float bands : {3, 2, 1}) {
        Set(Core::kBandCountParam, bands);
        for (const float frequency : {50, 200, 700, 2000, 3500}) {
            EXPECT_NEAR(20 * std::log10(MeasureGain(m_core, frequency)), ReadCurve(0, frequency), 0.01)
                << bands << " bands at " << frequency;
        }
    }
    // The loop leaves one band, whose 6 dB now hold at any frequency; the curve of the dropped
    // second band reads the floor of -200.
    EXPECT_NEAR(ReadCurve(0, 1000), 6, 1e-4);
    EXPECT_EQ(ReadCurve(2, 1000), -200);
}

TEST_F(BandGain, EveryBandSoundsAsItsCurveSays) {
    const struct {
        float frequencies[2];
        float orders[2];
    } kCrossovers[] = {{{500, 1000}, {1, 1}}, {{200, 2000}, {3, 4}}};
    const std::array<float, 3> kGainSets[] = {{0, 0, 0}, {6, -9, 3}};
    for (const auto& [frequencies, orders] : kCrossovers) {
        for (int crossover = 0; crossover < 2; ++crossover) {
            Set(crossover, kFrequency, frequencies[crossover]);
            Set(crossover, kOrder, orders[crossover]);
        }
        for (const auto& gains : kGainSets) {
            for (int band = 0; band < 3; ++band) Set(band, kGain, gains[band]);
            // Curve 0, of all the bands together, and then each band alone.
            for (int curve = 0; curve <= 3; ++curve) {
                // For curve 0 no band matches, so the solos are cleared and the whole sum sounds;
                // for curve 2 only band 1 is soloed.
                for (int band = 0; band < 3; ++band) Set(band, kSolo, band + 1 == curve);
                for (const float frequency : {50, 200, 350, 500, 700, 1000, 1400, 2000, 3500}) {
                    SCOPED_TRACE(testing::Message() << "crossover " << frequencies[0] << ", gain " << gains[0]
                                                    << ", curve " << curve << " at " << frequency);
                    const float expected = ReadCurve(curve, frequency);
                    const double measured = 20 * std::log10(MeasureGain(m_core, frequency));
                    // Deep in a stop band the sine need not match the curve to a hundredth, only
                    // stay below -55 dB.
                    if (expected > -60) {
                        EXPECT_NEAR(measured, expected, 0.01);
                    } else {
                        EXPECT_LT(measured, -55);
                    }
                }
            }
        }
    }
}

TEST_F(BandGain, SoloSilencesTheOtherBandsAndKeepsItsOwnGain) {
    Set(0, kOrder, 8);
    Set(1, kOrder, 8);
    // 6.0206 dB is a factor of 2, the amplitude expected inside the soloed band.
    Set(1, kGain, 6.0206f);
    Set(1, kSolo, 1);
    EXPECT_NEAR(MeasureGain(m_core, 700), 2, 1e-3);
    EXPECT_NEAR(MeasureGain(m_core, 50), 0, 1e-3);
    EXPECT_NEAR(MeasureGain(m_core, 3500), 0, 1e-3);
    EXPECT_EQ(ReadCurve(1, 50), -200);
}

TEST_F(BandGain, BypassAndMuteFadeInTenMilliseconds) {
    Set(Core::kBandCountParam, 1);
    Set(0, kGain, 20);
    Set(0, kBypass, 1);
    auto output = PlayOnes(100);
    // The fade is linear in amplitude and not in decibels: from 10 to 1 in 80 samples, sample 40
    // has 10 - 9 * 40 / 80 = 5.5. The curve shows the target of 0 dB and not the fade.
    EXPECT_NEAR(output[0], 10, 1e-4);
    EXPECT_NEAR(output[40], 5.5, 1e-4);
    EXPECT_EQ(output[81], 1);
    EXPECT_EQ(ReadCurve(0, 1000), 0);

    Set(0, kMute, 1);
    output = PlayOnes(100);
    // The mute starts from the bypassed gain of 1, so halfway it has 0.5.
    EXPECT_NEAR(output[40], 0.5, 1e-4);
    EXPECT_EQ(output[81], 0);
}

TEST_F(BandGain, GainsFollowCurvedRampsInDecibels) {
    Set(Core::kBandCountParam, 1);
    CParamsVariations variations(m_params.GetCount());
    variations.SetRow(IParamsVariations::kValuesRow, m_params);
    // The curvature joins the increment before each step: -40 becomes -20, then 0, then 20. The
    // gain runs through 0, -20, -20 and 0 dB, or 1, 0.1, 0.1 and 1.
    variations.GetRow(IParamsVariations::kIncrementsRow)->SetValue(Core::GetParamIndex(0, kGain), -40);
    variations.GetRow(IParamsVariations::kCurvaturesRow)->SetValue(Core::GetParamIndex(0, kGain), 20);
    EXPECT_THAT(PlayOnes(4, &variations), testing::Pointwise(testing::FloatNear(1e-5f), {1.0f, 0.1f, 0.1f, 1.0f}));
}

TEST_F(BandGain, ACrossoverFollowsItsRamp) {
    CParamsVariations variations(m_params.GetCount());
    variations.SetRowCount(2);
    variations.SetRow(IParamsVariations::kValuesRow, m_params);
    // 100 samples at 3 Hz each take the crossover from its default of 200 Hz to 500 Hz, where the
    // first band must then be at half amplitude. Two rows suffice, as this ramp has no curvature.
    variations.GetRow(IParamsVariations::kIncrementsRow)->SetValue(Core::GetParamIndex(0, kFrequency), 3);
    PlayOnes(100, &variations);
    m_core.UpdateOutputs();
    EXPECT_NEAR(ReadCurve(1, 500), -6.0206, 1e-2);
}

TEST_F(BandGain, DecaysToExactZerosEvenWithSettingsOutOfRange) {
    Set(Core::kBandCountParam, 7);
    Set(0, kOrder, 99);
    Set(1, kOrder, -1);
    // Above half the sample rate, 4000 Hz.
    Set(1, kFrequency, 6000);
    CAudioBlock block(1, std::vector<float>(kRate));
    block.samples[0] = 1;
    m_core.Process(block.GetArgs());
    EXPECT_NE(block.samples[10], 0);
    // Exact zeros, and not merely small values, show that no tiny remainder keeps circulating in
    // the filters.
    EXPECT_THAT(std::span(block.samples).last(1000), testing::Each(0.0f));
}

TEST_F(BandGain, ACloneOutlivesItsSourceAndTakesParameters) {
    auto source = m_core.Clone();
    const auto clone = source->Clone();
    // With its source gone, the clone must hold nothing that points into it. Soloing band 0 then
    // proves that new parameters arrive: at the 200 Hz crossover that band alone gives half the
    // amplitude.
    source.reset();
    m_params.SetValue(Core::GetParamIndex(0, kSolo), 1);
    clone->SetParams(m_params);
    clone->UpdateOutputs();
    EXPECT_NEAR(MeasureGain(*clone, 200), 0.5, 1e-3);
    EXPECT_NEAR(clone->GetCurves().GetValue(0).GetValue(200), -6.0206, 1e-3);
}

}  // namespace
}  // namespace PluginsFilters
