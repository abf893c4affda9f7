#include "PluginsFilters/StereoDistribution.h"

#include <gmock/gmock.h>

#include <cstring>
#include <limits>

#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/PlainBins.h"

namespace PluginsFilters {
namespace {

using namespace Quarn::Testing;
using enum EPanLaw;
using testing::Each;

TEST(StereoPosition, PairsLandWhereTheirLawPutsThem) {
    const struct {
        EPanLaw law;
        float left, right;
        int lower, upper;
    } cases[] = {
        {PCosine, 0.1f, 0.3f, 85, 85},  {Cosine, 0.1f, 0.3f, 84, 84},  {Linear, 0.1f, 0.3f, 80, 80},
        {PCosine, 0.3f, 0.1f, 35, 35},  {Cosine, 0.3f, 0.1f, 36, 36},  {Linear, 0.3f, 0.1f, 40, 40},
        {PCosine, 0, 0.5f, 100, 100},   {Cosine, 0, 0.5f, 100, 100},   {Linear, 0, 0.5f, 100, 100},
        {PCosine, 0.5f, 0, 20, 20},     {Cosine, 0.5f, 0, 20, 20},     {Linear, 0.5f, 0, 20, 20},
        {PCosine, 0.5f, -0.5f, 0, 120}, {Cosine, 0.5f, -0.5f, 0, 120}, {Linear, 0.5f, -0.25f, 7, 113},
        {PCosine, 0, 0, 60, 60},        {Linear, 0, 0, 100, 100},      {PCosine, 4.5e-23f, -4.5e-23f, 0, 120},
    };
    for (const auto& [law, left, right, lower, upper] : cases) {
        const CPairTargets targets = LocatePair(law, right, left, 121);
        EXPECT_EQ(std::pair(targets.lower.index, targets.upper.index), std::pair(lower, upper))
            << "law " << static_cast<int>(law) << ", " << left << ", " << right;
    }
}

TEST(StereoPosition, OppositePhaseGivesEachChannelItsOwnSideUnlessThereIsOneBin) {
    const CPairTargets targets = LocatePair(PCosine, -0.25f, 0.5f, 121);
    EXPECT_EQ(targets.lower.energy, 0.25f);
    EXPECT_EQ(targets.upper.energy, 0.0625f);
    EXPECT_EQ(LocatePair(PCosine, -0.25f, 0.5f, 1).upper.energy, 0.3125f);
}

TEST(StereoDistribution, MatchesThePlainLoopBitForBitAllTheWayDownToZero) {
    std::vector<float> signal = MakeNoise(1000);
    signal.resize(2000);
    for (const int count : {1, 3, 121, 240}) {
        CPlainBins plain(count, 3, 10);
        CStereoDistribution analysis;
        analysis.SetResolution(count, 3, 10);
        for (std::size_t k = 0; k < signal.size(); k += 2) {
            plain.ProcessSample(signal[k], signal[k + 1]);
            analysis.ProcessSample(signal[k], signal[k + 1]);
            ASSERT_EQ(std::memcmp(analysis.GetBins().data(), plain.bins.data(), count * sizeof(float)), 0) << k;
        }
        EXPECT_THAT(plain.bins, Each(0.0f));
    }
}

TEST(StereoDistribution, AnEnvelopeCoversNineTenthsInItsTime) {
    CStereoDistribution analysis;
    analysis.SetResolution(121, 100, 400);
    for (int k = 0; k < 100; ++k) analysis.ProcessSample(0.5f, 0.5f);
    EXPECT_NEAR(analysis.GetBins()[60], 0.45, 1e-5);
    for (int k = 0; k < 400; ++k) analysis.ProcessSample(0.5f, 0);
    EXPECT_NEAR(analysis.GetBins()[60], 0.045, 1e-5);
}

TEST(StereoDistribution, NoSampleCanHarmIt) {
    using Limits = std::numeric_limits<float>;
    const float magnitudes[] = {
        0, Limits::denorm_min(), 4.5e-23f, 1e-19f, 1, 1.2e19f, Limits::max(), Limits::infinity(), Limits::quiet_NaN()};
    CStereoDistribution analysis;
    analysis.ProcessSample(1, 1);
    analysis.SetResolution(121, 2, 5);
    for (const EPanLaw law : {PCosine, Cosine, Linear}) {
        analysis.SetPanLaw(law);
        for (const float right : magnitudes) {
            for (const float left : magnitudes) {
                analysis.ProcessSample(right, left);
                analysis.ProcessSample(right, -left);
                for (const float bin : analysis.GetBins()) ASSERT_TRUE(bin == 0 || (bin > 0 && std::isnormal(bin)));
            }
        }
    }
}

/// With instant envelopes, the centre reads the level of the last pair.
class StereoCurves : public testing::Test {
protected:
    StereoCurves() { m_analysis.SetResolution(121, 0, 0); }

    void Show(float level, int samples = 1) {
        for (int k = 0; k < samples; ++k) m_analysis.ProcessSample(level, level);
        ASSERT_TRUE(m_analysis.UpdateCurves());
    }

    float GetPeak() const { return m_analysis.GetPeakCurve().GetValue(0); }
    float GetAverage() const { return m_analysis.GetAverageCurve().GetValue(0); }

    CStereoDistribution m_analysis;
};

TEST_F(StereoCurves, ThePeakFallsByTheSampleAndTheAverageCountsPasses) {
    m_analysis.SetPeakDecay(0.001f);
    Show(0.8f);
    Show(0.5f, 100);
    EXPECT_NEAR(GetPeak(), 0.7, 1e-6);
    Show(0.5f, 1000);
    EXPECT_NEAR(GetPeak(), 0.5, 1e-6);
    Show(0.2f);
    EXPECT_NEAR(GetAverage(), 0.5, 1e-6);

    EXPECT_FALSE(m_analysis.UpdateCurves());
    m_analysis.ResetAverage();
    Show(0.4f);
    EXPECT_NEAR(GetAverage(), 0.3, 1e-6);
}

TEST_F(StereoCurves, AResetKeepsThePeaksButANewResolutionDoesNot) {
    Show(0.8f);
    m_analysis.Reset();
    m_analysis.SetResolution(121, 0, 0);
    Show(0.2f);
    EXPECT_NEAR(GetPeak(), 0.8, 1e-6);
    EXPECT_NEAR(GetAverage(), 0.2, 1e-6);

    m_analysis.SetResolution(61, 0, 0);
    EXPECT_EQ(GetPeak(), 0);
    EXPECT_THAT(m_analysis.GetBins(), Each(0.0f));
}

TEST_F(StereoCurves, ThresholdsCutTheAmplifiedLevelButTheRelativeOneIgnoresTheGain) {
    const struct {
        float gain, absolute, relative, expected;
    } cases[] = {{1, 0.5f, 0, 0.5f}, {1, 0.51f, 0, 0}, {2, 0.6f, 0, 1}, {0.5f, 0, 0.5f, 0.25f}, {0.5f, 0, 0.6f, 0}};
    Show(0.5f);
    for (const auto& [gain, absolute, relative, expected] : cases) {
        m_analysis.SetGain(gain);
        m_analysis.SetAbsoluteThreshold(absolute);
        m_analysis.SetRelativeThreshold(relative);
        EXPECT_TRUE(m_analysis.UpdateCurves());
        EXPECT_FLOAT_EQ(m_analysis.GetInstantCurve().GetValue(0), expected) << gain << " " << absolute;
    }
}

}  // namespace
}  // namespace PluginsFilters
