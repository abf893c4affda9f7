/*
 * Checks the shipped editor from the outside: simulated mouse input goes in, and screen pixels,
 * parameter values and saved state come out. The fixture opens a page on one filter before each
 * test starts. Play streams sound through that filter by way of a rig, IsFilled reads the
 * resulting plot, and Param reads back what a click or drag has set. Where a result may arrive
 * late, PumpUntil keeps handling messages until it is there.
 */
#include <gmock/gmock.h>

#include <optional>

#include "Tests/Support/FactorySkin.h"
#include "Tests/Support/FakeHost.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/StateChunk.h"
#include "Tests/Support/TempFolder.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

#include <commctrl.h>

namespace {

using namespace Quarn::Testing;
using Quarn::Core::C2DPoint;
using testing::Contains;
using testing::HasSubstr;

// Only the indices that the tests name are listed. The knobs reach the others as kPrecision +
// knob, so knob 6 is index 7, kGain. The last three follow on as 8, 9 and 10.
enum EParam : DWORD { kBypass, kPrecision, kRelease = 3, kGain = 7, kResetPeak, kResetAverage, kPanLaw };

// Places in the plot.
constexpr int kOuterLeft = 42, kLeft = 150, kCentre = 366, kRight = 582, kOuterRight = 690;
// Rows count downwards, so the smaller number is the higher level. A curve that reaches 0.1 but
// not 0.4 colours row 262 and leaves row 199 alone.
constexpr int kAtLevel0_1 = 262, kAtLevel0_4 = 199;

/// The editor as it ships. A message box fails the test.
class FactorySkin : public CInstalledPlugin {
protected:
    FactorySkin() { Open(); }

    // Also reopens the editor on the same filter. The old page is destroyed before the new one is
    // built, so the two never exist together.
    void Open() {
        m_page.reset();
        m_page.emplace(*m_filter.Get());
        PumpMessages();
    }

    HWND GetBackground() const { return FindSkinBackground(m_page->GetHandle()); }

    /// Replaces what the analyser has heard so far with a steady pair of samples.
    void Play(float left, float right) {
        // Interleaved, left then right: 8000 frames make 16000 samples.
        std::vector<float> samples;
        for (int i = 0; i < 8000; ++i) samples.insert(samples.end(), {left, right});
        m_rig.emplace(m_filter);
        m_rig->Run();
        m_rig->Process(TestHost::ToBytes<float>(samples));
    }

    /// The Instant curve is the only orange thing in the plot.
    bool IsFilled(int x, int y) const {
        // Grey fails the first test, since its red equals its blue, and pure red fails the second.
        // An orange such as 255, 160, 40 passes both.
        const auto color = GetWindowPixel(GetBackground(), {x, y});
        return color.red > color.blue + 60 && color.green > color.blue;
    }

    /// Whether a tooltip with this text is on the screen.
    static bool IsTipShown(const std::string& text) {
        // Walks the top-level tooltip windows, each search starting after the last one found,
        // until none is left.
        for (HWND tip = nullptr; (tip = FindWindowExA(nullptr, tip, "tooltips_class32", nullptr));) {
            char shown[1024] = "";
            TOOLINFOA tool{};
            // The full structure ends in a field that older common controls do not know, and they
            // refuse its size. The V2 size stops short of it.
            tool.cbSize = TTTOOLINFOA_V2_SIZE;
            tool.lpszText = shown;
            if (IsWindowVisible(tip) && SendMessageA(tip, TTM_ENUMTOOLSA, 0, reinterpret_cast<LPARAM>(&tool)) &&
                shown == text)
                return true;
        }
        return false;
    }

    float Param(DWORD index) const { return GetParam(m_filter.Get(), index); }
    void Click(const C2DPoint& point) { CMouse(GetBackground()).Click(point); }

    // Members are destroyed in reverse order: the page closes first, then the rig goes, and only
    // then is the filter's reference released.
    CModalDriver m_user;
    const QuarnExt::DXPlugin::TComPtr<IBaseFilter> m_filter = TestHost::CreatePlugin();
    std::optional<TestHost::CAudioRig> m_rig;
    std::optional<TestHost::CPageWindow> m_page;
};

TEST_F(FactorySkin, DrawsALeftOnlySignalAtTheLeftMark) {
    Play(0.5, 0);
    // Waiting for the mark comes first, because the checks for empty places below would also pass
    // on a plot that has not been drawn yet. With x = 142 and 158 empty, the mark is less than 16
    // pixels wide.
    ASSERT_TRUE(PumpUntil([&] { return IsFilled(kLeft, kAtLevel0_1); }));
    EXPECT_FALSE(IsFilled(kLeft, kAtLevel0_4));
    for (const int x : {kOuterLeft, kLeft - 8, kLeft + 8, kCentre, kRight, kOuterRight})
        EXPECT_FALSE(IsFilled(x, kAtLevel0_1)) << x;
}

TEST_F(FactorySkin, DrawsOppositePhaseInBothOuterZones) {
    Play(0.5, -0.5);
    ASSERT_TRUE(PumpUntil([&] { return IsFilled(kOuterLeft, kAtLevel0_1); }));
    EXPECT_TRUE(IsFilled(kOuterRight, kAtLevel0_1));
    for (const int x : {kLeft, kCentre, kRight}) EXPECT_FALSE(IsFilled(x, kAtLevel0_1)) << x;
}

TEST_F(FactorySkin, RemembersAHiddenCurveInTheState) {
    const auto isShown = [&] { return IsFilled(kCentre, kAtLevel0_1); };
    Play(0.5, 0.5);
    ASSERT_TRUE(PumpUntil(isShown));
    Click(kInstantEntry);
    EXPECT_FALSE(isShown());

    // Saved while the curve is hidden. The next click shows it again, so the loaded state has
    // something to change.
    const std::string hidden = SaveChunk(*m_filter.Get());
    Click(kInstantEntry);
    EXPECT_TRUE(isShown());
    // With the old page gone before the load, the new one can learn of the hidden curve only
    // through the filter.
    m_page.reset();
    ASSERT_EQ(LoadChunk(*m_filter.Get(), hidden), S_OK);
    Open();
    EXPECT_FALSE(isShown());
    // The curve's return shows that it was hidden and that its data was not lost.
    Click(kInstantEntry);
    EXPECT_TRUE(PumpUntil(isShown));
}

TEST_F(FactorySkin, EachKnobTurnsItsOwnParameterAndOneUndoTakesItBack) {
    // The values expected after dragging each knob 20 pixels up, in knob order. Knob 2, for
    // example, is index 3, kRelease, and must read 900.
    const float aTenthUp[] = {120, 50, 900, 0.1, 0.1, 10, 2.4};
    for (int knob = 0; knob < kKnobCount; ++knob) {
        const C2DPoint place = GetKnobPlace(knob);
        CMouse(GetBackground()).Drag(place, {place.x, place.y - 20});
        PumpMessages();
        EXPECT_NEAR(Param(kPrecision + knob), aTenthUp[knob], 1e-3) << knob;
    }

    // The last drag turned knob 6, kGain. One undo has to take back that whole drag and leave
    // index 6 at the 10 it was given before.
    Click(kUndoButton);
    ASSERT_TRUE(PumpUntil([&] { return Param(kGain) == 0; }));
    EXPECT_NEAR(Param(kGain - 1), 10, 1e-3);
    Click(kRedoButton);
    EXPECT_TRUE(PumpUntil([&] { return Param(kGain) > 2; }));
}

TEST_F(FactorySkin, ButtonsReachTheirParameters) {
    Click(kBypassButton);
    EXPECT_EQ(Param(kBypass), 1);

    // These parameters stay at 1 only while the button is held, so press and release are sent
    // apart. After a full click only the 0 would be seen.
    for (const auto& [place, param] : {std::pair(kResetPeakButton, kResetPeak), {kResetAverageButton, kResetAverage}}) {
        CMouse mouse(GetBackground());
        mouse.MoveTo(place);
        mouse.Press(place);
        EXPECT_EQ(Param(param), 1);
        mouse.Release(place);
        EXPECT_EQ(Param(param), 0);
    }

    // The answer is arranged before the click, because an open popup menu runs its own message
    // loop until something is chosen.
    m_user.ChooseMenuText("Linear");
    Click(kPanLawButton);
    EXPECT_TRUE(PumpUntil([&] { return Param(kPanLaw) == 2; }));
}

TEST_F(FactorySkin, ShowsATooltipOverEachKindOfControl) {
    const std::pair<C2DPoint, std::string> tips[] = {
        {GetKnobPlace(6), "Scales the curves. It does not change the audio."},
        {kBypassButton, "Stops the analysis. The audio passes unchanged either way."},
        {kPanLawButton, "Pan Law: how the balance of the two channels becomes a position."},
        {kResetPeakButton, "Starts the Max curve afresh."},
        {kInstantEntry, "The level at each position now. Click to hide or show it."},
    };
    for (const auto& [place, text] : tips) {
        // The control shows a tip only while the real pointer rests on it.
        POINT onScreen{place.x, place.y};
        ClientToScreen(GetBackground(), &onScreen);
        SetCursorPos(onScreen.x, onScreen.y);
        CMouse(GetBackground()).MoveTo(place);
        EXPECT_TRUE(PumpUntil([&] { return IsTipShown(text); })) << text;
    }
    // The pointer belongs to the whole desktop, so it is moved off the control before the next
    // test.
    SetCursorPos(0, 0);
}

TEST_F(FactorySkin, TheMenuOffersThePresetsTheManualAndTheLicences) {
    // The release value tells which preset was loaded. The order is 2000, 250, 700, so a choice
    // without effect leaves the previous value standing and the wait fails.
    const float releases[] = {700, 250, 2000};
    for (const int preset : {2, 1, 0}) {
        m_user.ChooseMenuItem({0, preset});
        Click(kMenuButton);
        EXPECT_TRUE(PumpUntil([&] { return Param(kRelease) == releases[preset]; })) << preset;
    }
    EXPECT_THAT(m_user.menus.at(0), Contains("User Manual"));
    EXPECT_THAT(m_user.menus.at(0), Contains("Legal Information"));
    EXPECT_THAT(ReadWholeFile(GetBuiltFile("Ambrel data/Legal/xerces-c.txt")), HasSubstr("Apache"));
}

}  // namespace
