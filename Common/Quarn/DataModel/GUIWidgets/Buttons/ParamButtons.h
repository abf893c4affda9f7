#pragma once

#include "Quarn/DataModel/GUIWidgets/Input/PressControls.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/FilmStripGraphics.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/Graphics/EmptyGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// A widget that edits its parameter with presses.
template <class Look, class UserControl>
class TPressedParamWidget : public TParamWidget<Look> {
public:
    GUI::IMouseTarget& GetMouseHandler() final { return m_userControl; }
    GUI::IKeyboardTarget& GetKeyboardHandler() final { return m_userControl; }

protected:
    using TParamWidget<Look>::TParamWidget;

    UserControl m_userControl{*this, this->GetPushableState(), this->GetControl()};
};

/// Each press steps the parameter to its next position. A continuous parameter has none, and stays as it is.
template <class Look>
class TParamButton : public TPressedParamWidget<Look, CButtonUserControl> {
public:
    explicit TParamButton(IParam& param) : TPressedParamWidget<Look, CButtonUserControl>(param) {}

    /// Whether the first position follows the last, as it does at first.
    void SetLoop(bool loop) { this->m_userControl.SetLoop(loop); }
};

/// The parameter is at the end of its travel while the switch is held down, and back at the start afterwards.
template <class Look>
class TParamToggleSwitch : public TPressedParamWidget<Look, CToggleSwitchUserControl> {
public:
    explicit TParamToggleSwitch(IParam& param) : TPressedParamWidget<Look, CToggleSwitchUserControl>(param) {
        this->GetControl().SetPositionsCount(2);
    }
};

using CGUIImageParamButton = TFilmStripWidget<TParamButton<CParamKnobGraphics>>;
using CGUIInvisibleParamButton = TParamButton<Graphics::C2DEmptyGraphics>;
using CGUIImageParamToggleSwitch = TParamToggleSwitch<CPushableImageWidgetGraphics>;
using CGUIInvisibleParamToggleSwitch = TParamToggleSwitch<Graphics::C2DEmptyGraphics>;

}  // namespace Quarn::DataModel::GUIWidgets
