// The editor's commands for preset files and factory presets.

#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/Audio/Plugin/PluginState.h"
#include "Quarn/Audio/Plugin/Presets.h"
#include "Quarn/GUI/Dialogs/FileDialog.h"
#include "Quarn/Serialization/XmlDataObject.h"

namespace Quarn::Audio::Plugin {
namespace {

constexpr const char* kPresetFilter = "Presets Files (*.preset)";
constexpr const char* kPresetExtension = "preset";

}  // namespace

void CAudioPluginSkinGUI::SavePresetFile() {
    const Serialization::ISerializable* const state = m_connections.GetPluginState();
    if (!state) return;

    GUI::Dialogs::CFileSaveDialog dialog;
    dialog.SetTitle("Save Preset As");
    dialog.AddFilter(kPresetFilter, kPresetExtension);
    dialog.SetDefaultExtension(kPresetExtension);
    // The dialog runs its own message loop, in which the editor may be closed, so the watch is
    // taken before it and tested after it, before members are used again.
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    const auto file = dialog.Show(&m_window);
    if (!file || !opening.IsAlive()) return;

    Serialization::CXmlDataObject preset(kPresetRootName);
    // Serialised to memory first, so a state that cannot be written leaves the file on disk
    // untouched.
    if (!state->Serialize(preset) || !preset.SaveToFile(file.get())) {
        TellUser("Could not save preset file.", "Save Preset Error", GUI::EMessageBoxIcon::Error);
    }
}

void CAudioPluginSkinGUI::LoadPresetFile() {
    Serialization::ISerializable* const state = m_connections.GetPluginState();
    if (!state) return;

    GUI::Dialogs::CFileOpenDialog dialog;
    dialog.SetTitle("Load Preset");
    dialog.AddFilter(kPresetFilter, kPresetExtension);
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    const auto file = dialog.Show(&m_window);
    if (!file || !opening.IsAlive()) return;

    Serialization::CXmlDataObject preset(kPresetRootName);
    bool isRead = false;
    // isRead stays false both when the file cannot be loaded and when the state rejects it, so one
    // message serves both.
    if (preset.LoadFromFile(file.get())) ReadStateForUser([&] { isRead = state->DeSerialize(preset); });
    // The watch is tested again because the editor may be gone once the state has been read.
    if (!opening.IsAlive()) return;
    if (!isRead) {
        TellUser("Could not load preset file. Invalid preset file.", "Load Preset Error", GUI::EMessageBoxIcon::Error);
    }
    // Also after a failure, which may have left a part of the file applied.
    if (opening.IsAlive()) RecordUndoStep();
}

void CAudioPluginSkinGUI::LoadFactoryPreset(int index) {
    const IPresets* const presets = m_connections.GetPresets();
    // Without presets, or with an index at or past the end, nothing happens: with 8 presets, 7 is
    // the last that is applied.
    if (!presets || index >= presets->GetCount()) return;
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    ReadStateForUser([&] { presets->GetAt(index)->Apply(); });
    // Follows Apply, so the step is recorded with the preset's values in place.
    if (opening.IsAlive()) RecordUndoStep();
}

}  // namespace Quarn::Audio::Plugin
