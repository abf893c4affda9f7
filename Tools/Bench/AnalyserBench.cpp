// The analyser's vector code, which takes the noise a block at a time, against a plain loop over the bins that takes it
// pair by pair, with the default envelopes.

#include <string>
#include <vector>

#include "PluginsFilters/StereoDistribution.h"
#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/PageAligned.h"
#include "Tests/Support/PlainBins.h"
#include "Tools/Bench/Benchmark.h"

namespace Bench {
namespace {

constexpr int kFrames = 22050;
constexpr float kReleaseSamples = 30870;
// On a shared machine a trial of a few milliseconds seldom runs undisturbed. Many short ones, which together go
// through the noise ten times, give each loop a fair chance at its best time.
constexpr int kTrialFrames = kFrames / 10;
constexpr int kRounds = 1000;

/// Each loop's best time through a trial, per frame of the noise.
void ReportLoops(const char* prefix, const SComparison& comparison) {
    const auto perFrame = [](double seconds) { return 1e9 * seconds / kTrialFrames; };
    Report((std::string(prefix) + "_plain_ns_per_frame").c_str(), perFrame(comparison.firstSeconds));
    Report((std::string(prefix) + "_vector_ns_per_frame").c_str(), perFrame(comparison.secondSeconds));
    Report((std::string(prefix) + "_speedup").c_str(), comparison.GetRatio());
}

SComparison MeasureLoops(int binCount) {
    const std::vector<float> made = Quarn::Testing::MakeNoise(2 * kFrames);
    const std::vector<float, Quarn::Testing::TPageAligned<float>> noise(made.begin(), made.end());
    // Both go through the same stretches of the noise, one pair at a time or a trial's worth at once.
    const auto trials = [](auto feed) {
        return [feed, start = 0]() mutable {
            feed(start);
            start = (start + kTrialFrames) % kFrames;
        };
    };

    Quarn::Testing::CPlainBins plain(binCount, 0, kReleaseSamples);
    PluginsFilters::CStereoDistribution vectorized;
    vectorized.SetResolution(binCount, 0, kReleaseSamples);
    const auto feedPlain = [&](int start) {
        for (int k = start; k < start + kTrialFrames; ++k) plain.ProcessSample(noise[2 * k + 1], noise[2 * k]);
    };
    const auto feedVectorized = [&](int start) {
        const float* const frames = noise.data() + 2 * start;
        vectorized.ProcessSamples({frames + 1, 2}, {frames, 2}, kTrialFrames);
    };
    return CompareSpeed(trials(feedPlain), trials(feedVectorized), kRounds);
}

const CBenchmark kAnalyser("analyser", "ANALYSER_BENCH_ALONE", [] {
    ReportLoops("analyser", MeasureLoops(121));
    ReportLoops("analyser_241_bins", MeasureLoops(241));
});

}  // namespace
}  // namespace Bench
