/*
 * Turns a step of a knob's or pad's axis into a change of its control's normalized position, by
 * the count of positions if stepped or else by the pixel range.
 */
#include "Quarn/DataModel/GUIWidgets/Input/InputAxes.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

constexpr float kKnobPixelRange = 60;
constexpr float kPadPixelRange = 40;

}  // namespace

CInputAxes::CInputAxes(Controls::IParamControl& control) : m_controls{&control}, m_pixelRanges{kKnobPixelRange} {}

// The ranges are sized from `m_controls`, which must therefore stay declared before them.
CInputAxes::CInputAxes(Controls::IParamControl& x, Controls::IParamControl& y, Controls::IParamControl& z)
    : m_controls{&x, &y, &z}, m_pixelRanges(m_controls.size(), kPadPixelRange) {}

float CInputAxes::GetStepSize(EAxis axis) const {
    const Controls::IParamControl& control = GetControl(axis);
    // Fine mode has already multiplied the positions of a stepped parameter.
    const float positions = control.GetVisiblePositionsCount();
    // Five positions give 1 / 4; a single one gives 0, not a division by zero.
    if (positions > 0) return positions > 1 ? 1 / (positions - 1) : 0;

    const float pixels = GetPixelRange(axis);
    if (pixels == 0) return 0;
    // A range of 40 with a fine ratio of 10 gives 1 / 400.
    return control.IsFineMode() ? 1 / pixels / static_cast<float>(control.GetFineRatio()) : 1 / pixels;
}

void StepAxis(const GUI::CLightWidget& widget, const CInputAxes& axes, CInputAxes::EAxis axis, float steps) {
    Controls::IParamControl& control = axes.GetControl(axis);
    // Negative steps lower the position: -2 steps of 1 / 4 take 0.5 off.
    if (widget.IsEnabled()) control.SetNormalizedValue(control.GetNormalizedValue() + axes.GetStepSize(axis) * steps);
}

}  // namespace Quarn::DataModel::GUIWidgets
