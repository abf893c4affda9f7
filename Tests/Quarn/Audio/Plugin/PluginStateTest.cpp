/*
 * Checks how a plug-in's whole state is written to XML, read back and kept in an undo history. The
 * fixture changes each kind of state it knows of, from program name and inputs to MIDI lists and
 * editor zoom, and can then tell whether all of that or the defaults are in force. Tests combine
 * these two helpers with states that are empty, partial, of an older version or read while
 * disconnected.
 */
#include <gmock/gmock.h>

#include "Tests/Support/FakeEditor.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TestPlugin.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Input 0 is stored apart as the bypass, so param0 to param2 stand for inputs 1 to 3. With the
// three default flags at 1 no settings list is written.
constexpr const char* kDefaultState =
    "<version>2</version><progName>Default</progName><bypass>0</bypass><inputParams><paramCount>3</paramCount>"
    "<param0>1</param0><param1>0</param1><param2>0</param2></inputParams><MIDIInputDefault>1</MIDIInputDefault>"
    "<MIDIOutputDefault>1</MIDIOutputDefault><GUI><zoom>1</zoom></GUI><model />"
    "<AutomationOutputDefault>1</AutomationOutputDefault>";

class PluginState : public ::testing::Test {
protected:
    // The three flags are switched off so that the settings lists become part of the state. Input
    // 2 is left alone and is expected to be 0 afterwards.
    void ChangeEverything() {
        m_plugin.SetProgramName("Mine");
        m_plugin.inputs[0].SetValue(1);
        m_plugin.inputs[1].SetValue(0.25f);
        m_plugin.inputs[3].SetValue(1);
        m_connections.GetMIDIInputDefault()->SetValue(false);
        m_connections.GetMIDIOutputDefault()->SetValue(false);
        m_connections.GetAutomationOutputDefault()->SetValue(false);
        m_input.SetNumber(74);
        m_output.SetChannel(9);
        m_automation.Enable(true);
        m_editor.zoom = 3;
    }

    void ExpectEverythingChanged() {
        EXPECT_EQ(m_plugin.GetProgramName(), "Mine");
        EXPECT_THAT(m_plugin.inputs.GetValues(), ElementsAre(1, 0.25f, 0, 1));
        EXPECT_FALSE(m_connections.GetMIDIInputDefault()->GetValue());
        EXPECT_FALSE(m_connections.GetMIDIOutputDefault()->GetValue());
        EXPECT_FALSE(m_connections.GetAutomationOutputDefault()->GetValue());
        EXPECT_EQ(m_input.GetNumber(), 74);
        EXPECT_EQ(m_output.GetChannel(), 9);
        EXPECT_TRUE(m_automation.IsEnabled());
        EXPECT_EQ(m_editor.zoom, 3);
    }

    // What the three settings hold when their lists are not taken from a state.
    void ExpectGlobalSettings() {
        EXPECT_EQ(m_input.GetNumber(), 1);
        EXPECT_EQ(m_output.GetChannel(), 1);
        EXPECT_FALSE(m_automation.IsEnabled());
    }

    void Read(const std::string& state) { EXPECT_TRUE(m_plugin.DeSerialize(CXmlText(state))); }

    CTestInstallation m_installation;
    // Must stay ahead of the references below, which are bound to objects inside the plug-in.
    CTestPlugin m_plugin{m_installation, std::make_unique<CFakeCore>(), std::make_unique<CFakeEditor>()};
    const IPluginGUIConnections& m_connections = m_plugin.GetGUIConnections();
    // The cast to a reference throws if the editor is of another type, so m_editor cannot end up
    // null.
    CFakeEditor& m_editor = dynamic_cast<CFakeEditor&>(*m_plugin.GetEditor());
    IMIDICCSetting& m_input = *m_plugin.GetMIDIController().GetMIDIInputSettings().GetAt(1);
    IMIDICCSetting& m_output = *m_plugin.GetMIDIController().GetMIDIOutputSettings().GetAt(1);
    IAutomationSetting& m_automation = *m_plugin.GetMIDIController().GetAutomationOutputSettings().GetAt(1);
};

TEST_F(PluginState, AnEmptyOneResetsEverythingAndAFullOneBringsItBack) {
    ChangeEverything();
    const std::string state = ToXml(m_plugin);
    for (const char* part : {"<MIDIInputSettings><settingCount>4</settingCount><setting0>",
                             "<MIDIOutputSettings><settingCount>2<", "<AutomationOutputSettings><settingCount>2<"}) {
        EXPECT_THAT(state, HasSubstr(part));
    }

    // An empty state counts as a successful read. It resets everything, and the program is then
    // called Default, not User as in a new plug-in.
    Read("");
    EXPECT_EQ(ToXml(m_plugin), kDefaultState);
    ExpectGlobalSettings();

    Read(state);
    ExpectEverythingChanged();
}

TEST_F(PluginState, UndoesAndRedoes) {
    Serialization::IHistoryManager& history = m_plugin.GetHistoryManager();
    const std::string initial = ToXml(m_plugin);
    EXPECT_THAT(initial, HasSubstr("<progName>User</progName>"));
    history.SaveState();
    ChangeEverything();
    // The changed state is saved as well, which gives Redo something to return to. Undo then goes
    // back to the first of the two states.
    history.SaveState();

    history.Undo();
    EXPECT_EQ(ToXml(m_plugin), initial);
    ExpectGlobalSettings();
    history.Redo();
    ExpectEverythingChanged();
}

TEST_F(PluginState, TheHistoryKeeps128States) {
    Serialization::IHistoryManager& history = m_plugin.GetHistoryManager();
    // Zoom serves as a serial number: 130 states are saved, the two oldest fall out, and undoing
    // as far as possible ends at state 3.
    for (m_editor.zoom = 1; m_editor.zoom <= 130; ++m_editor.zoom) history.SaveState();
    while (history.CanUndo()) history.Undo();
    EXPECT_EQ(m_editor.zoom, 3);
}

TEST_F(PluginState, ParametersThatItLacksTakeTheirDefaults) {
    // The count must be present but does not limit what is read. With a count of 1, param1 still
    // sets input 2 to 2, while the absent param0 gives input 1 its default of 1. An index beyond
    // the inputs, such as param8, is ignored. Without a count no parameter is read.
    const struct {
        std::string params;
        std::vector<float> expected;
    } cases[] = {
        {"<paramCount>1</paramCount><param1>2</param1>", {0, 1, 2, 0}},
        {"<paramCount>9</paramCount><param0>0.5</param0><param8>1</param8>", {0, 0.5f, 0, 0}},
        {"<param0>0.5</param0><param1>2</param1>", {0, 1, 0, 0}},
    };
    for (const auto& [params, expected] : cases) {
        // Moves the inputs off their defaults first, so that a value left over from before would
        // show.
        ChangeEverything();
        Read("<inputParams>" + params + "</inputParams>");
        EXPECT_EQ(m_plugin.inputs.GetValues(), expected) << params;
    }
}

TEST_F(PluginState, ListsThatDoNotApplyAreNotRead) {
    ChangeEverything();
    CXmlText state(ToXml(m_plugin));
    // The lists are still in the text, but each is skipped for its own reason: automation because
    // of version 1, MIDI input because its flag is true, and MIDI output because its flag is
    // missing.
    state.WriteInt("version", 1);
    state.WriteBool("MIDIInputDefault", true);
    state.RemoveValue("MIDIOutputDefault");
    Read(state.GetText());
    ExpectGlobalSettings();
    EXPECT_TRUE(m_connections.GetAutomationOutputDefault()->GetValue());
}

TEST_F(PluginState, HasNoParametersWhileDisconnected) {
    // Reading still succeeds without the connection, but the bypass is neither taken over nor
    // written.
    m_plugin.Disconnect();
    Read("<bypass>1</bypass>");
    EXPECT_EQ(m_plugin.inputs[0].GetValue(), 0);
    EXPECT_THAT(ToXml(m_plugin), Not(::testing::AnyOf(HasSubstr("bypass"), HasSubstr("inputParams"))));
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
