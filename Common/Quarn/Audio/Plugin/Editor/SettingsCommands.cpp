// The editor's commands for the global settings and those of the current preset.

#include <optional>

#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/Audio/Plugin/Editor/PluginSettingsDialog.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginDefaultSettings.h"
#include "Quarn/Audio/Plugin/Settings/MIDIController.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"

namespace Quarn::Audio::Plugin {

using Core::CCharString;
using Core::TValue;

namespace {

// A flag that the connections do not supply reads as off, so ShowPresetSettings then starts that
// switch unchecked.
bool IsOn(const TValue<bool>* flag) { return flag && flag->GetValue(); }

// Counterpart of IsOn: a value meant for a missing flag is dropped.
void SetFlag(TValue<bool>* flag, bool on) {
    if (flag) flag->SetValue(on);
}

/// Parameters of either kind as the dialog reads them; none for a null list.
template <class Param>
class TParamsView final : public IConstParams {
public:
    explicit TParamsView(const Containers::IConstVector<Param>* params) : m_params(params) {}

    int GetCount() const override { return CountOf(m_params); }
    // Dereferences the list without a null check, so the index must lie below GetCount().
    const DataModel::IConstParam* GetAt(int index) const override { return m_params->GetAt(index); }

private:
    const Containers::IConstVector<Param>* m_params;
};

}  // namespace

// Fills the controller's own CC lists from the global ones and marks both as following the global
// settings. Automation keeps its list and its flag. Without a controller or global settings
// nothing changes and no undo step is recorded.
void CAudioPluginSkinGUI::ResetPresetMIDISettings() {
    IMIDIController* const controller = m_connections.GetMIDIController();
    const IAudioPluginDefaultSettings* const global = m_connections.GetDefaultSettings();
    if (!controller || !global) return;

    // The getters write into the object they are given, here the controller's live settings, so
    // there is no separate apply step.
    global->GetInputCCSettings(controller->GetMIDIInputSettings());
    global->GetOutputCCSettings(controller->GetMIDIOutputSettings());
    SetFlag(m_connections.GetMIDIInputDefault(), true);
    SetFlag(m_connections.GetMIDIOutputDefault(), true);
    RecordUndoStep();
}

// Edits a copy of the global settings. The originals are written after EditSettings returns true,
// so cancelling leaves them as they were.
void CAudioPluginSkinGUI::ShowGlobalSettings() {
    IAudioPluginDefaultSettings* const global = m_connections.GetDefaultSettings();
    if (!global) return;

    // The lists are sized by the plug-in's parameters here, but by the controller's own lists in
    // ShowPresetSettings.
    CEditedSettings edited(CountOf(m_connections.GetInputParams()), CountOf(m_connections.GetOutputParams()));
    global->GetInputCCSettings(edited.midiInput);
    global->GetOutputCCSettings(edited.midiOutput);
    global->GetAutomationSettings(edited.automation);
    edited.skinPath.SetValue(global->GetSkinFile().GetString());
    // Of the optional fields only the refresh rate gets a value here. The preset dialog fills the
    // four use-global switches instead and leaves this one empty.
    edited.refreshRate.emplace(global->GetOutputRefreshRate());
    // False can also mean that the editor closed during the dialog, so no member may be touched on
    // this path.
    if (!EditSettings(edited, "Global Settings", m_globalSettingsDialogState)) return;

    const CCharString skinPath = edited.skinPath.GetValue();
    global->SetInputCCSettings(edited.midiInput);
    global->SetOutputCCSettings(edited.midiOutput);
    global->SetAutomationSettings(edited.automation);
    global->SetSkinFile(skinPath.GetString());
    global->SetOutputRefreshRate(edited.refreshRate->GetValue());
    // Saved once, after all five setters, so that the stored settings hold the complete edit.
    global->Save();
    // The shown skin changes only if the preset follows the global one. When SwitchToSkin returns
    // false the editor is gone, and the short circuit keeps RecordUndoStep from running on it.
    if (m_useDefault && IsAnotherSkin(skinPath) && SwitchToSkin(skinPath)) RecordUndoStep();
}

void CAudioPluginSkinGUI::ShowPresetSettings() {
    IMIDIController* const controller = m_connections.GetMIDIController();
    if (!controller) return;

    CEditedSettings edited(controller->GetMIDIInputSettings().GetCount(),
                           controller->GetMIDIOutputSettings().GetCount());
    CopySettings(controller->GetMIDIInputSettings(), edited.midiInput);
    CopySettings(controller->GetMIDIOutputSettings(), edited.midiOutput);
    CopySettings(controller->GetAutomationOutputSettings(), edited.automation);
    edited.skinPath.SetValue(m_skinPath.GetString());
    edited.useGlobalSkin.emplace(m_useDefault);
    edited.useGlobalMIDIInput.emplace(IsOn(m_connections.GetMIDIInputDefault()));
    edited.useGlobalMIDIOutput.emplace(IsOn(m_connections.GetMIDIOutputDefault()));
    edited.useGlobalAutomation.emplace(IsOn(m_connections.GetAutomationOutputDefault()));
    if (!EditSettings(edited, "Current Preset Settings", m_presetSettingsDialogState)) return;

    // Comes before the skin switch, which can end the editor and with it this method; the lists
    // have reached the controller by then.
    ApplyPresetLists(edited, *controller);
    m_useDefault = edited.useGlobalSkin->GetValue();
    // The global switch outranks the path in the dialog: with the switch on, a.xml entered and
    // b.xml as the global skin, the result is b.xml.
    const CCharString skinPath = m_useDefault ? GetGlobalSkinPath() : CCharString(edited.skinPath.GetValue());
    if (IsAnotherSkin(skinPath) && !SwitchToSkin(skinPath)) return;
    RecordUndoStep();
    m_modified.Notify();
}

// Replaces each edited list whose switch is on with the global one, then copies all three to the
// controller. With input on and output off, the controller gets the global input list and the
// output list from the dialog. Without global settings the edited lists are copied whatever the
// switches say.
void CAudioPluginSkinGUI::ApplyPresetLists(CEditedSettings& settings, IMIDIController& controller) {
    const bool globalInput = settings.useGlobalMIDIInput->GetValue();
    const bool globalOutput = settings.useGlobalMIDIOutput->GetValue();
    const bool globalAutomation = settings.useGlobalAutomation->GetValue();
    if (const IAudioPluginDefaultSettings* const global = m_connections.GetDefaultSettings()) {
        if (globalInput) global->GetInputCCSettings(settings.midiInput);
        if (globalOutput) global->GetOutputCCSettings(settings.midiOutput);
        if (globalAutomation) global->GetAutomationSettings(settings.automation);
    }
    CopySettings(settings.midiInput, controller.GetMIDIInputSettings());
    CopySettings(settings.midiOutput, controller.GetMIDIOutputSettings());
    CopySettings(settings.automation, controller.GetAutomationOutputSettings());
    SetFlag(m_connections.GetMIDIInputDefault(), globalInput);
    SetFlag(m_connections.GetMIDIOutputDefault(), globalOutput);
    SetFlag(m_connections.GetAutomationOutputDefault(), globalAutomation);
}

// Returns true only if the user accepted and the editor is still open. Both callers pass a dialog
// state that is a member of the editor, so it shares the editor's lifetime.
bool CAudioPluginSkinGUI::EditSettings(CEditedSettings& settings, const char* kind,
                                       Serialization::CMemDataObject& dialogState) {
    // Stands in for the last message when there is no controller. Declared before the proxy so
    // that it outlives it.
    const CMIDICCMessage noMessage;
    IMIDIController* const controller = m_connections.GetMIDIController();
    // Optional, so that the closing listener below can end the proxy, which uses the window's
    // timer provider, before this method returns.
    std::optional<CConstMIDICCMessageTimerProxy> lastMessage(
        std::in_place, controller ? controller->GetLastMessage() : noMessage, m_window.GetTimerProvider());
    const TParamsView<DataModel::IParam> inputs(m_connections.GetInputParams());
    const TParamsView<DataModel::IConstParam> outputs(m_connections.GetOutputParams());

    CPluginSettingsDialog dialog(settings, inputs, outputs, *lastMessage);
    // Stays hidden until title, position and stored state are applied, so the user does not see it
    // change.
    dialog.SetVisible(false);
    if (!dialog.Create(GUI::GetTopLevelHandle(m_window))) return false;
    const DataModel::Objects::CProductInfo* const product = m_connections.GetProductInfo();
    dialog.SetTitle((product ? CCharString(product->GetName()) + " " + kind : CCharString(kind)).GetString());
    dialog.CenterOnOwner();
    // Follows the centring, so that anything the stored state sets has the last word.
    dialog.DeSerialize(dialogState);
    dialog.SetVisible(true);

    // The plug-in may be gone by the time that the modal loop returns.
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    // Declared after the dialog and the proxy and therefore destroyed before them, so it cannot
    // reach locals that are already gone.
    const Core::CScopedListener cancelOnClose(m_closing, [&] {
        dialog.Destroy();
        lastMessage.reset();
    });
    const bool accepted = dialog.ShowModal();
    if (!opening.IsAlive()) return false;

    // The dialog's state is kept after a cancel too; only the edited settings depend on the
    // result.
    dialogState.Clear();
    dialog.Serialize(dialogState);
    return accepted;
}

// Tells whether the editor is still open, not whether this file loaded: the fallback may have
// ended with another path in m_skinPath. After false the caller must return without touching a
// member.
bool CAudioPluginSkinGUI::SwitchToSkin(const CCharString& path) {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    m_skinPath = path;
    LoadSkinWithFallback();
    return opening.IsAlive();
}

}  // namespace Quarn::Audio::Plugin
