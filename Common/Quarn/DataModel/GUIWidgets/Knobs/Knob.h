#pragma once

#include "Quarn/DataModel/GUIWidgets/Input/KeyboardControls.h"
#include "Quarn/DataModel/GUIWidgets/Input/MouseControls.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/FilmStripGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// A widget that is turned like a knob, whatever it looks like.
template <class Look, class MouseControl = CParamKnobMouseControl>
class TKnobWidget : public TParamWidget<Look> {
public:
    /// The length of a drag across the whole range, and the number of steps of a continuous parameter; 60 at first.
    void SetPixelRange(float pixels) { m_axes.SetPixelRange(CInputAxes::kX, pixels); }
    /// Whether a drag to the right turns it up, instead of one upwards.
    void SetDragHorizontal(bool horizontal) { m_mouse.SetHorizontal(horizontal); }

    GUI::IMouseTarget& GetMouseHandler() final { return m_mouse; }
    GUI::IKeyboardTarget& GetKeyboardHandler() final { return m_keyboard; }

protected:
    using TParamWidget<Look>::TParamWidget;

private:
    CInputAxes m_axes{this->GetControl()};
    MouseControl m_mouse{*this, m_axes};
    CParamKnobKeyboardControl m_keyboard{*this, m_axes};
};

/// A knob that shows one frame of a film strip.
class CGUIImageParamKnob : public TFilmStripWidget<TKnobWidget<CParamKnobGraphics>> {
public:
    using TFilmStripWidget::TFilmStripWidget;
};

}  // namespace Quarn::DataModel::GUIWidgets
