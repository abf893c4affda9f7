#pragma once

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
    /// The entries that a screen can hold: a display 4320 pixels high, in entries of at least 16 pixels. A parameter
    /// with more positions is offered at this many, spread evenly from one end to the other.
    static constexpr int kMaxEntries = 270;

    /// How many entries a menu of that many positions shows.
    static constexpr int GetEntriesCount(int positions) { return positions < kMaxEntries ? positions : kMaxEntries; }

    explicit CDropDownListButtonAction(IParam& param) : m_control(param) {}

    /// The widget that this action is a part of. The menu opens at its top-right corner.
    void SetOwner(const GUI::CLightWidget& owner) { m_owner = &owner; }
    Controls::CParamControl& GetControl() { return m_control; }
    Objects::CParamDataToText& GetConverter() { return m_itemText.GetConverter(); }

    /// Holds a gesture until the menu closes. Does nothing for a continuous parameter or an owner without a host.
    void Execute() override;

private:
    void FillMenu(GUI::IMenu& menu, int lastIndex);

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
