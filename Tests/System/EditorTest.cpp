/*
 * Drives the plug-in's editor as a host and a user do, through its property page, menus, dialogs
 * and state chunks, and checks the effects on parameters, saved state and files. Each test works
 * on a private copy of the DLL with a tiny factory skin, and puts further skins and models beside
 * that copy before the filter or page that is to read them is made. Answers to menus and dialogs
 * are queued before the action that opens them, and the record of the dialogs seen is checked
 * afterwards. The last two tests add a second thread whose state calls wait for the editor's
 * thread.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <future>
#include <optional>

#include "Quarn/System/Shell.h"
#include "Tests/Support/FakeHost.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/SettingsForm.h"
#include "Tests/Support/StateChunk.h"
#include "Tests/Support/TempFolder.h"
#include "Tests/Support/TinySkin.h"
#include "Tools/TestHost/PageWindow.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using enum CSettingsForm::ETab;
using enum CSettingsForm::EColumn;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

constexpr DWORD kGain = 7;
constexpr DWORD kAbsThreshold = 5;
// The widths differ so that the width of the open window tells which skin is loaded.
constexpr int kFactoryWidth = 300;
constexpr int kGlobalWidth = 320;
constexpr BYTE kControlChange = 0xB0;

constexpr const char* kParseReport = "Skin Parsing Error";
constexpr const char* kChooseAnother = "Error: Could not load skin. Please choose a valid skin file.";

/// Returns, without having handled any message, once another thread is waiting for this one.
void AwaitCallFromAnotherThread() {
    while (HIWORD(GetQueueStatus(QS_SENDMESSAGE)) == 0) Sleep(1);
}

/// A copy of the DLL under another name, which gives it a data folder and a user folder of its own.
class CPrivateInstallation {
protected:
    // The user folder lies outside the temporary folder, so it is cleared here in case an earlier
    // run left it behind, and removed again at the end.
    CPrivateInstallation() {
        std::filesystem::copy_file(GetBuiltFile("Ambrel.dll"), m_dll);
        std::filesystem::remove_all(m_userFolder);
        WriteData("Presets/factory.presets",
                  "<Presets><PresetCount>1</PresetCount><Preset0><progName>Plain</progName></Preset0></Presets>");
    }
    ~CPrivateInstallation() { std::filesystem::remove_all(m_userFolder); }

    std::string WriteData(const std::string& name, const std::string& bytes) const {
        return m_folder.Write("Copy data/" + name, bytes);
    }
    std::string ReadGlobalSettings() const { return ReadWholeFile(m_userFolder + "\\global.pref"); }

    const CTempFolder m_folder;
    const std::string m_dll = m_folder.Path("Copy.dll");

private:
    // The last part of the path must match the name of the copied DLL. Static, because it runs
    // while the members are still being initialised.
    static std::string FindUserFolder() {
        Quarn::Core::CCharString folder;
        Quarn::System::GetApplicationDataFolder(folder);
        return std::string(folder.View()) + "\\Tamsel Audio\\Copy";
    }

    const std::string m_userFolder = FindUserFolder();
};

// The private installation comes first among the bases, so the copied DLL exists when it is
// installed, and its folders are removed after all else has gone.
class Editor : protected CPrivateInstallation, public CInstalledPlugin {
protected:
    using Edit = std::function<void(const CSettingsForm&)>;

    Editor() : CInstalledPlugin(m_dll) {}

    void OpenPage() {
        m_page.emplace(*m_filter.Get());
        PumpMessages();
    }
    HWND GetSkinWindow() const { return FindSkinWindow(m_page->GetHandle()); }
    int GetSkinWidth() const {
        const RECT place = CSettingsForm::GetPlace(GetSkinWindow());
        return place.right - place.left;
    }
    void OpenMenu() { OpenEditorMenu(GetSkinWindow()); }
    void Choose(const char* item) {
        m_user.ChooseMenuText(item);
        OpenMenu();
    }
    // messageCount is the number of message boxes that follow the choice of the file, such as 1
    // for a file that is refused.
    void ChooseWithFile(const char* item, const std::string& path, int messageCount = 0) {
        m_user.ChooseMenuText(item);
        m_user.ChooseFile(path);
        AnswerMessages(messageCount);
        OpenMenu();
    }
    void EditSettings(const char* item, const std::string& kind, const char* button, const Edit& edit) {
        m_user.ChooseMenuText(item);
        // The handler refers to edit and button of this call, so the dialog has to be over when
        // the menu returns. The button comes last, as it ends the form.
        m_user.OnWindow("Tamsel's Ambrel " + kind, [&](HWND window) {
            edit(CSettingsForm(window));
            CSettingsForm(window).Press(button);
        });
        OpenMenu();
    }
    void EditGlobalSettings(const char* button, const Edit& edit) {
        EditSettings("Global Settings...", "Global Settings", button, edit);
    }
    void EditPresetSettings(const char* button, const Edit& edit) {
        EditSettings("Preset Settings...", "Current Preset Settings", button, edit);
    }

    void AnswerMessages(int count) {
        for (int i = 0; i < count; ++i) m_user.AnswerMessageBox();
    }
    /// Each as "caption: text".
    std::vector<std::string> TakeDialogs() {
        std::vector<std::string> seen;
        // Taking empties the record, so a later call reports just the dialogs since then. A file
        // dialog has no text and gives an entry such as "Load Preset: ".
        for (const auto& [caption, text] : std::exchange(m_user.dialogs, {})) seen.push_back(caption + ": " + text);
        return seen;
    }

    float GetGain() const { return GetParam(m_filter.Get(), kGain); }
    void SetGain(float gain) { Query<IMediaParams>(m_filter.Get())->SetParam(kGain, gain); }
    // Channels count from 1: channel 5 gives the status byte 0xB0 + 4 = 0xB4.
    void SendController(BYTE channel, BYTE number, BYTE value) {
        SendMidi(*Query<IMfxSoftSynth>(m_filter.Get()).Get(), kControlChange + channel - 1, number, value);
    }
    /// In the line of "Gain".
    void LearnController(const CSettingsForm::Line& line, BYTE channel, BYTE number) {
        // Learning must be switched on before the controller is sent. Its number reaches the form
        // by way of messages, so they are handled until the field shows it, and the line is
        // enabled last.
        line.at(kLearn).Click();
        SendController(channel, number, 0);
        EXPECT_TRUE(PumpUntil([&] { return line.at(kNumber).GetText() == std::to_string(number); }));
        line.at(kEnabled).Click();
    }
    /// Whether the controller moves "Gain".
    bool IsAssigned(BYTE channel, BYTE number) {
        // Starts from 0 so that a gain left by an earlier check cannot pass. The controller's top
        // value of 127 must take the gain to its upper end of 12.
        SetGain(0);
        SendController(channel, number, 127);
        return GetGain() == 12;
    }

    // A failure here ends this helper but not the test that called it.
    void LoadEditorState(const std::string& state) {
        ASSERT_EQ(LoadChunk(*m_filter.Get(), MakeChunk("<GUI>" + state + "</GUI>")), S_OK);
    }
    std::string Save() { return SaveChunk(*m_filter.Get()); }

    // Initialised before the filter, which is created with the skin already in place.
    const std::string m_factorySkin = WriteData(
        "Skins/default.xml", MakeTinySkin(kFactoryWidth, "", "name='Plain' author='Ann' comment='Nothing much'"));
    // Outlives the filter and the page, so dialogs can be answered while these close.
    CModalDriver m_user;
    const TComPtr<IBaseFilter> m_filter = TestHost::CreatePlugin();
    std::optional<TestHost::CPageWindow> m_page;
};

/// An editor's or a model's state that stores only the count of one collection.
std::string MakeCountState(const std::string& collection, long long count) {
    // With "rows" and 4 the single entry is rows.count = 4, while the other sections are present
    // but empty.
    return "<state><version>2</version><paramStates><paramCount>0</paramCount></paramStates>"
           "<curveStates><curveCount>0</curveCount></curveStates>"
           "<surfaceStates><surfaceCount>0</surfaceCount></surfaceStates>"
           "<stringStates><stringCount>0</stringCount></stringStates>"
           "<collectionCountStates><collectionCount>1</collectionCount><collection0><name>" +
           collection + ".count</name><value>" + std::to_string(count) +
           "</value></collection0></collectionCountStates></state>";
}

TEST_F(Editor, BringsTheCountsOfAHostsChunkIntoTheRangesOfTheirCollections) {
    WriteData("Skins/default.xml", MakeTinySkin(kFactoryWidth,
                                                "<COLLECTION id='rows' max_count='4' persistent='true'>"
                                                "<PARAM id='$item_id$.p' persistent='true'/><ROW/></COLLECTION>"));
    WriteData("Model/model.model",
              "<MODEL><COLLECTION id='voices' max_count='4' persistent='true'>"
              "<PARAM id='$item_id$.level' persistent='true'/></COLLECTION></MODEL>");
    // The fixture's own filter was created before the model file was written, so a new one is
    // used.
    const TComPtr<IBaseFilter> filter = TestHost::CreatePlugin();
    TComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CreateInstance(CLSID_FilterGraph, graph), S_OK);
    ASSERT_EQ(graph->AddFilter(filter.Get(), L"Ambrel"), S_OK);

    // Both counts stand far above the max_count of 4. They have to be brought down to it, which
    // makes [3] the last item with a saved parameter.
    const std::string chunk =
        MakeChunk("<GUI><version>2</version>" + MakeCountState("rows", 2000000000) + "</GUI><model><model>" +
                  MakeCountState("voices", 2000000000) + "</model></model>");
    ASSERT_EQ(LoadChunk(*filter.Get(), chunk), S_OK);
    m_page.emplace(*filter.Get());
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(FindSkinWindow(m_page->GetHandle())));
    const std::string saved = SaveChunk(*filter.Get());
    EXPECT_THAT(saved, HasSubstr("<name>rows.count</name><value>4</value>"));
    EXPECT_THAT(saved, HasSubstr("<name>voices.count</name><value>4</value>"));
    EXPECT_THAT(saved, HasSubstr("<name>rows[3].p</name>"));

    // The next state and the next opening are as usual.
    ASSERT_EQ(LoadChunk(*filter.Get(), MakeChunk("<GUI><version>2</version>" + MakeCountState("rows", 2) + "</GUI>")),
              S_OK);
    // A count within the limit is kept as it is.
    EXPECT_THAT(SaveChunk(*filter.Get()), HasSubstr("<name>rows.count</name><value>2</value>"));
    m_page.reset();
    m_page.emplace(*filter.Get());
    PumpMessages();
    EXPECT_TRUE(IsWindowVisible(FindSkinWindow(m_page->GetHandle())));
    EXPECT_THAT(TakeDialogs(), testing::IsEmpty());
    m_page.reset();
    ASSERT_EQ(graph->RemoveFilter(filter.Get()), S_OK);
}

TEST_F(Editor, KeepsEveryCountOfTheHostsChunksInARowWithoutABox) {
    // Each item logs an error of its own.
    WriteData("Skins/default.xml", MakeTinySkin(kFactoryWidth,
                                                "<COLLECTION id='rows' persistent='true'>"
                                                "<PARAM id='$item_id$.p' persistent='true'/><ROW/><TABLE_ROW/>"
                                                "</COLLECTION>"));
    const TComPtr<IBaseFilter> filter = TestHost::CreatePlugin();
    TComPtr<IGraphBuilder> graph;
    ASSERT_EQ(CreateInstance(CLSID_FilterGraph, graph), S_OK);
    ASSERT_EQ(graph->AddFilter(filter.Get(), L"Ambrel"), S_OK);
    m_page.emplace(*filter.Get());
    PumpMessages();

    // No message is handled between the chunks.
    const auto rows = [](int count) {
        return MakeChunk("<GUI><version>2</version>" + MakeCountState("rows", count) + "</GUI>");
    };
    // Each round goes from four rows to none, which makes 300 loads in a row. A save must report
    // the count just loaded, although the editor has not yet had a chance to handle any message
    // about it.
    for (int round = 0; round < 150; ++round) {
        ASSERT_EQ(LoadChunk(*filter.Get(), rows(4)), S_OK);
        ASSERT_THAT(SaveChunk(*filter.Get()), HasSubstr("<name>rows.count</name><value>4</value>")) << round;
        ASSERT_EQ(LoadChunk(*filter.Get(), rows(0)), S_OK);
    }
    // The last load leaves four rows, so once messages are handled the item parameters up to [3]
    // must be there.
    ASSERT_EQ(LoadChunk(*filter.Get(), rows(4)), S_OK);
    PumpMessages();
    EXPECT_THAT(SaveChunk(*filter.Get()), HasSubstr("<name>rows[3].p</name>"));
    EXPECT_THAT(TakeDialogs(), testing::IsEmpty());
    m_page.reset();
    ASSERT_EQ(graph->RemoveFilter(filter.Get()), S_OK);
}

TEST_F(Editor, OpeningAndClosingKeepsWhatTheHostHasSetAndLoaded) {
    LoadEditorState(MakeZoomState(42));
    // The second pass changes the gain between two openings, so a value that the editor remembered
    // from the first would show.
    for (const float gain : {-3.0f, 5.0f}) {
        SetGain(gain);
        OpenPage();
        EXPECT_TRUE(IsWindowVisible(GetSkinWindow()));
        EXPECT_EQ(GetSkinWidth(), kFactoryWidth);
        EXPECT_EQ(GetGain(), gain);
        EXPECT_THAT(Save(), HasSubstr(MakeZoomState(42)));
        m_page.reset();
        EXPECT_EQ(GetGain(), gain);
    }
}

TEST_F(Editor, FallsBackToTheFactorySkinWithItsStateIntact) {
    const std::string globalSkin = WriteData("Skins/global.xml", MakeTinySkin(kGlobalWidth));
    OpenPage();
    EditGlobalSettings("Ok", [&](const CSettingsForm& form) { form.ShowTab(kGeneral).at(0).at(0).Enter(globalSkin); });
    EXPECT_EQ(GetSkinWidth(), kGlobalWidth);
    EXPECT_THAT(ReadGlobalSettings(), HasSubstr("global.xml"));
    m_page.reset();

    // One is missing, one is no XML, and one fails only once it is half built.
    LoadEditorState("<useDefault>0</useDefault><skinFile>Skins\\gone.xml</skinFile>" + MakeZoomState(42));
    const std::string chosenSkin = WriteData("Skins/chosen.xml", "<SKIN");
    WriteData("Skins/global.xml", MakeTinySkin(kGlobalWidth, "<PARAM_LINK from='zoom' to='nothing'/>"));
    // The answers follow the chain of attempts: two boxes for the missing skin, a file dialog that
    // picks the broken one, two boxes again, a cancelled dialog, then three boxes for the global
    // skin and the step down to the factory skin. That makes nine dialogs in all.
    AnswerMessages(2);
    m_user.ChooseFile(chosenSkin);
    AnswerMessages(2);
    m_user.CancelFileDialog();
    AnswerMessages(3);
    OpenPage();

    EXPECT_THAT(TakeDialogs(), ElementsAre(StartsWith(kParseReport), kChooseAnother,
                                           "Choose skin for current preset: ", StartsWith(kParseReport), kChooseAnother,
                                           "Choose skin for current preset: ", "Information: Loading global skin.",
                                           StartsWith(kParseReport),
                                           "Error: Could not load global skin. Loading factory default skin instead."));
    EXPECT_EQ(GetSkinWidth(), kFactoryWidth);
    // The preset gives up its own skin, yet the zoom stored with it is kept.
    EXPECT_THAT(Save(), HasSubstr("<GUI><useDefault>1</useDefault>" + MakeZoomState(42)));
    EXPECT_THAT(ReadGlobalSettings(), HasSubstr("default.xml"));
}

TEST_F(Editor, OpensEmptyWithoutEvenAFactorySkin) {
    std::filesystem::remove(m_factorySkin);
    // The page opens the editor to measure it, and again to show it. By then the preset names the factory skin itself,
    // so the global skin is tried as well.
    for (const int lastMessages : {2, 5}) {
        AnswerMessages(2);
        m_user.CancelFileDialog();
        AnswerMessages(lastMessages);
    }
    OpenPage();

    std::vector<std::string> dialogs = TakeDialogs();
    // The first opening accounts for 2 + 1 + 2 = 5 dialogs, and the check covers these. Too short
    // a list would be padded with empty strings and fail.
    dialogs.resize(5);
    EXPECT_THAT(dialogs,
                ElementsAre(StartsWith(kParseReport), kChooseAnother, "Choose global skin: ", StartsWith(kParseReport),
                            "Error: Could not load factory default skin. Please reinstall the software."));
    EXPECT_EQ(GetSkinWindow(), nullptr);
}

TEST_F(Editor, HasItsMenuAndItsAboutBox) {
    WriteData("manual.pdf", "");
    WriteData("Legal/notices.txt", "");
    OpenPage();
    m_user.ChooseMenuText("About");
    m_user.AnswerMessageBox();
    OpenMenu();

    EXPECT_THAT(m_user.menus.at(0),
                ElementsAre("Factory Presets", "-", "Set Preset Skin...", "(*Use Global Skin)", "-", "(Undo)", "(Redo)",
                            "-", "Load Preset...", "Save Preset...", "Preset Settings...", "Global Settings...", "-",
                            "User Manual", "Check for Updates", "Get More Skins", "-", "Legal Information", "About"));
    // The lines about the skin repeat the attributes given to m_factorySkin, so the two must
    // change together.
    EXPECT_THAT(TakeDialogs(), ElementsAre("About Tamsel's Ambrel: Tamsel's Ambrel (v1.91)\nby Tamsel Audio\n"
                                           "\nSkin: Plain\nSkin design: Ann\nSkin comment: Nothing much"
                                           "\nSkinning engine version: 1.8\n"
                                           "\nCopyright Tamsel Audio. All rights reserved."));
}

TEST_F(Editor, SavesLoadsAndUndoesAPresetFile) {
    SetGain(-6);
    OpenPage();
    // The name is chosen without an extension, which the editor adds: the file is read back as
    // quiet.preset.
    ChooseWithFile("Save Preset...", m_folder.Path("quiet"));
    EXPECT_THAT(m_folder.Read("quiet.preset"), HasSubstr("<Preset>"));
    m_page.reset();

    SetGain(4);
    OpenPage();
    ChooseWithFile("Load Preset...", m_folder.Path("quiet.preset"));
    EXPECT_EQ(GetGain(), -6);
    Choose("Undo");
    EXPECT_EQ(GetGain(), 4);
    Choose("Redo");

    // The failed load must leave the gain alone and report just one message.
    ChooseWithFile("Load Preset...", m_folder.Write("letter.preset", "Dear Ann,"), 1);
    EXPECT_EQ(GetGain(), -6);
    EXPECT_THAT(TakeDialogs(), ElementsAre("Save Preset As: ", "Load Preset: ", "Load Preset: ",
                                           "Load Preset Error: Could not load preset file. Invalid preset file."));
}

TEST_F(Editor, MakesOneUndoStepOfAStateThatTheHostLoadsWhileTheUserHoldsASwitch) {
    WriteData("Skins/default.xml",
              MakeTinySkin(kFactoryWidth,
                           "<ROW h_position='0' v_position='0'>"
                           "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='dsp.input5' width='20' height='20'/></ROW>"));
    const std::string otherSkin = WriteData("Skins/other.xml", MakeTinySkin(kGlobalWidth));
    SetGain(-3);
    OpenPage();
    CMouse mouse(GetWindow(GetSkinWindow(), GW_CHILD));
    mouse.MoveTo({10, 10});
    // The button stays down, so the parameter is 1 until something ends the press.
    mouse.Press({10, 10});
    ASSERT_EQ(GetParam(m_filter.Get(), kAbsThreshold), 1);

    // The other skin ends the press before the model and the automation settings are read.
    const std::string automationOwn = "<AutomationOutputDefault>0</AutomationOutputDefault>";
    // param6 carries the gain of 5 that is checked after Redo, although the host's index for the
    // gain is 7.
    ASSERT_EQ(LoadChunk(*m_filter.Get(),
                        MakeChunk("<version>2</version><inputParams><paramCount>10</paramCount><param6>5</param6>"
                                  "</inputParams><GUI><useDefault>0</useDefault><skinFile>" +
                                  otherSkin + "</skinFile></GUI>" + automationOwn)),
              S_OK);
    EXPECT_EQ(GetParam(m_filter.Get(), kAbsThreshold), 0);
    ASSERT_EQ(GetSkinWidth(), kGlobalWidth);

    Choose("Undo");
    EXPECT_EQ(GetSkinWidth(), kFactoryWidth);
    EXPECT_EQ(GetGain(), -3);
    Choose("Redo");
    // This is the menu from which Redo was just chosen. Undo stands in brackets there, as in a
    // fresh editor, which shows that one step had taken back everything, the held switch included.
    EXPECT_THAT(m_user.menus.back(), testing::Contains("(Undo)"));
    EXPECT_EQ(GetSkinWidth(), kGlobalWidth);
    EXPECT_EQ(GetGain(), 5);
    EXPECT_THAT(Save(), HasSubstr(automationOwn));
}

TEST_F(Editor, LearnsAGlobalControllerUnlessCancelled) {
    OpenPage();
    const std::string before = ReadGlobalSettings();
    const Edit learn = [this](const CSettingsForm& form) {
        EXPECT_THAT(form.GetTabs(), ElementsAre("General", "MIDI Input"));
        form.ShowTab(kGeneral).at(1).at(0).Enter("123");
        LearnController(form.ShowTab(kMIDIInput).at(1 + kGain), 3, 99);
    };

    // Cancelling comes first, so the controller cannot already be assigned from the accepted
    // round.
    EditGlobalSettings("Cancel", learn);
    EXPECT_FALSE(IsAssigned(3, 99));
    EXPECT_EQ(ReadGlobalSettings(), before);

    EditGlobalSettings("Ok", learn);
    EXPECT_TRUE(IsAssigned(3, 99));
    EXPECT_FALSE(IsAssigned(4, 99));
    EXPECT_THAT(ReadGlobalSettings(), testing::AllOf(HasSubstr("<number>99</number>"), HasSubstr(">123<")));
}

TEST_F(Editor, LearnsAControllerForThePresetUnlessCancelled) {
    OpenPage();
    const Edit learn = [this](const CSettingsForm& form) {
        const auto lines = form.ShowTab(kMIDIInput);
        lines.at(0).at(0).Click();
        LearnController(lines.at(2 + kGain), 5, 77);
    };

    EditPresetSettings("Cancel", learn);
    // Read before IsAssigned, which moves the gain itself.
    EXPECT_EQ(m_page->GetPage().IsPageDirty(), S_FALSE);
    EXPECT_FALSE(IsAssigned(5, 77));

    EditPresetSettings("Ok", learn);
    EXPECT_EQ(m_page->GetPage().IsPageDirty(), S_OK);
    EXPECT_TRUE(IsAssigned(5, 77));
    EXPECT_THAT(Save(), HasSubstr("<number>77</number>"));

    Choose("Undo");
    EXPECT_FALSE(IsAssigned(5, 77));
}

TEST_F(Editor, AnotherThreadSavesTheWholeStateWhileItOpensAndCloses) {
    LoadEditorState(MakeZoomState(42));
    // Taken before the thread starts and compared with all its saves, since opening the page must
    // not change what is saved.
    const std::string expected = Save();
    std::atomic<bool> stop = false;
    std::atomic<int> saves = 0;
    auto wrongChunks = std::async(std::launch::async, [&] {
        int wrong = 0;
        for (; !stop; ++saves) wrong += Save() != expected;
        return wrong;
    });

    for (int round = 0; round < 5; ++round) {
        OpenPage();
        const int before = saves;
        EXPECT_TRUE(PumpUntil([&] { return saves > before; }));
        // A save is now waiting for this thread and has not been served, so the page closes with
        // the call still pending.
        AwaitCallFromAnotherThread();
        m_page.reset();
    }
    stop = true;
    EXPECT_EQ(wrongChunks.get(), 0);
}

TEST_F(Editor, AnotherThreadThatWaitsForItDoesNotHoldUpTheFilter) {
    OpenPage();
    const std::string chunk = Save();
    const std::function<void()> stateCalls[] = {[&] { Save(); }, [&] { LoadChunk(*m_filter.Get(), chunk); }};
    for (const auto& call : stateCalls) {
        const auto done = std::async(std::launch::async, call);
        // From here until messages are handled the other thread is stuck in its call. If it held a
        // lock that Stop needs, neither thread could go on.
        AwaitCallFromAnotherThread();
        EXPECT_EQ(m_filter->Stop(), S_OK);
        // Handling messages lets the call finish. It should be done before the future leaves
        // scope, because its destructor waits without handling any.
        EXPECT_TRUE(PumpUntil([&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
    }
}

}  // namespace
