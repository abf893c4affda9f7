/*
 * Fills the shared parameter table with one column of enable boxes; AddMasters stores the link
 * that AddSetting then attaches each row to, so the masters must come first.
 */
#include "Quarn/Audio/Plugin/Editor/AutomationSettingsPane.h"

namespace Quarn::Audio::Plugin {

void CAutomationSettingsPane::AddHeaders(Table& table) {
    SkipColumns(table, 1);
    AddHeader(table, "Enable", "Automation", m_boldFont);
}

void CAutomationSettingsPane::AddMasters(Table& table) {
    constexpr int kLeastRowHeight = 15;
    // An empty cell in the blank second column that keeps its height of 15.
    auto strut = std::make_unique<Layout::CGroupLayoutCell>(Core::C2DSize{0, kLeastRowHeight});
    strut->SetAutoHeight(false);
    table.AddCell(std::move(strut));
    m_enableMasterLink = &AddEnableMaster(table);
}

void CAutomationSettingsPane::AddSetting(Table& table, int index, const DataModel::Objects::IConstParamInfo&) {
    SkipColumns(table, 1);
    AddEnableBox(table, *m_settings.GetAt(index), *m_enableMasterLink);
}

}  // namespace Quarn::Audio::Plugin
