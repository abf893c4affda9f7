#pragma once

#include "Quarn/Core/Lifecycle.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/Core/Value.h"

namespace Quarn::GUI {
class ILightWidget;
}

// The looks that a skinned widget can have. The numbers are the indexes of its images.

namespace Quarn::DataModel::GUIWidgets {

namespace PushableWidget {
enum EStateValue : int { kDisabled, kNormal, kFocused, kMouseOver, kPushed, kStatesCount };
}

namespace InactiveWidget {
enum EStateValue : int { kInactive, kActive, kStatesCount };
}

using IConstPushableState = Core::TIConstValue<PushableWidget::EStateValue>;
using IConstInactiveState = Core::TIConstValue<InactiveWidget::EStateValue>;

/// Follows a widget, which must outlive it. Disabled wins over pushed, that over mouse over, and that over focused.
class CPushableWidgetState final : public Core::TValue<PushableWidget::EStateValue>, public virtual Core::IUpdate {
public:
    explicit CPushableWidgetState(GUI::ILightWidget& widget);

    /// For the widget's handlers, at the start and the end of a press.
    void SetPushed(bool pushed);
    bool IsPushed() const { return m_pushed; }

    void Update() override { SetValue(ComputeState()); }

private:
    PushableWidget::EStateValue ComputeState() const;

    const GUI::ILightWidget& m_widget;
    bool m_pushed = false;
    Core::CScopedListener m_widgetListener;
};

/// Active while a widget, which must outlive it, is enabled.
class CInactiveWidgetState final : public Core::TValue<InactiveWidget::EStateValue>, public virtual Core::IUpdate {
public:
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);

    void Update() override;

private:
    const GUI::ILightWidget& m_widget;
    Core::CScopedListener m_widgetListener;
};

}  // namespace Quarn::DataModel::GUIWidgets
