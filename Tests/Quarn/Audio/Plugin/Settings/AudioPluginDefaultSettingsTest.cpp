/*
 * Checks the settings that a plug-in shares between its instances and keeps in a preference file
 * in the user's folder. Start plays the part of a new process: it builds a fresh configuration on
 * the same folder and fetches the resulting MIDI and automation settings into the fixture. Tests
 * write or save a file, call Start and look at those copies. Two further tests cover how the file
 * paths are derived.
 */
#include <gmock/gmock.h>

#include <optional>

#include "Quarn/Audio/DSP/Filter.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginConfig.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/Mutations.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TempFolder.h"
#include "Tests/Support/UsableState.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using DataModel::Objects::CParamInfo;
using ::testing::HasSubstr;
using ::testing::Pair;

// Gives every parameter the range -12 to 24, which can be recognised later as the minimum and
// maximum of the MIDI settings.
DSP::CParamInfos MakeInfos(int count) {
    DSP::CParamInfos infos(count);
    for (CParamInfo& info : infos.GetVector()) {
        info.SetMin(-12);
        info.SetMax(24);
    }
    return infos;
}

// Returns channel first, then controller number, the order in which all the pairs below are to be
// read.
std::pair<int, int> GetController(const CMIDICCSettings& settings, int index) {
    return {settings.GetAt(index)->GetChannel(), settings.GetAt(index)->GetNumber()};
}

class DefaultSettings : public ::testing::Test {
protected:
    /// As in a new process, whose plug-in has two inputs and one output.
    CAudioPluginDefaultSettings& Start(int inputCount = 2, int outputCount = 1) {
        // Replaces the configuration of an earlier call, so a settings reference returned by that
        // call must not be used any more.
        m_config.emplace(CAudioPluginFilePathsBase("C:\\Meter data", m_user.Path().c_str()));
        CAudioPluginDefaultSettings& settings = m_config->GetDefaultSettings();
        // Set before Init, which loads the file, so that 25 remains in force when the file holds
        // no rate.
        settings.SetDefaultOutputRefreshRate(25);
        m_config->Init(MakeInfos(inputCount), MakeInfos(outputCount));

        // The lists are sized to the parameter counts before they are filled.
        m_inputs.GetVector().SetSize(inputCount);
        m_outputs.GetVector().SetSize(outputCount);
        settings.GetInputCCSettings(m_inputs);
        settings.GetOutputCCSettings(m_outputs);
        settings.GetAutomationSettings(m_automation);
        return settings;
    }

    // Outlives every Start within a test, which is how a saved file gets from one run to the next.
    CTempFolder m_user;
    std::optional<TAudioPluginConfig<CAudioPluginFilePathsBase>> m_config;
    CMIDICCSettings m_inputs;
    CMIDICCSettings m_outputs;
    CAutomationSettings m_automation{1};
};

TEST_F(DefaultSettings, AMissingOrBrokenFileLeavesTheFactoryValues) {
    // The null pointer means that no file is written, and it has to come first because later
    // rounds leave their file behind. The others are an empty file, one cut off in the middle and
    // one with a foreign root.
    for (const char* file : {static_cast<const char*>(nullptr), "", "<GlobalSettings><version>3", "<Other/>"}) {
        if (file) m_user.Write("global.pref", file);
        const CAudioPluginDefaultSettings& settings = Start();
        EXPECT_EQ(settings.GetSkinFile(), "C:\\Meter data\\Skins\\default.xml");
        EXPECT_EQ(settings.GetOutputRefreshRate(), 25);
        // Inputs begin with controller 0 on channel 0, outputs with controller 1 on channel 1. The
        // second input therefore has number 1, as has the first output.
        EXPECT_THAT(GetController(m_inputs, 1), Pair(0, 1));
        EXPECT_THAT(GetController(m_outputs, 0), Pair(1, 1));
        EXPECT_EQ(m_inputs.GetAt(1)->GetMin(), -12);
        EXPECT_EQ(m_inputs.GetAt(1)->GetMax(), 24);
        EXPECT_FALSE(m_inputs.GetAt(1)->IsEnabled());
        EXPECT_FALSE(m_automation.GetAt(0)->IsEnabled());
    }
}

// Outputs count from 1, so index 126 is number 127 on channel 1, and index 128 makes 129 = 128 +
// 1, number 1 on channel 2.
TEST_F(DefaultSettings, ControllersSpillOverToTheNextChannel) {
    Start(128, 129);
    EXPECT_THAT(GetController(m_inputs, 127), Pair(0, 127));
    EXPECT_THAT(GetController(m_outputs, 126), Pair(1, 127));
    EXPECT_THAT(GetController(m_outputs, 128), Pair(2, 1));

    // With this many inputs the first one is on channel 1 instead of 0. Index 130 is 128 + 2,
    // hence channel 2, number 2. Index 2047 takes the last place, 16 times 128 being 2048, and
    // index 2048 begins again at channel 1, number 0.
    Start(2049);
    EXPECT_THAT(GetController(m_inputs, 0), Pair(1, 0));
    EXPECT_THAT(GetController(m_inputs, 130), Pair(2, 2));
    EXPECT_THAT(GetController(m_inputs, 2047), Pair(16, 127));
    EXPECT_THAT(GetController(m_inputs, 2048), Pair(1, 0));
}

TEST_F(DefaultSettings, SurviveBetweenRuns) {
    CAudioPluginDefaultSettings& first = Start();
    m_inputs.GetAt(1)->SetNumber(74);
    m_outputs.GetAt(0)->SetChannel(9);
    m_automation.GetAt(0)->Enable(true);
    // Editing the fixture's lists is not enough; they have to be handed back to the settings
    // before Save.
    first.SetInputCCSettings(m_inputs);
    first.SetOutputCCSettings(m_outputs);
    first.SetAutomationSettings(m_automation);
    first.SetOutputRefreshRate(12.5);
    first.SetSkinFile("C:\\Meter data\\Skins\\dark.xml");
    first.Save();

    // The skin is stored relative to the data folder and comes back as a full path in the second
    // run.
    for (const char* part : {"<GlobalSettings>", "<version>3</version>", "<skinFile>Skins\\dark.xml</skinFile>",
                             "<itemCount>2</itemCount>", "<item1>"}) {
        EXPECT_THAT(m_user.Read("global.pref"), HasSubstr(part));
    }

    // One more input than was saved: the first two come from the file, and the third gets its
    // factory controller, number 2.
    const CAudioPluginDefaultSettings& second = Start(3);
    EXPECT_THAT(GetController(m_inputs, 1), Pair(0, 74));
    EXPECT_THAT(GetController(m_inputs, 2), Pair(0, 2));
    EXPECT_THAT(GetController(m_outputs, 0), Pair(9, 1));
    EXPECT_TRUE(m_automation.GetAt(0)->IsEnabled());
    EXPECT_EQ(second.GetOutputRefreshRate(), 12.5);
    EXPECT_EQ(second.GetSkinFile(), "C:\\Meter data\\Skins\\dark.xml");
}

TEST_F(DefaultSettings, ADamagedFileGivesUsableSettingsAndTheNextGoodOneLoads) {
    CAudioPluginDefaultSettings& first = Start();
    m_inputs.GetAt(1)->SetNumber(74);
    m_inputs.GetAt(1)->SetResponse(Math::kResponseExp);
    m_outputs.GetAt(0)->SetChannel(9);
    m_automation.GetAt(0)->Enable(true);
    first.SetInputCCSettings(m_inputs);
    first.SetOutputCCSettings(m_outputs);
    first.SetAutomationSettings(m_automation);
    first.SetOutputRefreshRate(12.5);
    first.Save();
    const std::string good = m_user.Read("global.pref");

    const std::vector<std::string> mutants = Mutate(good, AffordableMutants(2000), 18);
    // Every damaged file is loaded by a fresh configuration. The values may be anything as long as
    // they are usable, and the index in the message tells which mutant failed.
    for (std::size_t i = 0; i < mutants.size(); ++i) {
        m_user.Write("global.pref", mutants[i]);
        const CAudioPluginDefaultSettings& settings = Start();
        ASSERT_TRUE(AreUsable(m_inputs, 2)) << i;
        ASSERT_TRUE(AreUsable(m_outputs, 1)) << i;
        ASSERT_TRUE(std::isfinite(settings.GetOutputRefreshRate())) << i;
    }

    // The intact file must load completely after all the damaged ones, so nothing of them may
    // linger. No skin was chosen before saving, hence the default one.
    m_user.Write("global.pref", good);
    const CAudioPluginDefaultSettings& settings = Start();
    EXPECT_THAT(GetController(m_inputs, 1), Pair(0, 74));
    EXPECT_EQ(m_inputs.GetAt(1)->GetResponse(), Math::kResponseExp);
    EXPECT_THAT(GetController(m_outputs, 0), Pair(9, 1));
    EXPECT_TRUE(m_automation.GetAt(0)->IsEnabled());
    EXPECT_EQ(settings.GetOutputRefreshRate(), 12.5);
    EXPECT_EQ(settings.GetSkinFile(), "C:\\Meter data\\Skins\\default.xml");
}

TEST_F(DefaultSettings, OlderFilesAreReadOnlyAsFarAsTheirVersionWent) {
    // All three files have the same content apart from the version. Version 1 yields the skin
    // alone, version 2 adds the automation switch and version 3 the refresh rate; where the rate
    // is not read, the 25 from Start stays.
    const struct {
        std::string version;
        bool automated;
        double rate;
    } cases[] = {{"1", false, 25}, {"2", true, 25}, {"3", true, 10}};
    for (const auto& [version, automated, rate] : cases) {
        // The root's name does not matter here, the item is read without an item count, and a skin
        // outside the data folder keeps its full path.
        m_user.Write("global.pref", "<Any><version>" + version +
                                        "</version><skinFile>D:\\own.xml</skinFile><outputAutomationSettings><item0>"
                                        "<enabled>1</enabled></item0></outputAutomationSettings>"
                                        "<outputRefreshRate>10</outputRefreshRate></Any>");
        const CAudioPluginDefaultSettings& settings = Start();
        EXPECT_EQ(settings.GetSkinFile(), "D:\\own.xml");
        EXPECT_EQ(m_automation.GetAt(0)->IsEnabled(), automated) << version;
        EXPECT_EQ(settings.GetOutputRefreshRate(), rate) << version;
    }
}

TEST_F(DefaultSettings, AreLoadedForTheFirstInstanceOnly) {
    CAudioPluginDefaultSettings& settings = Start();
    const CEventCounter changes(settings.GetOutputRefreshRateChangedEvent());
    settings.SetOutputRefreshRate(10);
    settings.SetOutputRefreshRate(10);
    // A second Init with other parameter counts neither resets the rate nor raises an event. The
    // single event comes from the first change to 10, since setting the same value again is
    // silent.
    m_config->Init(MakeInfos(5), MakeInfos(5));
    EXPECT_EQ(settings.GetOutputRefreshRate(), 10);
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST(AudioPluginFilePaths, FollowFromTheModuleFile) {
    // Only the extension of the file itself is removed; the dot in the folder name stays.
    EXPECT_EQ(GetPluginDataFolder("C:\\Plug.ins\\Meter.dll"), "C:\\Plug.ins\\Meter data");

    const CAudioPluginFilePathsBase paths(GetPluginDataFolder("C:\\Meter.dll"), "U:\\Me");
    EXPECT_STREQ(paths.GetModelFile(), "C:\\Meter data\\Model\\model.model");
    EXPECT_STREQ(paths.GetSharedModelFile(), "C:\\Meter data\\Model\\shared.model");
    EXPECT_STREQ(paths.GetManualFile(), "C:\\Meter data\\manual.pdf");
    EXPECT_STREQ(paths.GetFactoryPresetsFile(), "C:\\Meter data\\Presets\\factory.presets");
    EXPECT_STREQ(paths.GetLegalFolder(), "C:\\Meter data\\Legal");
    EXPECT_STREQ(paths.GetGlobalSettingsFile(), "U:\\Me\\global.pref");
    // Without a user folder the path is empty and not a bare file name.
    EXPECT_STREQ(CAudioPluginFilePathsBase().GetGlobalSettingsFile(), "");
}

TEST(AudioPluginFilePaths, TheUserFolderIsCreatedWithAllItsLevels) {
    const CTempFolder temp;
    const std::string expected = temp.Path("Roaming/Tamsel Audio/Meter");
    // The test makes none of the levels itself, so the call has to create the parents as well as
    // the last folder.
    EXPECT_EQ(CreateUserFolder(temp.Path("Roaming").c_str(), "Meter"), expected.c_str());
    EXPECT_TRUE(std::filesystem::is_directory(expected));
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
