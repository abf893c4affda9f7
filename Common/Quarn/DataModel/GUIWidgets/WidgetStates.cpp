#include "Quarn/DataModel/GUIWidgets/WidgetStates.h"

#include "Quarn/GUI/LightWidgets/ILightWidget.h"

namespace Quarn::DataModel::GUIWidgets {

CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget)
    : m_widget(widget), m_widgetListener(widget.GetWidgetState().GetValueChangedEvent(), [this] { Update(); }) {
    Update();
}

void CPushableWidgetState::SetPushed(bool pushed) {
    if (std::exchange(m_pushed, pushed) != pushed) Update();
}

PushableWidget::EStateValue CPushableWidgetState::ComputeState() const {
    if (!m_widget.IsEnabled()) return PushableWidget::kDisabled;
    if (m_pushed) return PushableWidget::kPushed;
    if (m_widget.IsMouseOver()) return PushableWidget::kMouseOver;
    return m_widget.HasFocus() ? PushableWidget::kFocused : PushableWidget::kNormal;
}

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget)
    : m_widget(widget), m_widgetListener(widget.GetWidgetState().GetValueChangedEvent(), [this] { Update(); }) {
    Update();
}

void CInactiveWidgetState::Update() {
    SetValue(m_widget.IsEnabled() ? InactiveWidget::kActive : InactiveWidget::kInactive);
}

}  // namespace Quarn::DataModel::GUIWidgets
