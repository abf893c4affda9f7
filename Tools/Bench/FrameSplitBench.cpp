// Where a frame of the factory skin goes. The editor is built into this program from the same code as the DLL's, so
// that the framework's frame recorder reaches it.

#include <cxxabi.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "PluginsFilters/Ambrel.h"
#include "PluginsFilters/Maker.h"
#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginConfig.h"
#include "Quarn/GUI/FrameTimes.h"
#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "QuarnExt/DXPlugin/Base/ComServer.h"
#include "QuarnExt/DXPlugin/ClassIds.h"
#include "QuarnExt/DXPlugin/DXPlugPropPage.h"
#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/TestFilter.h"
#include "Tools/Bench/Benchmark.h"
#include "Tools/Bench/EditorFrames.h"

namespace Bench {
namespace {

using namespace QuarnExt::DXPlugin;
using Quarn::GUI::EFrameStage;
using Seconds = std::chrono::duration<double>;

// Each process warms the editor up, then times many frames; the figures are the medians of some processes', so that
// what one process meets all through its life, its heap's layout or the machine of those seconds, moves none of them.
constexpr int kWarmUpFrames = 20;
constexpr int kFrames = 120;
constexpr int kProcesses = 5;

/// The widget's class, without its namespaces, and its place in the window.
std::string Describe(const Quarn::GUI::ILightWidget& widget) {
    int status = 0;
    char* const demangled = abi::__cxa_demangle(typeid(widget).name(), nullptr, nullptr, &status);
    std::string name = status == 0 ? demangled : typeid(widget).name();
    std::free(demangled);
    if (const auto end = name.find('<'); end != std::string::npos) name.erase(end);
    if (const auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    const Quarn::Core::C2DPoint place = widget.GetPositionInHost();
    return name + "@" + std::to_string(place.x) + "," + std::to_string(place.y);
}

double GetMedian(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[(values.size() - 1) / 2];
}

class CSplit final : public Quarn::GUI::IFrameRecorder {
public:
    void AddStageTime(EFrameStage stage, Seconds time) override { m_frame[stage] += time; }
    void AddWidgetTime(const Quarn::GUI::ILightWidget& widget, Seconds time) override {
        m_frame[EFrameStage::Widgets] += time;
        auto [place, isNew] = m_widgets.try_emplace(&widget);
        if (isNew) place->second.name = Describe(widget) + "#" + std::to_string(++m_namesakes[Describe(widget)]);
        place->second.time += time;
    }

    /// Files what the frame's stages took, for the next frame to begin anew.
    void EndFrame() { m_frames.push_back(std::exchange(m_frame, {})); }

    /// In milliseconds, the median of each frame's: the stages, their total and what the frames took besides; then
    /// each widget that drew, over all frames, the costliest first.
    void Report(const std::vector<double>& frameTimes) const {
        const auto frames = static_cast<int>(m_frames.size());
        const auto ms = [](Seconds time) { return 1000 * time.count(); };
        const auto stageTime = [](const Stages& stages, EFrameStage stage) {
            const auto found = stages.find(stage);
            return found == stages.end() ? Seconds{} : found->second;
        };
        const std::pair<EFrameStage, const char*> stages[] = {
            {EFrameStage::Timers, "timers"},
            {EFrameStage::Widgets, "widgets"},
            {EFrameStage::Composition, "composition"},
            {EFrameStage::Copy, "copy"},
        };
        std::vector<double> totals(frames);
        for (int frame = 0; frame < frames; ++frame) {
            for (const auto& [stage, name] : stages) totals[frame] += ms(stageTime(m_frames[frame], stage));
        }
        for (const auto& [stage, name] : stages) {
            std::vector<double> times(frames);
            for (int frame = 0; frame < frames; ++frame) times[frame] = ms(stageTime(m_frames[frame], stage));
            Bench::Report(("editor_frame_split_ms." + std::string(name)).c_str(), GetMedian(times));
        }
        Bench::Report("editor_frame_split_ms.total", GetMedian(totals));
        // The system's work in fetching the messages, and windows that are not the framework's.
        std::vector<double> elsewhere(frames);
        for (int frame = 0; frame < frames; ++frame) elsewhere[frame] = frameTimes[frame] - totals[frame];
        Bench::Report("editor_frame_split_ms.elsewhere", GetMedian(elsewhere));

        std::vector<std::pair<Seconds, std::string>> widgets;
        for (const auto& [widget, entry] : m_widgets) widgets.emplace_back(entry.time, entry.name);
        std::ranges::sort(widgets, std::greater{});
        for (const auto& [time, name] : widgets)
            Bench::Report(("editor_frame_widget_ms." + name).c_str(), ms(time) / frames);
    }

private:
    using Stages = std::map<EFrameStage, Seconds>;
    struct CWidgetEntry {
        std::string name;
        Seconds time{};
    };

    Stages m_frame;  // the frame under way
    std::vector<Stages> m_frames;
    std::map<const Quarn::GUI::ILightWidget*, CWidgetEntry> m_widgets;  // widgets die only with the editor
    std::map<std::string, int> m_namesakes;
};

std::unique_ptr<CUnknown> CreatePage(IUnknown* outer, HRESULT*) { return CreateDXPlugPropPage(outer); }

/// Makes this program serve the property page itself, so that the page opens the editor of a filter made here.
class CPageClassRegistration {
public:
    CPageClassRegistration() {
        TComPtr<IUnknown> factory;
        TestHost::Check(
            GetClassObject(kTemplates, kPageClassId, IID_IUnknown, reinterpret_cast<void**>(factory.GetAddressOf())),
            "make the page's factory");
        TestHost::Check(
            CoRegisterClassObject(kPageClassId, factory.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_cookie),
            "serve the page");
    }
    ~CPageClassRegistration() { CoRevokeClassObject(m_cookie); }

private:
    static constexpr CFactoryTemplate kTemplates[] = {{L"Page", &kPageClassId, CreatePage, nullptr}};
    DWORD m_cookie = 0;
};

/// An editor in this program looks for its data beside the program, under the program's name.
void ShareDataFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    const std::filesystem::path program(path);
    const auto folder = [&](const char* name) { return program.parent_path() / (std::string(name) + " data"); };
    const std::filesystem::path copy = folder(program.stem().string().c_str());
    std::filesystem::remove_all(copy);
    std::filesystem::copy(folder("Ambrel"), copy, std::filesystem::copy_options::recursive);
}

void MeasureSplit() {
    ShareDataFolder();
    const CComScope com;
    const CPageClassRegistration page;
    using namespace Quarn::Audio;
    const auto filter =
        Quarn::Testing::MakeFilter(Plugin::GetStaticSettings(), std::make_unique<PluginsFilters::CAmbrel>(),
                                   std::make_unique<Plugin::CAudioPluginSkinGUI>(PluginsFilters::kWebAddress));
    TestHost::CAudioRig rig(TComPtr<IBaseFilter>(filter.Get()));
    rig.SetSink([](std::string_view) { return S_OK; });
    rig.Run();

    CSplit split;
    CEditorFrames frames(*filter.Get(), rig);
    frames.Run(kWarmUpFrames);
    Quarn::GUI::SetFrameRecorder(&split);
    const SFrameTimes times = frames.Run(kFrames, [&] { split.EndFrame(); });
    Quarn::GUI::SetFrameRecorder(nullptr);
    split.Report(times.ms);
}

const CBenchmark kFrameSplit("frame_split", "FRAME_SPLIT_BENCH_ALONE", MeasureSplit, kProcesses);

}  // namespace
}  // namespace Bench
