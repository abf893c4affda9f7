/*
 * Brings the thumb to a press beside it before the inherited drag begins, and scales that drag by
 * the thumb's travel.
 */
#include "Quarn/DataModel/GUIWidgets/Knobs/Slider.h"

namespace Quarn::DataModel::GUIWidgets {

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    const GUI::CLifetimeWatch slider = m_slider.WatchLifetime();
    const CBaseLinearGraphics& look = m_slider.GetLook();
    if (m_slider.IsEnabled() && !IsResetClick(event) && !look.IsOnThumb(event.GetPosition())) {
        // Opened before the value changes, so that the jump falls within the gesture.
        BeginDragGesture();
        m_slider.GetControl().SetNormalizedValue(look.GetPositionAt(event.GetPosition()));
    }
    // Setting the value notifies listeners, which may destroy the slider.
    if (slider.IsAlive()) CParamKnobMouseControl::OnLeftButtonDown(event);
}

CSkinLinearParamSlider::CSkinLinearParamSlider(IParam& param)
    : TKnobWidget(param), m_trackSizeListener(GetLook().GetTrack().GetSizeChangedEvent(), [this] {
          SetPixelRange(static_cast<float>(GetLook().GetTrack().GetInnerLength()));
      }) {}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal) {
    GetLook().GetTrack().SetHorizontal(horizontal);
    SetDragHorizontal(horizontal);
}

}  // namespace Quarn::DataModel::GUIWidgets
