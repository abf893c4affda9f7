// The built DLL's editor with the factory skin: what it costs the GUI thread, and what it costs the audio thread.

#include <algorithm>
#include <cstdio>
#include <future>

#include "Tools/Bench/EditorFrames.h"

namespace Bench {
namespace {

using namespace TestHost;
using Times = std::vector<double>;

double MeasureMs(const std::function<void()>& work) { return 1000 * MeasureSeconds(work); }

double GetPercentile(Times times, int percent) {
    std::ranges::sort(times);
    return times[(times.size() - 1) * percent / 100];
}

/// Until the editor has been painted.
double MeasureOpening(IBaseFilter& filter) {
    std::optional<CPageWindow> page;
    return MeasureMs([&] {
        page.emplace(filter);
        HandleWaitingMessages();
    });
}

/// The later openings' median, and the GUI thread's processor time for each, over all of them.
void ReportOpening(IBaseFilter& filter) {
    constexpr int kOpenings = 25;
    Report("editor_first_open_ms", MeasureOpening(filter));
    Times times(kOpenings);
    const double cpuBefore = GetThreadSeconds();
    for (double& time : times) time = MeasureOpening(filter);
    const double cpuMs = 1000 * (GetThreadSeconds() - cpuBefore) / kOpenings;
    Report("editor_open_ms", GetPercentile(times, 50));
    Report("editor_open_cpu_ms", cpuMs);
}

/// A frame is all that the editor does about new curves: the median of many after some to warm up, and the GUI
/// thread's processor time for each over all of them, some seconds of it.
void ReportFrames(IBaseFilter& filter, CAudioRig& rig) {
    CEditorFrames frames(filter, rig);
    frames.Run(20);
    const SFrameTimes times = frames.Run(200);
    Report("editor_frame_ms", GetPercentile(times.ms, 50));
    Report("editor_frame_cpu_ms", times.cpuMsPerFrame);
}

/// A new filter's editor after the same audio, in every run: a picture to compare byte for byte across changes that
/// must not change what it draws.
void SaveFixedState(const std::string& path) {
    const auto filter = CreatePlugin();
    CAudioRig rig(filter);
    rig.SetSink([](std::string_view) { return S_OK; });
    rig.Run();
    rig.Send(ToBytes<float>(Quarn::Testing::MakeNoise(2 * kSampleRate)));
    CPageWindow page(*filter.Get());
    page.Run(std::chrono::milliseconds(500));
    page.SaveScreenshot(path);
}

struct SBlocks {
    /// What the plug-in took for each block.
    Times ms;
    /// When each began, in seconds into the run.
    Times startedAt;
};

/// Five seconds of noise in real time. The clock runs from the moment that the host hands the plug-in a block until
/// the block has come out: the sample is taken from the allocator before, which may wait for Wine's server, and given
/// back after.
SBlocks MeasureBlocks(CAudioRig& rig) {
    const std::string block = ToBytes<float>(Quarn::Testing::MakeNoise(2 * CAudioRig::kBlockFrames));
    const std::size_t count = 5 * kSampleRate / CAudioRig::kBlockFrames;
    SBlocks blocks{Times(count), Times(count)};
    for (std::size_t index = 0; index < count; ++index) {
        const auto sample = rig.TakeBlock(block);
        blocks.startedAt[index] = GetRunSeconds();
        blocks.ms[index] = MeasureMs([&] { rig.SendBlock(*sample.Get()); });
        Sleep(1000 * CAudioRig::kBlockFrames / kSampleRate);
    }
    return blocks;
}

/// Also says when the worst block fell, on a line that is no figure.
void ReportBlocks(const std::string& condition, const SBlocks& blocks) {
    Report(("block_median_ms_" + condition).c_str(), GetPercentile(blocks.ms, 50));
    Report(("block_worst_ms_" + condition).c_str(), GetPercentile(blocks.ms, 100));
    const auto worst = static_cast<std::size_t>(std::ranges::max_element(blocks.ms) - blocks.ms.begin());
    std::printf("block_worst_when_%s %.2f s into the run, block %zu of %zu\n", condition.c_str(),
                blocks.startedAt[worst], worst + 1, blocks.ms.size());
}

void ReportBlocksWithEditor(IBaseFilter& filter, CAudioRig& rig) {
    CPageWindow page(filter);
    auto blocks = std::async(std::launch::async, [&] {
        SBlocks measured = MeasureBlocks(rig);
        PostMessageA(page.GetHandle(), WM_CLOSE, 0, 0);
        return measured;
    });
    page.Run(std::nullopt);
    ReportBlocks("editor_open", blocks.get());
}

const CBenchmark kEditor("editor", "EDITOR_BENCH_ALONE", [] {
    const QuarnExt::DXPlugin::CComScope com;
    const CServerLibrary library("Ambrel.dll");
    Check(library.Register(), "register the plug-in");

    const auto filter = CreatePlugin();
    CAudioRig rig(filter);
    rig.SetSink([](std::string_view) { return S_OK; });
    rig.Run();

    ReportOpening(*filter.Get());
    ReportFrames(*filter.Get(), rig);
    SaveFixedState("build/editor_fixed_state.png");
    ReportBlocks("editor_closed", MeasureBlocks(rig));
    ReportBlocksWithEditor(*filter.Get(), rig);
    library.Unregister();
});

}  // namespace
}  // namespace Bench
