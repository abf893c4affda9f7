/*
 * Checks where a plug-in's presets come from and what applying one does. A bank file in the
 * installation is read when the plug-in is built, and the presets of the core step in when that
 * bank does not load. Each test therefore writes its bank before it creates the plug-in.
 */
#include <gmock/gmock.h>

#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TestPlugin.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using ::testing::ElementsAre;

std::vector<std::string> GetNames(const IPresets& presets) {
    std::vector<std::string> names;
    for (int i = 0; i < presets.GetCount(); ++i) names.push_back(presets.GetAt(i)->GetName());
    return names;
}

class Presets : public ::testing::Test {
protected:
    void WriteBank(const std::string& content) {
        m_installation.data.Write("Presets/factory.presets", "<Bank>" + content + "</Bank>");
    }

    CTestInstallation m_installation;
};

TEST_F(Presets, ComeFromTheFactoryBankGapsIncluded) {
    WriteBank(
        "<PresetCount>3</PresetCount><Preset0><progName>First</progName></Preset0>"
        "<Preset2><progName>Last</progName><inputParams><paramCount>3</paramCount><param1>2</param1></inputParams>"
        "</Preset2>");
    CTestPlugin plugin(m_installation);
    ASSERT_THAT(GetNames(plugin.GetPresets()), ElementsAre("First", "", "Last"));

    // Preset 2 goes first so that the gap at 1 can be seen to change nothing: name and inputs stay
    // those of Last. The absent param0 leaves input 1 at its default of 1.
    for (const int index : {2, 1}) {
        plugin.GetPresets().GetAt(index)->Apply();
        EXPECT_EQ(plugin.GetProgramName(), "Last");
        EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 1, 2, 0));
    }
}

TEST_F(Presets, ABankWithoutASoundCountStillReplacesThoseOfTheCore) {
    // A missing or negative count gives an empty list, and a huge one is cut to 16384. The core's
    // three presets do not come back in any of these cases.
    for (const auto& [count, expected] : {std::pair{"", 0}, std::pair{"<PresetCount>-4</PresetCount>", 0},
                                          std::pair{"<PresetCount>2000000000</PresetCount>", 16384}}) {
        WriteBank(count + std::string("<Preset0><progName>First</progName></Preset0>"));
        EXPECT_EQ(CTestPlugin(m_installation).GetPresets().GetCount(), expected) << count;
    }
}

TEST_F(Presets, ComeFromTheCoreWhenTheBankDoesNotLoad) {
    // The tag is left open, which makes the bank invalid XML.
    WriteBank("<PresetCount>");
    CTestPlugin plugin(m_installation);
    const IPresets& presets = plugin.GetPresets();
    ASSERT_THAT(GetNames(presets), ElementsAre("Half", "Short", "Dice"));

    // Switches the bypass on to show that applying a preset puts it back to 0.
    plugin.inputs[0].SetValue(1);
    presets.GetAt(0)->Apply();
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 0.5f, 2, 0));
    EXPECT_EQ(plugin.GetProgramName(), "Half");

    // No draw, which is a multiple of 2/32767, comes out at 0.5.
    presets.GetAt(2)->Apply();
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, ::testing::Ne(0.5f), 2, 0));

    presets.GetAt(1)->Apply();
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 2, 0, 0));

    // From here the inputs keep the values of Short, while the program name still changes to Half.
    plugin.Disconnect();
    presets.GetAt(0)->Apply();
    EXPECT_THAT(plugin.inputs.GetValues(), ElementsAre(0, 2, 0, 0));
    EXPECT_EQ(plugin.GetProgramName(), "Half");
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
