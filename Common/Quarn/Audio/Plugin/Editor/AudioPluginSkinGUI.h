#pragma once

#include <functional>
#include <memory>

#include "Quarn/Audio/Plugin/GUIConnections.h"
#include "Quarn/Audio/Plugin/PluginGUI.h"
#include "Quarn/DataModel/Objects/ActionWrapper.h"
#include "Quarn/GUI/Dialogs/MessageBox.h"
#include "Quarn/GUI/Lifetime.h"
#include "Quarn/GUI/Native/Widget.h"
#include "Quarn/Serialization/MemDataObject.h"
#include "Quarn/SkinEngine/UI/GUISkinWindow.h"
#include "Quarn/System/CriticalSection.h"

namespace Quarn::GUI {
class IMenu;
}

namespace Quarn::Audio::Plugin {

struct CEditedSettings;

/// The editor of one plug-in instance: a skinned window inside an isolation widget inside the host's window, with the
/// menu and the dialogs that go with every skin. A preset either follows the global skin or names its own.
///
/// Menus and dialogs dispatch messages, so the host may close or delete the editor while one is up. What comes after
/// such a call first checks a watch on `m_opening`. [GUI thread]
class CAudioPluginSkinGUI final : public IPluginGUI {
public:
    /// The address of the maker's web site has no closing slash.
    explicit CAudioPluginSkinGUI(const char* webAddress);
    ~CAudioPluginSkinGUI() override;

    void SetPlugin(const IPluginGUIConnections* connections) override;
    /// Also true when no skin could be loaded, which the user has then been told.
    bool Open(HWND parent) override;
    void Close() override;
    void Show(bool show) override;
    void SetRect(const Core::C2DRectangle& rectangle) override;
    void Invalidate() override;
    void OnIdle() override {}

    Core::C2DSize GetSize() const override { return m_window.GetSize(); }
    const char* GetTitle() const override { return ""; }
    HWND GetWindowHandle() const override { return m_isolation.GetHandle(); }
    float GetOpacity() const override { return m_window.GetWindowOpacity(); }

    /// Fires some time after the change.
    Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
    Core::IEventProvider& GetModifiedEvent() const override { return m_modified; }
    Core::IEventProvider& GetOpacityChangedEvent() const override { return m_window.GetWindowOpacityChangedEvent(); }

    void RunStateCall(const std::function<void()>& call) const override;
    /// The choice of skin and the skin's own state, whether or not the editor is open. While it is, these wait for
    /// the GUI thread. [any thread]
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// Always true. What is missing of the choice of skin stays as it is, and another skin loads without fallback.
    /// Its reports show afterwards, so that the caller, who may be holding up the audio, never waits for the user. A
    /// press that the other skin ends makes no undo step.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    using Operation = void (CAudioPluginSkinGUI::*)();
    using Action = std::unique_ptr<DataModel::Objects::IConstAction>;

    // AudioPluginSkinGUI.cpp
    void AttachToPlugin();
    bool CreateIsolationWidget(HWND parent);
    void OnWindowResized();
    void OnReportAdded();
    void NotifySizeChanged() { m_sizeChanged.Notify(); }
    void OnMIDIInputSettingsChanged() { LeaveGlobalSettings(m_connections.GetMIDIInputDefault()); }
    void OnMIDIOutputSettingsChanged() { LeaveGlobalSettings(m_connections.GetMIDIOutputDefault()); }
    void LeaveGlobalSettings(Core::TValue<bool>* useGlobal);
    void RecordUndoStep();
    bool SerializeOnGUIThread(Serialization::IWriteDataStream& stream) const;
    void DeSerializeOnGUIThread(const Serialization::IReadDataStream& stream);
    /// False when the editor has been closed meanwhile, and may be gone.
    bool TellUser(const char* text, const char* caption, GUI::EMessageBoxIcon icon);

    // SkinSelection.cpp
    void ExposeObjects(const SkinEngine::ISkinModelExposure& exposure);
    /// Opens no dialog. The skin's reports show once messages are dispatched again.
    bool ReplaceSkin();
    void ShowSkinReports() { m_window.GetReports().ShowAll(m_isolation.GetHandle()); }
    /// Shows the reports at once. This and the four below also give false when the editor has been closed meanwhile.
    bool LoadSkin();
    bool LoadSkinWithFallback();
    bool LoadReplacementSkin();
    /// The chain after the error of a skin that failed, ending as LoadSkinWithFallback ends.
    bool ReplaceFailedSkin();
    bool LoadFactorySkin();
    /// Sets `triedOne` once the user has chosen a file, whether or not that loads.
    bool ChooseSkinFile(bool* triedOne = nullptr);
    void UseGlobalSkin();
    void SetPresetSkin();
    /// Runs a command of the user's that reads a plug-in state. When the skin that the state names takes the shown one
    /// away, the editor falls back as it does at opening: the user waits on this command, as a host would not.
    void ReadStateForUser(const std::function<void()>& read);
    /// Without global settings, these two give the present path.
    Core::CCharString GetGlobalSkinPath() const;
    Core::CCharString GetFactorySkinPath() const;
    void SetGlobalSkinPath(const Core::CCharString& path);

    // ShellActions.cpp
    std::unique_ptr<DataModel::Objects::IAction> MakeAction(const char* name, Operation operation);
    /// Runs once the skin's button has finished with its mouse event.
    Action MakeAsyncAction(const char* name, Operation operation);
    void MakeHistoryActions(Serialization::IHistoryManager& history);
    void ShowMainMenu();
    void AddFactoryPresetItems(GUI::IMenu& menu);
    void AddSkinItems(GUI::IMenu& menu);
    void AddStateItems(GUI::IMenu& menu);
    void AddHelpItems(GUI::IMenu& menu);
    void ShowAbout();
    void OpenWebsite();
    void OpenSkinsPage();
    void OpenUserManual();
    void OpenLegalInformation();
    /// Empty without data paths.
    const char* GetManualPath() const;
    const char* GetLegalPath() const;

    // PresetCommands.cpp
    void SavePresetFile();
    void LoadPresetFile();
    void LoadFactoryPreset(int index);

    // SettingsCommands.cpp
    void ResetPresetMIDISettings();
    void ShowGlobalSettings();
    void ShowPresetSettings();
    /// True when the user accepted, and the editor is still open.
    bool EditSettings(CEditedSettings& settings, const char* kind, Serialization::CMemDataObject& dialogState);
    void ApplyPresetLists(CEditedSettings& settings, IMIDIController& controller);
    /// False when the path is the present one, or no skin is shown.
    bool IsAnotherSkin(const Core::CCharString& path) const { return path != m_skinPath && m_window.IsLoaded(); }
    /// Loads with fallback. False when the editor has been closed meanwhile.
    bool SwitchToSkin(const Core::CCharString& path);

    const Core::CCharString m_webAddress;
    CGUIConnections m_connections;
    Core::CCharString m_dataFolder;  // what relative skin paths in the state start from
    Core::CCharString m_skinPath;
    bool m_useDefault = true;  // the preset follows the global skin

    mutable Core::CEventProvider m_sizeChanged;
    mutable Core::CEventProvider m_modified;
    Core::CEventProvider m_closing;
    GUI::CLifetime m_opening;  // ends with each Close
    Core::TCommand<CAudioPluginSkinGUI> m_midiInputChanged{this, &CAudioPluginSkinGUI::OnMIDIInputSettingsChanged};
    Core::TCommand<CAudioPluginSkinGUI> m_midiOutputChanged{this, &CAudioPluginSkinGUI::OnMIDIOutputSettingsChanged};

    /// Keeps state calls that run on their caller's thread apart from each other and from the coming and going of the
    /// isolation widget's window. Nobody waits for the GUI thread, or for the user, while holding it.
    mutable System::CCriticalSection m_lock;
    mutable GUI::CIsolationWidget m_isolation;
    SkinEngine::CGUISkinWindow m_window;

    const Action m_openMenu = MakeAsyncAction(nullptr, &CAudioPluginSkinGUI::ShowMainMenu);
    const Action m_loadPreset = MakeAsyncAction("Load Preset...", &CAudioPluginSkinGUI::LoadPresetFile);
    const Action m_savePreset = MakeAction("Save Preset...", &CAudioPluginSkinGUI::SavePresetFile);
    const Action m_displayAbout = MakeAction("About", &CAudioPluginSkinGUI::ShowAbout);
    const Action m_openManual = MakeAction("User Manual", &CAudioPluginSkinGUI::OpenUserManual);
    const Action m_openWebsite = MakeAction("Check for Updates", &CAudioPluginSkinGUI::OpenWebsite);
    const Action m_resetMIDISettings = MakeAction(nullptr, &CAudioPluginSkinGUI::ResetPresetMIDISettings);
    const Action m_legalInformation = MakeAction("Legal Information", &CAudioPluginSkinGUI::OpenLegalInformation);
    Action m_undo;  // both null without an undo history
    Action m_redo;

    Serialization::CMemDataObject m_presetSettingsDialogState;
    Serialization::CMemDataObject m_globalSettingsDialogState;

    Core::CScopedListener m_modifiedForwarder;
    Core::CScopedListener m_reportListener;
    Core::CScopedListener m_resizeListener;
    Core::CScopedListener m_modelChangedListener;
    Core::CScopedListener m_gestureChangeListener;
};

}  // namespace Quarn::Audio::Plugin
