// The editor's actions, its menu and its About box.

#include "Quarn/Audio/Plugin/Editor/AudioPluginSkinGUI.h"
#include "Quarn/Audio/Plugin/Presets.h"
#include "Quarn/Audio/Plugin/Settings/AudioPluginFilePaths.h"
#include "Quarn/Core/Text.h"
#include "Quarn/GUI/Menus/Menu.h"
#include "Quarn/System/Shell.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Audio::Plugin {

using namespace DataModel::Objects;
using Core::CCharString;
using Serialization::IHistoryManager;

namespace {

// A null name leaves the action's info as its constructor made it.
template <class NewAction, class... Arguments>
std::unique_ptr<NewAction> MakeNamed(const char* name, Arguments&&... arguments) {
    auto action = std::make_unique<NewAction>(std::forward<Arguments>(arguments)...);
    if (name) action->EditInfo().SetName(name);
    return action;
}

/// The menu borrows the action; there is no item for a null one.
void AddSharedItem(GUI::IMenu& menu, const std::unique_ptr<IConstAction>& action) {
    if (action) menu.AddItem(Core::TOwnership<IConstAction>(*action));
}

// Skips credits that are null or empty but adds the engine version in any case. A skin named Blue
// without author or comment gives a Skin line followed by the version line. Each line starts with
// its own break, so the result can be appended directly to other text.
CCharString DescribeSkin(const SkinEngine::CGUISkinWindow& skin) {
    const std::pair<const char*, const char*> credits[] = {
        {"\nSkin: ", skin.GetName()}, {"\nSkin design: ", skin.GetAuthor()}, {"\nSkin comment: ", skin.GetComment()}};
    CCharString lines;
    for (const auto& [label, text] : credits) {
        if (!Core::IsNullOrEmpty(text)) lines += CCharString(label) + text;
    }
    return lines + "\nSkinning engine version: " + skin.GetEngineVersion();
}

}  // namespace

// The action calls the operation directly, which suits menu items made for one showing.
// MakeAsyncAction goes through the window's thread invoker instead.
std::unique_ptr<IAction> CAudioPluginSkinGUI::MakeAction(const char* name, Operation operation) {
    return MakeNamed<TActionWrapper<CAudioPluginSkinGUI>>(name, *this, operation);
}

CAudioPluginSkinGUI::Action CAudioPluginSkinGUI::MakeAsyncAction(const char* name, Operation operation) {
    return MakeNamed<TConstAsyncActionWrapper<CAudioPluginSkinGUI>>(name, m_window.GetThreadInvoker(), *this,
                                                                    operation);
}

// Both actions keep references to the history and to this editor, so they must not outlive either.
// The CanUndo and CanRedo members, with their change events, tell the actions when they are
// available. ReadStateForUser wraps each step because restoring a state can leave the editor
// without a loaded skin.
void CAudioPluginSkinGUI::MakeHistoryActions(IHistoryManager& history) {
    using HistoryAction = TConstAsyncActionWrapper<IHistoryManager>;
    m_undo = MakeNamed<HistoryAction>(
        "Undo", m_window.GetThreadInvoker(), history,
        [this](IHistoryManager& steps) { ReadStateForUser([&steps] { steps.Undo(); }); }, &IHistoryManager::CanUndo,
        &IHistoryManager::GetUndoChangedEvent);
    m_redo = MakeNamed<HistoryAction>(
        "Redo", m_window.GetThreadInvoker(), history,
        [this](IHistoryManager& steps) { ReadStateForUser([&steps] { steps.Redo(); }); }, &IHistoryManager::CanRedo,
        &IHistoryManager::GetRedoChangedEvent);
}

// Builds the menu anew for each showing, so that check marks, presets and the files found on disk
// are current. The items made here belong to this local menu; undo, redo and the other stored
// actions are borrowed and stay with the editor.
void CAudioPluginSkinGUI::ShowMainMenu() {
    GUI::CPopupMenu menu;
    AddFactoryPresetItems(menu);
    AddSkinItems(menu);
    menu.AddSeparator();
    AddStateItems(menu);
    menu.AddSeparator();
    AddHelpItems(menu);

    POINT cursor{};
    // Yields screen coordinates, so the menu opens at the mouse and not at the control that asked
    // for it.
    GetCursorPos(&cursor);
    menu.Track(m_window, {cursor.x, cursor.y});
}

// Adds its own trailing separator, so a plug-in without presets gets neither the submenu nor a
// stray line at the top.
void CAudioPluginSkinGUI::AddFactoryPresetItems(GUI::IMenu& menu) {
    const IPresets* const presets = m_connections.GetPresets();
    if (!presets || presets->GetCount() == 0) return;

    auto subMenu = std::make_unique<GUI::CMenu>("Factory Presets");
    for (int index = 0; index < presets->GetCount(); ++index) {
        // The index is captured by value: each item keeps its own number, whereas a reference
        // would point to a loop variable that is gone when the user clicks.
        subMenu->AddItem(MakeNamed<CAction>(presets->GetAt(index)->GetName(),
                                            Core::MakeCommand([this, index] { LoadFactoryPreset(index); })));
    }
    menu.AddSubMenu(std::move(subMenu));
    menu.AddSeparator();
}

void CAudioPluginSkinGUI::AddSkinItems(GUI::IMenu& menu) {
    menu.AddItem(MakeAction("Set Preset Skin...", &CAudioPluginSkinGUI::SetPresetSkin));

    auto useGlobalSkin = MakeAction("Use Global Skin", &CAudioPluginSkinGUI::UseGlobalSkin);
    // Already following the global skin leaves nothing to switch to, so the item is then both
    // checked and disabled.
    useGlobalSkin->Enable(!m_useDefault);
    menu.AddItem(std::move(useGlobalSkin));
    // The item just added is the last one, and Windows counts positions from zero with separators
    // included. After the presets submenu, its separator and the item above, the count is 4 and
    // the position 3; without presets they are 2 and 1. Another item added before this line would
    // shift the check mark.
    menu.SetChecked(GetMenuItemCount(menu.GetHandle()) - 1, m_useDefault);
}

void CAudioPluginSkinGUI::AddStateItems(GUI::IMenu& menu) {
    AddSharedItem(menu, m_undo);
    AddSharedItem(menu, m_redo);
    menu.AddSeparator();
    // Loading and saving need a plug-in state. ExposeObjects applies the same condition to the
    // actions it offers to skins, so the two should be changed together.
    if (m_connections.GetPluginState()) {
        AddSharedItem(menu, m_loadPreset);
        AddSharedItem(menu, m_savePreset);
    }
    menu.AddItem(MakeAction("Preset Settings...", &CAudioPluginSkinGUI::ShowPresetSettings));
    menu.AddItem(MakeAction("Global Settings...", &CAudioPluginSkinGUI::ShowGlobalSettings));
}

void CAudioPluginSkinGUI::AddHelpItems(GUI::IMenu& menu) {
    // Tested at each showing, so a manual that is added or removed takes effect without reopening
    // the editor.
    if (System::FileExists(GetManualPath())) AddSharedItem(menu, m_openManual);
    AddSharedItem(menu, m_openWebsite);
    menu.AddItem(MakeAction("Get More Skins", &CAudioPluginSkinGUI::OpenSkinsPage));
    menu.AddSeparator();
    if (System::FileExists(GetLegalPath())) AddSharedItem(menu, m_legalInformation);
    AddSharedItem(menu, m_displayAbout);
}

void CAudioPluginSkinGUI::ShowAbout() {
    const CProductInfo* const product = m_connections.GetProductInfo();
    const CCharString name = product ? product->GetName() : "This Plug-in";

    CCharString text = name;
    if (product) text += CCharString(" (v") + product->GetVersion() + ")";
    text += CCharString("\nby Tamsel Audio\n") + DescribeSkin(m_window);
    if (product) text += CCharString("\n\nCopyright ") + product->GetCopyright();
    TellUser(text.GetString(), (CCharString("About ") + name).GetString(), GUI::EMessageBoxIcon::Information);
}

// The suffix starts with a slash, so the stored address is expected to end without one.
// OpenSkinsPage relies on the same.
void CAudioPluginSkinGUI::OpenWebsite() { System::OpenWithShell((m_webAddress + "/?plugin").GetString()); }

void CAudioPluginSkinGUI::OpenSkinsPage() { System::OpenWithShell((m_webAddress + "/Skins/?plugin").GetString()); }

void CAudioPluginSkinGUI::OpenUserManual() { System::OpenWithShell(GetManualPath()); }

void CAudioPluginSkinGUI::OpenLegalInformation() { System::OpenWithShell(GetLegalPath()); }

// The text is borrowed, either from the data paths or from a literal, so the caller must not free
// it. An empty string stands for no data paths.
const char* CAudioPluginSkinGUI::GetManualPath() const {
    const IAudioPluginDataPath* const paths = m_connections.GetDataPaths();
    return paths ? paths->GetManualFile() : "";
}

const char* CAudioPluginSkinGUI::GetLegalPath() const {
    const IAudioPluginDataPath* const paths = m_connections.GetDataPaths();
    return paths ? paths->GetLegalFolder() : "";
}

}  // namespace Quarn::Audio::Plugin
