#pragma once

#include "Quarn/Audio/Plugin/Editor/SettingsPane.h"
#include "Quarn/Containers/Vector.h"
#include "Quarn/Layout/TableLayoutCell.h"

namespace Quarn::Audio::Plugin {

using IConstParams = Containers::IConstVector<DataModel::IConstParam>;

/// A page with a table of one row for each parameter that has a setting, under a row of masters that each set a whole
/// column. The masters do not follow the rows.
class CParamTablePane : public CSettingsPane {
protected:
    using Table = Layout::CTableLayoutCell;

    CParamTablePane(const IConstParams& params, const Containers::IConstCount& settings, Core::TValue<bool>* useGlobal);

    // Each adds the cells that follow the first, which names the row. They are called in this order.
    virtual void AddHeaders(Table& table) = 0;
    virtual void AddMasters(Table& table) = 0;
    virtual void AddSetting(Table& table, int index, const DataModel::Objects::IConstParamInfo& param) = 0;

    void AddHeader(Table& table, const char* title);
    void AddHeader(Table& table, const char* title, const char* secondLine, const Graphics::IFont& secondFont);
    static void SkipColumns(Table& table, int count);
    /// The widget is disabled while the preset follows the global settings.
    void AddEditor(Table& table, GUI::IWidget& widget);
    void AddCheckBox(Table& table, DataModel::IParam& param);

    /// Adds a check box, and returns the link that carries its changes to the rows.
    Link& AddEnableMaster(Table& table);
    void AddEnableBox(Table& table, Core::IEnable& setting, Link& master);

    Graphics::CSharedFont m_regularFont;
    Graphics::CSharedFont m_boldFont;

private:
    void BuildLayout(Layout::IGroupLayoutCell& page) final;
    void FillTable(Table& table);

    const IConstParams& m_editedParams;
    const Containers::IConstCount& m_settingsCount;
};

}  // namespace Quarn::Audio::Plugin
