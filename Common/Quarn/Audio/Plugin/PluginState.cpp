/*
 * Writes the state of a plug-in instance as named fields and objects, and reads it back under the
 * same names. Writing carries on after a failed field and reports the failure at the end. Reading
 * is lenient: what is missing is replaced by a default, an empty state or the global settings, so
 * a partial state still leaves the instance fully set. The core's inputs and the program name have
 * serializers of their own, which can also be used alone.
 */
#include "Quarn/Audio/Plugin/PluginState.h"

#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/MemDataObject.h"

namespace Quarn::Audio::Plugin {

using Serialization::IReadDataStream;
using Serialization::IWriteDataStream;

namespace {

// The first version with the automation settings; below it they are not looked for.
constexpr int kVersionWithAutomation = 2;
constexpr int kVersion = kVersionWithAutomation;
constexpr const char* kItemName = "setting";

/// The names of a list of settings, which is stored only while its switch says not to follow the global one.
struct CListNames {
    const char* useDefault;
    const char* settings;
};

constexpr CListNames kMIDIInput{"MIDIInputDefault", "MIDIInputSettings"};
constexpr CListNames kMIDIOutput{"MIDIOutputDefault", "MIDIOutputSettings"};
constexpr CListNames kAutomation{"AutomationOutputDefault", "AutomationOutputSettings"};

bool WriteSettings(IWriteDataStream& stream, const CListNames& names, bool useDefault, const auto& settings) {
    bool ok = stream.WriteBool(names.useDefault, useDefault);
    if (!useDefault) {
        ok &= stream.WriteObject(names.settings, Serialization::TVectorSerializer(settings.GetVector(), kItemName));
    }
    return ok;
}

/// Reads over what the list holds.
void ReadSettings(const IReadDataStream& stream, const CListNames& names, Core::TValue<bool>& useDefault,
                  auto& settings) {
    // A missing switch counts as on, so the list stays as the caller has filled it.
    bool stored = true;
    stream.ReadBool(names.useDefault, stored);
    useDefault.SetValue(stored);
    if (!stored) stream.ReadObject(names.settings, Serialization::TVectorDeSerializer(settings.GetVector(), kItemName));
}

// Stands in for the editor, so that "GUI" is written even when there is none.
struct CEmptyState : Serialization::ISerialize {
    bool Serialize(IWriteDataStream&) const override { return true; }
};

/// An object that is absent or does not read is given an empty state instead.
void ReadOrReset(const IReadDataStream& stream, const char* name, Serialization::IDeSerialize& object) {
    // Reading from an empty object makes the target fall back to its own defaults.
    if (!stream.ReadObject(name, object)) object.DeSerialize(Serialization::CMemDataObject());
}

Core::CCharString GetParamName(int index) { return Serialization::MakeItemName("param", index); }

}  // namespace

bool CAudioPluginInternalsBase::Serialize(IWriteDataStream& stream) const {
    // `&=` evaluates its right side even when `ok` is already false, so one failed field does not
    // keep the later ones from being written.
    bool ok = stream.WriteInt("version", kVersion);
    ok &= stream.WriteString("progName", GetProgramName().GetString());
    if (IInputParams* params = m_connections.inputParams) {
        // Stored apart, because the serializer on the next line starts at the first core input.
        ok &= stream.WriteFloat("bypass", params->GetAt(kBypassParam)->GetValue());
        ok &= stream.WriteObject("inputParams", CInputParamsSerializer(*params));
    }
    ok &= WriteSettings(stream, kMIDIInput, m_midiInputDefault.GetValue(), m_controller.GetMIDIInputSettings());
    ok &= WriteSettings(stream, kMIDIOutput, m_midiOutputDefault.GetValue(), m_controller.GetMIDIOutputSettings());
    ok &= m_editor ? stream.WriteObject("GUI", *m_editor) : stream.WriteObject("GUI", CEmptyState());
    ok &= stream.WriteObject("model", m_model);
    ok &=
        WriteSettings(stream, kAutomation, m_automationDefault.GetValue(), m_controller.GetAutomationOutputSettings());
    return ok;
}

// Returns true whatever was found, since each part has its own fallback. Without an editor the
// stored "GUI" part is passed over.
bool CAudioPluginInternalsBase::DeSerialize(const IReadDataStream& stream) {
    int version = 0;
    stream.ReadInt("version", version);

    CProgramNameDeSerializer program;
    SetProgramName(program.DeSerialize(stream) ? program.GetName() : "Default");

    if (IInputParams* params = m_connections.inputParams) {
        // Bypass is off unless the state says otherwise.
        float bypass = 0;
        stream.ReadFloat("bypass", bypass);
        params->GetAt(kBypassParam)->SetValue(bypass);
        CInputParamsSerializer values(*params);
        ReadOrReset(stream, "inputParams", values);
    }

    const IAudioPluginDefaultSettings& global = m_staticSettings.GetDefaultSettings();
    // The global settings go in first. With the switch on they remain; with it off the stored list
    // is read over them. The reverse order would overwrite what was stored.
    global.GetInputCCSettings(m_controller.GetMIDIInputSettings());
    ReadSettings(stream, kMIDIInput, m_midiInputDefault, m_controller.GetMIDIInputSettings());
    global.GetOutputCCSettings(m_controller.GetMIDIOutputSettings());
    ReadSettings(stream, kMIDIOutput, m_midiOutputDefault, m_controller.GetMIDIOutputSettings());

    if (m_editor) ReadOrReset(stream, "GUI", *m_editor);
    ReadOrReset(stream, "model", m_model);

    global.GetAutomationSettings(m_controller.GetAutomationOutputSettings());
    // Set beforehand for states below version 2, including those without a version, which count as
    // 0: they follow the global automation settings.
    m_automationDefault.SetValue(true);
    if (version >= kVersionWithAutomation) {
        ReadSettings(stream, kAutomation, m_automationDefault, m_controller.GetAutomationOutputSettings());
    }
    return true;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(IWriteDataStream& stream) const {
    if (GetCoreParamCount() <= 0) return true;
    bool ok = stream.WriteInt("paramCount", GetCoreParamCount());
    for (int i = 0; i < GetCoreParamCount(); ++i) {
        // Names count from the first core input, so "param0" is the value right after "Bypass".
        ok &= stream.WriteFloat(GetParamName(i).GetString(), m_params.GetAt(kFirstCoreParam + i)->GetValue());
    }
    return ok;
}

bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(const IReadDataStream& stream) {
    // With no core inputs a missing count is no failure.
    if (GetCoreParamCount() <= 0) return true;
    for (int i = 0; i < GetCoreParamCount(); ++i) {
        DataModel::IParam& param = *m_params.GetAt(kFirstCoreParam + i);
        float value = param.GetInfo().GetDefault();
        stream.ReadFloat(GetParamName(i).GetString(), value);
        param.SetValue(value);
    }
    int count = 0;
    // The values are already set by now. On false, `ReadOrReset` runs this again on an empty
    // state, which puts all core inputs to their defaults, even those with a stored value.
    return stream.ReadInt("paramCount", count);
}

bool CProgramNameDeSerializer::DeSerialize(const IReadDataStream& stream) {
    return stream.ReadString("progName", m_name);
}

}  // namespace Quarn::Audio::Plugin
