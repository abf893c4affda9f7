/*
 * Opens the settings dialog on settings held by the fixture, works its controls and compares them
 * with the stored values. Which optional settings are filled before opening decides the form: a
 * refresh rate for the global dialog, four switches for the preset one. That also decides the
 * lines of a page, since the preset form puts its switch first. Changes reach the settings at
 * once, so the tests check them without pressing Ok.
 */
#include "Quarn/Audio/Plugin/Editor/PluginSettingsDialog.h"

#include <gmock/gmock.h>

#include <list>

#include "Quarn/Serialization/MemDataObject.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/SettingsForm.h"
#include "Tests/Support/TestPlugin.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using enum CSettingsForm::ETab;
using enum CSettingsForm::EMasterColumn;
using enum CSettingsForm::EColumn;
using ::testing::ElementsAre;

/// Over the fake core's three inputs and two outputs.
class SettingsDialog : public ::testing::Test {
protected:
    // Replacing the dialog destroys the one before, so a form returned by an earlier call must not
    // be used after this.
    CSettingsForm Open(CEditedSettings& edited) {
        dialog.emplace(edited, inputs, outputs, lastMessage);
        dialog->SetTitle("Settings");
        EXPECT_TRUE(dialog->Create(host.GetHandle()));
        PumpMessages();
        return CSettingsForm(dialog->GetHandle());
    }
    CSettingsForm OpenWithCounts(int inputCount, int outputCount) {
        // A list leaves its elements in place as it grows, so references to the settings of
        // earlier dialogs stay valid.
        return Open(otherSettings.emplace_back(inputCount, outputCount));
    }
    CSettingsForm OpenGlobal() {
        settings.refreshRate.emplace(50);
        return Open(settings);
    }
    CSettingsForm OpenForPreset() {
        // Goes through pointers, because the flags themselves have to be filled and not copies of
        // them. Each begins as true: the preset follows the global settings.
        for (auto* flag : {&settings.useGlobalSkin, &settings.useGlobalMIDIInput, &settings.useGlobalMIDIOutput,
                           &settings.useGlobalAutomation}) {
            flag->emplace(true);
        }
        return Open(settings);
    }
    IMIDICCSetting& Input(int index) { return *settings.midiInput.GetAt(index); }

    // The dialog is declared last and so destroyed first, while the settings, parameters and
    // message it was given still exist.
    CHostWindow host;
    CFakeCore core;
    TTestParams<DataModel::IConstParam> inputs{core.GetInputParamInfos()};
    TTestParams<DataModel::IConstParam> outputs{core.GetOutputParamInfos()};
    CMIDICCMessage lastMessage;
    // Matches the three inputs and two outputs of the fake core, so that each parameter has a
    // setting.
    CEditedSettings settings{3, 2};
    std::list<CEditedSettings> otherSettings;
    std::optional<CPluginSettingsDialog> dialog;
};

TEST_F(SettingsDialog, HasTabsOnlyForTheKindsOfParameterThatExist) {
    // Without outputs both the MIDI output and the automation page are missing, as both list
    // output parameters.
    EXPECT_THAT(OpenWithCounts(3, 0).GetTabs(), ElementsAre("General", "MIDI Input"));
    EXPECT_THAT(OpenWithCounts(0, 0).GetTabs(), ElementsAre("General"));
    EXPECT_THAT(Open(settings).GetTabs(), ElementsAre("General", "MIDI Input", "MIDI Output", "Automation Output"));
}

TEST_F(SettingsDialog, IsAcceptedOnlyByOk) {
    const std::pair<void (*)(HWND), bool> endings[] = {
        {[](HWND window) { CSettingsForm(window).Press("Ok"); }, true},
        {[](HWND window) { CSettingsForm(window).Press("Cancel"); }, false},
        {[](HWND window) { SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }, false},
        {[](HWND window) { SendKeyDown(window, VK_ESCAPE); }, false}};
    for (const auto& [end, accepted] : endings) {
        CModalDriver user;
        // Queued before ShowModal(), which returns once this handler has ended the dialog.
        user.OnWindow("Settings", end);
        OpenGlobal().ShowTab(kMIDIInput);
        EXPECT_EQ(dialog->ShowModal(), accepted);
    }
}

TEST_F(SettingsDialog, RemembersItsTabIfThatStillExists) {
    OpenGlobal().ShowTab(kMIDIOutput);
    // The tab has to outlive the window, since the state is taken after the dialog is gone.
    dialog->Destroy();
    Serialization::CMemDataObject state;
    ASSERT_TRUE(dialog->Serialize(state));

    // The saved tab is MIDI output. With no outputs that page doesn't exist and the dialog stays
    // on General; with two it is selected again.
    for (const auto& [outputCount, tab] : {std::pair(0, kGeneral), std::pair(2, kMIDIOutput)}) {
        const CSettingsForm form = OpenWithCounts(3, outputCount);
        // An empty state is refused and must not hinder the valid one that follows.
        EXPECT_FALSE(dialog->DeSerialize(Serialization::CMemDataObject()));
        EXPECT_TRUE(dialog->DeSerialize(state));
        PumpMessages();
        EXPECT_EQ(form.GetSelectedTab(), tab);
        EXPECT_NE(form.GetPageContent(), nullptr);
    }
}

TEST_F(SettingsDialog, LimitsTheRefreshRateAndShowsItRounded) {
    const CFormControl box = OpenGlobal().ShowTab(kGeneral).at(1).at(0);
    EXPECT_EQ(box.GetText(), "50");

    const struct {
        const char* typed;
        double rate;
        const char* shown;
    } cases[] = {{"0", 1, "1"}, {"1000", 500, "500"}, {"20.25", 20.25, "20"}, {"fast", 20.25, "20"}};
    for (const auto& [typed, rate, shown] : cases) {
        box.Enter(typed);
        EXPECT_EQ(settings.refreshRate->GetValue(), rate) << typed;
        EXPECT_EQ(box.GetText(), shown) << typed;
    }
}

TEST_F(SettingsDialog, BrowsesForASkinFromThePresentOneIfThatExists) {
    const CTempFolder folder;
    const std::string skin = folder.Write("dark.xml", "<SKIN/>");
    // Names a file that doesn't exist, so the first file dialog has to start without a name. The
    // second starts from the file just chosen, and cancelling it keeps that file.
    settings.skinPath.SetValue(folder.Path("gone.xml").c_str());
    const CSettingsForm::Line line = OpenGlobal().ShowTab(kGeneral).at(0);

    CModalDriver user;
    user.ChooseFile(skin);
    user.CancelFileDialog();
    line.at(1).Click();
    line.at(1).Click();

    EXPECT_EQ(user.dialogs.at(0).text, "");
    EXPECT_THAT(user.dialogs.at(1).text, ::testing::EndsWith("dark.xml"));
    EXPECT_EQ(settings.skinPath.GetValue(), skin);
    EXPECT_EQ(line.at(0).GetText(), skin);
}

TEST_F(SettingsDialog, DisablesEachPageWhileItsSwitchSaysGlobal) {
    const CSettingsForm form = OpenForPreset();
    const std::pair<CSettingsForm::ETab, Core::TValue<bool>&> pages[] = {{kGeneral, *settings.useGlobalSkin},
                                                                         {kMIDIInput, *settings.useGlobalMIDIInput},
                                                                         {kMIDIOutput, *settings.useGlobalMIDIOutput},
                                                                         {kAutomation, *settings.useGlobalAutomation}};
    for (const auto& [tab, useGlobal] : pages) {
        const auto lines = form.ShowTab(tab);
        // A page with nothing but its switch would pass the loops below without checking a
        // control.
        ASSERT_GT(lines.size(), 1u);
        for (const bool global : {true, false}) {
            EXPECT_EQ(useGlobal.GetValue(), global) << tab;
            for (std::size_t line = 1; line < lines.size(); ++line) {
                for (const CFormControl& control : lines[line]) EXPECT_NE(control.IsEnabled(), global) << tab;
            }
            // The first click turns the switch off for the second pass, and the last one turns it
            // on again.
            lines[0].at(0).Click();
        }
    }
}

TEST_F(SettingsDialog, EditsOneMIDISettingWithinTheLimitsOfItsDirection) {
    const CSettingsForm form = OpenGlobal();
    const CSettingsForm::Line row = form.ShowTab(kMIDIInput).at(2);
    // A fraction is cut off, not rounded, so 3.7 gives 3. The number is limited to 127.
    row.at(kChannel).Enter("3.7");
    row.at(kNumber).Enter("200");
    row.at(kEnabled).Click();
    EXPECT_EQ(Input(1).GetChannel(), 3);
    EXPECT_EQ(Input(1).GetNumber(), 127);
    EXPECT_TRUE(Input(1).IsEnabled());
    EXPECT_FALSE(Input(0).IsEnabled());

    // The entries are in the order of the stored values: "Fast 5" is 0, "Linear" is 6 and "Slow 5"
    // is 12.
    int response = 0;
    for (const char* const entry : {"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear", "Slow",
                                    "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"}) {
        row.at(kResponse).Choose(entry);
        EXPECT_EQ(Input(1).GetResponse(), response++) << entry;
    }

    // Channel 0 is valid for an input, but an output is raised to 1.
    row.at(kChannel).Enter("0");
    form.ShowTab(kMIDIOutput).at(1).at(kChannel).Enter("0");
    EXPECT_EQ(Input(1).GetChannel(), 0);
    EXPECT_EQ(settings.midiOutput.GetAt(0)->GetChannel(), 1);
}

TEST_F(SettingsDialog, SweepsTheEndsOfARangeOverAHundredPixels) {
    Input(0).SetMax(2);
    const CSettingsForm form = OpenGlobal();
    const RECT list = CSettingsForm::GetPlace(form.ShowTab(kMIDIInput).at(1).at(kResponse).handle);
    const RECT content = CSettingsForm::GetPlace(form.GetPageContent());
    // The handles for the range lie to the right of the response list, level with its middle. The
    // list's place is on the screen, so the page's corner is subtracted to get the coordinates the
    // mouse needs.
    const Core::C2DPoint min{list.right - content.left + 45, (list.top + list.bottom) / 2 - content.top};
    const Core::C2DPoint max{min.x + 80, min.y};

    CMouse mouse(form.GetPageContent());
    // A hundred pixels stand for the whole range of 2, and up means more. Dragging up by 25 raises
    // the minimum from 0 to 0.5; dragging down by 50 lowers the maximum from 2 to 1. The narrower
    // range after the first drag doesn't change the scale.
    mouse.Drag(min, {min.x, min.y - 25});
    mouse.Drag(max, {max.x, max.y + 50});
    EXPECT_FLOAT_EQ(Input(0).GetMin(), 0.5f);
    EXPECT_FLOAT_EQ(Input(0).GetMax(), 1);

    // A right click puts each end back to its limit.
    mouse.Click(min, CMouse::EButton::Right);
    mouse.Click(max, CMouse::EButton::Right);
    EXPECT_EQ(Input(0).GetMin(), 0);
    EXPECT_EQ(Input(0).GetMax(), 2);
}

TEST_F(SettingsDialog, MastersTouchTheRowsOnlyWhenTheyChange) {
    // This row differs from the others, so a master that wrote its value on opening would be
    // noticed: it shows "Linear" while the row must keep channel 9 and "Slow 5".
    Input(2).SetChannel(9);
    Input(2).SetResponse(12);
    const CSettingsForm form = OpenGlobal();
    const auto midi = form.ShowTab(kMIDIInput);
    EXPECT_EQ(midi.at(0).at(kAllResponses).GetText(), "Linear");
    EXPECT_EQ(midi.at(3).at(kResponse).GetText(), "Slow 5");
    EXPECT_EQ(Input(2).GetChannel(), 9);

    midi[0].at(kAllChannels).Enter("5");
    midi[0].at(kAllEnabled).Click();
    midi[0].at(kAllResponses).Choose("Fast 2");
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(std::tuple(Input(row).GetChannel(), Input(row).IsEnabled(), Input(row).GetResponse()),
                  std::tuple(5, true, 3));
        EXPECT_EQ(midi[row + 1].at(kChannel).GetText(), "5");
        EXPECT_TRUE(midi[row + 1].at(kEnabled).IsChecked());
        EXPECT_EQ(midi[row + 1].at(kResponse).GetText(), "Fast 2");
    }

    settings.automation.GetAt(1)->Enable(false);
    const auto automation = form.ShowTab(kAutomation);
    EXPECT_TRUE(settings.automation.GetAt(0)->IsEnabled());
    // One of the two settings is off, so the master starts unticked and this click enables both.
    // Clicking the first row then disables that one alone, and the master stays ticked.
    automation.at(0).at(0).Click();
    automation.at(1).at(0).Click();
    EXPECT_FALSE(settings.automation.GetAt(0)->IsEnabled());
    EXPECT_TRUE(settings.automation.GetAt(1)->IsEnabled());
    EXPECT_TRUE(automation[0][0].IsChecked());
}

TEST_F(SettingsDialog, OneRowAtATimeLearnsTheLastMessage) {
    const auto controllerOf = [this](int row) { return std::pair(Input(row).GetChannel(), Input(row).GetNumber()); };
    lastMessage.Assign(CMIDICCMessage(2, 20, 0), true);
    const auto lines = OpenGlobal().ShowTab(kMIDIInput);

    // Learning takes over the message that is already there, so the row gets 2 and 20 at once; it
    // then follows each new message while the button is down.
    lines.at(3).at(kLearn).Click();
    EXPECT_EQ(controllerOf(2), std::pair(2, 20));
    lastMessage.Assign(CMIDICCMessage(3, 30, 0), true);
    EXPECT_EQ(lines[3].at(kNumber).GetText(), "30");

    // Starting to learn in one row ends it in the other, which keeps 3 and 30.
    lines.at(1).at(kLearn).Click();
    EXPECT_FALSE(lines[3][kLearn].IsChecked());
    lastMessage.Assign(CMIDICCMessage(4, 40, 0), true);
    // The second click ends learning, so the message with 5 and 50 reaches no row.
    lines[1][kLearn].Click();
    lastMessage.Assign(CMIDICCMessage(5, 50, 0), true);

    EXPECT_EQ(controllerOf(0), std::pair(4, 40));
    EXPECT_EQ(controllerOf(1), std::pair(0, 0));
    EXPECT_EQ(controllerOf(2), std::pair(3, 30));
}

TEST_F(SettingsDialog, ShowsRowsOnlyForParametersThatHaveASetting) {
    // The core has three inputs and two outputs. One input setting gives one row, and five output
    // settings still give two, so the smaller count decides; the line of masters is added to each.
    const CSettingsForm form = OpenWithCounts(1, 5);
    EXPECT_EQ(form.ShowTab(kMIDIInput).size(), 2u);
    EXPECT_EQ(form.ShowTab(kAutomation).size(), 3u);
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
