/*
 * Checks how switching a filter off and on is faded between the dry input and the output of the
 * core. SetBypass sets the direction, and the blocks that follow move the mix one step per frame,
 * so the state of the fade carries over from one block to the next. With an input of ones and a
 * core gain of two, each output sample shows the mix directly.
 */
#include "Quarn/Audio/DSP/FilterBypassManager.h"

#include <gmock/gmock.h>

#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/FakeCore.h"

namespace Quarn::Audio::DSP {
namespace {

using namespace Testing;
using testing::Each;

/// The core doubles its input, so that a one comes out as one plus the mix.
class FilterBypass : public testing::Test {
protected:
    FilterBypass() {
        m_core.SetParams(CParamsValues{2, 0, 0});
        SetSampleRate(44100);
    }

    // The length of a step depends on the rate, so the two calls belong together and in this
    // order.
    void SetSampleRate(double rate) {
        m_bypass.SetSampleRate(rate);
        m_bypass.UpdateFadeStep();
    }

    /// Returns the right channel.
    std::vector<float> PlayOnes(int frames) {
        auto block = CAudioBlock::Repeat({1, 1}, frames);
        m_bypass.Process(block.GetArgs(), m_core);
        std::vector<float> right;
        // Samples are interleaved: the right sample of frame 3 is at index 7.
        for (int k = 0; k < frames; ++k) right.push_back(block.samples[2 * k + 1]);
        return right;
    }

    // Both objects last for a whole test, so a fade begun in one PlayOnes goes on in the next.
    CFakeCore m_core;
    CFilterBypassManager m_bypass;
};

TEST_F(FilterBypass, FadesOutInTenMillisecondsAndThenFeedsTheCoreSilence) {
    EXPECT_THAT(PlayOnes(4), Each(2.0f));
    m_bypass.SetBypass(true);
    EXPECT_EQ(PlayOnes(256).front(), 2);
    const auto rest = PlayOnes(256);
    // Ten milliseconds are 441 frames. This is frame 256 of the fade, with a mix of 1 - 256 / 441
    // = 0.41950. Index 184 is frame 440, the last with a mix above 0, and index 186 is frame 442,
    // past the end; frame 441 between them depends on rounding.
    EXPECT_NEAR(rest.front(), 1.41950, 1e-4);
    EXPECT_GT(rest[184], 1);
    EXPECT_EQ(rest[186], 1);

    EXPECT_THAT(PlayOnes(10), Each(1.0f));
    // The 512 frames before this block went through the core, including those after the end of the
    // fade.
    EXPECT_EQ(m_core.skippedSamples, 10);
}

TEST_F(FilterBypass, TurnsRoundWithoutAJump) {
    m_bypass.SetBypass(true);
    const float before = PlayOnes(100).back();
    m_bypass.SetBypass(false);
    // Asking again for the current direction must not restart the fade.
    m_bypass.SetBypass(false);
    const auto after = PlayOnes(120);
    // One step is 1 / 441 = 0.0023, so the tolerance admits a single step but not two. About 100
    // steps lead back, which 120 frames cover.
    EXPECT_NEAR(after.front(), before, 0.003);
    EXPECT_EQ(after.back(), 2);
}

TEST_F(FilterBypass, ANewRateEndsTheFadeAndNoRateMeansNone) {
    m_bypass.SetBypass(true);
    // The fade that has just begun ends at once, and with a rate of 0 the next switch takes effect
    // without one.
    SetSampleRate(0);
    EXPECT_THAT(PlayOnes(4), Each(1.0f));
    m_bypass.SetBypass(false);
    EXPECT_THAT(PlayOnes(4), Each(2.0f));
}

TEST_F(FilterBypass, ATailFadesToSilenceWhileTheCoreRingsOn) {
    m_core.hum = 1;
    m_core.SetTailLength(1000);
    m_bypass.SetBypass(true);
    auto block = CAudioBlock::Repeat({9, 9}, 500);
    EXPECT_TRUE(m_bypass.ProcessSilence(block.GetArgs(), m_core));
    EXPECT_EQ(block.samples.front(), 1);
    // The fade is over after 441 of the 500 frames, so the block ends in silence although the core
    // still hums.
    EXPECT_EQ(block.samples.back(), 0);

    // The result tells of the tail and not of what can be heard: two blocks of 500 use up the 1000
    // samples, and the third call returns false.
    EXPECT_TRUE(m_bypass.ProcessSilence(block.GetArgs(), m_core));
    EXPECT_THAT(block.samples, Each(0.0f));
    EXPECT_FALSE(m_bypass.ProcessSilence(block.GetArgs(), m_core));
}

TEST_F(FilterBypass, ABlockWithoutInputsIsBypassedAsSilence) {
    m_bypass.SetBypass(true);
    // Setting the rate again ends the fade, so the bypass is complete from the first frame. The
    // nines would remain if the outputs were left untouched.
    SetSampleRate(44100);
    auto block = CAudioBlock::Repeat({9, 9}, 4);
    m_bypass.Process({.outputs = &block.GetStreams(), .sampleCount = 4}, m_core);
    EXPECT_THAT(block.samples, Each(0.0f));
}

}  // namespace
}  // namespace Quarn::Audio::DSP
