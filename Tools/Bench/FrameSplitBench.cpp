// Where a frame of the factory skin goes. The editor is built into this program from the same code as the DLL's, so
// that the framework's frame recorder reaches it.

#include <cxxabi.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <numeric>
#include <string>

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

constexpr int kFrames = 60;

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

class CSplit final : public Quarn::GUI::IFrameRecorder {
public:
    void AddStageTime(EFrameStage stage, Seconds time) override { m_stages[stage] += time; }
    void AddWidgetTime(const Quarn::GUI::ILightWidget& widget, Seconds time) override {
        m_stages[EFrameStage::Widgets] += time;
        auto [place, isNew] = m_widgets.try_emplace(&widget);
        if (isNew) place->second.name = Describe(widget) + "#" + std::to_string(++m_namesakes[Describe(widget)]);
        place->second.time += time;
    }

    /// Per frame, in milliseconds: the stages, what the frames took besides, then each widget that drew, the costliest
    /// first.
    void Report(const std::vector<double>& frameTimes) const {
        const auto frames = static_cast<int>(frameTimes.size());
        const auto perFrame = [&](Seconds time) { return 1000 * time.count() / frames; };
        const std::pair<EFrameStage, const char*> stages[] = {
            {EFrameStage::Timers, "timers"},
            {EFrameStage::Widgets, "widgets"},
            {EFrameStage::Composition, "composition"},
            {EFrameStage::Copy, "copy"},
        };
        Seconds total{};
        for (const auto& [stage, name] : stages) {
            const auto found = m_stages.find(stage);
            const Seconds time = found == m_stages.end() ? Seconds{} : found->second;
            total += time;
            Bench::Report(("editor_frame_split_ms." + std::string(name)).c_str(), perFrame(time));
        }
        Bench::Report("editor_frame_split_ms.total", perFrame(total));
        // The system's work in fetching the messages, and windows that are not the framework's.
        const double whole = std::accumulate(frameTimes.begin(), frameTimes.end(), 0.0) / frames;
        Bench::Report("editor_frame_split_ms.elsewhere", whole - perFrame(total));

        std::vector<std::pair<Seconds, std::string>> widgets;
        for (const auto& [widget, entry] : m_widgets) widgets.emplace_back(entry.time, entry.name);
        std::ranges::sort(widgets, std::greater{});
        for (const auto& [time, name] : widgets)
            Bench::Report(("editor_frame_widget_ms." + name).c_str(), perFrame(time));
    }

private:
    struct CWidgetEntry {
        std::string name;
        Seconds time{};
    };

    std::map<EFrameStage, Seconds> m_stages;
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

const CBenchmark kFrameSplit([] {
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
    frames.Run(kFrames / 4);
    Quarn::GUI::SetFrameRecorder(&split);
    const std::vector<double> times = frames.Run(kFrames);
    Quarn::GUI::SetFrameRecorder(nullptr);
    split.Report(times);
});

}  // namespace
}  // namespace Bench
