#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include "Quarn/SkinEngine/UI/GUISkinWindow.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/LogLines.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::Testing {

/// A skinned window that keeps its errors and warnings, and apart from them the information that it logs, as
/// `LogLines` words them, in place of showing them.
class CReportingSkinWindow : public SkinEngine::CGUISkinWindow {
public:
    std::vector<std::string> problems;
    std::vector<std::string> notes;

protected:
    void Report(CoreUtilities::CMemMessageLog& log) override {
        for (const std::string& line : LogLines(log)) {
            (line.starts_with("info: ") ? notes : problems).push_back(line);
        }
    }
};

/// Loads skins from text into a real window. Points are the skin's.
class CSkinHost {
public:
    explicit CSkinHost(const Core::C2DSize& screenArea = {400, 300}) : host(screenArea) {}

    /// Puts an opaque or translucent picture of one colour, 0xAARRGGBB, beside the skin.
    void WriteImage(std::string_view name, const Core::C2DSize& size, std::uint32_t color) const {
        WritePng(folder.Path(name), size, std::vector<std::uint32_t>(size.width * size.height, color));
    }

    /// The first half of `Load`. Objects that are added to the model after it can be named by the skin.
    bool PreParse(std::string_view skin) {
        window.Destroy();
        window.problems.clear();
        window.notes.clear();
        const std::string path = folder.Write("skin.xml", skin);
        window.SetSkinPath(path.c_str());
        return window.PreParseSkin(path.c_str()) != nullptr;
    }

    bool Open() {
        window.SetVisible(true);
        if (!window.Create(host.GetWidget())) return false;
        PumpMessages();
        const std::vector<HWND> children = GetChildWindows(window.GetHandle());
        mouse = CMouse(children.empty() ? window.GetHandle() : children.back());
        return true;
    }

    /// Replaces the skin. Only properties and parameters that it refers to, or that are `wanted`, come to exist. Fails
    /// for warnings too, and says why.
    testing::AssertionResult Load(std::string_view skin, std::initializer_list<const char*> wanted = {}) {
        for (const char* id : wanted) GetModel().GetExposure().Expose(id);
        if (PreParse(skin) && Open() && window.problems.empty()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << testing::PrintToString(window.problems);
    }

    SkinEngine::ISkinModel& GetModel() { return window.GetContent().GetModel(); }

    /// Null when the model has no such object of that kind.
    template <class Face>
    Face* Find(const char* id) {
        Runtime::IDynamicObject* entry = GetModel().GetObjects().Find(id);
        return entry ? SkinEngine::GetFace<Face>(*entry) : nullptr;
    }

    /// Ends the test when there is none.
    template <class Face>
    Face& Get(const char* id) {
        if (Face* object = Find<Face>(id)) return *object;
        throw std::runtime_error(std::string("no such object in the skin: ") + id);
    }

    float GetValue(const char* id) { return Get<DataModel::IConstParam>(id).GetValue(); }
    void SetValue(const char* id, float value) { Get<DataModel::IParam>(id).SetValue(value); }

    /// Paints only what was invalidated. Native widgets are shown and hidden only by `PumpMessages`.
    std::unique_ptr<CCanvas> Capture() const { return CaptureWindow(window.GetHandle()); }
    Graphics::CRGBColor GetColor(const Core::C2DPoint& point) const { return Capture()->GetColor(point.x, point.y); }

    CTempFolder folder;
    CHostWindow host;
    CReportingSkinWindow window;
    /// Aimed at the skin's lowest child window, which in light mode holds all its light widgets.
    CMouse mouse{HWND{}};
};

}  // namespace Quarn::Testing
