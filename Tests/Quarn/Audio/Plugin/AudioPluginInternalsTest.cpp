/*
 * Tests the part of a plugin that joins a core, an editor, the settings, the presets and the
 * global defaults. Parameters go into the core, UpdateOutputs computes its curves, surfaces and
 * texts, and PublishDynamicOutputs passes them to the connections that the editor reads, raising
 * events for what changed. Refresh runs this path in its required order. Other tests change the
 * global settings while a plugin is alive and expect it to follow, or build plugins without a core
 * or from broken files.
 */
#include <gmock/gmock.h>

#include <thread>

#include "PluginsFilters/Ambrel.h"
#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/FakeEditor.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/TestPlugin.h"
#include "Tests/Support/XmlText.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;

class PluginInternals : public ::testing::Test {
protected:
    void SetSampleRate(double rate) {
        bool resetParams = false;
        m_plugin.SetSampleRate(rate, resetParams);
    }

    // Uses the core's own numbering, in which the gain is parameter 0; in the plugin's list it is
    // parameter 1, after the bypass.
    void Refresh(float gain, float mode) {
        m_core.SetParams(DSP::CParamsValues{gain, mode, 0});
        m_core.UpdateOutputs();
        m_plugin.PublishDynamicOutputs();
    }

    // Members are built in this order and destroyed in reverse. The installation has to come first
    // because the plugin is built from it, and the references below the plugin are taken from the
    // finished object.
    CTestInstallation m_installation;
    CAudioPluginDefaultSettings& m_global = m_installation.GetDefaultSettings();
    CTestPlugin m_plugin{m_installation, std::make_unique<CFakeCore>(), std::make_unique<CFakeEditor>()};
    CFakeCore& m_core = dynamic_cast<CFakeCore&>(*m_plugin.GetCore());
    const IPluginGUIConnections& m_connections = m_plugin.GetGUIConnections();
};

TEST_F(PluginInternals, PutBypassBeforeTheInputsOfTheCore) {
    const IConstParamInfos& infos = m_plugin.GetInputParamInfos();
    // The bypass and the three parameters of the fake core make four, so core input i is plugin
    // input i + 1. The MIDI input settings use the same numbering, and setting 1 takes over the
    // gain's maximum of 2.
    ASSERT_EQ(infos.GetCount(), 4);
    EXPECT_STREQ(infos.GetAt(0)->GetName(), "Bypass");
    EXPECT_EQ(infos.GetAt(0)->GetValueToText().GetText(1), "On");
    EXPECT_STREQ(infos.GetAt(1)->GetName(), "Gain");

    IMIDIController& midi = m_plugin.GetMIDIController();
    EXPECT_EQ(midi.GetMIDIInputSettings().GetCount(), 4);
    EXPECT_EQ(midi.GetMIDIInputSettings().GetAt(1)->GetMax(), 2);
    EXPECT_EQ(midi.GetMIDIOutputSettings().GetCount(), 2);
    EXPECT_FALSE(midi.GetAutomationOutputSettings().GetAt(1)->IsEnabled());
}

TEST_F(PluginInternals, AttachTheEditorUntilTheyDisconnect) {
    const auto& editor = dynamic_cast<CFakeEditor&>(*m_plugin.GetEditor());
    CGUIConnections copy;
    // The addresses are compared below, so the copy must lead to the plugin's own objects and not
    // to duplicates of them.
    copy.Assign(editor.connections);
    EXPECT_STREQ(copy.GetProductInfo()->GetName(), "Fake");
    EXPECT_EQ(copy.GetInputParams(), &m_plugin.inputs);
    EXPECT_EQ(copy.GetPresets(), &m_plugin.GetPresets());
    EXPECT_EQ(copy.GetDataPaths(), &m_installation.GetDataPaths());

    m_plugin.Disconnect();
    EXPECT_EQ(editor.connections, nullptr);
    // The connections object itself outlives the disconnection, but it no longer hands out the
    // parameters.
    EXPECT_EQ(m_connections.GetInputParams(), nullptr);
}

TEST_F(PluginInternals, RefreshAtTheGlobalRate) {
    DSP::IOutputDataSync& sync = m_plugin.GetOutputDataSync();
    SetSampleRate(1000);
    EXPECT_EQ(m_core.GetSampleRate(), 1000);
    EXPECT_TRUE(sync.IsRefreshDue());

    // At 1000 samples per second, 50 Hz gives a period of 20 samples and 10 Hz one of 100. Each
    // pass stops one sample short first, so a period that is off by one fails.
    for (const auto& [hz, period] : {std::pair{50, 20}, std::pair{10, 100}}) {
        m_global.SetOutputRefreshRate(hz);
        sync.ResetCounter();
        m_plugin.CountOutputSamples(period - 1);
        EXPECT_FALSE(sync.IsRefreshDue());
        m_plugin.CountOutputSamples(1);
        EXPECT_TRUE(sync.IsRefreshDue());
    }
}

TEST_F(PluginInternals, LeaveTheCountingToACoreWithACounter) {
    // Declared before the plugin so that it is destroyed after it; the core keeps a pointer to it.
    DSP::COutputDataSync own;
    own.SetSampleRate(1000);
    auto core = std::make_unique<CFakeCore>();
    core->ownSync = &own;
    CTestPlugin plugin(m_installation, std::move(core));
    EXPECT_EQ(&plugin.GetOutputDataSync(), &own);
    EXPECT_EQ(own.GetRefreshRate(), 50);

    m_global.SetOutputRefreshRate(10);
    EXPECT_EQ(own.GetRefreshRate(), 10);
    own.ResetCounter();
    // The period is now 1000 / 10 = 100 samples. If the plugin counted here as well, 1000 samples
    // would make a refresh due.
    plugin.CountOutputSamples(1000);
    EXPECT_FALSE(own.IsRefreshDue());
}

TEST_F(PluginInternals, PublishOnlyWhatChanged) {
    // Publishes a first state before the counters exist, so that they see the later changes alone.
    Refresh(1, 0);
    const auto& curve = *m_connections.GetCurves()->GetAt(0);
    const auto& surface = *m_connections.GetSurfaces()->GetAt(0);
    const auto& text = *m_connections.GetStrings()->GetAt(0);
    CEventCounter curveChanges(curve.GetValueChangedEvent());
    CEventCounter surfaceChanges(surface.GetValueChangedEvent());
    CEventCounter textChanges(text.GetValueChangedEvent());
    const auto takeCounts = [&] {
        // Taking a count also sets it back to 0, so each call reports the changes since the one
        // before.
        return std::vector{curveChanges.TakeCount(), surfaceChanges.TakeCount(), textChanges.TakeCount()};
    };

    const auto earlier = curve.CreateValue();
    Refresh(0.5f, 0);
    // The gain feeds the curve and the surface, the mode feeds the text. The extra parentheses
    // keep the macro from splitting its arguments at the commas in the braces.
    EXPECT_EQ(takeCounts(), (std::vector{1, 1, 0}));
    EXPECT_EQ(curve.CreateValue()->GetValue(0), 0.5f);
    EXPECT_EQ(surface.CreateValue()->GetValue(0, 0), 0.5f);
    // A value once created is a snapshot and does not follow later refreshes.
    EXPECT_EQ(earlier->GetValue(0), 1);

    Refresh(0.5f, 2);
    EXPECT_EQ(takeCounts(), (std::vector{0, 0, 1}));
    EXPECT_STREQ(text.CreateValue().get(), "Mode 2");
}

TEST_F(PluginInternals, AnnounceARefreshOnlyOnceAllOfItIsInPlace) {
    std::string seen;
    // Reads the text from within the curve's event. If events were raised while values were still
    // being replaced, this could see the text of the refresh before.
    const Core::CScopedListener listener(m_connections.GetCurves()->GetAt(0)->GetValueChangedEvent(),
                                         [&] { seen = m_connections.GetStrings()->GetAt(0)->CreateValue().get(); });
    Refresh(2, 3);
    EXPECT_EQ(seen, "Mode 3");
}

TEST_F(PluginInternals, OutputsCanBeReadWhileTheyArePublished) {
    // Gives the curve a value of 1 first, so that the reader finds 1 or 2 even if it runs ahead of
    // the thread.
    Refresh(1, 0);
    // The thread joins when it goes out of scope, also when a failed ASSERT leaves the test early,
    // and the plugin, a member of the fixture, outlives it.
    std::jthread audio([this] {
        for (int i = 0; i < 2000; ++i) Refresh(static_cast<float>(1 + i % 2), 0);
    });
    const auto& curve = *m_connections.GetCurves()->GetAt(0);
    for (int i = 0; i < 2000; ++i) {
        // A listener comes and goes on every turn, so subscribing and unsubscribing also run
        // against events raised on the other thread.
        const CEventCounter listener(curve.GetValueChangedEvent());
        ASSERT_THAT(curve.CreateValue()->GetValue(0), ::testing::AnyOf(1, 2));
    }
}

TEST_F(PluginInternals, FollowEachGlobalListWhileItsSwitchIsOn) {
    IMIDIController& midi = m_plugin.GetMIDIController();
    const auto enableGlobally = [this](bool enable) {
        CMIDICCSettings controllers(1);
        CAutomationSettings automation(1);
        controllers.GetAt(0)->Enable(enable);
        automation.GetAt(0)->Enable(enable);
        m_global.SetInputCCSettings(controllers);
        m_global.SetOutputCCSettings(controllers);
        m_global.SetAutomationSettings(automation);
    };
    const std::vector switches{m_connections.GetMIDIInputDefault(), m_connections.GetMIDIOutputDefault(),
                               m_connections.GetAutomationOutputDefault()};

    for (std::size_t own = 0; own < switches.size(); ++own) {
        // Clears the three lists while their switches are all on, so that an entry enabled later
        // must come from the second global change.
        enableGlobally(false);
        switches[own]->SetValue(false);
        enableGlobally(true);
        EXPECT_EQ(midi.GetMIDIInputSettings().GetAt(0)->IsEnabled(), own != 0);
        EXPECT_EQ(midi.GetMIDIOutputSettings().GetAt(0)->IsEnabled(), own != 1);
        EXPECT_EQ(midi.GetAutomationOutputSettings().GetAt(0)->IsEnabled(), own != 2);
        // Switched on again for the next turn, in which just one list may stay behind.
        switches[own]->SetValue(true);
    }

    // A plugin built later starts from the global lists as they now are, which is enabled.
    CTestPlugin later(m_installation);
    EXPECT_TRUE(later.GetMIDIController().GetMIDIInputSettings().GetAt(0)->IsEnabled());
}

TEST(PluginInternalsAlone, PreferTheGivenProductAndDoWithoutACore) {
    CTestInstallation installation;
    CTestPlugin empty(installation, nullptr);
    bool resetParams = true;
    // With no core there is nothing to prepare or publish, and both calls must simply return.
    empty.SetSampleRate(44100, resetParams);
    empty.PublishDynamicOutputs();
    EXPECT_EQ(empty.GetCore(), nullptr);
    EXPECT_STREQ(empty.GetProductInfo().GetName(), "");
    EXPECT_EQ(empty.GetPresets().GetCount(), 0);
    EXPECT_THAT(ToXml(empty), ::testing::HasSubstr("<inputParams />"));

    const DataModel::Objects::CProductInfo product("Given", "1", "", "");
    // The fake core names its own product "Fake", and the one given here takes precedence. It is
    // passed by address and declared first, so it outlives the plugin.
    const CAudioPluginInternalsBase named(std::make_unique<CFakeCore>(), nullptr, &product, installation, 50);
    EXPECT_STREQ(named.GetProductInfo().GetName(), "Given");
}

TEST(PluginInternalsAlone, RunTheAnalyserWhenEveryFileIsBroken) {
    CTestInstallation installation;
    installation.user.Write("global.pref", "<GlobalSettings><version>");
    // The space after the second escape matters: a hexadecimal escape takes in every hex digit
    // that follows it.
    installation.data.Write("Presets/factory.presets", "\x01\x02 not XML");
    installation.data.Write("Model/shared.model", "<MODEL><PARAM");
    installation.data.Write("Model/model.model", "");

    CTestPlugin plugin(installation, std::make_unique<PluginsFilters::CAmbrel>());
    bool resetParams = true;
    plugin.SetSampleRate(44100, resetParams);
    EXPECT_EQ(plugin.GetPresets().GetCount(), 0);
    // The state that such a plugin writes must be one that it accepts again.
    EXPECT_TRUE(plugin.DeSerialize(CXmlText(ToXml(plugin))));

    // The temporary block lives until the end of the statement, long enough for Process to use it.
    plugin.GetCore()->Process(CAudioBlock::Repeat({0.5f, 0.5f}, 4).GetArgs());
    plugin.GetCore()->UpdateOutputs();
    plugin.PublishDynamicOutputs();
    const auto& instant = *plugin.GetGUIConnections().GetCurves()->GetAt(PluginsFilters::CAmbrel::kInstantCurve);
    // A constant input of 0.5 has to show up as a level of 0.5, so the plugin works and does not
    // merely survive.
    EXPECT_NEAR(instant.CreateValue()->GetValue(0), 0.5f, 0.01f);
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
