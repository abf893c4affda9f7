/*
 * Builds a scrollable page that holds one table, and leaves the columns after the name to the
 * derived pane. BuildLayout is final and fixes the order: headers, masters, then one AddSetting
 * call per row, so links made for the masters exist when the rows attach to them. The table takes
 * cells in sequence, so a derived pane has to fill a column it does not use with SkipColumns.
 */
#include "Quarn/Audio/Plugin/Editor/ParamTablePane.h"

#include <algorithm>

#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"

namespace Quarn::Audio::Plugin {

namespace {

constexpr int kLineSpacing = 15;
constexpr int kColumnSpacing = 10;
constexpr int kRowSpacing = 5;
constexpr int kGapUnderMasters = 5;
constexpr float kNoHeightRatio = -1;
constexpr int kFontHeight = 14;
constexpr int kHorizontalScrollStep = 5;
constexpr int kVerticalScrollStep = 20;

Layout::CLayoutOptions AtTop() {
    Layout::CLayoutOptions options;
    options.SetVAlign(Layout::EVAlign::Top);
    return options;
}

}  // namespace

CParamTablePane::CParamTablePane(const IConstParams& params, const Containers::IConstCount& settings,
                                 Core::TValue<bool>* useGlobal)
    : CSettingsPane(useGlobal, kLineSpacing),
      m_regularFont(Graphics::GetDefaultFont()),
      m_editedParams(params),
      m_settingsCount(settings) {
    m_regularFont.SetHeight(kFontHeight);
    // Copied after the height is set, so the bold font is 14 high as well.
    m_boldFont = m_regularFont;
    m_boldFont.SetWeight(Graphics::kBoldFontWeight);
    SetHorizontalLineStep(kHorizontalScrollStep);
    SetVerticalLineStep(kVerticalScrollStep);
}

void CParamTablePane::BuildLayout(Layout::IGroupLayoutCell& page) {
    AddUseGlobalSwitch(page, "Use global setting");
    auto table = std::make_unique<Table>(0, 0, kColumnSpacing, kRowSpacing);
    // Filled first, since the pointer is empty once the page has taken the table.
    FillTable(*table);
    page.AddCell(std::move(table));
    EnableHorizontalScrollBar();
    EnableVerticalScrollBar();
}

void CParamTablePane::FillTable(Table& table) {
    table.AppendRow();
    AddHeader(table, "Parameter Name");
    AddHeaders(table);
    // Another row is appended before a cell is added, which leaves this one empty as a gap under
    // the headers.
    table.AppendRow();

    Graphics::CSharedFont boldItalicFont = m_boldFont;
    boldItalicFont.SetItalic(true);
    table.AppendRow();
    AddAtLeft(table, MakeLabel("All Parameters ", boldItalicFont));
    AddMasters(table);
    table.AppendRow(kNoHeightRatio, kGapUnderMasters);

    // One index serves both lists, so the shorter one sets the number of rows: 10 parameters with
    // 8 settings give 8 rows, and the last two parameters get none.
    const int count = std::min(m_editedParams.GetCount(), m_settingsCount.GetCount());
    for (int index = 0; index < count; ++index) {
        const DataModel::Objects::IConstParamInfo& param = m_editedParams.GetAt(index)->GetInfo();
        table.AppendRow();
        AddAtLeft(table, MakeLabel(param.GetName(), m_regularFont));
        AddSetting(table, index, param);
    }
}

void CParamTablePane::AddHeader(Table& table, const char* title) {
    table.AddCell(MakeLabel(title, m_boldFont), AtTop());
}

void CParamTablePane::AddHeader(Table& table, const char* title, const char* secondLine,
                                const Graphics::IFont& secondFont) {
    Group lines = MakeGroup(Layout::ELayoutType::Vertical, 0);
    lines->AddCell(MakeLabel(title, m_boldFont));
    lines->AddCell(MakeLabel(secondLine, secondFont));
    table.AddCell(std::move(lines), AtTop());
}

void CParamTablePane::SkipColumns(Table& table, int count) {
    for (int i = 0; i < count; ++i) table.AddCell(MakeGroup(Layout::ELayoutType::Vertical, 0));
}

void CParamTablePane::AddEditor(Table& table, GUI::IWidget& widget) {
    DisableWhileGlobal(widget);
    table.AddCell(MakeCell(widget));
}

void CParamTablePane::AddCheckBox(Table& table, DataModel::IParam& param) {
    AddEditor(table, MakeControl<DataModel::GUIWidgets::CGUISysParamCheckBox>(param));
}

CSettingsPane::Link& CParamTablePane::AddEnableMaster(Table& table) {
    DataModel::IParam& master = MakeParam(DescribeSwitch());
    AddCheckBox(table, master);
    return MakeChangeLink(&master);
}

void CParamTablePane::AddEnableBox(Table& table, Core::IEnable& setting, Link& master) {
    DataModel::IParam& enabled = BindEnabled(setting);
    // The box and the master share this param, so a change of the master reaches both the setting
    // and the box.
    master.AddTarget(&enabled);
    AddCheckBox(table, enabled);
}

}  // namespace Quarn::Audio::Plugin
