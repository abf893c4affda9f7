/*
 * Drives the skin editor of a plug-in through host windows, its menu and scripted dialogs, and
 * checks what is shown, serialized and changed in the plug-in. Skins are generated with different
 * widths, so the width of the editor tells which of them is loaded. Answers to dialogs are queued
 * in the modal driver before the call that raises them, because that call runs the dialog to its
 * end. The fixture hands the editor to the plug-in and keeps a raw pointer beside it, which dies
 * with the plug-in. Resetting the plug-in and opening again therefore starts a test step from a
 * new editor.
 */
#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"

#include <gmock/gmock.h>

#include <filesystem>

#include "Quarn/GUI/ResourcesManager.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/LargeSkins.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/SettingsForm.h"
#include "Tests/Support/TestPlugin.h"
#include "Tests/Support/TinySkin.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using enum CSettingsForm::ETab;
using enum CSettingsForm::EColumn;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The widths differ so that GetWidth() can name the skin on show: 100 is the default one, 200 is
// other.xml, and 0 means that no skin is loaded.
constexpr int kDefaultWidth = 100;
constexpr int kOtherWidth = 200;
constexpr int kGlobalWidth = 300;
// The plug-in's inputs hold the core's own parameters from kFirstCoreParam on, so an index of the
// core has to be shifted before it is used there.
constexpr int kGain = kFirstCoreParam + CFakeCore::kGain;
constexpr int kInvert = kFirstCoreParam + CFakeCore::kInvert;
// Both are the start of a serialized editor and are compared with StartsWith. The global state
// names no file; the other one has a path relative to the data folder, even after a full path was
// read.
const std::string kGlobalSkinState = "<useDefault>1</useDefault>";
const std::string kOtherSkinState = "<useDefault>0</useDefault><skinFile>Skins\\other.xml</skinFile>";

class Editor : public ::testing::Test {
protected:
    using Edit = std::function<void(const CSettingsForm&)>;

    // Writes the default skin first, so that it exists when the plug-in and its editor are built.
    // Tests that must change something before the editor opens call this themselves, since Open()
    // then leaves the plug-in alone.
    void Attach(const std::string& defaultSkinElements = {}) {
        installation.data.Write("Skins/default.xml", MakeTinySkin(kDefaultWidth, defaultSkinElements));
        auto owned = std::make_unique<CAudioPluginSkinGUI>("https://maker.example");
        // Taken before the move below, which leaves the unique_ptr empty.
        editor = owned.get();
        plugin.emplace(installation, std::make_unique<CFakeCore>(), std::move(owned));
    }
    // Builds a plug-in only if there is none. After Close() the same editor opens again and the
    // argument is ignored; after plugin.reset() a new editor with an empty history is made. A
    // failed assertion here leaves this helper, not the calling test.
    void Open(const std::string& defaultSkinElements = {}) {
        if (!plugin) Attach(defaultSkinElements);
        ASSERT_TRUE(editor->Open(host.GetHandle()));
        editor->Show(true);
        PumpMessages();
    }
    void Read(const std::string& state) { EXPECT_TRUE(editor->DeSerialize(CXmlText(state))); }
    // The skin is the first child of the editor's own window. The result is null while the editor
    // is closed or has no skin, and an unchanged handle shows that a skin was not rebuilt.
    HWND GetSkinWindow() const { return GetWindow(editor->GetWindowHandle(), GW_CHILD); }
    // Gives 0 without a skin window, which keeps a failed load apart from each of the skin widths.
    int GetWidth() const { return GetSkinWindow() ? editor->GetSize().width : 0; }
    void OpenMenu() { OpenEditorMenu(GetSkinWindow()); }
    // The menu choice and the file are queued in the order in which they are needed; OpenMenu()
    // then uses up both.
    void ChoosePresetSkin(const std::string& file) {
        user.ChooseMenuText("Set Preset Skin...");
        user.ChooseFile(file);
        OpenMenu();
    }
    // Joins caption and text so that one matcher can check the order and the content of the
    // dialogs. Dialogs of earlier steps are included unless a test clears them.
    std::vector<std::string> GetDialogsSeen() const {
        std::vector<std::string> seen;
        for (const auto& dialog : user.dialogs) seen.push_back(dialog.caption + ": " + dialog.text);
        return seen;
    }

    // Opens a settings dialog from the menu, runs the edit inside its modal loop and accepts it.
    // The handler keeps its own copy of the edit, and pressing Ok is what lets OpenMenu() return.
    // An edit that destroys the dialog can't use this helper, as Ok would be pressed on a dead
    // window.
    void EditSettings(const std::string& menuItem, const std::string& title, const Edit& edit) {
        user.ChooseMenuText(menuItem);
        user.OnWindow(title, [edit](HWND window) {
            const CSettingsForm form(window);
            edit(form);
            form.Press("Ok");
        });
        OpenMenu();
    }
    void EditPresetSettings(const Edit& edit) {
        EditSettings("Preset Settings...", "Fake Current Preset Settings", edit);
    }
    void EditGlobalSettings(const Edit& edit) { EditSettings("Global Settings...", "Fake Global Settings", edit); }

    // Members are destroyed from the bottom up, so the plug-in and its editor go before the
    // installation they were built on, the modal driver and the host window.
    CHostWindow host;
    CModalDriver user;
    CTestInstallation installation;
    // Its initializer writes into the installation, so it has to stay declared after it.
    const std::string otherSkin = installation.data.Write("Skins/other.xml", MakeTinySkin(kOtherWidth));
    std::optional<CTestPlugin> plugin;
    // Not owned. It dangles after plugin.reset() until Attach() sets it again.
    IPluginGUI* editor = nullptr;
};

TEST_F(Editor, MovesToAnotherParentWithoutReloading) {
    Attach();
    // A null parent is refused, and the refusal must not keep the editor from opening afterwards.
    EXPECT_FALSE(editor->Open(nullptr));
    Open();
    const HWND skin = GetSkinWindow();
    EXPECT_TRUE(IsWindowVisible(skin));

    const CHostWindow second;
    // Opens the editor a second time without closing it. The same skin handle further down proves
    // that the window was moved and not built anew.
    ASSERT_TRUE(editor->Open(second.GetHandle()));
    editor->SetRect({10, 20, 130, 90});
    editor->Show(false);
    PumpMessages();
    EXPECT_EQ(GetSkinWindow(), skin);
    EXPECT_FALSE(IsWindowVisible(skin));
    EXPECT_EQ(GetParent(editor->GetWindowHandle()), second.GetHandle());
    const RECT place = CSettingsForm::GetPlace(skin);
    // Places are in screen coordinates, so the second host's left edge is subtracted. The
    // rectangle set above is x, y, width and height: the offset is 10 and the width 130, not 120.
    EXPECT_EQ(place.left - CSettingsForm::GetPlace(second.GetHandle()).left, 10);
    EXPECT_EQ(place.right - place.left, 130);

    editor->Close();
    EXPECT_EQ(editor->GetWindowHandle(), nullptr);
    EXPECT_FALSE(IsWindow(skin));
}

TEST_F(Editor, ReadsNoPictureAgainWhenOpenedAgainOrBesideAnother) {
    // The counter belongs to a singleton shared by all tests in the process, so the test compares
    // it with an earlier reading and not with a fixed number.
    const auto countFilesRead = [] {
        return GUI::CResourcesManager::Instance().GetGraphicResources().GetFilesReadCount();
    };
    for (const char* name : {"Skins/a.png", "Skins/b.png"}) {
        ASSERT_TRUE(WritePng(installation.data.Path(name), {4, 4}, std::vector<std::uint32_t>(16, 0xFF808080)));
    }
    const int before = countFilesRead();
    Open("<ROW><IMAGE image='a.png'/><IMAGE image='b.png'/></ROW>");
    ASSERT_EQ(countFilesRead(), before + 2);

    editor->Close();
    // Passes no elements, but the plug-in still exists, so default.xml isn't rewritten and still
    // holds both pictures.
    Open();
    auto owned = std::make_unique<CAudioPluginSkinGUI>("https://maker.example");
    IPluginGUI& second = *owned;
    const CTestPlugin other(installation, std::make_unique<CFakeCore>(), std::move(owned));
    const CHostWindow secondHost;
    ASSERT_TRUE(second.Open(secondHost.GetHandle()));
    PumpMessages();
    // Shows that the second editor did load the skin; without this, an unchanged count could also
    // mean that nothing was opened.
    EXPECT_NE(FindSkinWindow(secondHost.GetHandle()), nullptr);
    EXPECT_EQ(countFilesRead(), before + 2);
}

TEST_F(Editor, StoresItsChoiceOfSkinAndKeepsWhatAStateLacks) {
    Attach();
    const std::string elsewhere = "<useDefault>0</useDefault><skinFile>Q:\\mine.xml</skinFile>";
    // The steps build on each other. An empty state leaves the global skin, and turning that off
    // without a file stores the skin in use. A full path inside the data folder becomes relative,
    // while one outside stays whole. A file without useDefault changes nothing, and a file beside
    // useDefault 1 is dropped: the version follows directly, which leaves no room for a skinFile
    // element.
    const std::pair<std::string, std::string> steps[] = {
        {"", kGlobalSkinState + "<version>2"},
        {"<useDefault>0</useDefault>", "<useDefault>0</useDefault><skinFile>Skins\\default.xml</skinFile>"},
        {"<useDefault>0</useDefault><skinFile>" + otherSkin + "</skinFile>", kOtherSkinState},
        {elsewhere, elsewhere},
        {"<skinFile>ignored.xml</skinFile>", elsewhere},
        {kGlobalSkinState + "<skinFile>ignored.xml</skinFile>", kGlobalSkinState + "<version>2"}};
    for (const auto& [read, written] : steps) {
        Read(read);
        EXPECT_THAT(ToXml(*editor), StartsWith(written)) << read;
    }
}

TEST_F(Editor, LoadsTheSkinOfAStateOnceAndThenTellsTheHostItsSize) {
    Open();
    CEventCounter resized(editor->GetSizeChangedEvent());
    Read(kOtherSkinState + MakeZoomState(42));
    const HWND skin = GetSkinWindow();
    // Measured before messages are pumped: the skin is replaced within Read(), while the host
    // hears of the new size later, from the message loop.
    const RECT frame = CSettingsForm::GetPlace(editor->GetWindowHandle());
    EXPECT_EQ(frame.right - frame.left, kOtherWidth);
    EXPECT_THAT(ToXml(*editor), HasSubstr("<value>42</value>"));
    EXPECT_EQ(resized.GetCount(), 0);
    PumpMessages();
    EXPECT_GT(resized.GetCount(), 0);

    // Naming the skin that is already loaded must keep its window, and with it what the user sees.
    Read(kOtherSkinState);
    EXPECT_EQ(GetSkinWindow(), skin);
}

TEST_F(Editor, HasNoFallbackForTheSkinOfAStateUntilItIsOpenedAgain) {
    Open();
    // Queued before the state is read, although the report is expected later: Read() has to return
    // without a dialog, and the pump below then shows it.
    user.AnswerMessageBox();
    Read("<useDefault>0</useDefault><skinFile>gone.xml</skinFile>");
    EXPECT_TRUE(user.dialogs.empty()) << "the host had to wait for the user";
    PumpMessages();
    EXPECT_EQ(user.dialogs.at(0).caption, "Skin Parsing Error");
    EXPECT_EQ(GetWidth(), 0);

    // Opening again takes the path with a fallback: two message boxes report the failure, then a
    // file dialog asks for another skin, which becomes the preset's own.
    user.AnswerMessageBox();
    user.AnswerMessageBox();
    user.ChooseFile(otherSkin);
    Open();
    EXPECT_EQ(GetWidth(), kOtherWidth);
    EXPECT_THAT(ToXml(*editor), StartsWith(kOtherSkinState));
}

TEST_F(Editor, GivesEachSkinThePluginsVariablesParametersAndModels) {
    installation.data.Write("Model/model.model", "<MODEL><PARAM id='own' max='9' default='7' exposed='true'/></MODEL>");
    // Each parameter tests one source. The variable gives a its default of 2, the link from the
    // plug-in's input gives b 1.5, and the model's parameter gives c its default of 7. They are
    // persistent, and the test reads them back from the serialized editor.
    Open(
        "<PARAM id='a' max='9' default='$PLUGIN_AUDIO_INPUTS_COUNT$' persistent='true'/>"
        "<PARAM id='b' max='9' persistent='true'/><PARAM_LINK from='dsp.input1' to='b'/>"
        "<PARAM id='c' max='9' persistent='true'/><PARAM_LINK from='own' to='c'/>");
    CEventCounter modified(editor->GetModifiedEvent());
    plugin->inputs[kGain].SetValue(1.5f);
    // The closing "<" ends the value, so that looking for 2 doesn't match 25.
    const auto shows = [this](const std::string& name, const std::string& value) {
        return ToXml(*editor).find("<name>" + name + "</name><value>" + value + "<") != std::string::npos;
    };
    // Linked values arrive while messages are handled, so the test pumps until all three are there
    // and prints the state if they don't come.
    EXPECT_TRUE(PumpUntil([&] { return shows("a", "2") && shows("b", "1.5") && shows("c", "7"); }, 5000))
        << ToXml(*editor);
    EXPECT_TRUE(PumpUntil([&] { return modified.GetCount() > 0; }));
}

TEST_F(Editor, EditingMIDISettingsInTheSkinLeavesTheGlobalOnesUntilAnActionResetsThem) {
    // Three buttons of 20 pixels without spacing, so button n covers x from 20n to 20n + 19 and a
    // click at 20n + 10 hits its middle: 10, 30 and 50.
    Open(
        "<ROW h_position='0' v_position='0' spacing='0'>"
        "<INVISIBLE_PARAM_BUTTON param_id='midi.input1.enabled' width='20' height='20'/>"
        "<INVISIBLE_ACTION_BUTTON action_id='ResetPresetMIDISettings' width='20' height='20'/>"
        "<INVISIBLE_ACTION_BUTTON action_id='Undo' width='20' height='20'/></ROW>");
    const auto click = [this](int button) {
        CMouse(GetWindow(GetSkinWindow(), GW_CHILD)).Click({button * 20 + 10, 10});
        PumpMessages();
    };
    IMIDICCSetting& setting = *plugin->GetMIDIController().GetMIDIInputSettings().GetAt(1);
    const Core::TValue<bool>& useGlobal = *plugin->GetGUIConnections().GetMIDIInputDefault();

    CEventCounter modified(editor->GetModifiedEvent());
    // Changes made outside the skin mark the editor as modified, but must leave the preset on the
    // global settings. Waiting for the event makes sure that the change has been handled before
    // the flag is checked.
    for (const bool enabled : {true, false}) {
        setting.Enable(enabled);
        ASSERT_TRUE(PumpUntil([&] { return modified.TakeCount() > 0; }));
        EXPECT_TRUE(useGlobal.GetValue());
    }

    // The first click enables the setting and gives the preset its own settings. The reset turns
    // both back, and Undo brings back the enabled setting together with the preset's own settings.
    for (const auto& [button, ownSettings] : {std::pair(0, true), std::pair(1, false), std::pair(2, true)}) {
        click(button);
        EXPECT_EQ(setting.IsEnabled(), ownSettings) << button;
        EXPECT_EQ(useGlobal.GetValue(), !ownSettings) << button;
    }
    // Inputs and outputs have separate flags; editing an input must not detach the outputs.
    EXPECT_TRUE(plugin->GetGUIConnections().GetMIDIOutputDefault()->GetValue());
}

TEST_F(Editor, LetsGoOfASwitchHeldWithTheMouseWhenItCloses) {
    Open(
        "<ROW h_position='0' v_position='0'>"
        "<INVISIBLE_PARAM_TOGGLE_SWITCH param_id='dsp.input3' width='20' height='20'/></ROW>");
    // The button is pressed and not released, so the closing editor is what has to end the
    // gesture. Otherwise the parameter would stay at 1 and captured with no control left to let go
    // of it.
    CMouse mouse(GetWindow(GetSkinWindow(), GW_CHILD));
    mouse.MoveTo({10, 10});
    mouse.Press({10, 10});
    ASSERT_EQ(plugin->inputs[kInvert].GetValue(), 1);

    editor->Close();
    EXPECT_EQ(plugin->inputs[kInvert].GetValue(), 0);
    EXPECT_FALSE(plugin->inputs[kInvert].IsCaptured());
}

TEST_F(Editor, SwitchesBetweenAPresetSkinAndTheGlobalOneInUndoableSteps) {
    Open();
    ChoosePresetSkin(otherSkin);
    EXPECT_EQ(user.dialogs.at(0).caption, "Choose skin for current preset");
    EXPECT_EQ(GetWidth(), kOtherWidth);

    // From the preset skin at 200, the steps go to the global one at 100, back to 200, back to the
    // start at 100 and forward to 200 again. Both ways of changing the skin thus count as one undo
    // step each.
    for (const auto& [item, width] : {std::pair("Use Global Skin", kDefaultWidth), std::pair("Undo", kOtherWidth),
                                      std::pair("Undo", kDefaultWidth), std::pair("Redo", kOtherWidth)}) {
        user.ChooseMenuText(item);
        OpenMenu();
        EXPECT_EQ(GetWidth(), width) << item;
    }
    // Choosing a skin for the preset must not alter the global choice.
    EXPECT_EQ(installation.GetDefaultSettings().GetSkinFile(), installation.GetDataPaths().GetDefaultSkinFile());
}

TEST_F(Editor, ReturnsToItsSkinWhenTheUserGivesUpChoosingAnother) {
    Open();
    const std::string before = ToXml(*editor);
    // The first pass cancels at once. The second picks a file that can't be parsed, dismisses two
    // messages and cancels the file dialog that comes back.
    for (const bool triesABadOne : {false, true}) {
        user.ChooseMenuText("Set Preset Skin...");
        if (triesABadOne) {
            user.ChooseFile(installation.data.Write("bad.xml", "<SKIN"));
            user.AnswerMessageBox();
            user.AnswerMessageBox();
        }
        user.CancelFileDialog();
        OpenMenu();
        EXPECT_EQ(GetWidth(), kDefaultWidth);
        EXPECT_EQ(ToXml(*editor), before);
        // Giving up must not leave an undo step that changes nothing.
        EXPECT_FALSE(plugin->GetHistoryManager().CanUndo());
    }
}

TEST_F(Editor, EndsWithASkinWhenTheShownOneBrokeAndTheUserGivesUpChoosingIt) {
    Open();
    ChoosePresetSkin(otherSkin);
    ASSERT_EQ(GetWidth(), kOtherWidth);

    // Breaks the file of the skin on show, so that both choosing it and returning to it fail.
    installation.data.Write("Skins/other.xml", "<SKIN");
    user.ChooseMenuText("Set Preset Skin...");
    user.ChooseFile(otherSkin);
    // The answers follow two rounds. Choosing the broken file gives two messages and a new file
    // dialog; cancelling that goes back to the shown skin, which fails in the same way. The second
    // cancel leads to the notice about the global skin, which needs the last answer.
    for (int answer = 0; answer < 2; ++answer) user.AnswerMessageBox();
    user.CancelFileDialog();
    for (int answer = 0; answer < 2; ++answer) user.AnswerMessageBox();
    user.CancelFileDialog();
    user.AnswerMessageBox();
    OpenMenu();
    EXPECT_THAT(
        GetDialogsSeen(),
        ElementsAre(StartsWith("Choose skin for current preset"), StartsWith("Choose skin for current preset"),
                    StartsWith("Skin Parsing Error: "), "Error: Could not load skin. Please choose a valid skin file.",
                    StartsWith("Choose skin for current preset"), StartsWith("Skin Parsing Error: "),
                    "Error: Could not load skin. Please choose a valid skin file.",
                    StartsWith("Choose skin for current preset"), "Information: Loading global skin."));
    EXPECT_EQ(GetWidth(), kDefaultWidth);
    EXPECT_THAT(ToXml(*editor), StartsWith(kGlobalSkinState));
}

TEST_F(Editor, EndsWithASkinWhenThePresetTurnsToAGlobalSkinThatBroke) {
    Attach();
    const std::string globalSkin = installation.data.Write("Skins/global.xml", MakeTinySkin(kGlobalWidth));
    // The global skin is neither the default nor the preset's. If it fails, the final width of 100
    // can come from the default skin alone.
    installation.GetDefaultSettings().SetSkinFile(globalSkin.c_str());
    Open();
    ChoosePresetSkin(otherSkin);
    ASSERT_EQ(GetWidth(), kOtherWidth);

    installation.data.Write("Skins/global.xml", "<SKIN");
    user.ChooseMenuText("Use Global Skin");
    for (int answer = 0; answer < 2; ++answer) user.AnswerMessageBox();
    // Cancelling the choice of a global skin makes the default file the global skin again, in the
    // settings as well as on screen.
    user.CancelFileDialog();
    OpenMenu();
    EXPECT_THAT(
        GetDialogsSeen(),
        ElementsAre(StartsWith("Choose skin for current preset"), StartsWith("Skin Parsing Error: "),
                    "Error: Could not load skin. Please choose a valid skin file.", StartsWith("Choose global skin")));
    EXPECT_EQ(GetWidth(), kDefaultWidth);
    EXPECT_THAT(ToXml(*editor), StartsWith(kGlobalSkinState));
    EXPECT_EQ(installation.GetDefaultSettings().GetSkinFile(), installation.GetDataPaths().GetDefaultSkinFile());
    // The switch to the global skin remains one undo step even though its skin was replaced on the
    // way.
    user.ChooseMenuText("Undo");
    OpenMenu();
    EXPECT_EQ(GetWidth(), kOtherWidth);
}

TEST_F(Editor, EndsWithASkinWhenAStateThatTheUserGoesBackToNamesASkinThatBroke) {
    // Both commands bring back a state that names other.xml after that file broke. They have to
    // end alike, on the global skin.
    for (const std::string command : {"Undo", "Load Preset..."}) {
        // Repairs the file that the previous pass broke.
        installation.data.Write("Skins/other.xml", MakeTinySkin(kOtherWidth));
        const bool loadsPreset = command == "Load Preset...";
        const std::string preset = installation.user.Path("other.preset");
        Open();
        ChoosePresetSkin(otherSkin);
        if (loadsPreset) {
            user.ChooseMenuText("Save Preset...");
            user.ChooseFile(preset);
            OpenMenu();
        }
        user.ChooseMenuText("Use Global Skin");
        OpenMenu();
        ASSERT_EQ(GetWidth(), kDefaultWidth);

        installation.data.Write("Skins/other.xml", "<SKIN");
        // Drops the dialogs of the preparation, so that the list below covers the command under
        // test alone.
        user.dialogs.clear();
        user.ChooseMenuText(command);
        if (loadsPreset) user.ChooseFile(preset);
        for (int answer = 0; answer < 2; ++answer) user.AnswerMessageBox();
        user.CancelFileDialog();
        user.AnswerMessageBox();
        OpenMenu();
        std::vector<testing::Matcher<std::string>> expected = {
            StartsWith("Skin Parsing Error: "), "Error: Could not load skin. Please choose a valid skin file.",
            StartsWith("Choose skin for current preset"), "Information: Loading global skin."};
        // Loading a preset first asks for its file, which puts one more dialog in front of the
        // four that both commands share.
        if (loadsPreset) expected.insert(expected.begin(), StartsWith("Load Preset: "));
        EXPECT_THAT(GetDialogsSeen(), testing::ElementsAreArray(expected)) << command;
        EXPECT_EQ(GetWidth(), kDefaultWidth) << command;
        EXPECT_THAT(ToXml(*editor), StartsWith(kGlobalSkinState)) << command;
        // The next pass then opens a new editor, free of this one's history.
        plugin.reset();
    }
}

TEST_F(Editor, AppliesAFactoryPresetAsOneUndoStep) {
    Open();
    // The preset raises the gain from 1 to 2, and a single Undo has to take that back.
    user.ChooseMenuItem({0, 1});
    OpenMenu();
    EXPECT_EQ(plugin->inputs[kGain].GetValue(), 2);
    plugin->GetHistoryManager().Undo();
    EXPECT_EQ(plugin->inputs[kGain].GetValue(), 1);
}

TEST_F(Editor, SaysWhenAPresetCannotBeSaved) {
    Open();
    const std::string path = installation.user.Write("held.preset", "old");
    // Stays open until the test ends, so the file is in use while the editor tries to save over
    // it, and the save fails.
    const std::ifstream heldOpen(path);
    user.ChooseMenuText("Save Preset...");
    user.ChooseFile(path);
    // The file exists already, so replacing it must be confirmed with Yes; the next answer
    // dismisses the error.
    user.AnswerMessageBox(IDYES);
    user.AnswerMessageBox();
    OpenMenu();
    EXPECT_EQ(user.dialogs.back().caption, "Save Preset Error");
    EXPECT_EQ(user.dialogs.back().text, "Could not save preset file.");
}

TEST_F(Editor, WorksWithoutAnyObjectOfThePlugin) {
    CAudioPluginSkinGUI bare("https://maker.example");
    // Lets the fixture's helpers work on this editor. Its Open() helper is avoided, as it would
    // attach a plug-in and point the editor elsewhere.
    editor = &bare;
    const CGUIConnections nothing;
    bare.SetPlugin(&nothing);
    // No default skin was written here, so the state has to name one by its full path.
    Read("<useDefault>0</useDefault><skinFile>" + otherSkin + "</skinFile>");
    ASSERT_TRUE(bare.Open(host.GetHandle()));
    bare.Show(true);

    for (const char* const item : {"Preset Settings...", "Global Settings...", "About"}) {
        user.ChooseMenuText(item);
        // Without a plug-in the two settings commands show no dialog, so an answer is queued for
        // About alone; it is the first dialog recorded.
        if (item == std::string("About")) user.AnswerMessageBox();
        OpenMenu();
    }
    // The neighbouring separators show that the groups which need a plug-in, such as undo and
    // presets, are left out.
    EXPECT_THAT(user.menus.at(0),
                ElementsAre("Set Preset Skin...", "Use Global Skin", "-", "-", "Preset Settings...",
                            "Global Settings...", "-", "Check for Updates", "Get More Skins", "-", "About"));
    EXPECT_EQ(user.dialogs.at(0).caption, "About This Plug-in");
    EXPECT_EQ(user.dialogs[0].text, "This Plug-in\nby Tamsel Audio\n\nSkinning engine version: 1.8");
}

TEST_F(Editor, AppliesTheSettingsOfOutputsToThePresetOrGlobally) {
    Open();
    IMIDIController& controller = plugin->GetMIDIController();
    const IMIDICCSetting& midi = *controller.GetMIDIOutputSettings().GetAt(1);
    const IAutomationSetting& automation = *controller.GetAutomationOutputSettings().GetAt(0);

    EditGlobalSettings([](const CSettingsForm& form) { form.ShowTab(kMIDIOutput).at(2).at(kNumber).Enter("11"); });
    EXPECT_EQ(midi.GetNumber(), 11);

    EditPresetSettings([](const CSettingsForm& form) {
        EXPECT_EQ(form.GetSelectedTab(), kGeneral);
        const auto outputs = form.ShowTab(kMIDIOutput);
        outputs.at(0).at(0).Click();
        outputs.at(3).at(kNumber).Enter("22");
        const auto switches = form.ShowTab(kAutomation);
        switches.at(0).at(0).Click();
        switches.at(2).at(0).Click();
    });
    EditGlobalSettings([](const CSettingsForm& form) {
        // Each of the two dialogs remembers its own tab: the preset dialog was left on the
        // automation page, yet the global one returns to MIDI output.
        EXPECT_EQ(form.GetSelectedTab(), kMIDIOutput);
        form.ShowTab(kMIDIOutput).at(2).at(kNumber).Enter("33");
    });
    // The global number is now 33, but the preset has its own settings and keeps 22 until it
    // follows the global ones again.
    EXPECT_EQ(midi.GetNumber(), 22);
    EXPECT_TRUE(automation.IsEnabled());

    EditPresetSettings([](const CSettingsForm& form) {
        form.ShowTab(kMIDIOutput).at(0).at(0).Click();
        form.ShowTab(kAutomation).at(0).at(0).Click();
    });
    EXPECT_EQ(midi.GetNumber(), 33);
    EXPECT_FALSE(automation.IsEnabled());
}

TEST_F(Editor, ShowsANewGlobalSkinOnlyWhileThePresetFollowsIt) {
    Open();
    const std::string defaultSkin = installation.GetDataPaths().GetDefaultSkinFile();
    const Edit toggleUseGlobalSkin = [](const CSettingsForm& form) { form.ShowTab(kGeneral).at(0).at(0).Click(); };

    EditGlobalSettings([&](const CSettingsForm& form) { form.ShowTab(kGeneral).at(0).at(0).Enter(otherSkin); });
    EXPECT_EQ(GetWidth(), kOtherWidth);

    // Detaches the preset while other.xml is on show. It keeps that skin at 200 when the global
    // one changes to the default, and shows 100 once it follows again.
    EditPresetSettings(toggleUseGlobalSkin);
    EditGlobalSettings([&](const CSettingsForm& form) { form.ShowTab(kGeneral).at(0).at(0).Enter(defaultSkin); });
    EXPECT_EQ(GetWidth(), kOtherWidth);

    EditPresetSettings(toggleUseGlobalSkin);
    EXPECT_EQ(GetWidth(), kDefaultWidth);
}

TEST_F(Editor, SurvivesBeingDeletedUnderADialog) {
    // Deletes the plug-in while the dialog is up. The message is posted, not sent, so the dialog
    // ends through its own loop after this handler returns, with the editor already gone.
    const auto deletePluginAndConfirm = [this](HWND dialog) {
        plugin.reset();
        PostMessageA(dialog, WM_COMMAND, IDOK, 0);
    };

    Open();
    user.ChooseMenuText("Preset Settings...");
    user.OnWindow("Fake Current Preset Settings", [&](HWND window) {
        CSettingsForm(window).ShowTab(kMIDIInput);
        // The settings dialog must go together with the editor, so there is no window left to
        // press Ok in.
        plugin.reset();
        EXPECT_FALSE(IsWindow(window));
    });
    OpenMenu();

    Open();
    user.ChooseMenuText("Load Preset...");
    user.ChooseFile(installation.user.Write("bad.preset", "no XML"));
    user.OnWindow("Load Preset Error", deletePluginAndConfirm);
    OpenMenu();

    Open();
    user.ChooseMenuText("Set Preset Skin...");
    user.OnWindow("Choose skin for current preset", deletePluginAndConfirm);
    OpenMenu();
    // A modal dialog disables its owner. The host must be usable again although the editor was
    // deleted before the dialog ended.
    EXPECT_TRUE(IsWindowEnabled(host.GetHandle()));
}

TEST_F(Editor, GoesNoFurtherWhenClosedOrDeletedUnderTheReportOfASkin) {
    const std::string brokenXml = "<SKIN";
    const std::string unknownId = "<SKIN><PARAM_TEXT param_id='nothing'/></SKIN>";
    const std::string badItems = "<SKIN><COLLECTION id='c' count='2'><TABLE_ROW/></COLLECTION></SKIN>";
    // One skin isn't valid XML; the other two are, but one names an unknown parameter and one has
    // an unfit item in a collection. Each is tried with closing and deleting, on an open and an
    // unopened editor, which makes twelve runs.
    for (const std::string& skin : {brokenXml, unknownId, badItems}) {
        for (const bool deletes : {false, true}) {
            const auto interrupt = [&](HWND report) {
                deletes ? plugin.reset() : editor->Close();
                PostMessageA(report, WM_COMMAND, IDOK, 0);
            };
            const std::string state =
                "<useDefault>0</useDefault><skinFile>" + installation.data.Write("bad.xml", skin) + "</skinFile>";

            for (const bool isOpen : {false, true}) {
                isOpen ? Open() : Attach();
                user.OnWindow("Skin Parsing Error", interrupt);
                Read(state);
                // An unopened editor loads the skin here, an open one after Read(). The result
                // isn't checked, because the handler may close or delete the editor during the
                // call.
                if (!isOpen) editor->Open(host.GetHandle());
                PumpMessages();
                // No window may appear in the host after the interruption, neither a fallback skin
                // nor an empty frame.
                EXPECT_THAT(GetChildWindows(host.GetHandle()), testing::IsEmpty()) << skin;
                plugin.reset();
            }
        }
    }
}

TEST_F(Editor, OpensEditorsAsLargeAsUsersWrite) {
    // Each takes well under a second to open; the widths tell them from the fallback.
    std::filesystem::create_directories(installation.data.Path("Skins/img"));
    ASSERT_TRUE(WritePng(installation.data.Path("Skins/img/knob.png"), {20, 20 * 101},
                         std::vector<std::uint32_t>(20 * 20 * 101, 0xFF808080)));
    ASSERT_TRUE(
        WritePng(installation.data.Path("Skins/img/w.png"), {10, 10}, std::vector<std::uint32_t>(100, 0xFF808080)));
    // 2,000 knobs in one row, a step sequencer of 2,064 widgets and 2,048 parameters, 180 channel strips of 12 widgets
    // in 30 files, 192 of them in a collection, a console of 96 channels with names to edit and a sequencer of 8
    // collections of 64 steps.
    auto strips = MakeIncludedStripsSkin(30, 6, 808);
    // Starts at 1 because the first entry is the skin itself, which the loop below writes under a
    // name made from its width. The others are the files it includes.
    for (std::size_t part = 1; part < strips.size(); ++part)
        installation.data.Write("Skins/" + strips[part].first, strips[part].second);
    const std::pair<std::string, int> skins[] = {
        {MakeFlatWidgetsSkin(2000, 801), 801},
        {MakeKnobsSkin(400, 10240, 802), 802},
        {MakeKnobsSkin(330, 102400, 803), 803},
        {MakeStripsSkin(128, 804), 804},
        {MakeBandsSkin(256, 805), 805},
        {MakeTemplatedBandsSkin(64, 806), 806},
        {MakeStepSequencerSkin(16, 128, 809), 809},
        {strips.front().second, 808},
        {MakeChannelStripsSkin(192, 4, 810), 810},
        {MakeConsoleSkin(96, 811), 811},
        {MakeLaneRowsSkin(8, 64, 812), 812},
    };
    Open();
    for (const auto& [skin, width] : skins) {
        const std::string file = "large" + std::to_string(width) + ".xml";
        installation.data.Write("Skins/" + file, skin);
        // One editor loads all skins in turn, so each load also has to clear away the large skin
        // before it.
        Read("<useDefault>0</useDefault><skinFile>Skins\\" + file + "</skinFile>");
        PumpMessages();
        EXPECT_EQ(GetWidth(), width);
        EXPECT_THAT(GetDialogsSeen(), testing::IsEmpty()) << width;
    }

    // The count of a collection set while the editor runs.
    installation.data.Write("Skins/large807.xml", MakeStripsSkin(1, 807));
    // Begins with a count of one and then reads a state that asks for 128, so the collection has
    // to grow in a skin that is already running.
    Read("<useDefault>0</useDefault><skinFile>Skins\\large807.xml</skinFile>");
    PumpMessages();
    ASSERT_EQ(GetWidth(), 807);
    Read(MakeEditorCountState("ch", 128));
    PumpMessages();
    EXPECT_THAT(ToXml(*editor), HasSubstr("<name>ch.count</name><value>128</value>"));
    EXPECT_THAT(GetDialogsSeen(), testing::IsEmpty());
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
