// The analyser's vector code against a plain loop over the bins, on noise, with the default envelopes.

#include "PluginsFilters/StereoDistribution.h"
#include "Tests/Support/AudioBlock.h"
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

double MeasureSpeedup(int binCount) {
    const std::vector<float> noise = Quarn::Testing::MakeNoise(2 * kFrames);
    const auto feed = [&](auto& analyser) {
        return [&analyser, &noise, start = 0]() mutable {
            for (int k = start; k < start + kTrialFrames; ++k) analyser.ProcessSample(noise[2 * k + 1], noise[2 * k]);
            start = (start + kTrialFrames) % kFrames;
        };
    };

    Quarn::Testing::CPlainBins plain(binCount, 0, kReleaseSamples);
    PluginsFilters::CStereoDistribution vectorized;
    vectorized.SetResolution(binCount, 0, kReleaseSamples);
    return CompareSpeed(feed(plain), feed(vectorized), kRounds);
}

const CBenchmark kAnalyser([] {
    Report("analyser_speedup", MeasureSpeedup(121));
    Report("analyser_241_bins_speedup", MeasureSpeedup(241));
});

}  // namespace
}  // namespace Bench
