/*
 * Fills a skin model with the objects of one plug-in instance under fixed names such as
 * "dsp.input0" and "midi.input0.cc", and has a skin file parsed against them. Sources are wrapped
 * in timer proxies that the model adopts, and relays listen to the proxies, not to the sources.
 * The flags for a name come from the model's exposure, and a name with zero flags is not
 * published. The order matters: variables, first pass over the file, objects, second pass.
 */
#include <algorithm>
#include <initializer_list>

#include "Quarn/Audio/Plugin/AudioPluginModel.h"
#include "Quarn/Audio/Plugin/Settings/MIDIController.h"
#include "Quarn/CoreUtilities/CallbackHelper.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Quarn/DataModel/Proxies/TimerProxy.h"
#include "Quarn/SkinEngine/Model/ModelFiles.h"
#include "Quarn/SkinEngine/Model/PropertyInfo.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::Audio::Plugin {

using Core::CCharString;
using Core::FormatText;
using DataModel::CBaseTimerProxy;
using DataModel::Objects::CCaptureParamTimerProxy;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::EParamType;
using DataModel::Objects::IConstParamInfo;
using SkinEngine::ISkinModel;
using SkinEngine::ISkinModelExposure;

namespace {

constexpr int kDefaultControllerNumber = 65;

/// One value of a MIDI setting as a parameter. A setting changes on any thread, so those who listen to the parameter
/// are put on the setting's own, locked event.
class CSettingParam : public DataModel::TCaptureValueWrapper<DataModel::CParamBase> {
public:
    template <class Get, class Set>
    CSettingParam(IMIDICCSetting& setting, const IConstParamInfo& info, Get get, Set set, Core::IEventProvider& changed)
        : TCaptureValueWrapper(
              info, DataModel::BindGetter(setting, get),
              [&setting, set](float value) {
                  // The parameter deals in floats, while the property may have another type. That
                  // type is taken from what the getter returns, so a getter and setter passed
                  // together have to agree on it.
                  std::invoke(set, setting, DataModel::ToProperty<std::invoke_result_t<Get, IMIDICCSetting&>>(value));
              },
              {}, {}),
          m_settingChanged(changed) {}

    // The caller picks the event: ".enabled" listens to the setting's enable event, and the other
    // four values to its general one.
    Core::IEventProvider& GetValueChangedEvent() const override { return m_settingChanged; }

private:
    // Borrowed, as is the setting that the getter and setter are bound to; both have to outlive
    // this parameter.
    Core::IEventProvider& m_settingChanged;
};

// The descriptor takes its type between the two bounds, so the arguments are reordered here:
// minimum, type, maximum, default.
CParamInfo DescribeWholeNumber(const CCharString& name, float min, float max, float defaultValue) {
    return {name.GetString(), min, EParamType::Integer, max, defaultValue};
}

// Works on a copy, so the parameter's own descriptor keeps its name while the new one keeps the
// range.
CParamInfo Rename(const IConstParamInfo& info, const CCharString& name) {
    CParamInfo renamed(info);
    renamed.StoreName(name.GetString());
    return renamed;
}

// Lives for one `ExposePluginObjects` call and only borrows its three arguments. Whatever has to
// last longer, such as proxies, setting parameters and callback helpers, is handed to the model.
class CPluginObjectsBuilder {
public:
    CPluginObjectsBuilder(ISkinModel& model, const ISkinModelExposure* exposure, const CPluginObjectRelays& relays)
        : m_model(model), m_exposure(exposure), m_relays(relays) {}

    // The list starts with "Bypass", so that is "dsp.input0" and the core's first input is
    // "dsp.input1". An input whose name and switch both have zero flags gets no proxy, and so no
    // relays either.
    void AddInputs(IInputParams* params) {
        for (int i = 0; i < CountOf(params); ++i) {
            const CCharString name = FormatText("dsp.input%d", i);
            DataModel::IParam& param = *params->GetAt(i);
            if (const auto* proxy = AddPausable<CCaptureParamTimerProxy>(name, param, kParamFlags)) {
                // A trigger reports to the first relay only. The null in place of the second is
                // skipped by `AttachRelays`.
                const bool isTrigger = param.GetInfo().GetType() == EParamType::Trigger;
                AttachRelays(*proxy, {m_relays.change, isTrigger ? nullptr : m_relays.secondChange});
            }
        }
    }

    // Each kind has its own exposure query, which has to match the proxy type. For output
    // parameters the switch is described by the object's name, so "dsp.output0.paused" is titled
    // "dsp.output0"; the other three kinds keep the full switch name as title.
    void AddOutputs(const IPluginGUIConnections& connections) {
        AddEach<DataModel::Objects::CConstCaptureParamTimerProxy>("dsp.output%d", connections.GetOutputParams(),
                                                                  kParamFlags, ESwitchTitle::ObjectName);
        AddEach<DataModel::CCurveTimerProxy>("dsp.output_curve%d", connections.GetCurves(),
                                             &ISkinModelExposure::GetCurveExposure);
        AddEach<DataModel::CStringTimerProxy>("dsp.output_string%d", connections.GetStrings(),
                                              &ISkinModelExposure::GetStringExposure);
        AddEach<DataModel::CSurfaceTimerProxy>("dsp.output_surface%d", connections.GetSurfaces(),
                                               &ISkinModelExposure::GetSurfaceExposure);
    }

    /// The proxy is entered unasked: a file sets its refresh time without referring to it.
    void AddLastMessage(const IConstMIDICCMessage& source) {
        // The model owns the proxy from here on, because the entry and the wrappers below go on
        // referring to it after the builder is gone.
        CConstMIDICCMessageTimerProxy& message = AdoptMIDICCMessageTimerProxy(source);
        m_model.GetObjects().Add("midi.last_message", SkinEngine::CreateEntry<Core::IRefreshTime>(message));

        const auto add = [&](const char* name, const CParamInfo& info, int (IConstMIDICCMessage::*get)() const) {
            if (const int flags = GetFlags(name)) {
                // Channel and CC both announce through the proxy's one event, so a listener to one
                // may also be called when only the other has changed.
                const DataModel::CTargetEvents events{.valueChanged = &message.GetEventProvider()};
                m_model.AddObject(name, DataModel::CreateConstWrapper(message, info, get, events), flags);
            }
        };
        add("midi.last_message.channel",
            DescribeWholeNumber("Channel", kFirstMIDIChannel, kLastMIDIChannel, kFirstMIDIChannel),
            &IConstMIDICCMessage::GetChannel);
        add("midi.last_message.cc", DescribeWholeNumber("CC", 0, kMaxMIDIData, 0), &IConstMIDICCMessage::GetNumber);
    }

    // Setting i belongs to parameter i, which lends it its name and range. The shorter list sets
    // the limit: five settings with three parameters give entries 0 to 2, and a null parameter
    // list gives none.
    template <class Params>
    void AddSettings(const char* pattern, IMIDICCSettings& settings, const Params* params, Core::ICommand* midiRelay) {
        for (int i = 0; i < std::min(settings.GetCount(), CountOf(params)); ++i) {
            AddSetting(FormatText(pattern, i), *settings.GetAt(i), params->GetAt(i)->GetInfo(), midiRelay);
        }
    }

private:
    using FlagsQuery = int (ISkinModelExposure::*)(const char*) const;
    static constexpr FlagsQuery kParamFlags = &ISkinModelExposure::GetParamExposure;

    /// What the descriptor of a paused switch is called.
    enum class ESwitchTitle { SwitchName, ObjectName };

    int GetFlags(const CCharString& name, FlagsQuery query = kParamFlags) const {
        // Without an exposure nothing is filtered, and each name counts as asked for.
        return m_exposure ? (m_exposure->*query)(name.GetString()) : SkinEngine::kExposeUnfiltered;
    }

    template <class Proxy, class Sources>
    void AddEach(const char* pattern, const Sources* sources, FlagsQuery query,
                 ESwitchTitle title = ESwitchTitle::SwitchName) {
        for (int i = 0; i < CountOf(sources); ++i) {
            AddPausable<Proxy>(FormatText(pattern, i), *sources->GetAt(i), query, title);
        }
    }

    /// A proxy with its ".paused" switch. Null when neither is asked for.
    template <class Proxy, class Source>
    Proxy* AddPausable(const CCharString& name, Source& source, FlagsQuery query,
                       ESwitchTitle title = ESwitchTitle::SwitchName) {
        const CCharString switchName = name + ".paused";
        const int flags = GetFlags(name, query);
        // A switch is itself a parameter, so its flags come from the parameter query even when the
        // proxy is a curve, string or surface.
        const int switchFlags = GetFlags(switchName);
        // The proxy is needed as soon as either name is used. If a skin refers only to
        // "dsp.output_curve0.paused", the curve's flags are 0 but the proxy is still made, since
        // the switch acts on it.
        if (flags == 0 && switchFlags == 0) return nullptr;

        Proxy& proxy = AddProxy<Proxy>(name, source, flags);
        if (switchFlags != 0) {
            const CCharString& infoName = title == ESwitchTitle::ObjectName ? name : switchName;
            // Ranges from 0 to 1 with default 0, which means running.
            const CParamInfo info(infoName.GetString(), 0, EParamType::Boolean, 1, 0);
            m_model.AddObject(
                switchName.GetString(),
                DataModel::CreateWrapper(proxy, info, &CBaseTimerProxy::IsPaused, &CBaseTimerProxy::SetPaused),
                switchFlags);
        }
        return &proxy;
    }

    /// The model keeps the proxy even without flags, when it gets no name.
    template <class Proxy, class Source>
    Proxy& AddProxy(const CCharString& name, Source& source, int flags) {
        // Adoption comes first, since the model is then given the object by reference and the
        // proxy must already have its owner.
        Proxy& proxy = m_model.Adopt(std::make_unique<Proxy>(source, m_model.GetTimerProvider()));
        m_model.AddObject(name.GetString(), proxy, flags);
        return proxy;
    }

    // Publishes up to five values of one setting, for instance "midi.input0.channel". Each goes
    // through a chain: the setting, a `CSettingParam` over it, a timer proxy over that, and the
    // relays on the proxy. These proxies get no ".paused" switch.
    void AddSetting(const CCharString& prefix, IMIDICCSetting& setting, const IConstParamInfo& param,
                    Core::ICommand* midiRelay) {
        const auto add = [&](const char* suffix, const CParamInfo& info, auto get, auto set,
                             Core::IEventProvider& changed) {
            // Flags are asked for before anything is built, so an unused value costs neither a
            // wrapper nor a proxy.
            const CCharString name = prefix + suffix;
            const int flags = GetFlags(name);
            if (flags == 0) return;
            // The proxy made next refers to this parameter, so the model has to own it too.
            DataModel::IParam& value = SkinEngine::AdoptCaptureObjectWrapper(
                m_model, std::make_unique<CSettingParam>(setting, info, get, set, changed));
            // `midiRelay` tells input settings from output settings; the other two relays are
            // shared with the core's inputs.
            AttachRelays(AddProxy<CCaptureParamTimerProxy>(name, value, flags),
                         {m_relays.change, m_relays.secondChange, midiRelay});
        };

        const CCharString title = param.GetName();
        Core::IEventProvider& changed = setting.GetEventProvider();
        // Unlike the channel of the last message, this range starts at `kAnyMIDIChannel`, which is
        // also the default.
        add(".channel", DescribeWholeNumber(title + " Channel", kAnyMIDIChannel, kLastMIDIChannel, kAnyMIDIChannel),
            &IMIDICCSetting::GetChannel, &IMIDICCSetting::SetChannel, changed);
        add(".cc", DescribeWholeNumber(title + " CC", 0, kMaxMIDIData, kDefaultControllerNumber),
            &IMIDICCSetting::GetNumber, &IMIDICCSetting::SetNumber, changed);
        // A limit is a value of the parameter itself, so it takes over that parameter's range. For
        // a parameter called "Gain" the titles become "Gain min" and "Gain max".
        add(".min", Rename(param, title + " min"), &IMIDICCSetting::GetMin, &IMIDICCSetting::SetMin, changed);
        add(".max", Rename(param, title + " max"), &IMIDICCSetting::GetMax, &IMIDICCSetting::SetMax, changed);
        add(".enabled", SkinEngine::DescribeSwitch((title + " Enabled").GetString(), "Off;On", false),
            &IMIDICCSetting::IsEnabled, &IMIDICCSetting::Enable, setting.GetEnableChangedEvent());
    }

    // Null relays are skipped, so callers can pass optional ones without checking them.
    void AttachRelays(const CBaseTimerProxy& proxy, std::initializer_list<Core::ICommand*> relays) {
        for (Core::ICommand* relay : relays) {
            if (relay) AdoptCallbackHelper(proxy.GetValueChangedEvent(), *relay);
        }
    }

    // The model keeps the helper that ties the event to the listener. The listener is only
    // borrowed and has to live as long as that tie.
    void AdoptCallbackHelper(Core::IEventProvider& event, Core::ICommand& listener) {
        m_model.Adopt(std::make_unique<CoreUtilities::CCallbackHelper>(event, listener));
    }

    CConstMIDICCMessageTimerProxy& AdoptMIDICCMessageTimerProxy(const IConstMIDICCMessage& source) {
        return m_model.Adopt(std::make_unique<CConstMIDICCMessageTimerProxy>(source, m_model.GetTimerProvider()));
    }

    ISkinModel& m_model;
    const ISkinModelExposure* m_exposure;
    const CPluginObjectRelays& m_relays;
};

}  // namespace

// Values are stored as text, so two inputs give "2". A connection that is null leaves its
// variables unset.
void CAudioPluginModel::SetPluginVariables(Containers::INamedAttributes& variables,
                                           const IPluginGUIConnections& connections) {
    if (const DSP::IProcessInfo* channels = connections.GetProcessInfo()) {
        variables.SetValue("PLUGIN_AUDIO_INPUTS_COUNT", FormatText("%d", channels->GetInputs().GetCount()).GetString());
        variables.SetValue("PLUGIN_AUDIO_OUTPUTS_COUNT",
                           FormatText("%d", channels->GetOutputs().GetCount()).GetString());
    }
    if (const auto* product = connections.GetProductInfo()) variables.SetValue("PLUGIN_NAME", product->GetName());
}

// A null exposure publishes everything. `relays` and the connected objects are borrowed, and the
// model goes on using them after this returns.
void CAudioPluginModel::ExposePluginObjects(const IPluginGUIConnections& connections, ISkinModel& model,
                                            const ISkinModelExposure* exposure, const CPluginObjectRelays& relays) {
    CPluginObjectsBuilder builder(model, exposure, relays);
    builder.AddInputs(connections.GetInputParams());
    builder.AddOutputs(connections);

    IMIDIController* midi = connections.GetMIDIController();
    // Without a MIDI controller the model simply has no "midi." objects.
    if (!midi) return;
    builder.AddLastMessage(midi->GetLastMessage());
    // The parameter lists are passed only for names and ranges. As input 0 is "Bypass",
    // "midi.input0" is the setting for "Bypass".
    builder.AddSettings("midi.input%d", midi->GetMIDIInputSettings(), connections.GetInputParams(), relays.midiInput);
    builder.AddSettings("midi.output%d", midi->GetMIDIOutputSettings(), connections.GetOutputParams(),
                        relays.midiOutput);
}

bool CAudioPluginModel::BuildPluginModel(Core::IMessageLog& log, ISkinModel& model, const char* path,
                                         const IPluginGUIConnections& connections, const CPluginObjectRelays& relays,
                                         const ISkinModel* sharedModel) {
    SkinEngine::CSkinParser parser(&log);
    SkinEngine::CSkinModelFactory factory(&log, parser, model);
    // The variables have to be in place before the first pass over the file.
    SetPluginVariables(factory.GetPredefinedVariables(), connections);
    // A failure here returns before any object has been added to the model.
    if (!factory.PreParse(path)) return false;

    // Comes after the first pass, because the flags are read from the model's exposure, and before
    // the second, which needs the objects to be there. Objects of the shared model go through the
    // same exposure.
    ExposePluginObjects(connections, model, &model.GetExposure(), relays);
    if (sharedModel) SkinEngine::ImportExposedObjects(model, *sharedModel, &model.GetExposure());
    return factory.Parse(path);
}

}  // namespace Quarn::Audio::Plugin
