/*
 * Puts the settings panes on the tabs of a modal dialog and reports whether it was closed with Ok.
 * The constructor hands each pane references into the edited settings, and the tabs and buttons
 * are created when the window opens. Edits go into that object as they are made, so Cancel does
 * not undo them: the caller must drop the object when ShowModal returns false. The panes are
 * members of the dialog and are detached from the tabs as the window closes.
 */
#include "Quarn/Audio/Plugin/Editor/PluginSettingsDialog.h"

#include "Quarn/GUI/Cursor.h"
#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Audio::Plugin {

using EDirection = CMIDICCSettingsPane::EDirection;
using Layout::CWidgetLayoutCell;

namespace {

constexpr int kMargin = 4;
constexpr int kSpacing = 4;
constexpr int kButtonMargin = 2;
constexpr int kButtonSpacing = 5;
constexpr Core::C2DSize kTabsSize{680, 540};
constexpr Core::C2DSize kPageSize{665, 510};
// A page at 5, 24 with a size of 665 by 510 ends at 670, 534, which keeps it inside the 680 by 540
// tabs.
constexpr Core::C2DPoint kPagePosition{5, 24};

constexpr const char* kVersionKey = "v";
constexpr const char* kTabKey = "tab";

template <class T>
T* PointerTo(std::optional<T>& value) {
    // Null stands for an absent value. The pointer leads into the optional, which must not be
    // reset while the dialog exists.
    return value ? &*value : nullptr;
}

}  // namespace

CPluginSettingsDialog::CPluginSettingsDialog(CEditedSettings& settings, const IConstParams& inputs,
                                             const IConstParams& outputs, const IConstMIDICCMessage& lastMessage)
    : CWidgetEventsTarget(m_defaultEventsTarget),
      m_settings(settings),
      m_generalPane(settings.skinPath, PointerTo(settings.useGlobalSkin), PointerTo(settings.refreshRate)),
      m_midiInputPane(EDirection::Input, lastMessage, inputs, settings.midiInput,
                      PointerTo(settings.useGlobalMIDIInput)),
      m_midiOutputPane(EDirection::Output, lastMessage, outputs, settings.midiOutput,
                       PointerTo(settings.useGlobalMIDIOutput)),
      m_automationPane(outputs, settings.automation, PointerTo(settings.useGlobalAutomation)) {
    m_okButton.SetCaption("Ok");
    m_cancelButton.SetCaption("Cancel");
    SetCloseOnEscape(true);
}

bool CPluginSettingsDialog::ShowModal() {
    RunModal();
    return m_accepted;
}

bool CPluginSettingsDialog::OnOpen(const GUI::IWindowCreateEvent& event) {
    CWidgetEventsTarget::OnOpen(event);
    const GUI::CScopedCursor working(GUI::ECursorKind::Working);
    GUI::IWidget* const content = GetContentWidget();
    return content && BuildLayout(*content);
}

void CPluginSettingsDialog::OnClose(const GUI::IEvent& event) {
    m_tabs.RemoveAllPages();
    CWidgetEventsTarget::OnClose(event);
}

bool CPluginSettingsDialog::BuildLayout(GUI::IWidget& content) {
    if (!m_tabs.Create(content) || !m_okButton.Create(content) || !m_cancelButton.Create(content)) return false;
    AddPages();
    m_tabs.SetSize(kTabsSize);

    auto buttons = std::make_unique<Layout::CGroupLayoutCell>(0, 0, kButtonMargin, kButtonMargin, kButtonSpacing,
                                                              Layout::ELayoutType::Horizontal);
    buttons->AddCell(std::make_unique<CWidgetLayoutCell>(m_okButton));
    buttons->AddCell(std::make_unique<CWidgetLayoutCell>(m_cancelButton));
    Layout::CLayoutOptions atRight;
    atRight.SetHAlign(Layout::EHAlign::Right);

    // A local layout tree: positions are worked out once, and the widgets keep them after it is
    // gone.
    CWidgetLayoutCell root(content, kMargin, kMargin, kSpacing, Layout::ELayoutType::Vertical);
    root.SetAutoSize(true);
    root.AddCell(std::make_unique<CWidgetLayoutCell>(m_tabs));
    root.AddCell(std::move(buttons), atRight);
    root.RequestLayout();
    return true;
}

void CPluginSettingsDialog::AddPages() {
    const auto add = [this](const char* caption, CSettingsPane& pane) {
        pane.SetSize(kPageSize);
        pane.SetPosition(kPagePosition);
        m_tabs.AddPage(caption, pane);
    };
    add("General", m_generalPane);
    if (m_settings.midiInput.GetCount() > 0) add("MIDI Input", m_midiInputPane);
    // One test covers both pages, as both settings lists are made with the output count. Tab
    // numbers depend on these tests: without inputs, MIDI Output is tab 1 instead of 2.
    if (m_settings.midiOutput.GetCount() > 0) {
        add("MIDI Output", m_midiOutputPane);
        add("Automation Output", m_automationPane);
    }
}

void CPluginSettingsDialog::Finish(bool accepted) {
    // Set before Destroy, which ends the modal loop after which ShowModal reads it.
    m_accepted = accepted;
    Destroy();
}

bool CPluginSettingsDialog::Serialize(Serialization::IWriteDataStream& stream) const {
    return stream.WriteInt(kVersionKey, 0) && stream.WriteInt(kTabKey, m_tabs.GetSelection());
}

bool CPluginSettingsDialog::DeSerialize(const Serialization::IReadDataStream& stream) {
    int version = 0;
    int tab = 0;
    // Both keys must be present; if one is missing, the selection stays as it was.
    if (!stream.ReadInt(kVersionKey, version) || !stream.ReadInt(kTabKey, tab)) return false;
    m_tabs.SetSelection(tab);
    return true;
}

}  // namespace Quarn::Audio::Plugin
