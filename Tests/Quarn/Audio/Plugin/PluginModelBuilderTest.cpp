/*
 * Checks the objects through which a skin sees a plug-in: parameters, curves, surfaces, strings
 * and MIDI settings, looked up by id in a skin model. The fixture exposes a test plug-in to that
 * model and hands over four event counters as relays. A value set through the model reaches the
 * relays at once, while a value changed on the plug-in's side shows up in the model after the
 * manual timers have run. Tests therefore move the timers by hand before they look at what the
 * plug-in published.
 */
#include <gmock/gmock.h>

#include <thread>

#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/QueuedThreadInvoker.h"
#include "Tests/Support/TestPlugin.h"

namespace Quarn::Audio::Plugin {
namespace {

using namespace Testing;
using DataModel::IConstParam;
using DataModel::IParam;
using ::testing::ElementsAre;

class PluginObjects : public ::testing::Test {
protected:
    PluginObjects() { m_connections.Assign(&m_plugin.GetGUIConnections()); }

    // The names are registered before the objects are made, because the exposure passed along
    // decides which of them come into being. The relays go in by position: change, second change,
    // MIDI input, MIDI output.
    void Expose(std::initializer_list<const char*> names) {
        for (const char* name : names) m_model.GetExposure().Expose(name);
        CAudioPluginModel::ExposePluginObjects(m_connections, m_model, &m_model.GetExposure(),
                                               {&m_change, &m_secondChange, &m_midiInput, &m_midiOutput});
    }

    template <class Face>
    Face* Find(const char* id) {
        return SkinEngine::FindModelObject<Face>(id, m_model.GetObjects());
    }

    bool Has(const char* id) { return m_model.GetObjects().Find(id) != nullptr; }

    // Taking a count also sets it back to zero, so each call reports what happened since the one
    // before. The order matches the relay list in Expose.
    std::vector<int> TakeRelayCounts() {
        return {m_change.TakeCount(), m_secondChange.TakeCount(), m_midiInput.TakeCount(), m_midiOutput.TakeCount()};
    }

    // The order of the steps counts: the core gets the gain, works out its outputs from it, and
    // then these are published. A model object still shows its old value until the timers run.
    void PublishGain(float gain) {
        m_plugin.GetCore()->SetParams(DSP::CParamsValues{gain, 0, 0});
        m_plugin.GetCore()->UpdateOutputs();
        m_plugin.PublishDynamicOutputs();
    }

    // Declaration order matters. The plug-in is built on the installation, m_midi refers into the
    // plug-in, and the model comes last, so that it is destroyed while the timers, the invoker and
    // the counters still exist.
    CTestInstallation m_installation;
    CTestPlugin m_plugin{m_installation};
    IMIDIController& m_midi = m_plugin.GetMIDIController();
    CGUIConnections m_connections;
    CEventCounter m_change, m_secondChange, m_midiInput, m_midiOutput;
    CManualTimerProvider m_timers;
    CQueuedThreadInvoker m_invoker;
    SkinEngine::CSkinModel m_model{m_timers, m_invoker};
};

TEST_F(PluginObjects, AreAllThereWithoutAnExposure) {
    // A null exposure means no selection at all, so every id in the table below has to exist. The
    // relay list may be empty.
    CAudioPluginModel::ExposePluginObjects(m_connections, m_model, nullptr, {});
    const struct {
        const char* id;
        const char* title;
        float min, max, defaultValue;
        bool writable;
    } params[] = {
        {"dsp.input0", "Bypass", 0, 1, 0, true},
        {"dsp.input3.paused", "dsp.input3.paused", 0, 1, 0, true},
        {"dsp.output1", "Applied", 0, 2, 1, false},
        {"dsp.output1.paused", "dsp.output1", 0, 1, 0, true},
        {"dsp.output_surface0.paused", "dsp.output_surface0.paused", 0, 1, 0, true},
        {"midi.last_message.channel", "Channel", 1, 16, 1, false},
        {"midi.last_message.cc", "CC", 0, 127, 0, false},
        {"midi.input1.channel", "Gain Channel", 0, 16, 0, true},
        {"midi.input1.cc", "Gain CC", 0, 127, 65, true},
        {"midi.input1.min", "Gain min", 0, 2, 1, true},
        {"midi.output0.max", "Peak max", 0, 1, 0, true},
        {"midi.output1.enabled", "Applied Enabled", 0, 1, 0, true},
    };
    for (const auto& [id, title, min, max, defaultValue, writable] : params) {
        SCOPED_TRACE(id);
        // Stops here for a missing id, since the next line dereferences the result of the search.
        ASSERT_TRUE(Has(id));
        const auto& info = Find<IConstParam>(id)->GetInfo();
        EXPECT_STREQ(info.GetName(), title);
        // The extra parentheses keep the commas inside the braces from being read as separators of
        // macro arguments.
        EXPECT_THAT((std::vector{info.GetMin(), info.GetMax(), info.GetDefault()}),
                    ElementsAre(min, max, defaultValue));
        // A read-only object is found as IConstParam but not as IParam, so the kind of lookup that
        // succeeds tells whether a skin may write to it.
        EXPECT_EQ(Find<IParam>(id) != nullptr, writable);
    }

    PublishGain(0.5f);
    m_timers.Advance(50);
    EXPECT_EQ(Find<DataModel::IConstCurve>("dsp.output_curve0")->GetValue().GetValue(0), 0.5f);
    EXPECT_EQ(Find<DataModel::IConstSurface>("dsp.output_surface0")->GetValue().GetValue(0, 0), 0.5f);
    EXPECT_STREQ(Find<DataModel::IConstString>("dsp.output_string0")->GetValue(), "Mode 0");
    EXPECT_NE(Find<Core::IRefreshTime>("dsp.output_curve0"), nullptr);
}

TEST_F(PluginObjects, ExistOnlyWhenAskedForButForTheLastMessage) {
    // Naming a child does not bring in its parent: the info exists, dsp.output0 does not. The last
    // message is there without having been named.
    Expose({"dsp.output0.info"});
    EXPECT_TRUE(Has("dsp.output0.info"));
    EXPECT_FALSE(Has("dsp.output0"));
    EXPECT_NE(Find<Core::IRefreshTime>("midi.last_message"), nullptr);
    EXPECT_EQ(m_timers.GetTimerCount(), 2);

    // Clearing the model must give back both timers, or they would go on firing for objects that
    // are gone.
    m_model.Clear();
    EXPECT_EQ(m_timers.GetTimerCount(), 0);
}

TEST_F(PluginObjects, MissingConnectionsAreLeftOut) {
    // Without a plug-in behind the connections even the wildcard yields no last message, and the
    // plug-in's name is not set as a variable.
    m_connections.Assign(nullptr);
    Expose({"*"});
    EXPECT_FALSE(Has("midi.last_message"));

    Containers::CNamedAttributes variables;
    CAudioPluginModel::SetPluginVariables(variables, m_connections);
    EXPECT_EQ(variables.GetValue("PLUGIN_NAME"), nullptr);
}

TEST_F(PluginObjects, APausedSwitchFreezesItsObject) {
    Expose({"dsp.output_curve0", "dsp.output_curve0.paused"});
    const auto& curve = *Find<DataModel::IConstCurve>("dsp.output_curve0");
    PublishGain(2);
    // A switch value of 0.5 already counts as paused: the curve stays at 1 over the tick although
    // 2 has been published. At 0 it is released, and the next tick shows 2.
    for (const auto& [paused, shown] : {std::pair{0.5f, 1.0f}, std::pair{0.0f, 2.0f}}) {
        Find<IParam>("dsp.output_curve0.paused")->SetValue(paused);
        m_timers.Tick();
        EXPECT_EQ(curve.GetValue().GetValue(0), shown);
    }
}

TEST_F(PluginObjects, APausedSwitchWorksWithoutItsObjectBeingNamed) {
    Expose({"dsp.input1.paused"});
    EXPECT_FALSE(Has("dsp.input1"));
    // Changed once, before the loop. While the switch is 1 the tick reports nothing (1 - 1 = 0);
    // once it is 0 the change held back is reported (1 - 0 = 1).
    m_plugin.inputs[1].SetValue(2);
    for (const int paused : {1, 0}) {
        Find<IParam>("dsp.input1.paused")->SetValue(static_cast<float>(paused));
        m_timers.Tick();
        EXPECT_EQ(m_change.TakeCount(), 1 - paused);
    }
}

TEST_F(PluginObjects, RelaysHearOfWhatConcernsThem) {
    // The type is set before the objects are exposed. As a trigger, input 3 reaches the first
    // relay alone, whereas input 1 reaches the second as well.
    m_plugin.inputs[3].EditInfo().SetType(DataModel::Objects::EParamType::Trigger);
    Expose({"dsp.input1", "dsp.input3", "dsp.output0", "midi.input2.channel", "midi.output1.enabled"});

    Find<IParam>("dsp.input1")->SetValue(2);
    EXPECT_THAT(TakeRelayCounts(), ElementsAre(1, 1, 0, 0));
    Find<IParam>("dsp.input3")->SetValue(1);
    EXPECT_THAT(TakeRelayCounts(), ElementsAre(1, 0, 0, 0));
    // The fraction is cut off rather than rounded: 3.9 becomes channel 3, as checked at the end of
    // the test.
    Find<IParam>("midi.input2.channel")->SetValue(3.9f);
    EXPECT_THAT(TakeRelayCounts(), ElementsAre(1, 1, 1, 0));
    Find<IParam>("midi.output1.enabled")->SetValue(0.5f);
    EXPECT_THAT(TakeRelayCounts(), ElementsAre(1, 1, 0, 1));
    // An output is not something the user edits, so no relay hears of it, not even after a tick.
    m_plugin.outputs[0].SetValue(1);
    m_timers.Tick();
    EXPECT_THAT(TakeRelayCounts(), ElementsAre(0, 0, 0, 0));

    EXPECT_EQ(m_midi.GetMIDIInputSettings().GetAt(2)->GetChannel(), 3);
    EXPECT_TRUE(m_midi.GetMIDIOutputSettings().GetAt(1)->IsEnabled());
}

TEST_F(PluginObjects, MIDIChangesFromElsewhereArriveOnTheTimer) {
    Expose({"midi.input1.min", "midi.last_message.cc"});
    const CEventCounter minChanges(Find<IConstParam>("midi.input1.min")->GetValueChangedEvent());
    const CEventCounter messages(Find<IConstParam>("midi.last_message.cc")->GetValueChangedEvent());

    m_midi.GetMIDIInputSettings().GetAt(1)->SetMin(0.25f);
    // The change is made directly on the controller, not through the model, and so has to wait for
    // the timer. Both counts being zero is checked through their sum.
    m_midi.GetLastMessage().Assign(CMIDICCMessage(2, 74, 0), true);
    EXPECT_EQ(minChanges.GetCount() + messages.GetCount(), 0);
    m_timers.Tick();
    EXPECT_EQ(minChanges.GetCount(), 1);
    EXPECT_EQ(messages.GetCount(), 1);
    EXPECT_EQ(Find<IConstParam>("midi.input1.min")->GetValue(), 0.25f);
    EXPECT_EQ(Find<IConstParam>("midi.last_message.cc")->GetValue(), 74);
}

TEST_F(PluginObjects, ComeAndGoWhileAnotherThreadChangesTheSettings) {
    IMIDICCSetting& setting = *m_midi.GetMIDIInputSettings().GetAt(0);
    // The jthread asks its loop to stop and joins it when the test body ends, before the fixture
    // with the setting is torn down. Until then it writes numbers from 0 to 127 while objects are
    // built and cleared on this side.
    const std::jthread host([&](const std::stop_token& stop) {
        for (int i = 0; !stop.stop_requested(); ++i) {
            setting.SetNumber(i % 128);
            setting.Enable(i % 2 == 0);
            std::this_thread::yield();
        }
    });
    for (int i = 0; i < 100; ++i) {
        Expose({"midi.input0.*"});
        m_model.Clear();
    }
    EXPECT_EQ(m_timers.GetTimerCount(), 0);
}

}  // namespace
}  // namespace Quarn::Audio::Plugin
