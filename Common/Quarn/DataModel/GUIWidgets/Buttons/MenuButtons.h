#pragma once

#include <vector>

#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/GUIWidgets/Buttons/ActionButtons.h"
#include "Quarn/DataModel/Objects/CaptureParam.h"

namespace Quarn::GUI {
class IMenu;
}

namespace Quarn::DataModel::GUIWidgets {

/// Offers the positions of a parameter, which must outlive it, in a menu, and writes the one that is chosen.
class CDropDownListButtonAction : public Objects::CActionBase, public Core::CEnable, public virtual Objects::IAction {
public:
    /// The most entries that one menu holds. Under Wine a menu of this many opens within 0.14 to 0.17 s, its cost
    /// growing with its length (0.08 s at 1000 entries, 0.21 s at 3000) and far faster past 4000 (0.7 s at 8000, 1.7 s
    /// at 16,000). A numeric range of more positions is offered at this many, spread evenly from one end to the other.
    /// A longer list of names is offered whole, in submenus of consecutive names.
    static constexpr int kMaxSpreadEntries = 2000;

    /// How many entries are spread over the positions of the control's parameter, leaving aside the present value,
    /// which joins them when it falls between two.
    static int GetSpreadCount(const Controls::CParamControl& control);

    /// The most entries that one menu shows: the spread ones and the present value between two of them.
    static constexpr int kMaxMenuEntries = kMaxSpreadEntries + 1;

    /// How many consecutive entries each item of a menu of `count` entries stands for: 1 when one menu holds them all,
    /// else the size of the submenus, so that no menu on the way to an entry holds more than `kMaxMenuEntries` and the
    /// levels are about equally long.
    static int GetGroupSize(int count);

    explicit CDropDownListButtonAction(IParam& param) : m_control(param) {}

    /// The widget that this action is a part of. The menu opens at its top-right corner.
    void SetOwner(const GUI::CLightWidget& owner) { m_owner = &owner; }
    Controls::CParamControl& GetControl() { return m_control; }
    Objects::CParamDataToText& GetConverter() { return m_itemText.GetConverter(); }

    /// Holds a gesture until the menu closes. Does nothing for a continuous parameter or an owner without a host.
    void Execute() override;

private:
    /// The positions of the entries, from 0 to 1, and the index of the present value's.
    struct CEntries {
        std::vector<float> positions;
        int present = 0;
    };

    /// What a menu is filled from while it is shown: `chosen` receives the index of the entry that is chosen.
    struct CFill {
        const CEntries& entries;
        GUI::CLifetimeWatch owner;
        int& chosen;
    };

    CEntries GetEntries() const;
    /// The entries from `begin` to `end`, in submenus when they are too many for one menu.
    void FillMenu(GUI::IMenu& menu, const CFill& fill, int begin, int end);
    Core::CCharString GetEntryText(float position);

    const GUI::CLightWidget* m_owner = nullptr;
    Controls::CParamControl m_control;
    Objects::CCaptureParam m_itemParam;  // takes each value in turn, for its text
    Controls::CParamTextViewer m_itemText{m_itemParam};
};

/// A button that opens a menu of its parameter's values. A right click or "d" resets the parameter.
template <class Look>
class TParamDropDownList : private Core::TRefHolder<CDropDownListButtonAction>, public TActionButton<Look> {
public:
    explicit TParamDropDownList(IParam& param) : TRefHolder(param), TActionButton<Look>(GetHeld()) {
        GetHeld().SetOwner(*this);
    }

    Controls::CParamControl& GetControl() { return GetHeld().GetControl(); }
    /// Makes the texts of the items.
    Objects::CParamDataToText& GetConverter() { return GetHeld().GetConverter(); }

    GUI::IMouseTarget& GetMouseHandler() final { return m_menuControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() final { return m_menuControl; }

private:
    CSkinParamDropDownUserControl m_menuControl{*this, this->GetUserControl(), GetControl()};
};

using CGUIImageParamDropDownList = TParamDropDownList<CPushableImageWidgetGraphics>;
using CGUIInvisibleParamDropDownList = TParamDropDownList<Graphics::C2DEmptyGraphics>;

}  // namespace Quarn::DataModel::GUIWidgets
