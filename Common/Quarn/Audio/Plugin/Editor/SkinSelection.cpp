// How the editor chooses and loads its skin.

#include <initializer_list>
#include <utility>

#include "Quarn/Audio/Plugin/AudioPluginModel.h"
#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/Audio/Plugin/Editor/SkinFileDialog.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginDefaultSettings.h"
#include "Quarn/SkinEngine/Model/ModelFiles.h"

namespace Quarn::Audio::Plugin {

using GUI::EMessageBoxIcon;

namespace {

constexpr const char* kErrorCaption = "Error";
// Shown by LoadReplacementSkin before the first choice and by ChooseSkinFile after each further
// failure.
constexpr const char* kChooseAnotherSkin = "Could not load skin. Please choose a valid skin file.";

}  // namespace

// Destroys the shown skin before trying the new one, so any failure leaves the editor without a
// skin and the callers must find a replacement. The order matters: variables precede the
// pre-parse, its result decides what ExposeObjects publishes, and the objects must be in the model
// before Create builds the window.
bool CAudioPluginSkinGUI::ReplaceSkin() {
    m_window.Destroy();
    CAudioPluginModel::SetPluginVariables(m_window.GetPredefinedVariables(), m_connections);
    const SkinEngine::ISkinModelExposure* const exposure = m_window.PreParseSkin(m_skinPath.GetString());
    if (!exposure) return false;

    ExposeObjects(*exposure);
    m_window.SetSkinPath(m_skinPath.GetString());
    m_window.SetVisible(true);
    return m_window.Create(m_isolation);
}

// Fills the skin's model with what the pre-parse found the skin to ask for: the plug-in's objects,
// the editor's actions and the contents of the plug-in's own models.
void CAudioPluginSkinGUI::ExposeObjects(const SkinEngine::ISkinModelExposure& exposure) {
    SkinEngine::ISkinModel& model = m_window.GetContent().GetModel();
    CAudioPluginModel::ExposePluginObjects(m_connections, model, &exposure,
                                           {.change = &m_window.GetModelChangedCommand(),
                                            .secondChange = &m_window.GetGestureChangeCommand(),
                                            .midiInput = &m_midiInputChanged,
                                            .midiOutput = &m_midiOutputChanged});

    // Without a plug-in state the two preset actions become null entries, which the loop below
    // skips like any action that was not made.
    const bool hasState = m_connections.GetPluginState() != nullptr;
    const std::pair<const char*, DataModel::Objects::IConstAction*> actions[] = {
        {"OpenMenu", m_openMenu.get()},
        {"DisplayAbout", m_displayAbout.get()},
        {"OpenManual", m_openManual.get()},
        {"OpenWebsite", m_openWebsite.get()},
        {"Undo", m_undo.get()},
        {"Redo", m_redo.get()},
        {"LoadPreset", hasState ? m_loadPreset.get() : nullptr},
        {"SavePreset", hasState ? m_savePreset.get() : nullptr},
        {"ResetPresetMIDISettings", m_resetMIDISettings.get()}};
    for (const auto& [name, action] : actions) {
        if (action && exposure.IsExposed(name)) model.AddObject(name, *action);
    }

    IAudioPluginModel* const pluginModel = m_connections.GetModel();
    if (!pluginModel) return;
    // The shared model is published before the plug-in's own; either may be null.
    for (SkinEngine::ISkinModel* const source : {pluginModel->GetSharedModel(), pluginModel->GetModel()}) {
        if (source) SkinEngine::PublishModelObjects(model, *source, &exposure);
    }
}

// False means that the skin failed or that the editor closed while the reports were shown. Callers
// tell the two apart with a watch of their own, taken before the call.
bool CAudioPluginSkinGUI::LoadSkin() {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    const bool isLoaded = ReplaceSkin();
    ShowSkinReports();
    return isLoaded && opening.IsAlive();
}

bool CAudioPluginSkinGUI::LoadSkinWithFallback() {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    // A preset without a skin of its own starts to follow the global one: an empty path with
    // m_useDefault false becomes the global path with m_useDefault true.
    if (m_skinPath.IsEmpty() || m_useDefault) {
        m_skinPath = GetGlobalSkinPath();
        m_useDefault = true;
    }
    if (!LoadSkin()) return opening.IsAlive() && ReplaceFailedSkin();
    if (m_useDefault) SetGlobalSkinPath(m_skinPath);
    return true;
}

// Saves the replacement as the global skin if m_useDefault is set once the search ends, which may
// differ from its value at the start. Otherwise the change stays with the preset.
bool CAudioPluginSkinGUI::ReplaceFailedSkin() {
    if (!LoadReplacementSkin()) return false;
    if (m_useDefault) SetGlobalSkinPath(m_skinPath);
    return true;
}

// Tries in turn a file of the user's choice, the global skin and the factory skin. A false from
// TellUser ends the search, as does the editor closing.
bool CAudioPluginSkinGUI::LoadReplacementSkin() {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    if (!TellUser(kChooseAnotherSkin, kErrorCaption, EMessageBoxIcon::Error)) return false;
    if (ChooseSkinFile()) return true;
    if (!opening.IsAlive()) return false;
    // The global skin is the one that has just failed, so trying it again is pointless.
    if (m_useDefault) return LoadFactorySkin();

    m_useDefault = true;
    if (!TellUser("Loading global skin.", "Information", EMessageBoxIcon::Information)) return false;
    m_skinPath = GetGlobalSkinPath();
    if (LoadSkin()) return true;
    return opening.IsAlive() &&
           TellUser("Could not load global skin. Loading factory default skin instead.", kErrorCaption,
                    EMessageBoxIcon::Error) &&
           LoadFactorySkin();
}

bool CAudioPluginSkinGUI::LoadFactorySkin() {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    m_skinPath = GetFactorySkinPath();
    // Following the global skin makes this file replace the broken one in the global settings.
    m_useDefault = GetGlobalSkinPath() != m_skinPath;
    if (LoadSkin()) return true;
    if (!opening.IsAlive()) return false;
    TellUser("Could not load factory default skin. Please reinstall the software.", kErrorCaption,
             EMessageBoxIcon::Error);
    return false;
}

// Asks until a file loads, the user gives up or the editor closes. After a failure m_skinPath
// holds the last file tried, so a caller that wants the old path must keep it. Through triedOne
// the caller learns whether the shown skin was given up, which a plain cancel does not do.
bool CAudioPluginSkinGUI::ChooseSkinFile(bool* triedOne) {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    // A copy, because m_skinPath is overwritten below; every retry starts again from this file and
    // not from the one that failed.
    const Core::CCharString initialPath = m_skinPath;
    const char* const title = m_useDefault ? "Choose global skin" : "Choose skin for current preset";
    do {
        const auto file = AskForSkinFile(m_isolation, title, initialPath);
        // The editor may close while the file dialog is open, so this test precedes any write to a
        // member.
        if (!file || !opening.IsAlive()) return false;
        m_skinPath = file.get();
        if (triedOne) *triedOne = true;
        if (LoadSkin()) return true;
    } while (opening.IsAlive() && TellUser(kChooseAnotherSkin, kErrorCaption, EMessageBoxIcon::Error));
    return false;
}

void CAudioPluginSkinGUI::UseGlobalSkin() {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    if (std::exchange(m_useDefault, true)) return;
    // Keeps the old path for the comparison below: if both name the same file, the shown skin can
    // stay and setting the flag is enough.
    const Core::CCharString previousPath = std::exchange(m_skinPath, GetGlobalSkinPath());
    if (m_skinPath == previousPath) return;
    // The skin that failed took the shown one away.
    if (!LoadSkin() && opening.IsAlive()) ReplaceFailedSkin();
    if (opening.IsAlive()) RecordUndoStep();
}

void CAudioPluginSkinGUI::SetPresetSkin() {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    const Core::CCharString previousPath = m_skinPath;
    // Read now because loading a skin destroys the window; it is put back once a skin is shown
    // again.
    const Core::C2DPoint position = m_window.GetNativePosition();
    // Cleared before the choice, so that the file dialog's title speaks of the current preset.
    const bool previousUseDefault = std::exchange(m_useDefault, false);

    bool triedOne = false;
    // A cancel before any attempt restores flag and path and returns with the skin still shown.
    // After a failed attempt the previous skin is loaded again, and if that works the position is
    // restored and an undo step recorded as after a successful choice.
    if (!ChooseSkinFile(&triedOne)) {
        if (!opening.IsAlive()) return;
        m_useDefault = previousUseDefault;
        m_skinPath = previousPath;
        // The skin that failed took the shown one away, and the previous file may now fail as well.
        if (!triedOne || !LoadSkinWithFallback()) return;
    }
    m_window.SetPosition(position);
    RecordUndoStep();
}

// Runs a read that may change the skin and steps in only if a loaded skin was lost by it. If an
// undo leads to a skin file that no longer loads, the window was loaded before and is not
// afterwards, so the reports appear and the search for a replacement starts. An editor that had no
// skin beforehand is left alone.
void CAudioPluginSkinGUI::ReadStateForUser(const std::function<void()>& read) {
    const GUI::CLifetimeWatch opening = m_opening.Watch();
    const bool wasLoaded = m_window.IsLoaded();
    read();
    if (!opening.IsAlive() || !wasLoaded || m_window.IsLoaded()) return;
    ShowSkinReports();
    if (opening.IsAlive()) ReplaceFailedSkin();
}

// Without global settings the present path is returned, so UseGlobalSkin sees no difference and
// loads nothing.
Core::CCharString CAudioPluginSkinGUI::GetGlobalSkinPath() const {
    const IAudioPluginDefaultSettings* const settings = m_connections.GetDefaultSettings();
    return settings ? settings->GetSkinFile() : m_skinPath;
}

Core::CCharString CAudioPluginSkinGUI::GetFactorySkinPath() const {
    const IAudioPluginDefaultSettings* const settings = m_connections.GetDefaultSettings();
    return settings ? settings->GetDefaultSkinFile() : m_skinPath;
}

// Writes the settings out at once; without global settings the path is not kept anywhere.
void CAudioPluginSkinGUI::SetGlobalSkinPath(const Core::CCharString& path) {
    IAudioPluginDefaultSettings* const settings = m_connections.GetDefaultSettings();
    if (!settings) return;
    settings->SetSkinFile(path.GetString());
    settings->Save();
}

}  // namespace Quarn::Audio::Plugin
