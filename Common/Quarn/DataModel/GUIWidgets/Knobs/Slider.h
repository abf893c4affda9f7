#pragma once

#include "Quarn/DataModel/GUIWidgets/Knobs/Knob.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/LinearGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// A press beside the thumb first brings the thumb to the pointer.
class CParamSliderMouseTarget final : public CParamKnobMouseControl {
public:
    using Slider = TParamWidget<CSkinParamLinearSliderGraphics>;

    CParamSliderMouseTarget(Slider& slider, const CInputAxes& axes)
        : CParamKnobMouseControl(slider, axes), m_slider(slider) {}

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    Slider& m_slider;
};

/// Each change of the track's size sets the pixel range to the travel, so that the thumb follows the pointer.
class CSkinLinearParamSlider : public TKnobWidget<CSkinParamLinearSliderGraphics, CParamSliderMouseTarget> {
public:
    explicit CSkinLinearParamSlider(IParam& param);

    /// Of both the track and the drag.
    void SetHorizontal(bool horizontal);

private:
    Core::CScopedListener m_trackSizeListener;
};

}  // namespace Quarn::DataModel::GUIWidgets
