/*
 * Feeds damaged preset files and factory banks to a plugin and checks that it stays usable. Each
 * test takes a good text, derives many mutants from it and loads them one after another; a mutant
 * may be refused, but one that is accepted must leave parameters and settings that pass IsUsable.
 * The good text is loaded last and compared value by value, which shows that the checks do not
 * pass merely because nothing is ever read.
 */
#include <gmock/gmock.h>

#include "Quarn/Audio/Plugin/PluginState.h"
#include "Quarn/SkinEngine/Model/ISkinModel.h"
#include "Tests/Support/FakeEditor.h"
#include "Tests/Support/Mutations.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TestPlugin.h"
#include "Tests/Support/UsableState.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using ::testing::ElementsAre;

constexpr const char* kModel = R"(<MODEL><PARAM id="zoom" min="0" max="9" default="2" persistent="true"/></MODEL>)";

/// A bank of three, with what each kind of entry may hold.
constexpr const char* kBank = R"(<?xml version="1.0" encoding="utf-8" ?>
<Presets>
    <PresetCount>3</PresetCount>
    <Preset0>
        <version>2</version>
        <progName>Quiet</progName>
        <bypass>0</bypass>
        <inputParams><paramCount>3</paramCount><param0>0.25</param0><param1>3</param1><param2>1</param2></inputParams>
    </Preset0>
    <Preset1>
        <progName>Loud</progName>
        <inputParams><paramCount>3</paramCount><param0>2</param0></inputParams>
        <MIDIInputDefault>0</MIDIInputDefault>
        <MIDIInputSettings><setting1><channel>3</channel><number>74</number><enabled>1</enabled><curve>Exp</curve>
            <min>-1</min><max>1.5</max></setting1></MIDIInputSettings>
    </Preset1>
    <Preset2>
        <version>2</version>
        <progName>Odd</progName>
        <bypass>1</bypass>
        <AutomationOutputDefault>0</AutomationOutputDefault>
        <AutomationOutputSettings><setting0><enabled>1</enabled></setting0></AutomationOutputSettings>
    </Preset2>
</Presets>
)";

float GetModelParam(const CTestPlugin& plugin, const char* id) {
    const SkinEngine::ISkinModel& model = *plugin.GetGUIConnections().GetModel()->GetModel();
    float value = 0;
    // Model objects are reached on the model's thread. The local variable is read after Call,
    // which therefore must not return before the lambda is done.
    model.GetThreadInvoker().Call(
        [&] { value = SkinEngine::FindModelObject<DataModel::IConstParam>(id, model.GetObjects())->GetValue(); });
    return value;
}

void SetModelParam(CTestPlugin& plugin, const char* id, float value) {
    const SkinEngine::ISkinModel& model = *plugin.GetGUIConnections().GetModel()->GetModel();
    model.GetThreadInvoker().Call(
        [&] { SkinEngine::FindModelObject<DataModel::IParam>(id, model.GetObjects())->SetValue(value); });
}

class DamagedFiles : public ::testing::Test {
protected:
    CTestInstallation m_installation;
};

TEST_F(DamagedFiles, APresetFileGivesAnErrorOrAUsableStateAndTheNextGoodOneLoads) {
    m_installation.data.Write("Model/model.model", kModel);
    auto editor = std::make_unique<CFakeEditor>();
    // Taken before the editor is moved into the plugin. Moving the pointer leaves the object where
    // it is, so the reference stays valid.
    CFakeEditor& fakeEditor = *editor;
    CTestPlugin plugin(m_installation, std::make_unique<CFakeCore>(), std::move(editor));
    const IPluginGUIConnections& connections = plugin.GetGUIConnections();
    // Kept through all the loads below, so loading has to change the setting in place and not
    // replace it.
    IMIDICCSetting& input = *connections.GetMIDIController()->GetMIDIInputSettings().GetAt(1);

    // Moves the values checked at the end away from their defaults, so that a field lost in the
    // file is noticed.
    plugin.SetProgramName("Mine");
    plugin.inputs[1].SetValue(0.25f);
    plugin.inputs[2].SetValue(3);
    connections.GetMIDIInputDefault()->SetValue(false);
    connections.GetMIDIOutputDefault()->SetValue(false);
    connections.GetAutomationOutputDefault()->SetValue(false);
    input.SetNumber(74);
    input.SetMin(-1);
    input.SetResponse(Math::kResponseExp);
    fakeEditor.zoom = 3;
    SetModelParam(plugin, "zoom", 7);
    Serialization::CXmlDataObject written(kPresetRootName);
    ASSERT_TRUE(plugin.Serialize(written));
    const std::string path = m_installation.user.Path("a.preset");
    ASSERT_TRUE(written.SaveToFile(path.c_str()));
    const std::string good = ReadWholeFile(path);
    // An empty state takes the plugin back to its defaults before the first load.
    plugin.DeSerialize(CXmlText());

    // As the editor loads them.
    const auto load = [&](const std::string& bytes) {
        WriteWholeFile(path, bytes);
        Serialization::CXmlDataObject preset(kPresetRootName);
        // A file that cannot be parsed never reaches the plugin, and the result is false if either
        // step fails.
        return preset.LoadFromFile(path.c_str()) && plugin.DeSerialize(preset);
    };
    // One plugin takes all the mutants in turn, so whatever one of them leaves behind meets the
    // next, and in the end the good file.
    const std::vector<std::string> mutants = Mutate(good, AffordableMutants(2000), 18);
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        // A refused mutant is not looked at further; its effects would show in the next one that
        // is accepted.
        if (!load(mutants[i])) continue;
        ASSERT_TRUE(IsUsable(connections)) << i;
        const float zoom = GetModelParam(plugin, "zoom");
        // Written as two comparisons that must hold, so a value that is not a number fails as
        // well.
        ASSERT_TRUE(zoom >= 0 && zoom <= 9) << i << ": " << zoom;
    }

    ASSERT_TRUE(load(good));
    EXPECT_EQ(plugin.GetProgramName(), "Mine");
    // The first value is the bypass, so the gain of 0.25 and the mode of 3 are at 1 and 2.
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 0.25f, 3, 0));
    EXPECT_FALSE(connections.GetMIDIInputDefault()->GetValue());
    EXPECT_FALSE(connections.GetAutomationOutputDefault()->GetValue());
    EXPECT_EQ(input.GetNumber(), 74);
    EXPECT_EQ(input.GetMin(), -1);
    EXPECT_EQ(input.GetResponse(), Math::kResponseExp);
    EXPECT_EQ(fakeEditor.zoom, 3);
    EXPECT_EQ(GetModelParam(plugin, "zoom"), 7);
}

TEST_F(DamagedFiles, AFactoryBankGivesUsablePresetsOrThoseOfTheCore) {
    const auto applyAll = [&](CTestPlugin& plugin) {
        const IPresets& presets = plugin.GetPresets();
        // A mutant can claim any number of presets, so the count must be held to the limit.
        EXPECT_LE(presets.GetCount(), CAudioPluginXMLPresets::kMaxCount);
        // The entries that the bank holds come first; the others do nothing.
        for (int i = 0; i < std::min(presets.GetCount(), 4); ++i) {
            EXPECT_NE(presets.GetAt(i)->GetName(), nullptr);
            presets.GetAt(i)->Apply();
            // Reports through the return value, because the ASSERT macros return nothing and
            // cannot be used in a function that returns bool.
            if (!IsUsable(plugin.GetGUIConnections())) return false;
        }
        return true;
    };
    const std::vector<std::string> mutants = Mutate(kBank, AffordableMutants(1000), 18);
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        m_installation.data.Write("Presets/factory.presets", mutants[i]);
        // Built anew for each mutant, because the bank is read when a plugin is created; the file
        // must be written first.
        CTestPlugin plugin(m_installation);
        ASSERT_TRUE(applyAll(plugin)) << i;
    }

    m_installation.data.Write("Presets/factory.presets", kBank);
    CTestPlugin plugin(m_installation);
    const IPresets& presets = plugin.GetPresets();
    ASSERT_EQ(presets.GetCount(), 3);
    EXPECT_STREQ(presets.GetAt(2)->GetName(), "Odd");
    presets.GetAt(1)->Apply();
    // The stored param0 is the gain, so 2 lands at index 1. The entry announces three parameters
    // but holds one, and the others end at 0.
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 2, 0, 0));
    EXPECT_EQ(plugin.GetMIDIController().GetMIDIInputSettings().GetAt(1)->GetNumber(), 74);
    // Applied after the other preset, so its name and its four values have to replace what that
    // one left.
    presets.GetAt(0)->Apply();
    EXPECT_EQ(plugin.GetProgramName(), "Quiet");
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 0.25f, 3, 1));
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
