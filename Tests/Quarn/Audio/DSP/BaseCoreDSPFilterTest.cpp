/*
 * Exercises the base of the filter cores through a fake core, along with the parameter rows, audio
 * streams and refresh counter that cores work with. The core tests follow one piece of state, the
 * tail that is still to ring out: a real block renews it and silent blocks use it up, after which
 * blocks are skipped. The remaining tests pin down the limits of the helpers, such as indices out
 * of range, streams without data and extreme refresh rates.
 */
#include "Quarn/Audio/DSP/BaseCoreDSPFilter.h"

#include <gmock/gmock.h>

#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/FakeCore.h"

namespace Quarn::Audio::DSP {
namespace {

using namespace Testing;
using testing::Each;

TEST(BaseCore, RingsOutForItsTailAfterEveryRealBlock) {
    CFakeCore core;
    core.hum = 0.25f;
    core.SetTailLength(1000);
    // The second pass shows that a real block renews a tail that has already run out.
    for (int pass = 1; pass <= 2; ++pass) {
        auto block = CAudioBlock::Repeat({1, 1}, 256);
        core.Process(block.GetArgs());
        // A silent block without outputs uses up none of the tail and is not counted as skipped,
        // although its 5000 samples exceed the tail of 1000.
        EXPECT_FALSE(core.ProcessSilence({.sampleCount = 5000}));
        // After three blocks 768 of the 1000 tail samples are used, so the fourth still has to be
        // processed, up to 1024. The fifth is skipped and cleared.
        for (int i = 0; i < 4; ++i) EXPECT_TRUE(core.ProcessSilence(block.GetArgs()));
        EXPECT_THAT(block.samples, Each(0.25f));

        EXPECT_FALSE(core.ProcessSilence(block.GetArgs()));
        EXPECT_THAT(block.samples, Each(0.0f));
        EXPECT_EQ(core.skippedSamples, 256 * pass);
    }
}

TEST(BaseCore, ASkippedBlockStillBringsChangedParameters) {
    CFakeCore core;
    auto block = CAudioBlock::Repeat({0, 0}, 4);
    CParamsVariations variations(3);
    variations.SetRow(IParamsVariations::kValuesRow, CParamsValues{0.5f, 2, 1});
    // The count decides whether the row is delivered. The values written before it was cut to 0
    // are still there once it becomes 1.
    variations.SetRowCount(0);
    core.ProcessSilence(block.GetArgs(&variations));
    EXPECT_EQ(core.setParamsCalls, 0);
    variations.SetRowCount(1);
    core.ProcessSilence(block.GetArgs(&variations));
    EXPECT_TRUE(EqualParamsValues(core.params, CParamsValues{0.5f, 2, 1}));
}

TEST(BaseCore, ANewRateResetsAndRefreshesAndRestoresTheDefaultsOnlyWhenAsked) {
    CFakeCore core;
    core.SetParams(CParamsValues{0.5f, 2, 1});
    bool resetParams = false;
    core.SetSampleRate(48000, resetParams);
    EXPECT_EQ(core.resets, 1);
    // The applied gain can be read as an output at once, without a block having been processed,
    // and it is still 0.5 rather than the default of 1.
    EXPECT_EQ(core.GetOutputParamValues().GetValue(CFakeCore::kApplied), 0.5f);

    StartCore(core);
    EXPECT_TRUE(EqualParamsValues(core.params, CParamsValues{1, 0, 0}));
}

TEST(ParamsValues, IgnoreWhatDoesNotFit) {
    CParamsVariations variations(2);
    // Rows here have two columns. Index 2, index -1 and a row of three values do not fit, so the
    // row must still hold its zeros at the end.
    CParamsValues& row = *variations.GetRow(0);
    row.SetValue(2, 1);
    row.SetValue(-1, 1);
    variations.SetRow(0, CParamsValues{1, 1, 1});
    variations.SetRow(3, CParamsValues{1, 1});
    variations.SetRowCount(7);

    EXPECT_TRUE(EqualParamsValues(row, CParamsValues{0, 0}));
    // Proves that the comparison can fail, without which the check above would mean little.
    EXPECT_FALSE(EqualParamsValues(row, CParamsValues{0, 1}));
    EXPECT_EQ(row.GetValue(5), 0);
    EXPECT_EQ(variations.GetRowCount(), 3);
}

TEST(AudioStreams, CopyingFollowsEachSidesStrideAndSurvivesMissingData) {
    CAudioBlock mono(1, {1, 2, 3});
    CAudioBlock stereo(2, {9, 9, 9, 9, 9, 9});
    // Only the channel that both sides have is copied: 1, 2, 3 land at indices 0, 2 and 4, and the
    // right channel keeps its nines.
    CopyStreams(mono.GetStreams(), stereo.GetStreams(), 3);
    // A source without data writes zeros, here to the first two right samples, so the 9 at index 5
    // survives.
    CopyStream(CAudioStream(), *stereo.GetStreams().GetAt(1), 2);
    CEmptyStreams unwritable(2, 3);
    CopyStreams(stereo.GetStreams(), unwritable, 3);
    EXPECT_THAT(stereo.samples, testing::ElementsAre(1, 0, 2, 0, 3, 9));
}

TEST(OutputDataSync, IsDueAfterANewRateAndThenOncePerPeriod) {
    COutputDataSync sync;
    sync.SetRefreshRate(50);
    sync.SetSampleRate(44100);
    EXPECT_TRUE(sync.IsRefreshDue());
    sync.ResetCounter();
    // The period is 44100 / 50 = 882 samples, so 881 are one too few.
    sync.AddSamples(881);
    EXPECT_FALSE(sync.IsRefreshDue());
    sync.AddSamples(1);
    EXPECT_TRUE(sync.IsRefreshDue());

    sync.ResetCounter();
    // The period becomes 4.41e34 samples, far beyond any integer type, and must count as not
    // reached rather than overflow. A rate of 0, in contrast, makes a refresh due even with no
    // samples counted.
    sync.SetRefreshRate(1e-30);
    EXPECT_FALSE(sync.IsRefreshDue());
    sync.SetRefreshRate(0);
    EXPECT_TRUE(sync.IsRefreshDue());
}

}  // namespace
}  // namespace Quarn::Audio::DSP
