// The whole filter, from pin to pin, against the bare analyser on the same float blocks.

#include "PluginsFilters/Ambrel.h"
#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/TestFilter.h"
#include "Tools/Bench/Benchmark.h"
#include "Tools/TestHost/AudioRig.h"

namespace Bench {
namespace {

using namespace QuarnExt::DXPlugin;
using TestHost::CAudioRig;

// Many short trials, as for the analyser: on a shared machine a long one seldom runs undisturbed.
constexpr int kBlocks = 10;
constexpr int kRounds = 600;

const CBenchmark kFilter("filter", "FILTER_BENCH_ALONE", [] {
    Quarn::Testing::CAudioBlock block(2, Quarn::Testing::MakeNoise(2 * CAudioRig::kBlockFrames));
    PluginsFilters::CAmbrel analyser;
    Quarn::Testing::StartCore(analyser);

    const CComScope com;
    Quarn::Testing::CTestInstallation installation;
    const auto filter = Quarn::Testing::MakeFilter(installation, std::make_unique<PluginsFilters::CAmbrel>());
    CAudioRig rig(filter);
    rig.SetSink([](std::string_view) { return S_OK; });
    rig.Run();

    // One sample over and over, because the time of the system's allocator is not the filter's.
    CDXPlugInputPin& input = filter->GetInputPin();
    const auto sample =
        Quarn::Testing::MakeSample(*input.GetCurrentAllocator().Get(), TestHost::ToBytes<float>(block.samples));

    const auto runFilter = [&] {
        for (int i = 0; i < kBlocks; ++i) TestHost::Check(input.Receive(sample.Get()), "process audio");
    };
    const auto runAnalyser = [&] {
        for (int i = 0; i < kBlocks; ++i) analyser.Process(block.GetArgs());
    };
    Report("filter_cost_ratio", CompareSpeed(runFilter, runAnalyser, kRounds).GetRatio());
});

}  // namespace
}  // namespace Bench
