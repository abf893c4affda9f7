#pragma once

#include <array>

#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Knob.h"
#include "Quarn/Graphics/TextDrawer.h"

namespace Quarn::DataModel::GUIWidgets {

/// A text in the colour of a state, with the size of its drawer. The text and the state must outlive it.
class CTextControlGraphics : public TDrawerGraphics<Graphics::CTextDrawer> {
public:
    CTextControlGraphics(const Core::TIConstValue<const char*>& text, const IConstPushableState& state);

    /// All are black at first.
    void SetStateColor(PushableWidget::EStateValue state, const Graphics::CRGBColor& color);

private:
    void FollowState() { m_drawer.SetColor(m_colors[m_state.GetValue()]); }
    void FollowDrawerSize() { C2DGraphicsBase::SetSize(m_drawer.GetSize()); }

    const IConstPushableState& m_state;
    std::array<Graphics::CRGBColor, PushableWidget::kStatesCount> m_colors{};
    Core::CScopedListener m_sizeListener{m_drawer.GetSizeChangedEvent(), [this] { FollowDrawerSize(); }};
    Core::CScopedListener m_stateListener{m_state.GetValueChangedEvent(), [this] { FollowState(); }};
};

/// The text of a parameter that is turned like a knob, at first in the system's colours for windows.
class CGUIParamTextControl : private Core::TRefHolder<Controls::CParamTextViewer>,
                             public TKnobWidget<CTextControlGraphics> {
public:
    CGUIParamTextControl(IParam& param, bool transparent);

    /// To edit another parameter, connect this as well as the control.
    Controls::CParamTextViewer& GetViewer() { return GetHeld(); }
};

}  // namespace Quarn::DataModel::GUIWidgets
