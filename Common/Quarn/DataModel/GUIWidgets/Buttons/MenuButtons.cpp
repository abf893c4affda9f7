#include "Quarn/DataModel/GUIWidgets/Buttons/MenuButtons.h"

#include <memory>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"
#include "Quarn/GUI/Menus/Menu.h"

namespace Quarn::DataModel::GUIWidgets {

void CDropDownListButtonAction::Execute() {
    const GUI::IWidget* host = m_owner ? m_owner->GetHostHandle() : nullptr;
    const int lastIndex = GetEntriesCount(m_control.GetPositionsCount()) - 1;
    if (!host || lastIndex < 0) return;

    GUI::CPopupMenu menu;
    FillMenu(menu, lastIndex);

    // Messages are dispatched while the menu is open, and one of them may unload the skin.
    const CEditPermit permit(*m_owner);
    CInputGesture gesture(*m_owner, {&m_control});
    gesture.Begin();
    const int chosen = menu.Track(*host, GUI::WidgetToScreen({m_owner->GetSize().width, 0}, *m_owner));
    if (permit && chosen != GUI::CPopupMenu::kNoChoice)
        m_control.SetNormalizedValue(IndexToPosition(chosen, lastIndex));
}

void CDropDownListButtonAction::FillMenu(GUI::IMenu& menu, int lastIndex) {
    m_itemParam.EditInfo().CopyFrom(m_control.GetParamInfo());
    for (int index = 0; index <= lastIndex; ++index) {
        m_itemParam.SetValue(m_control.NormalizedToValue(IndexToPosition(index, lastIndex)));
        auto item = std::make_unique<Objects::CAction>();
        item->EditInfo().SetName(m_itemText.GetValue());
        menu.AddItem(std::move(item));
    }
    menu.SetChecked(PositionToIndex(m_control.GetNormalizedValue(), lastIndex), true);
}

}  // namespace Quarn::DataModel::GUIWidgets
