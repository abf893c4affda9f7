/*
 * Offers two kinds of preset: entries of the preset bank, which hold a plug-in state, and the
 * core's legacy presets, which hold one value per core input. Each collection is sized from its
 * source and then binds its entries to the internals and an index. Entries keep no values, so
 * `Apply` goes back to the source each time.
 */
#include "Quarn/Audio/Plugin/Presets.h"

#include "Quarn/Audio/Plugin/AudioPluginInternals.h"
#include "Quarn/Audio/Plugin/PluginState.h"
#include "Quarn/Math/Random.h"
#include "Quarn/Serialization/ContainerSerializers.h"

namespace Quarn::Audio::Plugin {

namespace {

constexpr const char* kEntryName = "Preset";

// The reader decides how much of an entry is used: just the program name for a list, or the whole
// state when the internals read it.
bool ReadEntry(const CAudioPluginInternalsBase& internals, int index, Serialization::IDeSerialize& reader) {
    return internals.GetPresetBank().ReadObject(Serialization::MakeItemName(kEntryName, index).GetString(), reader);
}

int CountBankEntries(const CAudioPluginInternalsBase& internals) {
    int count = 0;
    internals.GetPresetBank().ReadInt("PresetCount", count);
    // The count comes from stored data: -1 becomes 0, and anything above `kMaxCount` is cut to it.
    return std::clamp(count, 0, CAudioPluginXMLPresets::kMaxCount);
}

const DSP::ILegacyPresets& GetLegacyPresets(const CAudioPluginInternalsBase& internals) {
    const DSP::IFilter* core = internals.GetCore();
    // An empty list in place of a missing core spares callers a null check.
    return core ? core->GetLegacyPresets() : DSP::CLegacyPresets::Empty();
}

template <class Entry>
void BindEntries(Core::TDynamicVector<Entry>& entries, CAudioPluginInternalsBase& internals) {
    for (int i = 0; i < entries.GetSize(); ++i) entries[i] = Entry(internals, i);
}

void ApplyToParams(const DSP::ILegacyPreset& preset, IInputParams& params) {
    if (params.GetCount() == 0) return;
    // Applying a legacy preset of any type switches bypass off.
    params.GetAt(kBypassParam)->SetValue(0);

    const DSP::ELegacyPresetType type = preset.GetType();
    if (type == DSP::ELegacyPresetType::Randomize) Math::Randomize();
    for (int i = kFirstCoreParam; i < params.GetCount(); ++i) {
        DataModel::IParam& param = *params.GetAt(i);
        // Legacy values do not include "Bypass", hence the shifted index.
        const float value = preset.GetValues().GetValue(i - kFirstCoreParam);
        if (type == DSP::ELegacyPresetType::SetValues) {
            param.SetValue(value);
        } else if (type == DSP::ELegacyPresetType::Randomize && value != 0) {
            // Here the value is only a mark: with values 1 and 0, the first input gets a random
            // value within its range and the second stays as it is.
            param.SetValue(Math::RandomFloat(param.GetInfo().GetMin(), param.GetInfo().GetMax()));
        }
    }
}

}  // namespace

CAudioPluginXMLPreset::CAudioPluginXMLPreset(CAudioPluginInternalsBase& internals, int index)
    : m_internals(&internals), m_index(index) {
    CProgramNameDeSerializer reader;
    if (ReadEntry(internals, index, reader)) m_name = reader.GetName();
}

void CAudioPluginXMLPreset::Apply() const {
    // The internals act as the reader, so this replaces the current state, not just the inputs.
    if (m_internals) ReadEntry(*m_internals, m_index, *m_internals);
}

const char* CAudioPluginLegacyPreset::GetName() const {
    const DSP::ILegacyPreset* preset = Find();
    return preset ? preset->GetName() : "";
}

void CAudioPluginLegacyPreset::Apply() const {
    const DSP::ILegacyPreset* preset = Find();
    if (!preset) return;
    if (IInputParams* params = m_internals->GetGUIConnections().GetInputParams()) ApplyToParams(*preset, *params);
    // The name is set even when there is no parameter list.
    m_internals->SetProgramName(preset->GetName());
}

const DSP::ILegacyPreset* CAudioPluginLegacyPreset::Find() const {
    if (!m_internals) return nullptr;
    const DSP::ILegacyPresets& presets = GetLegacyPresets(*m_internals);
    // The list is fetched anew on each call, so the index is checked each time too.
    return m_index < presets.GetCount() ? presets.GetAt(m_index) : nullptr;
}

CAudioPluginXMLPresets::CAudioPluginXMLPresets(CAudioPluginInternalsBase& internals)
    : TDynamicCollection(CountBankEntries(internals)) {
    // Binding an entry also reads its name from the bank.
    BindEntries(GetVector(), internals);
}

CAudioPluginLegacyPresets::CAudioPluginLegacyPresets(CAudioPluginInternalsBase& internals)
    : TDynamicCollection(GetLegacyPresets(internals).GetCount()) {
    BindEntries(GetVector(), internals);
}

}  // namespace Quarn::Audio::Plugin
