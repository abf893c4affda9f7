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

void CGUISysParamCheckBox::OnClick() {
    const bool checked = IsChecked();
    m_control.Capture();
    // Whoever records the gesture gets the value that it starts from as well.
    m_control.SetNormalizedValue(m_control.GetNormalizedValue());
    m_control.SetNormalizedValue(checked ? 1.0f : 0.0f);
    m_control.Release();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(IParam& param)
    : m_control(param), m_positionListener(m_control.GetNormalizedValueChangedEvent(), [this] { Invalidate(); }) {}

void CGUISysParamDropDownList::Invalidate() {
    const int last = GetCount() - 1;
    if (last >= 0) SetSelection(PositionToIndex(m_control.GetNormalizedValue(), last));
    CDropDownListWidgetBase::Invalidate();
}

void CGUISysParamDropDownList::OnSelectionChanged(int index) {
    if (index < 0) return;
    const int last = GetCount() - 1;
    m_control.Capture();
    m_control.SetNormalizedValue(last > 0 ? static_cast<float>(index) / static_cast<float>(last) : 1.0f);
    m_control.Release();
}

}  // namespace Quarn::DataModel::GUIWidgets
