#pragma once

#include <gmock/gmock.h>

#include "Quarn/Serialization/HistoryManager.h"
#include "Tests/Support/SkinHost.h"

namespace Quarn::Testing {

/// Counts the undo steps.
class CStepCounter : public Serialization::IHistoryManager {
public:
    void SaveState() override { ++steps; }

    bool CanRedo() const override { return false; }
    bool CanUndo() const override { return false; }
    void Redo() override {}
    void Undo() override {}
    void UpdateState() override {}
    void Clear() override {}
    Core::IEventProvider& GetRedoChangedEvent() const override { return m_neverFires; }
    Core::IEventProvider& GetUndoChangedEvent() const override { return m_neverFires; }

    int steps = 0;

private:
    mutable Core::CEventProvider m_neverFires;
};

/// A letter of `CCanvas::GetRows` for each square of 10 pixels of the window, with a slash between the rows.
inline std::string GetSquares(HWND window) {
    const std::vector<std::string> pixels = CaptureWindow(window)->GetRows();
    std::string squares;
    for (std::size_t y = 5; y < pixels.size(); y += 10) {
        if (y > 5) squares += '/';
        for (std::size_t x = 5; x < pixels[y].size(); x += 10) squares += pixels[y][x];
    }
    return squares;
}

/// For skins made of the tags BOX and FADER, which are 10 pixels square, as is the white picture "w.png".
class CSkinTest : public testing::Test, public CSkinHost {
protected:
    CSkinTest() {
        WriteImage("w.png", {10, 10}, 0xFFFFFFFF);
        window.SetHistoryManager(&history);
    }

    /// The squares of the skin's window, once the waiting messages are handled.
    std::string GetSquares() const {
        PumpMessages();
        return Testing::GetSquares(window.GetHandle());
    }

    /// Square frames of one colour each, from top to bottom.
    void WriteStrip(std::string_view name, int side, std::initializer_list<std::uint32_t> colors) const {
        std::vector<std::uint32_t> pixels;
        for (const std::uint32_t color : colors) pixels.insert(pixels.end(), side * side, color);
        WritePng(folder.Path(name), {side, side * static_cast<int>(colors.size())}, pixels);
    }

    /// Null when no tooltip exists.
    static HWND FindTooltip() { return FindWindowA("tooltips_class32", nullptr); }

    CStepCounter history;
};

/// Runs each test with light widgets and with a window for each widget.
class CLightModesTest : public CSkinTest, public testing::WithParamInterface<bool> {
protected:
    /// Inside the skin, R, G and B are boxes in those colours.
    testing::AssertionResult LoadBody(const std::string& rootAttributes, const std::string& body,
                                      std::initializer_list<const char*> wanted = {}) {
        return Load(std::string("<SKIN light_mode='") + (GetParam() ? "true" : "false") + "' " + rootAttributes + R"(>
            <DEFINE>
              <R base_type="BOX" text_color="#FF0000"/><G base_type="BOX" text_color="#00FF00"/>
              <B base_type="BOX" text_color="#0000FF"/>
            </DEFINE>)" +
                        body + "</SKIN>",
                    wanted);
    }
};

}  // namespace Quarn::Testing
