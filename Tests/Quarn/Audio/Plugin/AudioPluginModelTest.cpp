/*
 * Tests the two skin models that a plugin loads from files: a shared one, used by all instances
 * that are alive, and an own one for each instance. Models live on a thread of their own, so the
 * helpers reach them through the thread invoker. A test writes the model files, builds plugins and
 * then sets a parameter to 7, a value that differs from the defaults. Whether it later reads 7 or
 * the default tells if a model was kept, rebuilt or reset.
 */
#include <gmock/gmock.h>

#include <optional>

#include "Quarn/SkinEngine/Model/ISkinModel.h"
#include "Quarn/System/Win32.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/TestPlugin.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using SkinEngine::ISkinModel;
using ::testing::HasSubstr;

// The shared parameter defaults to 4 and the own one to 2, so a reset can be told from the value 7
// that the tests set.
constexpr const char* kSharedModel = R"(
    <MODEL id="shared"><PARAM id="level" min="0" max="9" default="4" exposed="true" persistent="true"/></MODEL>)";
constexpr const char* kOwnModel = R"(<MODEL><PARAM id="zoom" min="0" max="9" default="2" persistent="true"/></MODEL>)";

// The reference belongs to the plugin and is valid only as long as the plugin lives.
IAudioPluginModel& ModelsOf(const CTestPlugin& plugin) { return *plugin.GetGUIConnections().GetModel(); }

// The result is dereferenced without a check, so the id must exist in the model. The callers run
// it on the model's thread.
DataModel::IParam& FindParam(ISkinModel& model, const char* id) {
    return *SkinEngine::FindModelObject<DataModel::IParam>(id, model.GetObjects());
}

void SetParam(ISkinModel& model, const char* id, float value) {
    model.GetThreadInvoker().Call([&] { FindParam(model, id).SetValue(value); });
}

float GetParam(ISkinModel& model, const char* id) {
    float value = 0;
    // The lambda writes to a local variable, so this relies on Call returning after the lambda has
    // finished.
    model.GetThreadInvoker().Call([&] { value = FindParam(model, id).GetValue(); });
    return value;
}

class PluginModel : public ::testing::Test {
protected:
    // Has to run before a plugin is created, since the models are read while it is being built.
    void WriteModels(const std::string& shared, const std::string& own) {
        m_installation.data.Write("Model/shared.model", shared);
        m_installation.data.Write("Model/model.model", own);
    }

    CTestInstallation m_installation;
};

TEST_F(PluginModel, InstancesShareOneModelAndTheLastStopsTheThread) {
    WriteModels(kSharedModel, kOwnModel);
    // Optionals let the test destroy the instances one by one, in the order it needs.
    std::optional<CTestPlugin> first(m_installation);
    std::optional<CTestPlugin> second(m_installation);
    ISkinModel* shared = ModelsOf(*first).GetSharedModel();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(ModelsOf(*second).GetSharedModel(), shared);
    EXPECT_NE(ModelsOf(*second).GetModel(), ModelsOf(*first).GetModel());

    HANDLE thread = nullptr;
    // Opens a real handle, because GetCurrentThread gives a pseudo handle that would mean the
    // waiting thread itself. The open handle can still be waited on after the thread has ended.
    shared->GetThreadInvoker().Call([&] { thread = OpenThread(SYNCHRONIZE, FALSE, GetCurrentThreadId()); });
    first.reset();
    SetParam(*shared, "level", 7);
    // A timeout of 0 only asks for the state: WAIT_TIMEOUT means that the thread still runs, so
    // the second instance keeps it alive.
    EXPECT_EQ(WaitForSingleObject(thread, 0), DWORD{WAIT_TIMEOUT});
    second.reset();
    // With no time to wait, this passes only if destroying the last instance has already waited
    // for the thread to end.
    EXPECT_EQ(WaitForSingleObject(thread, 0), DWORD{WAIT_OBJECT_0});
    CloseHandle(thread);

    // The 7 set above is gone: once no instance is left, the next one loads the shared model
    // afresh. The temporary plugin lives to the end of the statement.
    EXPECT_EQ(GetParam(*ModelsOf(CTestPlugin(m_installation)).GetSharedModel(), "level"), 4);
}

TEST_F(PluginModel, TheOwnModelSeesThePluginAndTheSharedModel) {
    WriteModels(kSharedModel, R"(
        <MODEL>
            <PARAM id="channels" max="99" default="$PLUGIN_AUDIO_INPUTS_COUNT$$PLUGIN_AUDIO_OUTPUTS_COUNT$"/>
            <PARAM id="$PLUGIN_NAME$" max="9"/>
            <PARAM_LINK from="shared.level" to="Fake"/>
            <PARAM id="gain" max="2"/>
            <PARAM_LINK from="gain" to="dsp.input1"/>
            <UNHEARD_OF/>
        </MODEL>)");
    // Two inputs and no outputs: the placeholders are replaced as text, so "2" and "0" together
    // form the default of 20.
    CTestPlugin plugin(m_installation, std::make_unique<CFakeCore>(2, 0));
    ISkinModel* model = ModelsOf(plugin).GetModel();
    // The element with the unknown name does not count as an error, or there would be no model.
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(GetParam(*model, "channels"), 20);

    SetParam(*ModelsOf(plugin).GetSharedModel(), "level", 7);
    EXPECT_EQ(GetParam(*model, "Fake"), 7);

    // Created after the change to the shared model, so that one is not counted.
    const CEventCounter changes(ModelsOf(plugin).GetChangeEvent());
    SetParam(*model, "gain", 2);
    // In dsp.input1 the index is that of the plugin's list, where 0 is the bypass and 1 the gain.
    EXPECT_EQ(plugin.inputs[1].GetValue(), 2);
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST_F(PluginModel, AnErrorDiscardsOnlyTheModelThatHasIt) {
    const std::string broken = R"(<MODEL><PARAM_LINK from="nobody" to="nothing"/></MODEL>)";
    WriteModels(broken, kOwnModel);
    const CTestPlugin first(m_installation);
    EXPECT_EQ(ModelsOf(first).GetSharedModel(), nullptr);
    EXPECT_NE(ModelsOf(first).GetModel(), nullptr);

    WriteModels(kSharedModel, broken);
    const CTestPlugin second(m_installation);
    // The first plugin is still alive here, so a shared model that failed is not held on to and
    // the corrected file is read.
    EXPECT_NE(ModelsOf(second).GetSharedModel(), nullptr);
    EXPECT_EQ(ModelsOf(second).GetModel(), nullptr);
    EXPECT_THAT(ToXml(second), HasSubstr("<model />"));
}

TEST_F(PluginModel, ConnectingAgainRebuildsOnlyTheOwnModel) {
    WriteModels(kSharedModel, kOwnModel);
    CTestPlugin plugin(m_installation);
    SetParam(*ModelsOf(plugin).GetSharedModel(), "level", 7);
    SetParam(*ModelsOf(plugin).GetModel(), "zoom", 7);

    // Connecting a second time builds the own model from its file again, so zoom falls back to 2,
    // while the shared model, which other instances may be using, keeps its 7.
    plugin.Connect(plugin.inputs, plugin.outputs);
    EXPECT_EQ(GetParam(*ModelsOf(plugin).GetSharedModel(), "level"), 7);
    EXPECT_EQ(GetParam(*ModelsOf(plugin).GetModel(), "zoom"), 2);
}

TEST_F(PluginModel, RelaysTheChangesOfBothModels) {
    WriteModels(kSharedModel, kOwnModel);
    const CTestPlugin plugin(m_installation);
    const CEventCounter changes(ModelsOf(plugin).GetChangeEvent());
    const CEventCounter secondChanges(ModelsOf(plugin).GetSecondChangeEvent());
    SetParam(*ModelsOf(plugin).GetSharedModel(), "level", 7);
    SetParam(*ModelsOf(plugin).GetModel(), "zoom", 7);
    // One change in each model adds up to two, and both events carry both.
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(secondChanges.GetCount(), 2);
}

TEST_F(PluginModel, TheOwnModelIsPartOfTheStateAndAStateWithoutItResetsIt) {
    WriteModels(kSharedModel, kOwnModel);
    CTestPlugin plugin(m_installation);
    ISkinModel& model = *ModelsOf(plugin).GetModel();
    SetParam(model, "zoom", 7);
    const std::string state = ToXml(plugin);
    EXPECT_THAT(state, HasSubstr("<model><model><state>"));
    // The shared model stays out of the state even though its parameter is marked persistent.
    EXPECT_THAT(state, ::testing::Not(HasSubstr("level")));

    // Three depths of absence: no state at all, an empty model element, and a model state without
    // its parameters. Each must lead back to 2 instead of leaving the 7 in place.
    for (const char* lacking : {"", "<model/>", "<model><model><state/></model></model>"}) {
        plugin.DeSerialize(CXmlText(lacking));
        EXPECT_EQ(GetParam(model, "zoom"), 2) << lacking;
        plugin.DeSerialize(CXmlText(state));
        EXPECT_EQ(GetParam(model, "zoom"), 7);
    }

    // The id of a model names its element in the state; a model without an id, as used above, is
    // stored as "model".
    WriteModels(kSharedModel, R"(<MODEL id="meter"/>)");
    EXPECT_THAT(ToXml(CTestPlugin(m_installation)), HasSubstr("<model><meter><state>"));
}

TEST_F(PluginModel, BringsTheStoredCountOfACollectionIntoItsRange) {
    WriteModels(kSharedModel, R"(<MODEL><COLLECTION id="voices" max_count="4" persistent="true">
        <PARAM id="$item_id$.level" max="9" persistent="true"/></COLLECTION></MODEL>)");
    CTestPlugin plugin(m_installation);
    ISkinModel& model = *ModelsOf(plugin).GetModel();
    const auto count = [&] {
        int items = 0;
        model.GetThreadInvoker().Call([&] {
            items = SkinEngine::FindModelObject<DataModel::IConstCollection>("voices", model.GetObjects())->GetCount();
        });
        return items;
    };
    // One item is enough to have the count written with a value that the text below can be
    // searched for.
    model.GetThreadInvoker().Call(
        [&] { SkinEngine::FindModelObject<DataModel::ICollection>("voices", model.GetObjects())->SetCount(1); });
    std::string state = ToXml(plugin);
    const std::string stored = "<name>voices.count</name><value>1</value>";
    const std::size_t at = state.find(stored);
    ASSERT_NE(at, std::string::npos) << state;
    // Replaces the count alone. The text then announces two billion items while it holds the
    // values of one.
    state.replace(at, stored.size(), "<name>voices.count</name><value>2000000000</value>");

    plugin.DeSerialize(CXmlText(state));
    // The count is limited to the max_count of 4, and a state written from there must read back as
    // 4.
    EXPECT_EQ(count(), 4);
    plugin.DeSerialize(CXmlText(ToXml(plugin)));
    EXPECT_EQ(count(), 4);
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
