/*
 * Colours a parameter's text by the state of its widget and keeps the graphics as large as the
 * text drawer.
 */
#include "Quarn/DataModel/GUIWidgets/Knobs/TextControl.h"

#include "Quarn/System/Win32.h"

namespace Quarn::DataModel::GUIWidgets {

using Graphics::CRGBColor;

CTextControlGraphics::CTextControlGraphics(const Core::TIConstValue<const char*>& text,
                                           const IConstPushableState& state)
    : TDrawerGraphics(text), m_state(state) {
    FollowDrawerSize();
    FollowState();
}

void CTextControlGraphics::SetStateColor(PushableWidget::EStateValue state, const CRGBColor& color) {
    m_colors[state] = color;
    // Shows the new colour at once if it belongs to the present state.
    FollowState();
}

// TRefHolder has to stay the first base, because TKnobWidget is given the viewer that it holds.
// The system colours are read only here.
CGUIParamTextControl::CGUIParamTextControl(IParam& param, bool transparent)
    : TRefHolder(param), TKnobWidget(param, GetHeld()) {
    CTextControlGraphics& look = GetLook();
    look.GetDrawer().SetTransparent(transparent);
    look.GetDrawer().SetBackgroundColor(CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    for (int state = 0; state < PushableWidget::kStatesCount; ++state) {
        look.SetStateColor(PushableWidget::EStateValue{state}, CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    }
}

}  // namespace Quarn::DataModel::GUIWidgets
