#include "Quarn/DataModel/GUIWidgets/Buttons/MenuButtons.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"
#include "Quarn/DataModel/Info/ParamValueToText.h"
#include "Quarn/GUI/Menus/Menu.h"

namespace Quarn::DataModel::GUIWidgets {

int CDropDownListButtonAction::GetSpreadCount(const Controls::CParamControl& control) {
    const int positions = control.GetPositionsCount();
    const auto* names = dynamic_cast<const Objects::CEnumToText*>(&control.GetParamInfo().GetValueToText());
    return std::min(positions, std::max(kMaxSpreadEntries, names ? names->GetNamesCount() : 0));
}

void CDropDownListButtonAction::Execute() {
    const GUI::IWidget* host = m_owner ? m_owner->GetHostHandle() : nullptr;
    if (!host || m_control.GetPositionsCount() <= 0) return;

    const CEntries entries = GetEntries();
    GUI::CPopupMenu menu;
    FillMenu(menu, entries);

    // Messages are dispatched while the menu is open, and one of them may unload the skin.
    const CEditPermit permit(*m_owner);
    CInputGesture gesture(*m_owner, {&m_control});
    gesture.Begin();
    const int chosen = menu.Track(*host, GUI::WidgetToScreen({m_owner->GetSize().width, 0}, *m_owner));
    if (permit && chosen >= 0 && static_cast<std::size_t>(chosen) < entries.positions.size())
        m_control.SetNormalizedValue(entries.positions[chosen]);
}

CDropDownListButtonAction::CEntries CDropDownListButtonAction::GetEntries() const {
    const int count = GetSpreadCount(m_control);
    const int last = count - 1;
    CEntries entries;
    entries.positions.reserve(static_cast<std::size_t>(count) + 1);
    for (int index = 0; index <= last; ++index) entries.positions.push_back(IndexToPosition(index, last));

    const float present = m_control.GetNormalizedValue();
    entries.present = PositionToIndex(present, last);
    if (count == m_control.GetPositionsCount()) return entries;

    // Spread entries skip most positions, and the present one must not be among those lost.
    const float within = std::isnan(present) ? 0.0f : std::clamp(present, 0.0f, 1.0f);
    entries.present = std::clamp(PositionToIndex(within, last), 0, last);
    const float nearest = entries.positions[static_cast<std::size_t>(entries.present)];
    if (m_control.NormalizedToValue(nearest) == m_control.NormalizedToValue(within)) return entries;
    if (within > nearest) ++entries.present;
    entries.positions.insert(entries.positions.begin() + entries.present, within);
    return entries;
}

void CDropDownListButtonAction::FillMenu(GUI::IMenu& menu, const CEntries& entries) {
    m_itemParam.EditInfo().CopyFrom(m_control.GetParamInfo());
    for (const float position : entries.positions) {
        m_itemParam.SetValue(m_control.NormalizedToValue(position));
        auto item = std::make_unique<Objects::CAction>();
        item->EditInfo().SetName(m_itemText.GetValue());
        menu.AddItem(std::move(item));
    }
    menu.SetChecked(entries.present, true);
}

}  // namespace Quarn::DataModel::GUIWidgets
