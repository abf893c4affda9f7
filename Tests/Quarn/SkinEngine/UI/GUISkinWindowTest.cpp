#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "Quarn/GUI/ResourcesManager.h"
#include "Quarn/Graphics/FilmStrip.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/FontFile.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/KnobSkin.h"
#include "Tests/Support/LargeSkins.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/SmallStack.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Testing {
namespace {

using Core::C2DSize;

using GUISkinWindow = CSkinTest;

constexpr const char* kFaders = R"(<SKIN>
    <PARAM id="kept" max="10" default="1" persistent="true"/><PARAM id="loose" max="10"/>
    <FADER param_id="kept" image="w.png"/><FADER param_id="loose" image="w.png"/></SKIN>)";

/// Nothing when the window is not layered.
std::optional<int> GetAlpha(const CHostWindow& window) {
    BYTE alpha = 0;
    if (!GUI::Win32HasStyle(window.GetHandle(), WS_EX_LAYERED, GUI::EStyleKind::Extended)) return std::nullopt;
    GetLayeredWindowAttributes(window.GetHandle(), nullptr, &alpha, nullptr);
    return alpha;
}

int CALLBACK NoteFont(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

bool IsFontAvailable(const char* face) {
    CCanvas canvas(1, 1);
    bool found = false;
    EnumFontFamiliesA(canvas.GetSurface().GetDC(), face, NoteFont, reinterpret_cast<LPARAM>(&found));
    return found;
}

TEST_F(GUISkinWindow, GivesAnEmptySkinASizeAndTellsItWhenItIsLoaded) {
    ASSERT_TRUE(Load(R"(<SKIN name="Plain" author="Us">
                          <PARAM id="ready" max="1"/><PARAM_LINK from="window.loaded" to="ready"/></SKIN>)"));
    EXPECT_EQ(window.GetSize(), (C2DSize{20, 20}));
    EXPECT_STREQ(window.GetName(), "Plain");
    EXPECT_STREQ(window.GetEngineVersion(), "1.8");
    EXPECT_EQ(GetValue("ready"), 1);

    window.Destroy();
    EXPECT_FALSE(window.IsLoaded());
    EXPECT_FALSE(Find<DataModel::IParam>("ready"));
}

TEST_F(GUISkinWindow, LoadsAGoodSkinWithItsSavedStateAfterFailedOnes) {
    ASSERT_TRUE(Load(kFaders));
    SetValue("kept", 7);
    SetValue("loose", 7);

    EXPECT_FALSE(
        Load("<SKIN><PARAM id='kept' persistent='true'/><FADER param_id='kept'/><FADER param_id='x'/></SKIN>"));
    EXPECT_FALSE(PreParse("<SKIN><ROW></SKIN>"));
    // This one breaks off in the middle of the second pass.
    ASSERT_TRUE(PreParse(kFaders));
    folder.Write("skin.xml", "<SKIN><PARAM id='kept'/><ROW><FADER param_id='kept' system_widget='true'></SKIN>");
    EXPECT_FALSE(Open());

    ASSERT_TRUE(Load(kFaders));
    EXPECT_EQ(GetValue("kept"), 7);
    EXPECT_EQ(GetValue("loose"), 0);
}

/// A skin of 10 KB that repeats the factory skin's knob `count` times in a row, with its REPEAT on line 18.
std::string MakeKnobsSkin(int count) {
    const std::string skin = R"(<SKIN width="720" height="420" background_color="#0e1116">
    <PARAM id="p" min="0" max="1" default="0.5"/>
    <ROW>)" + MakeRepeatedKnobs(count, "p") +
                             "</ROW>\n    <!--";
    return skin + std::string(10240 - skin.size() - 10, ' ') + "--></SKIN>";
}

TEST_F(GUISkinWindow, RefusesASkinThatWouldBuildMoreThanALoadMay) {
    std::filesystem::create_directories(folder.Path("img"));
    WritePng(folder.Path("img/knob.png"), {20, 20 * 101}, std::vector<std::uint32_t>(20 * 20 * 101, 0xFF808080));
    EXPECT_TRUE(Load(MakeKnobsSkin(100)));
    ASSERT_TRUE(Load(kFaders));
    SetValue("kept", 7);

    // The parser admits this many, but the widgets would take half a minute to build and draw.
    EXPECT_FALSE(Load(MakeKnobsSkin(3000)));
    // Whatever spends the last units, the refusal names the widgets.
    EXPECT_THAT(window.problems,
                testing::ElementsAre(testing::AllOf(testing::StartsWith("error: Fatal error: loading would take more "
                                                                        "than the 75000000 units of work that one "
                                                                        "load may do: "),
                                                    testing::HasSubstr("for the REPEAT at line 18 of skin.xml"),
                                                    testing::HasSubstr("building widgets")),
                                     "error: Fatal error: skin parsing failed"));
    ASSERT_TRUE(Load(kFaders));
    EXPECT_EQ(GetValue("kept"), 7);
}

TEST_F(GUISkinWindow, SpendsOneBudgetOnBothPassesOfAnOpening) {
    // Each pass reads the variables anew: some 0.6 of what a load may cost, twice. Where the last units run out, in the
    // replay or in its substitutions, depends on the width of the build, and so does whether the refusal names the
    // work that spent most of the load after it.
    const auto skin = [](int count) {
        return "<SKIN><REPEAT count='" + std::to_string(count) +
               "'><VARIABLE id='v$index$' value='1'/></REPEAT></SKIN>";
    };
    EXPECT_TRUE(Load(skin(40000)));
    EXPECT_FALSE(Load(skin(80000)));
    EXPECT_THAT(window.problems,
                testing::ElementsAre(testing::AllOf(testing::HasSubstr("units of work that one load may do"),
                                                    testing::HasSubstr("for the REPEAT at line 1 of skin.xml")),
                                     "error: Fatal error: skin parsing failed"));
    EXPECT_TRUE(Load(kFaders));
}

TEST(GUISkinWindowStack, OpensOnAHostsStackTheDeepestNestingThatALoadLetsThrough) {
    // The test programs' main thread has twice the stack of a host's thread, where 2,500 levels overflowed it.
    // The window and its background are the first two levels.
    constexpr int kDeepest = SkinEngine::CSkinUIElementsHandler::kMostNesting - 2;
    // Widgets with windows of their own spend the budget before they nest as deep: the deepest of them that it lets
    // through, with a twentieth to spare for what their elements and the window cost.
    constexpr std::uint64_t kNativeLevel = SkinEngine::LoadWeights::kWidget + SkinEngine::LoadWeights::kNativeWidget;
    constexpr int kDeepestNative = std::min<int>(kDeepest, SkinEngine::LoadWeights::kLimit / kNativeLevel * 19 / 20);
    struct SOpening {
        bool opened = false;
        Graphics::CRGBColor drawn;
        std::size_t stack = 0;
        std::vector<std::string> problems;
    };
    SOpening light, native;
    const auto nested = [](int depth, const SOpening* opening, const SOpening& native) {
        std::string text = MakeNestedImagesSkin(depth);
        if (opening == &native) text.insert(std::string_view("<SKIN ").size(), "light_mode='false' ");
        return text;
    };
    bool refused = false;
    std::vector<std::string> problems;
    CSmallStackThread::Run([&](CSmallStackThread& thread) {
        CSkinHost skin;
        std::filesystem::create_directories(skin.folder.Path("img"));
        WritePng(skin.folder.Path("img/w.png"), {10, 10}, std::vector<std::uint32_t>(100, 0xFF808080));
        for (SOpening* opening : {&light, &native}) {
            const std::string text = nested(opening == &native ? kDeepestNative : kDeepest, opening, native);
            opening->stack = thread.Measure([&] {
                opening->opened = skin.Load(text);
                if (!opening->opened) return;
                RedrawWindow(skin.window.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
                opening->drawn = skin.GetColor({100, 40});
                skin.mouse.Click({100, 40});
                skin.window.Destroy();
            });
            opening->problems = skin.window.problems;
        }
        // Widgets in windows of their own are held to the same depth; their window has no background cell.
        refused = !skin.Load(nested(kDeepest + 2, &native, native));
        refused &= !skin.Load(nested(kDeepest + 1, &light, native));
        problems = skin.window.problems;
    });

    for (const SOpening& opening : {light, native}) {
        EXPECT_TRUE(opening.opened) << testing::PrintToString(opening.problems);
        EXPECT_EQ(opening.drawn, (Graphics::CRGBColor{0x80, 0x80, 0x80}));
        EXPECT_LT(opening.stack, kHostStack / 2);
    }
    EXPECT_TRUE(refused);
    EXPECT_THAT(problems,
                testing::ElementsAre("error: Fatal error: cells and widgets may nest no more than 512 deep, which a "
                                     "host's stack holds: the IMAGE at line 1 of skin.xml",
                                     "error: Fatal error: skin parsing failed"));
}

TEST_F(GUISkinWindow, CountsTheNestingOfItemsOnFromTheirPlaceInTheSkin) {
    const auto skin = [](int outer, int inner) {
        return "<SKIN>" + RepeatText("<COLUMN>", outer) + "<COLLECTION id='c' count='1'>" + RepeatText("<ROW>", inner) +
               "<BOX/>" + RepeatText("</ROW>", inner) + "</COLLECTION>" + RepeatText("</COLUMN>", outer) + "</SKIN>";
    };
    // With the window and its background, 512 levels.
    EXPECT_TRUE(Load(skin(500, 9)));
    EXPECT_FALSE(Load(skin(500, 10)));
    EXPECT_THAT(window.problems, testing::Contains(testing::HasSubstr("may nest no more than 512 deep")));
}

TEST_F(GUISkinWindow, ShowsTheErrorsOfASkinInAMessageBox) {
    SkinEngine::CGUISkinWindow plain;
    plain.SetSkinPath(folder.Write("bad.xml", "<SKIN><FADER param_id='x'/></SKIN>").c_str());
    CModalDriver user;
    user.AnswerMessageBox(IDOK);

    EXPECT_FALSE(plain.Create(host.GetWidget()));
    plain.GetReports().ShowAll(host.GetHandle());
    ASSERT_EQ(user.dialogs.size(), 1u);
    EXPECT_EQ(user.dialogs[0].caption, "Skin Parsing Error");
}

TEST_F(GUISkinWindow, MakesOneUndoStepOfADragThatChangesSavedState) {
    ASSERT_TRUE(Load(kFaders));
    CEventCounter modified(window.GetModifiedEvent());

    mouse.Drag({2, 15}, {6, 15});
    PumpMessages();
    EXPECT_EQ(history.steps, 0);
    EXPECT_EQ(modified.GetCount(), 0);

    mouse.Press({2, 5});
    mouse.MoveTo({4, 5});
    mouse.MoveTo({6, 5});
    EXPECT_EQ(history.steps, 0);
    mouse.Release({6, 5});
    PumpMessages();
    EXPECT_EQ(history.steps, 1);
    EXPECT_GT(modified.GetCount(), 0);
}

TEST_F(GUISkinWindow, ReleasesAnOutsideParameterWhenClosedInMidDrag) {
    CTestParam outside;
    ASSERT_TRUE(PreParse("<SKIN><FADER param_id='outside' image='w.png'/></SKIN>"));
    GetModel().AddObject("outside", outside);
    ASSERT_TRUE(Open());

    mouse.Press({2, 5});
    ASSERT_TRUE(outside.IsCaptured());
    window.Destroy();
    EXPECT_FALSE(outside.IsCaptured());
    EXPECT_FALSE(window.GetContent().IsCaptured());
}

TEST_F(GUISkinWindow, ReadsItsStateOpenOrClosedAndInTheOlderLayout) {
    ASSERT_TRUE(Load(kFaders));
    SetValue("kept", 7);
    const std::string saved = ToXml(window);
    ASSERT_THAT(saved, testing::StartsWith("<version>2</version><state>"));

    EXPECT_TRUE(window.DeSerialize(CXmlText("<version>2</version>")));
    EXPECT_EQ(GetValue("kept"), 1);

    const std::size_t lists = saved.find("<paramStates");
    const std::string older = "<version>1</version>" + saved.substr(lists, saved.rfind("</state>") - lists);
    mouse.Press({2, 15});
    EXPECT_TRUE(window.DeSerialize(CXmlText(older)));
    mouse.Release({2, 15});
    EXPECT_EQ(GetValue("kept"), 7);
    EXPECT_EQ(history.steps, 0);

    SetValue("kept", 3);
    window.Destroy();
    EXPECT_TRUE(window.DeSerialize(CXmlText(saved)));
    EXPECT_EQ(ToXml(window), saved);
    ASSERT_TRUE(Load(kFaders));
    EXPECT_EQ(GetValue("kept"), 7);
}

TEST_F(GUISkinWindow, BringsAStoredCountIntoTheRangeOfItsCollectionAtEveryLoad) {
    constexpr const char* kRows =
        R"(<SKIN layout_type="row"><COLLECTION id="c" count="1" max_count="4" persistent="true">
        <FADER param_id="c.count" image="w.png"/></COLLECTION></SKIN>)";
    ASSERT_TRUE(Load(kRows, {"c.count"}));
    std::string state = ToXml(window);
    const std::string stored = "<name>c.count</name><value>1</value>";
    ASSERT_NE(state.find(stored), std::string::npos) << state;
    state.replace(state.find(stored), stored.size(), "<name>c.count</name><value>2000000000</value>");

    EXPECT_TRUE(window.DeSerialize(CXmlText(state)));
    EXPECT_EQ(GetValue("c.count"), 4);
    window.Destroy();
    EXPECT_TRUE(window.DeSerialize(CXmlText(state)));
    for (int load = 0; load < 2; ++load) {
        ASSERT_TRUE(Load(kRows, {"c.count"}));
        EXPECT_EQ(GetValue("c.count"), 4);
    }
}

TEST_F(GUISkinWindow, BuildsTheStateOfEachOpeningOnWhatItsLoadLeft) {
    const auto skin = [](int boxes) {
        return "<SKIN><REPEAT count='" + std::to_string(boxes) +
               "'><BOX/></REPEAT><COLLECTION id='c' persistent='true'><BOX/></COLLECTION></SKIN>";
    };
    ASSERT_TRUE(Load(skin(0), {"c.count"}));
    std::string state = ToXml(window);
    const std::string stored = "<name>c.count</name><value>0</value>";
    ASSERT_NE(state.find(stored), std::string::npos) << state;
    state.replace(state.find(stored), stored.size(), "<name>c.count</name><value>400</value>");

    // Alone, the state's items are well within what any load may cost; after 15,000 boxes of the skin's own, they are
    // not.
    for (const auto& [boxes, count] : std::initializer_list<std::pair<int, int>>{{0, 400}, {15000, 0}, {0, 400}}) {
        window.Destroy();
        EXPECT_TRUE(window.DeSerialize(CXmlText(state)));
        ASSERT_TRUE(Load(skin(boxes), {"c.count"}));
        EXPECT_EQ(GetValue("c.count"), count) << boxes;
    }
}

TEST_F(GUISkinWindow, SavesWhatAnOpeningCouldNotBuildAsItWasStored) {
    const auto skin = [](int boxes) {
        return "<SKIN><PARAM id='kept' max='9' persistent='true'/><REPEAT count='" + std::to_string(boxes) +
               "'><BOX/></REPEAT><COLLECTION id='c' persistent='true'><PARAM id='$item_id$.p' max='9' "
               "persistent='true'/><BOX/></COLLECTION></SKIN>";
    };
    /// The values that the window saves for these names, blank for one that it does not save.
    const auto saved = [&](std::initializer_list<std::string> names) {
        const std::string state = ToXml(window);
        std::vector<std::string> values;
        for (const std::string& name : names) {
            const std::string entry = "<name>" + name + "</name><value>";
            const std::size_t start = state.find(entry);
            values.push_back(
                start == std::string::npos
                    ? ""
                    : state.substr(start + entry.size(), state.find('<', start + entry.size()) - start - entry.size()));
        }
        return values;
    };
    using testing::ElementsAre;
    ASSERT_TRUE(Load(skin(0), {"c.count"}));
    SetValue("c.count", 400);
    SetValue("c[399].p", 7);
    const std::string stored = ToXml(window);

    // After the skin's 15,000 boxes the state's items are refused, at this opening and the next. Nobody changes
    // anything, so every save writes what the project held, with no step and no change to tell of.
    window.Destroy();
    EXPECT_TRUE(window.DeSerialize(CXmlText(stored)));
    CEventCounter modified(window.GetModifiedEvent());
    for (int opening = 0; opening < 2; ++opening) {
        ASSERT_TRUE(Load(skin(15000), {"c.count"}));
        ASSERT_EQ(GetValue("c.count"), 0);
        EXPECT_THAT(saved({"c.count", "c[399].p"}), ElementsAre("400", "7")) << opening;
        window.Destroy();
        EXPECT_THAT(saved({"c.count", "c[399].p"}), ElementsAre("400", "7")) << opening;
    }
    PumpMessages();
    EXPECT_EQ(modified.GetCount(), 0);
    EXPECT_EQ(history.steps, 0);

    // What the user changes is saved as they left it: a value beside the stored count, then a count of their own.
    ASSERT_TRUE(Load(skin(15000), {"c.count"}));
    SetValue("kept", 3);
    EXPECT_THAT(saved({"kept", "c.count", "c[399].p"}), ElementsAre("3", "400", "7"));
    SetValue("c.count", 2);
    EXPECT_THAT(saved({"c.count"}), ElementsAre("2"));
    window.Destroy();
    EXPECT_THAT(saved({"kept", "c.count"}), ElementsAre("3", "2"));

    // So too for a state that the host gives the open skin and that costs more than one state may.
    std::string large = stored;
    const std::string count = "<name>c.count</name><value>400</value>";
    large.replace(large.find(count), count.size(), "<name>c.count</name><value>5000</value>");
    ASSERT_TRUE(Load(skin(0), {"c.count"}));
    EXPECT_TRUE(window.DeSerialize(CXmlText(large)));
    ASSERT_EQ(GetValue("c.count"), 2);
    EXPECT_THAT(saved({"c.count", "c[399].p"}), ElementsAre("5000", "7"));
}

TEST_F(GUISkinWindow, GivesWhatAnOpeningCouldNotBuildToTheItemsBuiltLater) {
    constexpr int kItems = 400;
    const auto skin = [](int boxes) {
        return "<SKIN><PARAM id='n' max='1000' persistent='true'/><PARAM_LINK from='n' to='c.count'/><REPEAT count='" +
               std::to_string(boxes) +
               "'><BOX/></REPEAT><COLLECTION id='c' persistent='true'><PARAM id='$item_id$.p' max='9' "
               "persistent='true'/><BOX/></COLLECTION></SKIN>";
    };
    const auto item = [](int index) { return "c[" + std::to_string(index) + "].p"; };
    const auto value = [](int index) { return static_cast<float>(1 + index % 8); };
    /// How many of the items hold their own value, and how many of those values the window saves.
    const auto countKept = [&] {
        const std::string state = ToXml(window);
        std::pair<int, int> kept;
        for (int index = 0; index < kItems; ++index) {
            const auto* param = Find<DataModel::IConstParam>(item(index).c_str());
            kept.first += param && param->GetValue() == value(index);
            const std::string entry = "<name>" + item(index) + "</name><value>";
            const std::size_t start = state.find(entry);
            kept.second += start != std::string::npos &&
                           std::stof(state.substr(start + entry.size())) == value(index) &&
                           state.find(entry, start + 1) == std::string::npos;
        }
        return kept;
    };
    ASSERT_TRUE(Load(skin(0), {"c.count"}));
    SetValue("n", kItems);
    for (int index = 0; index < kItems; ++index) SetValue(item(index).c_str(), value(index));
    const std::string stored = ToXml(window);

    // The user sets the count, or nudges the parameter that drives it, after an opening whose skin left no room for
    // the items.
    for (const bool isNudged : {false, true}) {
        window.Destroy();
        EXPECT_TRUE(window.DeSerialize(CXmlText(stored)));
        ASSERT_TRUE(Load(skin(15000), {"c.count"}));
        ASSERT_EQ(GetValue("c.count"), 0);
        EXPECT_EQ(countKept(), std::pair(0, kItems));
        PumpMessages();
        CEventCounter modified(window.GetModifiedEvent());

        if (isNudged) {
            SetValue("n", kItems + 1);
        } else {
            SetValue("c.count", kItems);
        }
        ASSERT_EQ(GetValue("c.count"), isNudged ? kItems + 1 : kItems);
        EXPECT_EQ(countKept(), std::pair(kItems, kItems)) << isNudged;
        PumpMessages();
        EXPECT_EQ(modified.GetCount(), isNudged ? 2 : 1);
        EXPECT_EQ(history.steps, 0);
    }
}

TEST_F(GUISkinWindow, FadesTheHostsWindowAndLeavesItAsItWas) {
    const CHostWindow other;
    GUI::Win32SetWindowOpacity(other.GetHandle(), 0.8f);

    ASSERT_TRUE(Load("<SKIN window.opacity='50%'/>", {"window.opacity"}));
    EXPECT_EQ(GetAlpha(host), 145);
    SetValue("window.opacity", 1);
    EXPECT_EQ(GetAlpha(host), std::nullopt);
    SetValue("window.opacity", 0);
    EXPECT_EQ(GetAlpha(host), 35);

    GUI::ReparentNativeWindow(window.GetHandle(), other.GetHandle());
    window.ReapplyWindowOpacity();
    EXPECT_EQ(GetAlpha(host), std::nullopt);
    EXPECT_EQ(GetAlpha(other), 35);

    window.Destroy();
    EXPECT_EQ(GetAlpha(other), 204);
}

TEST_F(GUISkinWindow, OpensTheMenuForARightClickOrAControlClickOnItsBackground) {
    Core::CEventProvider unused;
    CEventCounter menu(unused);
    window.SetMenuAction(&menu);
    ASSERT_TRUE(Load("<SKIN><BOX/></SKIN>"));
    EXPECT_EQ(GUI::Win32HitTest(GetChildWindows(window.GetHandle()).front(), {5, 5}), HTTRANSPARENT);

    CMouse onWindow(window);
    onWindow.Click({5, 5});
    EXPECT_EQ(menu.TakeCount(), 0);
    onWindow.Click({5, 5}, CMouse::EButton::Right);
    EXPECT_EQ(menu.TakeCount(), 1);
    const CScopedKeyDown control(VK_CONTROL);
    onWindow.Click({5, 5});
    EXPECT_EQ(menu.TakeCount(), 1);
}

TEST_F(GUISkinWindow, RunsPostedUpdatesAtEveryRefreshPriority) {
    for (const std::string attribute : {"refresh_priority='high'", "", "refresh_priority='normal'"}) {
        ASSERT_TRUE(Load("<SKIN model_thread_refresh_time='20' " + attribute + "/>"));
        EXPECT_EQ(Get<Core::IRefreshTime>("model_thread").GetRefreshTime(), 20);
        bool ran = false;
        GetModel().GetThreadInvoker().Post([&ran] { ran = true; });
        EXPECT_TRUE(PumpUntil([&ran] { return ran; })) << attribute;
    }
}

TEST_F(GUISkinWindow, LeavesAFontToTheEditorsThatStillUseIt) {
    folder.Write("own.ttf", MakeFontFile());

    ASSERT_TRUE(Load("<SKIN><LOAD_FONT file='own.ttf'/></SKIN>"));
    ASSERT_TRUE(IsFontAvailable(kOwnFace));
    CReportingSkinWindow second;
    second.SetSkinPath(folder.Path("skin.xml").c_str());
    ASSERT_TRUE(second.Create(host.GetWidget()));
    second.Destroy();

    EXPECT_TRUE(IsFontAvailable(kOwnFace));
    window.Destroy();
    EXPECT_FALSE(IsFontAvailable(kOwnFace));
}

int CountFilesRead() { return GUI::CResourcesManager::Instance().GetGraphicResources().GetFilesReadCount(); }

TEST_F(GUISkinWindow, ReadsItsPicturesOnceForLaterOpeningsAndOtherWindows) {
    WriteImage("r.png", {10, 10}, 0xFFFF0000);
    const int before = CountFilesRead();
    ASSERT_TRUE(Load("<SKIN><ROW><IMAGE image='w.png'/><IMAGE image='r.png'/></ROW></SKIN>"));
    EXPECT_EQ(CountFilesRead(), before + 2);

    window.Destroy();
    ASSERT_TRUE(Open());
    CReportingSkinWindow second;
    second.SetSkinPath(folder.Path("skin.xml").c_str());
    ASSERT_TRUE(second.Create(host.GetWidget()));
    EXPECT_EQ(CountFilesRead(), before + 2);
    EXPECT_EQ(GetSquares(), "WR");
}

TEST_F(GUISkinWindow, ReadsAPictureOnceHoweverTheSkinSpellsItAndAMissingOneNever) {
    WriteImage("r.png", {10, 10}, 0xFFFF0000);
    const int before = CountFilesRead();
    ASSERT_TRUE(
        Load("<SKIN><ROW><IMAGE image='r.png'/><IMAGE image='a/../R.PNG'/><IMAGE image='.\\r.png'/>"
             "<REPEAT count='50'><IMAGE image='$index$/../r.png'/><IMAGE image='$index$/../gone.png'/></REPEAT>"
             "</ROW></SKIN>"));
    EXPECT_EQ(CountFilesRead(), before + 1);
    EXPECT_EQ(GetSquares().substr(0, 3), "RRR");
}

TEST_F(GUISkinWindow, SpendsWhatEachOfItsPicturesHoldsOnce) {
    // Each holds 800 × 800 pixels of four bytes, 2,560,000 bytes, however small it is shown, however many widgets show
    // it and however the skin spells it. Twelve of 2896 × 2896 held 256 MB.
    for (const char* name : {"p0.png", "p1.png", "p2.png"}) WriteImage(name, {800, 800}, 0xFF00FF00);
    SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    ASSERT_TRUE(
        Load("<SKIN><ROW><REPEAT count='4'><IMAGE image='p0.png' width='20' height='20'/>"
             "<IMAGE image='$index$/../p1.png' width='20' height='20'/>"
             "<IMAGE image='P2.PNG' width='20' height='20'/></REPEAT></ROW></SKIN>"));
    const std::uint64_t spent = SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    EXPECT_GE(spent, 3u * 2'560'000);
    EXPECT_LT(spent, 4u * 2'560'000);
}

TEST_F(GUISkinWindow, SpendsOnAFilmStripItsFileItsDecodingAndTheFramesThatItShowsNotAllItsPixels) {
    // 128 frames of 128 x 128 make 8 MB, of which the file holds a few KB, and four knobs show one frame of 64 KB.
    // Main spent the 8 MB.
    constexpr std::uint64_t kDecoded = std::uint64_t{128} * 128 * 128 * 4;
    WriteImage("strip.png", {128, 128 * 128}, 0xFF406080);
    const auto spend = [&](int shown) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN><PARAM id='p' max='127' default='" + std::to_string(shown) +
                         "'/><ROW><REPEAT count='4'><IMAGE_PARAM_KNOB param_id='p' image='strip.png' "
                         "images_count='128'/></REPEAT></ROW></SKIN>"));
        GetSquares();
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    // The thread's bands also keep what earlier windows showed.
    auto& pictures = GUI::CResourcesManager::Instance().GetGraphicResources();
    const std::size_t held = pictures.GetHeldStripBytes();
    const std::uint64_t first = spend(0);
    EXPECT_GE(first, kDecoded / SkinEngine::LoadWeights::kDecodedBytesPerUnit);
    EXPECT_LT(first, kDecoded / 2);
    EXPECT_EQ(pictures.GetHeldStripBytes() - held, 128u * 128 * 4);
    // The last frame is decoded from the top, past bands that the cache keeps some of.
    EXPECT_GE(spend(127), first + kDecoded * 127 / 128 / SkinEngine::LoadWeights::kDecodedBytesPerUnit);
    EXPECT_LE(pictures.GetHeldStripBytes() - held, 2u * 128 * 128 * 4 + Graphics::CStripBands::kKeptBeforeBytes);
}

TEST_F(GUISkinWindow, SpendsOnEachItemOfCellsWhatBuildingItTakes) {
    // A state of 40 collections of 400 cells, some 3 KB, took 92 to 110 µs and 6 KB an item, with its cell.
    const auto spend = [&](int count) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN><ROW><COLLECTION id='c' count='" + std::to_string(count) +
                         "' max_count='1000'><CELL/></COLLECTION></ROW></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    EXPECT_GE(spend(100) - spend(0), 100u * 9'000);
}

TEST_F(GUISkinWindow, SpendsOnTheWidgetsOfItemsGrownIntoAnOpenWindowWhatPlacingThemThereCosts) {
    // 100 items of a picture and 5 widgets that showed parameters took 70 to 110 µs more a widget grown by a later
    // state than built with the window, which that state's load was charged no more for.
    const auto spend = [&](int loaded, int grown) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='100' height='20'><ROW><COLLECTION id='c' count='" + std::to_string(loaded) +
                             "' max_count='100'><PARAM id='$item_id$.p' max='1'/><IMAGE_PARAM_BUTTON "
                             "param_id='$item_id$.p' image='w.png'/></COLLECTION></ROW></SKIN>",
                         {"c.count"}));
        if (grown > 0) SetValue("c.count", static_cast<float>(grown));
        EXPECT_EQ(GetValue("c.count"), std::max(loaded, grown));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    using namespace SkinEngine::LoadWeights;
    const std::uint64_t none = spend(0, 0), loaded = spend(50, 0), grown = spend(0, 50);
    EXPECT_GE(grown, loaded - none + 50 * (kOpenWindowWidget + kOpenWindowShownParam));
}

TEST_F(GUISkinWindow, SpendsOnThePaintOfItemsGrownIntoAnOpenWindowWhatTheWindowsFirstPaintCosts) {
    // Texts that a later state grows into view are drawn as soon as they are laid out, as those of the first paint are.
    const auto spend = [&](int loaded, int grown) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='400' height='20'><ROW><COLLECTION id='c' count='" + std::to_string(loaded) +
                             "' max_count='200'><TEXT value='$item_id$' width='4'/></COLLECTION></ROW></SKIN>",
                         {"c.count"}));
        if (grown > 0) SetValue("c.count", static_cast<float>(grown));
        EXPECT_EQ(GetValue("c.count"), std::max(loaded, grown));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    using SkinEngine::LoadWeights::kSeenText;
    EXPECT_GE(spend(100, 0) - spend(0, 0), 100 * kSeenText);
    // The window shows 100, and each resize costs more than the load before it: those grown past its edge are not
    // drawn.
    const std::uint64_t inView = spend(0, 100), pastTheEdge = spend(0, 200) - inView;
    EXPECT_GE(inView, pastTheEdge + 100 * kSeenText);
    EXPECT_LT(inView, pastTheEdge + 200 * kSeenText);
}

TEST_F(GUISkinWindow, SpendsOnEachParameterThatAWidgetShowsAndEachPropertyThatALinkSets) {
    // A button took 45 to 55 µs more than a picture, and a link to a picture's visibility 30 to 39 µs, as much as the
    // picture, with its property.
    const auto spend = [&](const std::string& widget, const std::string& link) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='100' height='20'><PARAM id='p' max='1'/><ROW><REPEAT count='100'>" + link +
                         widget + "</REPEAT></ROW></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    const std::string picture = "<IMAGE id='i$index$' image='w.png'/>";
    const std::uint64_t pictures = spend(picture, "");
    EXPECT_GE(spend("<IMAGE_PARAM_BUTTON param_id='p' id='i$index$' image='w.png'/>", "") - pictures,
              100 * SkinEngine::LoadWeights::kShownParam);
    EXPECT_GE(spend(picture, "<PARAM_LINK from='p' to='i$index$.visible'/>") - pictures,
              100 * (SkinEngine::LoadWeights::kLinkObject + SkinEngine::LoadWeights::kExposedProperty));
}

TEST_F(GUISkinWindow, SpendsOnEachLoadWhatAnyLoadCosts) {
    // A skin of one parameter took 6 to 14 ms to open, where its elements and readings were charged some 5 ms.
    SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    EXPECT_TRUE(Load("<SKIN width='100' height='20'/>"));
    EXPECT_GE(SkinEngine::CLoadBudget::TakeMostSpentOnThisThread(), 600'000u);
}

TEST_F(GUISkinWindow, SpendsOnAnObjectThatNothingRefersToOnlyWhatReadingItCosts) {
    // An object that no widget refers to is never built: 2,000 such parameters took some 7 µs each, their reading.
    const auto spend = [&](const std::string& kind, const std::string& attributes) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='100' height='20'><REPEAT count='500'><" + kind + " id='o$index$' " + attributes +
                         "/></REPEAT></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    EXPECT_TRUE(Load("<SKIN width='100' height='20'/>"));
    const std::uint64_t none = SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    for (const auto& [kind, attributes] : {std::pair{"PARAM", "max='1'"}, {"CURVE", ""}, {"STRING", "default='a'"}}) {
        EXPECT_LE(spend(kind, attributes) - none, 500u * 1'500) << kind;
    }
    // The same parameters, each shown, are built, and cost what building them costs.
    SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    EXPECT_TRUE(
        Load("<SKIN width='100' height='20'><REPEAT count='500'><PARAM id='o$index$' max='1'/><IMAGE_PARAM_KNOB "
             "param_id='o$index$' image='w.png'/></REPEAT></SKIN>"));
    EXPECT_GE(SkinEngine::CLoadBudget::TakeMostSpentOnThisThread() - none,
              500u * (SkinEngine::LoadWeights::kModelObject + SkinEngine::LoadWeights::kShownParam));
}

TEST_F(GUISkinWindow, SpendsAsMuchOnEachWidgetOfALongRowAsOnThoseOfAShortOne) {
    // A parent finds the children near one of them through an index of their places: knobs in one row took 0.13 to
    // 0.16 ms each at 1,000 and at 4,000. Charging each for the siblings before it spent twice as much a knob on 4,000.
    const auto spend = [&](int count) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='100' height='20'><ROW><REPEAT count='" + std::to_string(count) +
                         "'><IMAGE image='w.png'/></REPEAT></ROW></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    const std::uint64_t none = spend(0), short_ = spend(300), long_ = spend(600);
    EXPECT_GE(short_ - none, 300u * 3'000);
    EXPECT_LE(long_ - short_, short_ - none + 300u * 64);
}

TEST_F(GUISkinWindow, SpendsOnAWidgetInAWindowOfItsOwnWhatTheWindowCosts) {
    // Buttons in windows of their own took 1.2 to 2.1 ms each to open, repaint and close beside light ones.
    const std::string row =
        "><PARAM id='p' max='1'/><ROW><REPEAT count='20'><IMAGE_PARAM_BUTTON param_id='p' "
        "image='w.png'/></REPEAT></ROW></SKIN>";
    SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    ASSERT_TRUE(Load("<SKIN" + row));
    const std::uint64_t light = SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    ASSERT_TRUE(Load("<SKIN light_mode='false'" + row));
    const std::uint64_t native = SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    EXPECT_GE(native, light + 20 * 120'000);
    EXPECT_EQ(GetChildWindows(window.GetHandle()).size(), 20u);
}

TEST_F(GUISkinWindow, SpendsOnEachWidgetWhatItsPaintCostsByThePixelsThatItCoversAndWhatItKeeps) {
    // Each translucent layer of 200 × 100 draws its 20,000 pixels into an offscreen that it holds, 80,000 bytes, and
    // blends them, where an opaque one copies them; a picture stretched over it is stretched into a copy of 20,000
    // pixels first, which it holds too, where it is drawn: each a pixel further than the one under it, none hides
    // another.
    const auto spend = [this](const std::string& layer, int count) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='200' height='100' layout_type='layer_stack'><REPEAT count='" +
                         std::to_string(count) + "'>" + layer + "</REPEAT></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    const std::string plain = "<IMAGE image='w.png' repeat='true' width='200' height='100'";
    const std::uint64_t opaque = spend(plain + "/>", 10);
    EXPECT_GE(spend(plain + " opacity='0.5'/>", 10), opaque + 10 * 80'000);
    const std::string stretched =
        "<IMAGE image='w.png' stretch='true' width='200' height='100' h_align='left' h_position='$index$'/>";
    EXPECT_GE(spend(stretched, 20), spend(stretched, 10) + 10 * 80'000);
}

TEST_F(GUISkinWindow, SpendsOnTheWindowsOffscreenWhatItsPixelsHold) {
    // Every window keeps an offscreen of its own size, 4 bytes a pixel, whatever it shows: 1.9 MB of a window of one
    // picture of 800 x 600, which was charged only what it cost to build.
    const auto spend = [this](const C2DSize& size) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='" + std::to_string(size.width) + "' height='" + std::to_string(size.height) +
                         "'><IMAGE image='w.png'/></SKIN>"));
        EXPECT_EQ(window.GetSize(), size);
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    constexpr std::uint64_t kMorePixels = 800 * 600 - 200 * 100;
    const std::uint64_t more = spend({800, 600}) - spend({200, 100});
    EXPECT_GE(more, kMorePixels * SkinEngine::LoadWeights::kWindowPixel);
    // The background's pixels are copied too, at a sixteenth of a unit each.
    EXPECT_LT(more, kMorePixels * SkinEngine::LoadWeights::kWindowPixel + kMorePixels / 8);
}

TEST_F(GUISkinWindow, SpendsOnTheLargerTileOfEachTiledPictureThatItDrawsAndLaysTheUnseenOnesAsTheyWouldBe) {
    // A picture tiled from one of 10 x 10 over 400 x 400 lays copies of it grown to 320 x 320, which it holds, 400 KB,
    // where it is drawn: 230 that none hides held 92 MB, where the load spent a tenth of the limit. Stacked in one
    // place, only the top one is drawn. Those that are not visible grow theirs once they show, and are laid as large
    // tiles.
    const auto spend = [this](const std::string& position, int count) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='800' height='600' layout_type='layer_stack'><REPEAT count='" +
                         std::to_string(count) +
                         "'><IMAGE image='w.png' repeat='true' width='400' height='400' h_align='left' v_align='top'" +
                         position + "/></REPEAT></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    constexpr std::uint64_t kGrownTile = std::uint64_t{320} * 320 * SkinEngine::LoadWeights::kKeptPixel;
    const std::uint64_t stacked = spend("", 20);
    EXPECT_GE(spend(" h_position='$index$' v_position='$index$'", 20), stacked + 19 * kGrownTile);
    // Each lays 2 x 2 tiles, not the 40 x 40 of its own size.
    const std::uint64_t unseen = spend(" visible='false'", 20);
    EXPECT_LT(spend(" visible='false'", 40) - unseen, 20 * (kGrownTile + 40 * 40 * SkinEngine::LoadWeights::kTile));
}

TEST_F(GUISkinWindow, SpendsNoPaintOnWhatAnOpaqueWidgetHidesAsThePaintDrawsNoneOfIt) {
    // 240 opaque pictures tiled over 800 x 600 from one of 10 x 10, stacked, opened in 0.02 s, where each of the hidden
    // ones was charged some 48,000 units for its pixels and its tiles: the paint draws only the top one. A picture
    // that its child covers is not drawn either, only the child.
    const auto spend = [this](const std::string& body) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='400' height='400' layout_type='layer_stack'>" + body + "</SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    const std::string picture = "<IMAGE image='w.png' repeat='true' width='400' height='400'";
    const auto stacked = [&](int count, const std::string& placed = "") {
        return spend("<REPEAT count='" + std::to_string(count) + "'>" + picture + placed + "/></REPEAT>");
    };
    const auto nested = [&](int count) {
        return spend(RepeatText(picture + ">", count) + RepeatText("</IMAGE>", count));
    };
    constexpr std::uint64_t kPixels = 400 * 400 / SkinEngine::LoadWeights::kOpaquePixelsPerUnit;
    EXPECT_LT(stacked(30) - stacked(10), 20 * kPixels);
    EXPECT_LT(nested(30) - nested(10), 20 * kPixels);
    // A picture laid a pixel further than the one under it hides none of it.
    EXPECT_GE(stacked(30, " h_align='left' h_position='$index$'") - stacked(30), 29 * kPixels);
}

TEST_F(GUISkinWindow, SpendsOnEachTextThatTheWindowShowsWhatDrawingItCosts) {
    // 941 texts in view took some 0.18 s to draw at the first paint; those past the window's edge cost only their
    // building.
    const auto spend = [this](int count) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN width='200' height='20'><ROW h_align='left'><REPEAT count='" + std::to_string(count) +
                         "'><TEXT value='t' width='10'/></REPEAT></ROW></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    constexpr std::uint64_t kShown = SkinEngine::LoadWeights::kText + SkinEngine::LoadWeights::kSeenText;
    const std::uint64_t none = spend(0);
    const std::uint64_t shown = spend(20);
    EXPECT_GE(shown - none, 20 * kShown);
    EXPECT_LT(spend(40) - shown, 20 * kShown);
}

TEST_F(GUISkinWindow, SpendsOnEachGroupOfCellsWhatBuildingAndLayingItOutCosts) {
    // 20,000 empty CELLs in a row took some 8 us each past their elements.
    const auto spend = [this](const std::string& group, int count) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load("<SKIN><ROW>" + RepeatText(group, count) + "</ROW></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    for (const char* group : {"<CELL/>", "<COLUMN/>", "<LAYER_STACK/>", "<TABLE/>"}) {
        SCOPED_TRACE(group);
        EXPECT_GE(spend(group, 200) - spend(group, 100), 100 * SkinEngine::LoadWeights::kGroupCell);
    }
}

TEST_F(GUISkinWindow, SpendsOnEachPairOfWidgetsLaidOverOneAnother) {
    // 3,000 knobs stacked in one place took 0.2 s more to move once open than 1,000 did: each invalidation of one looks
    // over those laid over it. Side by side, they touch and do not overlap.
    const auto spend = [this](const char* layout) {
        SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
        EXPECT_TRUE(Load(std::string("<SKIN width='200' height='10' layout_type='") + layout +
                         "'><REPEAT count='200'><IMAGE image='w.png' width='10' height='10'/></REPEAT></SKIN>"));
        return SkinEngine::CLoadBudget::TakeMostSpentOnThisThread();
    };
    const std::uint64_t row = spend("row");
    EXPECT_GE(spend("layer_stack"), row + 200 * 199 / 2 * SkinEngine::LoadWeights::kOverlap);
    EXPECT_LT(spend("row"), row + 200 * SkinEngine::LoadWeights::kOverlap);
}

TEST_F(GUISkinWindow, RefusesAStackThatCostsTooMuchAsItBuildsItNotOnceItIsLaidOut) {
    // Each of 5,000 pictures in one place lies over those before it, some 12.5 million pairs: building and laying out
    // 7,000 knobs so took a second before the refusal.
    EXPECT_FALSE(
        Load("<SKIN width='10' height='10'><LAYER_STACK><REPEAT count='5000'><IMAGE image='w.png' width='10' "
             "height='10'/></REPEAT></LAYER_STACK></SKIN>"));
    EXPECT_THAT(window.problems, testing::Contains(testing::HasSubstr("units of work that one load may do: building "
                                                                      "widgets, for the REPEAT at line 1")));
}

TEST_F(GUISkinWindow, ListsTheFolderOfThePicturesOfTheItemsOfALoadOnce) {
    WriteImage("r.png", {10, 10}, 0xFFFF0000);
    const int before = SkinEngine::CSkinParser::CountFolderListings();
    ASSERT_TRUE(
        Load("<SKIN><ROW><COLLECTION id='c' count='30'><IMAGE image='r.png'/><IMAGE image='gone.png'/>"
             "</COLLECTION></ROW></SKIN>"));
    EXPECT_LE(SkinEngine::CSkinParser::CountFolderListings() - before, 2);
    EXPECT_EQ(GetSquares().substr(0, 30), std::string(30, 'R'));
}

TEST_F(GUISkinWindow, LetsItsPicturesGoWhenItDies) {
    auto dying = std::make_unique<CReportingSkinWindow>();
    dying->SetSkinPath(folder.Write("skin.xml", "<SKIN><IMAGE image='w.png'/></SKIN>").c_str());
    ASSERT_TRUE(dying->Create(host.GetWidget()));
    dying.reset();

    const int before = CountFilesRead();
    GUI::CResourcesManager::Instance().GetGraphicResources().GetImage(folder.Path("w.png").c_str());
    EXPECT_EQ(CountFilesRead(), before + 1);
}

TEST_F(GUISkinWindow, ShowsAPictureThatWasRewrittenWhileNoWindowShowedIt) {
    ASSERT_TRUE(Load("<SKIN><IMAGE image='w.png'/></SKIN>"));
    window.Destroy();
    WriteImage("w.png", {10, 10}, 0xFF0000FF);
    const std::string path = folder.Path("w.png");
    std::filesystem::last_write_time(path, std::filesystem::last_write_time(path) + std::chrono::hours(1));

    ASSERT_TRUE(Open());
    EXPECT_EQ(GetSquares(), "B");
}

TEST_F(GUISkinWindow, ShowsAMaskedPictureWhoseFileWasAddedWhileNoWindowShowedIt) {
    WriteImage("m.png", {10, 10}, 0xFFFFFFFF);
    ASSERT_TRUE(Load("<SKIN><IMAGE image='r.png' image_mask='m.png'/></SKIN>"));
    window.Destroy();
    WriteImage("r.png", {10, 10}, 0xFFFF0000);

    ASSERT_TRUE(Open());
    EXPECT_EQ(GetSquares(), "R");
}

TEST_F(GUISkinWindow, BuildsDrawsAndClearsSkinsOnTwoThreadsAtOnce) {
    WriteImage("r.png", {10, 10}, 0xFFFF0000);
    WriteImage("m.png", {10, 10}, 0xFFFFFFFF);
    std::vector<std::uint32_t> cornerless(100, 0xFF0000FF);
    cornerless[0] = 0;
    WritePng(folder.Path("b.png"), {10, 10}, cornerless);
    const std::string skin =
        folder.Write("skin.xml",
                     "<SKIN><ROW><IMAGE image='w.png'/><IMAGE image='r.png' image_mask='m.png'/><IMAGE image='b.png'/>"
                     "<IMAGE image='r.png' image_mouse='m.png'/></ROW></SKIN>");

    const auto buildOften = [&skin](int top, std::vector<std::string>& shown) {
        CHostWindow host;
        SetWindowPos(host.GetHandle(), nullptr, 500, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        for (int round = 0; round < 30; ++round) {
            CReportingSkinWindow window;
            window.SetSkinPath(skin.c_str());
            window.SetVisible(true);
            shown.push_back(window.Create(host.GetWidget()) ? Testing::GetSquares(window.GetHandle()) : "not loaded");
        }
    };
    std::vector<std::string> shown[2];
    std::thread other(buildOften, 30, std::ref(shown[0]));
    buildOften(400, shown[1]);
    other.join();

    for (const auto& rounds : shown) EXPECT_THAT(rounds, testing::Each("WRBR"));
}

using SkinReload = CLightModesTest;
INSTANTIATE_TEST_SUITE_P(LightMode, SkinReload, testing::Bool());

TEST_P(SkinReload, LeavesNoMemoryBehind) {
    const auto loadAndClose = [this] {
        ASSERT_TRUE(LoadBody("background_image='w.png' repeat='true' refresh_priority='high'", R"(
            <PARAM id="p" persistent="true"/>
            <TABLE><COLLECTION id="c" count="3"><TABLE_ROW font_size="+1">
              <R cursor="system::hand"><FADER id="$item_id$" param_id="p" image="w.png" system_widget="true"/></R>
              <COLLECTION id="$item_id$.inner" count="2"><G buffered="true"/></COLLECTION>
            </TABLE_ROW></COLLECTION></TABLE>)",
                             {"c.count", "c[2].value"}));
        EXPECT_EQ(GetSquares(), "WGG/WGG/WGG");
        SetValue("c.count", 1);
        window.Destroy();
        PumpMessages();
    };
    EXPECT_EQ(CountLeakedBlocks(loadAndClose), 0);
    EXPECT_THAT(GetChildWindows(host.GetHandle()), testing::IsEmpty());
}

}  // namespace
}  // namespace Quarn::Testing
