#pragma once

#include <optional>

#include "Quarn/Core/ConnectablePointer.h"
#include "Quarn/DataModel/GUIWidgets/Input/InputGesture.h"
#include "Quarn/DataModel/GUIWidgets/WidgetStates.h"
#include "Quarn/DataModel/Objects/Action.h"

// The handlers of buttons, for both the mouse and the keyboard. Each is a member of its widget, after everything that
// it refers to. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

/// A press starts with the left button or a key, unless the widget is disabled. It is completed by the release of the
/// key, or of the button over the widget. Leaving the widget suspends a press of the button until the pointer comes
/// back with the button still down. The second half of a double click is a press of its own. A press of a key is that
/// key's alone: neither the mouse nor the other keys end it or suspend it.
class CBasePressControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    void OnLeftButtonDown(const GUI::IMouseEvent&) override { Press(); }
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IMouseEvent& event) override;

    bool WantsKey(const GUI::IKeyEvent& event) override { return IsPressKey(event.GetKey()); }
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    void OnKillFocus(const GUI::IEvent& event) override;

protected:
    CBasePressControl(const GUI::CLightWidget& widget, CPushableWidgetState& state)
        : m_widget(widget), m_state(state) {}

    /// Enter and the navigation keys.
    virtual bool IsPressKey(GUI::EKeyCode key) const;
    /// These two alternate, after the state has changed. Either may delete the widget.
    virtual void OnPressed() {}
    virtual void OnReleased(bool completed) = 0;

    const GUI::CLightWidget& m_widget;

private:
    void Press();
    void Release(bool completed);

    CPushableWidgetState& m_state;
    bool m_pushedWhenLeft = false;
    std::optional<GUI::EKeyCode> m_pressKey;  // while a key holds the press
};

/// Steps to the next position with each completed press. The right button, Alt with the left one, and "d" reset.
class CButtonUserControl final : public CBasePressControl {
public:
    CButtonUserControl(const GUI::CLightWidget& widget, CPushableWidgetState& state, Controls::IParamControl& control)
        : CBasePressControl(widget, state), m_control(control) {}

    /// Whether the first position follows the last, as it does at first.
    void SetLoop(bool loop) { m_loop = loop; }

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent&) override { m_resetGesture.End(); }
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
    void OnPressed() override { m_pressGesture.Begin(); }
    void OnReleased(bool completed) override;
    void Advance();

    Controls::IParamControl& m_control;
    bool m_loop = true;
    CInputGesture m_pressGesture{m_widget, {&m_control}};
    CInputGesture m_resetGesture{m_widget, {&m_control}};
};

/// Holds the position at 1 while it is pressed, and puts it back to 0 however the press ends.
class CToggleSwitchUserControl final : public CBasePressControl {
public:
    CToggleSwitchUserControl(const GUI::CLightWidget& widget, CPushableWidgetState& state,
                             Controls::IParamControl& control)
        : CBasePressControl(widget, state), m_control(control) {}

private:
    void OnPressed() override;
    void OnReleased(bool completed) override;

    Controls::IParamControl& m_control;
    CInputGesture m_gesture{m_widget, {&m_control}};
};

using CActionPointer = Core::TConnectablePointer<Objects::IConstAction>;

/// Runs the action with each completed press. Of the keys it takes only Enter.
class CActionButtonUserControl final : public CBasePressControl {
public:
    CActionButtonUserControl(const GUI::CLightWidget& widget, CPushableWidgetState& state, const CActionPointer& action)
        : CBasePressControl(widget, state), m_action(action) {}

private:
    bool IsPressKey(GUI::EKeyCode key) const override { return key == GUI::EKeyCode::Enter; }
    void OnReleased(bool completed) override;

    const CActionPointer& m_action;
};

/// Stands in front of a menu button's own handler, and adds the reset by a right click or by "d".
class CSkinParamDropDownUserControl final : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CSkinParamDropDownUserControl(const GUI::CLightWidget& widget, CActionButtonUserControl& next,
                                  Controls::IParamControl& control)
        : CMouseTarget(&next), CKeyboardTarget(&next), m_widget(widget), m_control(control) {}

    void OnRightClick(const GUI::IMouseEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
    const GUI::CLightWidget& m_widget;
    Controls::IParamControl& m_control;
};

}  // namespace Quarn::DataModel::GUIWidgets
