/*
 * Keeps a system check box and a drop-down list in step with a parameter in both directions. A
 * change of the parameter calls Invalidate, which corrects the tick or the selection before the
 * base class repaints. A choice by the user is written back between Capture and Release, as one
 * gesture.
 */
#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {

CGUISysParamCheckBox::CGUISysParamCheckBox(IParam& param)
    : m_control(param), m_positionListener(m_control.GetNormalizedValueChangedEvent(), [this] { Invalidate(); }) {}

void CGUISysParamCheckBox::Invalidate() {
    const bool checked = m_control.GetNormalizedValue() > 0.5f;
    if (checked != IsChecked()) SetChecked(checked);
    CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClick() {
    // Read before the control is touched: a notification from it runs Invalidate, which could put
    // the old tick back.
    const bool checked = m_box.IsChecked();
    Controls::CParamControl& control = m_box.GetControl();
    control.Capture();
    // Whoever records the gesture gets the value that it starts from as well.
    control.SetNormalizedValue(control.GetNormalizedValue());
    control.SetNormalizedValue(checked ? 1.0f : 0.0f);
    control.Release();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(IParam& param)
    : m_control(param), m_positionListener(m_control.GetNormalizedValueChangedEvent(), [this] { Invalidate(); }) {}

void CGUISysParamDropDownList::Invalidate() {
    const int last = GetCount() - 1;
    if (last >= 0) SetSelection(PositionToIndex(m_control.GetNormalizedValue(), last));
    CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index) {
    if (index < 0) return;
    const int last = m_list.GetCount() - 1;
    Controls::CParamControl& control = m_list.GetControl();
    control.Capture();
    // With 5 items, index 2 gives 2 / 4 = 0.5. A lone item gives 1, which avoids dividing by zero.
    control.SetNormalizedValue(last > 0 ? static_cast<float>(index) / static_cast<float>(last) : 1.0f);
    control.Release();
}

}  // namespace Quarn::DataModel::GUIWidgets
