#pragma once

#include <optional>

#include "Quarn/Audio/Plugin/Editor/AutomationSettingsPane.h"
#include "Quarn/Audio/Plugin/Editor/GeneralSettingsPane.h"
#include "Quarn/Audio/Plugin/Editor/MIDICCSettingsPane.h"
#include "Quarn/GUI/Native/Window.h"
#include "Quarn/GUI/Widgets/Button.h"
#include "Quarn/GUI/Widgets/TabWidget.h"

namespace Quarn::Audio::Plugin {

/// The copies that one showing of the settings dialog edits. It shows an optional value only if that is present.
struct CEditedSettings {
    CEditedSettings(int inputCount, int outputCount)
        : midiInput(inputCount), midiOutput(outputCount), automation(outputCount) {}

    DataModel::CCaptureText skinPath;
    CMIDICCSettings midiInput;
    CMIDICCSettings midiOutput;
    CAutomationSettings automation;

    /// Of the global settings, in Hz.
    std::optional<Core::TValue<double>> refreshRate;

    // Of a preset.
    std::optional<Core::TValue<bool>> useGlobalSkin;
    std::optional<Core::TValue<bool>> useGlobalMIDIInput;
    std::optional<Core::TValue<bool>> useGlobalMIDIOutput;
    std::optional<Core::TValue<bool>> useGlobalAutomation;
};

/// Edits the global settings or those of a preset; it is for its opener to apply them. What it serialises is the
/// selected tab. All that it is given must outlive its window. [GUI thread]
class CPluginSettingsDialog final : public GUI::CWindow,
                                    public GUI::CWidgetEventsTarget,
                                    public virtual Serialization::ISerializable {
public:
    CPluginSettingsDialog(CEditedSettings& settings, const IConstParams& inputs, const IConstParams& outputs,
                          const IConstMIDICCMessage& lastMessage);
    ~CPluginSettingsDialog() override { Destroy(); }

    using CWindow::Create;
    bool Create(HWND owner) override { return CreateDialogWindow(owner); }
    /// Runs until the window is closed. True for "Ok"; every other way of closing it cancels.
    bool ShowModal();

    GUI::IWidgetEventsTarget& GetEventsTarget() override { return *this; }
    bool OnOpen(const GUI::IWindowCreateEvent& event) override;
    void OnClose(const GUI::IEvent& event) override;

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    bool BuildLayout(GUI::IWidget& content);
    void AddPages();
    void OnOk() { Finish(true); }
    void OnCancel() { Finish(false); }
    void Finish(bool accepted);

    const CEditedSettings& m_settings;
    GUI::Widgets::CTabWidget m_tabs;
    CGeneralSettingsPane m_generalPane;
    CMIDICCSettingsPane m_midiInputPane;
    CMIDICCSettingsPane m_midiOutputPane;
    CAutomationSettingsPane m_automationPane;
    GUI::Widgets::CButton m_okButton;
    GUI::Widgets::CButton m_cancelButton;
    Core::CScopedListener m_okListener{m_okButton.GetClickedEvent(), [this] { OnOk(); }};
    Core::CScopedListener m_cancelListener{m_cancelButton.GetClickedEvent(), [this] { OnCancel(); }};
    bool m_accepted = false;
};

}  // namespace Quarn::Audio::Plugin
