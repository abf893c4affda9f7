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

/// Until the editor has been painted. What closing it leaves to the system, the display and the messages that follow,
/// is done before the next opening, not in it.
double MeasureOpening(IBaseFilter& filter) {
    constexpr DWORD kSettlingMs = 100;
    double ms = 0;
    {
        std::optional<CPageWindow> page;
        ms = MeasureMs([&] {
            page.emplace(filter);
            HandleWaitingMessages();
        });
    }
    HandleWaitingMessages();
    Sleep(kSettlingMs);
    HandleWaitingMessages();
    return ms;
}

// The later openings and the frames are timed in batches that take turns through the process's life. Work elsewhere
// on the machine, on processors that this benchmark leaves to others, slowed all that runs on its own processor, the
// editor, Wine's server and the display alike, by up to half for spells of seconds, as it slowed a plain loop there;
// a median moved by some 10 % with how much of a run such spells took. Each figure is therefore the lower quartile of
// the process's openings or frames, which lies outside the spells as long as a quarter of its batches do, and the
// processor time beside it the mean of all of them.
constexpr int kBatches = 8;
constexpr int kOpeningsPerBatch = 4;
constexpr int kFramesPerBatch = 25;
constexpr int kQuartile = 25;
// Until the curves' envelopes have taken in the noise; after that, past a new page's first paint.
constexpr int kFirstWarmUpFrames = 20;
constexpr int kWarmUpFrames = 5;

/// The first opening; then the later openings' and the frames' lower quartiles, each beside the GUI thread's processor
/// time for each over all of them, some seconds of it. Each opening and each frame is timed whole: a frame is all that
/// the editor does about new curves.
void ReportOpeningsAndFrames(IBaseFilter& filter, CAudioRig& rig) {
    Report("editor_first_open_ms", MeasureOpening(filter));
    Times openings, frames;
    double openingSeconds = 0, frameMs = 0;
    for (int batch = 0; batch < kBatches; ++batch) {
        const double cpuBefore = GetThreadSeconds();
        for (int opening = 0; opening < kOpeningsPerBatch; ++opening) openings.push_back(MeasureOpening(filter));
        openingSeconds += GetThreadSeconds() - cpuBefore;

        CEditorFrames page(filter, rig);
        page.Run(batch == 0 ? kFirstWarmUpFrames : kWarmUpFrames);
        const SFrameTimes times = page.Run(kFramesPerBatch);
        frames.insert(frames.end(), times.ms.begin(), times.ms.end());
        frameMs += times.cpuMsPerFrame * kFramesPerBatch;
    }
    // The time that a quarter of the openings beat, rather than half of them.
    Report("editor_open_ms", GetPercentile(openings, kQuartile));
    Report("editor_open_cpu_ms", 1000 * openingSeconds / static_cast<double>(openings.size()));
    // The time that a quarter of the frames beat, rather than half of them.
    Report("editor_frame_ms", GetPercentile(frames, kQuartile));
    Report("editor_frame_cpu_ms", frameMs / static_cast<double>(frames.size()));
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

/// The built DLL, registered for as long as this lives, and a filter of it that takes noise.
struct SRegisteredPlugin {
    const QuarnExt::DXPlugin::CComScope com;
    const CServerLibrary library{"Ambrel.dll"};
    const int registration = (Check(library.Register(), "register the plug-in"), 0);  // before the filter is made
    const TComPtr<IBaseFilter> filter = CreatePlugin();
    CAudioRig rig{filter};

    SRegisteredPlugin() {
        rig.SetSink([](std::string_view) { return S_OK; });
        rig.Run();
    }
    ~SRegisteredPlugin() { library.Unregister(); }
};

// Some processes open the editor, all through their lives, half as dear again in processor time as others do, while
// their frames cost the same; neither one processor for all of it nor openings spread over the process's life avoid
// that, so the figures are the median of some processes'.
constexpr int kEditorProcesses = 5;

const CBenchmark kEditor(
    "editor", "EDITOR_BENCH_ALONE",
    [] {
        SRegisteredPlugin plugin;
        ReportOpeningsAndFrames(*plugin.filter.Get(), plugin.rig);
    },
    kEditorProcesses);

const CBenchmark kEditorBlocks("editor_blocks", "EDITOR_BENCH_ALONE", [] {
    SRegisteredPlugin plugin;
    SaveFixedState("build/editor_fixed_state.png");
    ReportBlocks("editor_closed", MeasureBlocks(plugin.rig));
    ReportBlocksWithEditor(*plugin.filter.Get(), plugin.rig);
});

}  // namespace
}  // namespace Bench
