#pragma once

#include <vector>

#include "Quarn/DataModel/GUIWidgets/Input/InputGesture.h"

namespace Quarn::DataModel::GUIWidgets {

/// What the mouse and the keyboard handler of a widget both drive: X goes with left and right, Y with up and down, and
/// Z with the wheel, "+", "-" and the fine-edit dialog. [GUI thread]
class CInputAxes {
public:
    enum EAxis { kX, kY, kZ };

    /// A knob's: the one control, and its one pixel range, stand for all three axes.
    explicit CInputAxes(Controls::IParamControl& control);
    /// A pad's.
    CInputAxes(Controls::IParamControl& x, Controls::IParamControl& y, Controls::IParamControl& z);

    /// Each one once.
    const ControlList& GetControls() const { return m_controls; }
    Controls::IParamControl& GetControl(EAxis axis) const { return *m_controls[GetIndex(axis)]; }

    /// The length of a drag across the whole range, and the number of steps of a continuous parameter. With 0, neither
    /// moves the axis.
    void SetPixelRange(EAxis axis, float pixels) { m_pixelRanges[GetIndex(axis)] = pixels; }
    float GetPixelRange(EAxis axis) const { return m_pixelRanges[GetIndex(axis)]; }
    /// How far one key press or one notch of the wheel moves the position.
    float GetStepSize(EAxis axis) const;

    void DisableDialog() { m_dialogEnabled = false; }
    bool IsDialogEnabled() const { return m_dialogEnabled; }

private:
    std::size_t GetIndex(EAxis axis) const { return m_controls.size() > 1 ? axis : kX; }

    ControlList m_controls;
    std::vector<float> m_pixelRanges;
    bool m_dialogEnabled = true;
};

/// Moves an axis by so many steps, unless the widget is disabled. The caller holds the gesture.
void StepAxis(const GUI::CLightWidget& widget, const CInputAxes& axes, CInputAxes::EAxis axis, float steps);

}  // namespace Quarn::DataModel::GUIWidgets
