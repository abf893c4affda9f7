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
    /// The most entries over which a menu spreads a numeric range. A scrolling menu of this many opens within a fifth
    /// of a second, its cost growing with its length up to some 3000 entries and far faster beyond. A range of more
    /// positions is offered at this many, spread evenly from one end to the other. A named list offers every name,
    /// since the skin's text holds them all.
    static constexpr int kMaxSpreadEntries = 2000;

    /// How many entries are spread over the positions of the control's parameter, leaving aside the present value,
    /// which joins them when it falls between two.
    static int GetSpreadCount(const Controls::CParamControl& control);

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

    CEntries GetEntries() const;
    void FillMenu(GUI::IMenu& menu, const CEntries& entries);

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
