/*
 * Builds a popup menu of a parameter's positions, shows it, and writes the position that was
 * chosen. Execute takes a snapshot of the entries, has FillMenu turn them into items or deferred
 * submenus, and waits in Track. Choosing an item only stores its index; the parameter is written
 * once the menu has closed. Submenus are filled by the same FillMenu as they open, from locals of
 * Execute that must live until Track returns.
 */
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
    // With 5000 positions, a plain number gets 2000 entries, while a list of 5000 names gets all
    // 5000.
    return std::min(positions, std::max(kMaxSpreadEntries, names ? names->GetNamesCount() : 0));
}

int CDropDownListButtonAction::GetGroupSize(int count) {
    if (count <= kMaxMenuEntries) return 1;
    // The fewest levels of menus that hold them, each of about the same number of entries.
    int levels = 1;
    for (double held = kMaxMenuEntries; held < count; held *= kMaxMenuEntries) ++levels;
    // 5000 entries take two levels. Their root, 70.7, rounds up to 71 groups, and 4999 / 71 + 1 =
    // 71 entries go into each: 70 full submenus and one of 30. The two loops correct a root that
    // floating point put just beside a whole number.
    auto groups = static_cast<int>(std::ceil(std::pow(static_cast<double>(count), 1.0 / levels)));
    while (groups > 2 && std::pow(groups - 1.0, levels) >= count) --groups;
    while (std::pow(static_cast<double>(groups), levels) < count) ++groups;
    return (count - 1) / groups + 1;
}

void CDropDownListButtonAction::Execute() {
    const GUI::IWidget* host = m_owner ? m_owner->GetHostHandle() : nullptr;
    if (!host || m_control.GetPositionsCount() <= 0) return;

    const CEntries entries = GetEntries();
    int chosen = GUI::CPopupMenu::kNoChoice;
    m_itemParam.EditInfo().CopyFrom(m_control.GetParamInfo());
    GUI::CPopupMenu menu;
    const CFill fill{entries, m_owner->WatchLifetime(), chosen};
    FillMenu(menu, fill, 0, static_cast<int>(entries.positions.size()));

    // Messages are dispatched while the menu is open, and one of them may unload the skin.
    const CEditPermit permit(*m_owner);
    CInputGesture gesture(*m_owner, {&m_control});
    gesture.Begin();
    menu.Track(*host, GUI::WidgetToScreen({m_owner->GetSize().width, 0}, *m_owner));
    // The permit is tested first, as `m_control` may have gone with the skin. The gesture is still
    // in scope here, so it covers the write.
    if (permit && chosen >= 0) m_control.SetNormalizedValue(entries.positions[static_cast<std::size_t>(chosen)]);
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
    // Compared as values, so that two positions that stand for the same value do not give two
    // entries.
    if (m_control.NormalizedToValue(nearest) == m_control.NormalizedToValue(within)) return entries;
    // Inserting on the proper side of the nearest entry keeps the positions ascending: among 2000
    // entries, 0.3 lies just below entry 600, at about 0.30015, so it becomes entry 600 and the
    // other moves to 601.
    if (within > nearest) ++entries.present;
    entries.positions.insert(entries.positions.begin() + entries.present, within);
    return entries;
}

void CDropDownListButtonAction::FillMenu(GUI::IMenu& menu, const CFill& fill, int begin, int end) {
    // A submenu opens while the skin may have gone since the menu was made.
    if (!fill.owner.IsAlive()) return;

    const int present = fill.entries.present;
    const int groupSize = GetGroupSize(end - begin);
    int position = 0;
    for (int first = begin; first < end; first += groupSize, ++position) {
        const int last = std::min(first + groupSize, end) - 1;
        if (groupSize == 1) {
            auto item = std::make_unique<Objects::CAction>(
                Core::MakeCommand([&chosen = fill.chosen, first] { chosen = first; }));
            item->EditInfo().SetName(GetEntryText(fill.entries.positions[static_cast<std::size_t>(first)]).GetString());
            menu.AddItem(std::move(item));
        } else {
            const Core::CCharString title = GetEntryText(fill.entries.positions[static_cast<std::size_t>(first)]) +
                                            " - " +
                                            GetEntryText(fill.entries.positions[static_cast<std::size_t>(last)]);
            menu.AddSubMenu(std::make_unique<GUI::CDeferredMenu>(
                title.GetString(),
                [this, &fill, first, last](GUI::IMenu& group) { FillMenu(group, fill, first, last + 1); }));
        }
        // `position` counts this menu's items, `first` and `last` the entries: with groups of 71,
        // a present entry 100 checks item 1, the submenu of entries 71 to 141.
        if (first <= present && present <= last) menu.SetChecked(position, true);
    }
}

// Sets `m_itemParam` and reads its text back, so that the edited parameter keeps its value.
// Execute must have copied the parameter's info into it before.
Core::CCharString CDropDownListButtonAction::GetEntryText(float position) {
    m_itemParam.SetValue(m_control.NormalizedToValue(position));
    return m_itemText.GetValue();
}

}  // namespace Quarn::DataModel::GUIWidgets
