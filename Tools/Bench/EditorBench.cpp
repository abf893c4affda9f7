// The built DLL's editor with the factory skin: what it costs the GUI thread, and what it costs the audio thread.

#include <algorithm>
#include <future>

#include "Tests/Support/AudioBlock.h"
#include "Tools/Bench/Benchmark.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

namespace Bench {
namespace {

using namespace TestHost;
using Times = std::vector<double>;

double MeasureMs(const std::function<void()>& work) { return 1000 * MeasureSeconds(work); }

double GetPercentile(Times times, int percent) {
    std::ranges::sort(times);
    return times[(times.size() - 1) * percent / 100];
}

void HandleWaitingMessages() {
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
}

/// Until the editor has been painted.
double MeasureOpening(IBaseFilter& filter) {
    std::optional<CPageWindow> page;
    return MeasureMs([&] {
        page.emplace(filter);
        HandleWaitingMessages();
    });
}

void ReportOpening(IBaseFilter& filter) {
    Report("editor_first_open_ms", MeasureOpening(filter));
    Times times(15);
    for (double& time : times) time = MeasureOpening(filter);
    Report("editor_open_ms", GetPercentile(times, 50));
}

/// A frame is all that the editor does about new curves.
void ReportFrames(IBaseFilter& filter, CAudioRig& rig) {
    constexpr DWORD kUntilTimersAreDueMs = 60;
    const CPageWindow page(filter);
    const std::string noise = ToBytes<float>(Quarn::Testing::MakeNoise(4 * CAudioRig::kBlockFrames));
    Times times(60);
    for (double& time : times) {
        rig.Send(noise);
        Sleep(kUntilTimersAreDueMs);
        time = MeasureMs(HandleWaitingMessages);
    }
    Report("editor_frame_ms", GetPercentile(times, 50));
}

/// Five seconds of noise in real time.
Times MeasureBlocks(CAudioRig& rig) {
    const std::string block = ToBytes<float>(Quarn::Testing::MakeNoise(2 * CAudioRig::kBlockFrames));
    Times times(5 * kSampleRate / CAudioRig::kBlockFrames);
    for (double& time : times) {
        time = MeasureMs([&] { rig.Send(block); });
        Sleep(1000 * CAudioRig::kBlockFrames / kSampleRate);
    }
    return times;
}

void ReportBlocks(const std::string& condition, const Times& times) {
    Report(("block_median_ms_" + condition).c_str(), GetPercentile(times, 50));
    Report(("block_worst_ms_" + condition).c_str(), GetPercentile(times, 100));
}

void ReportBlocksWithEditor(IBaseFilter& filter, CAudioRig& rig) {
    CPageWindow page(filter);
    auto times = std::async(std::launch::async, [&] {
        Times measured = MeasureBlocks(rig);
        PostMessageA(page.GetHandle(), WM_CLOSE, 0, 0);
        return measured;
    });
    page.Run(std::nullopt);
    ReportBlocks("editor_open", times.get());
}

const CBenchmark kEditor([] {
    const QuarnExt::DXPlugin::CComScope com;
    const CServerLibrary library("Ambrel.dll");
    Check(library.Register(), "register the plug-in");

    const auto filter = CreatePlugin();
    CAudioRig rig(filter);
    rig.SetSink([](std::string_view) { return S_OK; });
    rig.Run();

    ReportOpening(*filter.Get());
    ReportFrames(*filter.Get(), rig);
    ReportBlocks("editor_closed", MeasureBlocks(rig));
    ReportBlocksWithEditor(*filter.Get(), rig);
    library.Unregister();
});

}  // namespace
}  // namespace Bench
