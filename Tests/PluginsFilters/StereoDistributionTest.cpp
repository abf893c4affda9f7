/*
 * Holds the stereo analysis to simpler versions of itself, mostly bit for bit. LocatePair places
 * one pair in the bins and is the measure for the batched LocatePairs; CPlainBins is the measure
 * for the bins of CStereoDistribution, and a loop written out in a test for its curves. Generators
 * supply ordinary, extreme and boundary signals, which are fed pair by pair or in blocks of uneven
 * lengths. Samples pass through LocatePair and ProcessSample with the right one first, though some
 * case tables list the left first.
 */
#include "PluginsFilters/StereoDistribution.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <span>
#include <vector>

#include "Quarn/Audio/DSP/Denormals.h"
#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/PlainBins.h"

namespace PluginsFilters {
namespace {

using namespace Quarn::Testing;
using enum EPanLaw;
using testing::Each;
using Limits = std::numeric_limits<float>;

/// Interleaved pairs, the right sample first, that take every path through the laws: noise, a pan from left to right,
/// each channel alone, opposite phase at several balances, levels down among the subnormal energies and up near the
/// largest finite ones, pairs of no finite energy, and a silence long enough for every bin to reach zero.
std::vector<float> MakeReferenceSignals() {
    std::vector<float> pairs = MakeNoise(1000);
    const auto add = [&](float right, float left) { pairs.insert(pairs.end(), {right, left}); };
    for (int k = 0; k < 300; ++k) {
        const float sine = 0.7f * std::sin(0.05f * static_cast<float>(k));
        // Divided by 299, so that the last of the 300 steps reaches exactly 1.
        const float pan = static_cast<float>(k) / 299;
        add(sine * pan, sine * (1 - pan));
        add(sine, 0);
        add(0, sine);
        add(sine, -sine);
        add(-0.5f * sine, sine);
        add(sine * pan, -sine);
    }
    const std::vector<float> noise = MakeNoise(400);
    // The scales sit at the limits of a float's square. 1e-20 squared is 1e-40, a subnormal, and
    // 4.5e-23 squared is close to the smallest one; 1.3e19 squared is 1.69e38, so two such samples
    // sum to 3.38e38, just under the largest finite value of 3.40e38.
    for (const float scale : {1e-20f, 4.5e-23f, 1e19f, 1.3e19f}) {
        for (const float sample : noise) pairs.push_back(sample * scale);
    }
    // Opposite phase so loud that twice the energy overflows.
    add(1.2e19f, -1.2e19f);
    // 1.69e38 + 1.21e38 = 2.9e38 is still finite, so this pair must be located, although doubling
    // the sum would overflow.
    add(-1.3e19f, 1.1e19f);
    const float strange[] = {Limits::quiet_NaN(), Limits::infinity(), -Limits::infinity(), Limits::max(), 0.5f};
    for (const float right : strange) {
        for (const float left : strange) add(right, left);
    }
    // Appends 4000 zero samples, which are 2000 silent pairs.
    pairs.resize(pairs.size() + 4000);
    return pairs;
}

/// Feeds the pairs in blocks of uneven lengths, and after each block hands over the pairs that it held.
void FeedInBlocks(std::span<const float> pairs, CStereoDistribution& analysis,
                  const std::function<void(std::span<const float>)>& afterBlock) {
    constexpr int kLengths[] = {1, 3, 64, 65, 200, 7, 130};
    std::size_t first = 0;
    for (int i = 0; first < pairs.size(); ++i) {
        // The span must hold whole pairs: with a single sample left over, count would be 0 and the
        // loop would not advance.
        const std::size_t count = std::min<std::size_t>(kLengths[i % std::size(kLengths)], (pairs.size() - first) / 2);
        const std::span<const float> block = pairs.subspan(first, 2 * count);
        // Both channels read the same interleaved memory with a stride of 2, the left one starting
        // a sample later.
        analysis.ProcessSamples({block.data(), 2}, {block.data() + 1, 2}, static_cast<int>(count));
        afterBlock(block);
        first += block.size();
    }
}

// Judges the energy and not the samples: 2e19 is finite, but its square of 4e38 overflows, and
// such a pair counts as one that cannot be located.
bool IsFinitePair(float right, float left) { return std::isfinite(right * right + left * left); }

/// Pairs on both sides of each boundary between two bins, where the last bit of a position decides: a right sample of
/// ±0.5 with the left ones on either side of where `LocatePair` moves on to the next bin.
std::vector<float> MakeBoundaryPairs(EPanLaw law, int binCount) {
    std::vector<float> pairs;
    for (const float right : {0.5f, -0.5f}) {
        // With the right channel louder, the bin falls as the left sample rises from -0.5 to 0.5.
        const auto bin = [&](float left) { return LocatePair(law, right, left, binCount).upper.index; };
        // Takes one boundary per step between neighbouring bins. With 121 bins, PCosine and a
        // right sample of 0.5, opposite phase lands in bin 120 and equal samples in bin 60, which
        // makes 60 boundaries.
        for (int boundary = bin(0.5f); boundary < bin(-0.5f); ++boundary) {
            float above = -0.5f;  // lands beyond the boundary
            float below = 0.5f;
            // Bisects until the two are neighbouring floats. Throughout, above lies in a bin past
            // the boundary and below in one at or before it, so in the end they are the last
            // sample on one side and the first on the other.
            while (std::nextafter(above, below) != below) {
                const float middle = above + (below - above) / 2;
                (bin(middle) > boundary ? above : below) = middle;
            }
            // One float further out on either side gives four pairs for each boundary.
            for (const float left : {std::nextafter(above, -1.0f), above, below, std::nextafter(below, 1.0f)}) {
                pairs.insert(pairs.end(), {right, left});
            }
        }
    }
    return pairs;
}

// With 121 bins, position 0 is bin 60 and a unit is 40 bins: Linear puts 0.1 and 0.3 at (0.3 -
// 0.1) / (0.3 + 0.1) = 0.5, bin 80. Samples of the same sign have one target, so both indices
// agree; opposite signs give two bins mirrored about the centre, such as 7 and 113. A silent pair
// goes to the centre under PCosine but to bin 100 under Linear.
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
    // The lower target takes the left channel's energy, 0.5 squared, and the upper one the right
    // channel's, 0.25 squared. A single bin has no sides, so there the upper target carries the
    // sum, 0.3125.
    const CPairTargets targets = LocatePair(PCosine, -0.25f, 0.5f, 121);
    EXPECT_EQ(targets.lower.energy, 0.25f);
    EXPECT_EQ(targets.upper.energy, 0.0625f);
    EXPECT_EQ(LocatePair(PCosine, -0.25f, 0.5f, 1).upper.energy, 0.3125f);
}

TEST(StereoPosition, ABatchPutsEveryPairWhereLocatePairDoes) {
    for (const EPanLaw law : {PCosine, Cosine, Linear}) {
        for (const int binCount : {1, 2, 121, 241}) {
            std::vector<float> pairs = MakeBoundaryPairs(law, binCount);
            const std::vector<float> signals = MakeReferenceSignals();
            pairs.insert(pairs.end(), signals.begin(), signals.end());
            for (std::size_t first = 0; first < pairs.size(); first += 2 * kPairsPerLocation) {
                // The last batch is not a multiple of the vector width.
                const int count =
                    static_cast<int>(std::min<std::size_t>(kPairsPerLocation, (pairs.size() - first) / 2));
                CBlockTargets batch;
                const int located =
                    LocatePairs(law, {&pairs[first], 2}, {&pairs[first + 1], 2}, count, binCount, batch);
                int expected = 0;
                for (std::size_t k = first; k < first + 2 * count; k += 2) {
                    // LocatePairs leaves out pairs without finite energy and closes the gaps, so
                    // the place in the batch advances only for the pairs it keeps.
                    if (!IsFinitePair(pairs[k], pairs[k + 1])) continue;
                    // Checked before the batch is read, since only the first located entries
                    // belong to this call.
                    ASSERT_LT(expected, located);
                    const CPairTargets want = LocatePair(law, pairs[k], pairs[k + 1], binCount);
                    const CPairTargets& got = batch[expected++];
                    // Compares bytes, so that even a zero of the other sign counts as a
                    // difference.
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof want), 0)
                        << "law " << static_cast<int>(law) << ", " << binCount << " bins, " << pairs[k] << ", "
                        << pairs[k + 1] << ": " << got.lower.index << " " << got.upper.index;
                }
                // Catches surplus entries, which the check inside the loop cannot see.
                ASSERT_EQ(located, expected);
            }
        }
    }
}

TEST(StereoDistribution, MatchesThePlainLoopBitForBitAllTheWayDownToZero) {
    std::vector<float> signal = MakeNoise(1000);
    // The second half is silence. With a release of 10, a bin loses nine tenths of its value every
    // 10 pairs, so the 500 silent pairs take it through some 50 powers of ten, past the smallest
    // float.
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

TEST(StereoDistribution, ABlockMatchesThePlainLoopBitForBitOnTheReferenceSignals) {
    const std::vector<float> pairs = MakeReferenceSignals();
    const struct { float attack, release; } envelopes[] = {{3, 10}, {0, 30870}};
    for (const auto& [attack, release] : envelopes) {
        for (const int count : {1, 3, 121, 240, 241}) {
            CPlainBins plain(count, attack, release);
            CStereoDistribution analysis;
            analysis.SetResolution(count, attack, release);
            std::size_t done = 0;
            // The analysis has already processed the block when this is called; the plain loop now
            // catches up with it before the bins are compared.
            FeedInBlocks(pairs, analysis, [&](std::span<const float> block) {
                for (std::size_t k = 0; k < block.size(); k += 2) {
                    // The plain loop takes only what can be located.
                    if (IsFinitePair(block[k], block[k + 1])) plain.ProcessSample(block[k], block[k + 1]);
                }
                done += block.size();
                ASSERT_EQ(std::memcmp(analysis.GetBins().data(), plain.bins.data(), count * sizeof(float)), 0)
                    << count << " bins, release " << release << ", after pair " << done / 2;
            });
            // The 2000 silent pairs at the end span 200 release times of 10, but less than a tenth
            // of one of 30870, after which the bins are still far from zero.
            if (release < 100) {
                EXPECT_THAT(plain.bins, Each(0.0f));
            }
        }
    }
}

TEST(StereoDistribution, ABlockAnalysesAsPairAfterPairDoesUnderEveryLaw) {
    const std::vector<float> pairs = MakeReferenceSignals();
    for (const EPanLaw law : {PCosine, Cosine, Linear}) {
        CStereoDistribution byPair;
        CStereoDistribution byBlock;
        for (CStereoDistribution* analysis : {&byPair, &byBlock}) {
            analysis->SetResolution(121, 2, 50);
            analysis->SetPanLaw(law);
            // The peaks fall by the pairs counted, which leaves out those that cannot be located.
            analysis->SetPeakDecay(0.001f);
        }
        const auto expectSame = [&] {
            // Both analyses must be updated equally often, because an update uses up the pending
            // changes and adds a pass to the average. A failed assertion leaves only this lambda,
            // so the loops around it run on.
            const bool changed = byPair.UpdateCurves();
            ASSERT_EQ(byBlock.UpdateCurves(), changed);
            ASSERT_EQ(std::memcmp(byBlock.GetBins().data(), byPair.GetBins().data(), 121 * sizeof(float)), 0);
            for (const float x : {-1.5f, -0.4f, 0.0f, 0.9f, 1.5f}) {
                ASSERT_EQ(byBlock.GetPeakCurve().GetValue(x), byPair.GetPeakCurve().GetValue(x)) << x;
                ASSERT_EQ(byBlock.GetAverageCurve().GetValue(x), byPair.GetAverageCurve().GetValue(x)) << x;
            }
        };
        FeedInBlocks(pairs, byBlock, [&](std::span<const float> block) {
            for (std::size_t k = 0; k < block.size(); k += 2) byPair.ProcessSample(block[k], block[k + 1]);
            expectSame();
        });

        // A silent input stream has a stride of 0.
        const float constant[] = {0.25f, -0.125f, Limits::quiet_NaN()};
        for (const float right : constant) {
            // The same sample is read 70 times through a stride of 0. In the last round the right
            // one is NaN, so no pair can be located, and both analyses must agree on whether the
            // curves changed.
            byBlock.ProcessSamples({&right, 0}, {&constant[0], 0}, 70);
            for (int k = 0; k < 70; ++k) byPair.ProcessSample(right, constant[0]);
            expectSame();
        }
    }
}

// An equal pair of 0.5 has an energy of 0.5 in the centre bin, 60. After 100 pairs of attack it
// holds nine tenths of that, 0.45. The right channel alone then feeds another bin, and 400 pairs
// of release leave a tenth, 0.045.
TEST(StereoDistribution, AnEnvelopeCoversNineTenthsInItsTime) {
    CStereoDistribution analysis;
    analysis.SetResolution(121, 100, 400);
    for (int k = 0; k < 100; ++k) analysis.ProcessSample(0.5f, 0.5f);
    EXPECT_NEAR(analysis.GetBins()[60], 0.45, 1e-5);
    for (int k = 0; k < 400; ++k) analysis.ProcessSample(0.5f, 0);
    EXPECT_NEAR(analysis.GetBins()[60], 0.045, 1e-5);
}

TEST(StereoDistribution, NoSampleCanHarmIt) {
    const float magnitudes[] = {
        0, Limits::denorm_min(), 4.5e-23f, 1e-19f, 1, 1.2e19f, Limits::max(), Limits::infinity(), Limits::quiet_NaN()};
    CStereoDistribution analysis;
    // Comes before SetResolution, so a sample must also be accepted while no resolution has been
    // set.
    analysis.ProcessSample(1, 1);
    analysis.SetResolution(121, 2, 5);
    for (const EPanLaw law : {PCosine, Cosine, Linear}) {
        analysis.SetPanLaw(law);
        for (const float right : magnitudes) {
            for (const float left : magnitudes) {
                analysis.ProcessSample(right, left);
                analysis.ProcessSample(right, -left);
                // A bin is zero or a positive normal number; the check refuses subnormals,
                // infinities and NaN alike.
                for (const float bin : analysis.GetBins()) ASSERT_TRUE(bin == 0 || (bin > 0 && std::isnormal(bin)));
            }
        }
    }
}

TEST(StereoDistribution, TheDisplayPassKeepsEveryBitOfThePlainOne) {
    constexpr int kBins = 241;
    constexpr float kGain = 1.7f, kAbsolute = 0.02f, kRelative = 0.3f, kPeakDecay = 0.0007f;
    const auto points = [](const Quarn::Math::IFunction& curve) {
        const auto values =
            dynamic_cast<const Quarn::Math::TLUTFunction<Quarn::Math::CSplineTable>&>(curve).GetTable().GetValues();
        return std::vector<float>(values.begin(), values.end());
    };
    const std::vector<float> noise = MakeNoise(4000);
    CStereoDistribution analysis;
    analysis.SetResolution(kBins, 0, 300);
    analysis.SetGain(kGain);
    analysis.SetAbsoluteThreshold(kAbsolute);
    analysis.SetRelativeThreshold(kRelative);
    analysis.SetPeakDecay(kPeakDecay);

    std::vector<float> instant(kBins), peak(kBins), average(kBins);
    std::size_t next = 0;
    for (int pass = 0; pass < 12; ++pass) {
        // The passes differ in length, from 1 pair to 320, so that a peak falling by passes
        // instead of pairs would show. Together they use 1926 pairs, within the 4000 noise
        // samples.
        const int pairs = 1 + 29 * pass;
        for (int k = 0; k < pairs; ++k, next += 2) analysis.ProcessSample(noise[next], noise[next + 1]);

        const std::vector<float> bins(analysis.GetBins().begin(), analysis.GetBins().end());
        // The relative threshold is taken from the loudest bin before the gain: an energy of 0.5
        // there gives 0.5 * 0.3 = 0.15. The amplified levels are then held against the largest of
        // the three limits.
        const float floor = std::max({1e-6f, kAbsolute, std::sqrt(std::ranges::max(bins) * 0.5f) * kRelative});
        const auto passes = static_cast<float>(pass);
        for (int i = 0; i < kBins; ++i) {
            const float level = std::sqrt(bins[i] * 0.5f) * kGain;
            instant[i] = level < floor ? 0 : level;
            peak[i] = std::max(instant[i], peak[i] - kPeakDecay * static_cast<float>(pairs));
            // A running mean over the passes, in which the first pass simply takes the instant
            // curve. Multiplying by the reciprocal may round differently from a division, and the
            // comparison below is exact, so the form of the expression matters.
            average[i] = Quarn::Audio::DSP::FlushToZero((average[i] * passes + instant[i]) * (1 / (passes + 1)));
        }
        ASSERT_TRUE(analysis.UpdateCurves());
        ASSERT_EQ(points(analysis.GetInstantCurve()), instant) << pass;
        ASSERT_EQ(points(analysis.GetPeakCurve()), peak) << pass;
        ASSERT_EQ(points(analysis.GetAverageCurve()), average) << pass;
    }
}

/// With instant envelopes, the centre reads the level of the last pair.
class StereoCurves : public testing::Test {
protected:
    StereoCurves() { m_analysis.SetResolution(121, 0, 0); }

    // An equal pair reads back as its own level, since sqrt((level² + level²) / 2) = level.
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
    // 100 pairs at 0.001 each take the peak from 0.8 to 0.7. The next 1000 would take it below
    // zero, but it stops at the present level of 0.5.
    EXPECT_NEAR(GetPeak(), 0.7, 1e-6);
    Show(0.5f, 1000);
    EXPECT_NEAR(GetPeak(), 0.5, 1e-6);
    Show(0.2f);
    // Four passes count equally, however many pairs each had: (0.8 + 0.5 + 0.5 + 0.2) / 4 = 0.5.
    EXPECT_NEAR(GetAverage(), 0.5, 1e-6);

    // Nothing has arrived since the last update, so there is nothing to redraw and no pass to
    // count.
    EXPECT_FALSE(m_analysis.UpdateCurves());
    m_analysis.ResetAverage();
    Show(0.4f);
    // ResetAverage starts over from the curve on display, which counts as the first pass: (0.2 +
    // 0.4) / 2 = 0.3.
    EXPECT_NEAR(GetAverage(), 0.3, 1e-6);
}

TEST_F(StereoCurves, AResetKeepsThePeaksButANewResolutionDoesNot) {
    Show(0.8f);
    m_analysis.Reset();
    // Repeats the resolution in force, which must not clear the peaks as the change to 61 bins
    // does further down.
    m_analysis.SetResolution(121, 0, 0);
    Show(0.2f);
    EXPECT_NEAR(GetPeak(), 0.8, 1e-6);
    // After Reset the average starts with the next pass, with no trace of 0.8.
    EXPECT_NEAR(GetAverage(), 0.2, 1e-6);

    m_analysis.SetResolution(61, 0, 0);
    EXPECT_EQ(GetPeak(), 0);
    EXPECT_THAT(m_analysis.GetBins(), Each(0.0f));
}

TEST_F(StereoCurves, ThresholdsCutTheAmplifiedLevelButTheRelativeOneIgnoresTheGain) {
    // A level equal to its threshold stays. In the fourth case the relative limit is 0.5 * 0.5 =
    // 0.25, which the halved level just meets; in the fifth it is 0.3, which cuts the same 0.25 to
    // 0.
    const struct {
        float gain, absolute, relative, expected;
    } cases[] = {{1, 0.5f, 0, 0.5f}, {1, 0.51f, 0, 0}, {2, 0.6f, 0, 1}, {0.5f, 0, 0.5f, 0.25f}, {0.5f, 0, 0.6f, 0}};
    Show(0.5f);
    for (const auto& [gain, absolute, relative, expected] : cases) {
        m_analysis.SetGain(gain);
        m_analysis.SetAbsoluteThreshold(absolute);
        m_analysis.SetRelativeThreshold(relative);
        // No pair has come in between, so the changed settings alone must cause the redraw.
        EXPECT_TRUE(m_analysis.UpdateCurves());
        EXPECT_FLOAT_EQ(m_analysis.GetInstantCurve().GetValue(0), expected) << gain << " " << absolute;
    }
}

}  // namespace
}  // namespace PluginsFilters
