#pragma once

#include "Quarn/GUI/EventTargets.h"
#include "Quarn/GUI/Lifetime.h"
#include "Quarn/GUI/WidgetInterfaces.h"

// The default receivers. They hand every message back to the window's own procedure, so that a widget without
// receivers of its own behaves like the bare native window.

namespace Quarn::GUI {

class CNativeTargetBase {
public:
    explicit CNativeTargetBase(IWindowProc& procedure) : m_procedure(procedure) {}

protected:
    void PassOn(const IEvent& event) { m_procedure.WindowProc(event.GetNativeEvent()); }

private:
    IWindowProc& m_procedure;
};

class CNativeMouseTarget final : public CNativeTargetBase, public IMouseTarget {
public:
    using CNativeTargetBase::CNativeTargetBase;

    void OnLeftButtonDown(const IMouseEvent& event) override { PassOn(event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { PassOn(event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { PassOn(event); }
    void OnRightButtonDown(const IMouseEvent& event) override { PassOn(event); }
    void OnRightButtonUp(const IMouseEvent& event) override { PassOn(event); }
    void OnRightDoubleClick(const IMouseEvent& event) override { PassOn(event); }
    void OnMouseMove(const IMouseEvent& event) override { PassOn(event); }
    void OnMouseHover(const IMouseEvent& event) override { PassOn(event); }
    void OnMouseLeave(const IMouseEvent& event) override { PassOn(event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { PassOn(event); }

    // These have no message of their own.
    void OnLeftClick(const IMouseEvent&) override {}
    void OnRightClick(const IMouseEvent&) override {}
    void OnMouseEnter(const IMouseEvent&) override {}
    void OnMouseDrag(const IMouseEvent&) override {}
};

class CNativeKeyboardTarget final : public CNativeTargetBase, public IKeyboardTarget {
public:
    using CNativeTargetBase::CNativeTargetBase;

    void OnKeyDown(const IKeyEvent& event) override { PassOn(event); }
    void OnKeyUp(const IKeyEvent& event) override { PassOn(event); }
    void OnHotKey(const IHotKeyEvent& event) override { PassOn(event); }
    void OnFocus(const IEvent& event) override { PassOn(event); }
    void OnKillFocus(const IEvent& event) override { PassOn(event); }
    /// Asks the native window which keys it takes, as a dialog would.
    bool WantsKey(const IKeyEvent& event) override;
};

class CNativeWidgetEventsHandler final : public CNativeTargetBase, public IWidgetEventsTarget {
public:
    using CNativeTargetBase::CNativeTargetBase;

    bool OnOpen(const IWindowCreateEvent&) override { return true; }
    void OnClose(const IEvent& event) override { PassOn(event); }
    void OnClosing(const IEvent&) override {}
    void OnSize(const ISizeEvent& event) override { PassOn(event); }
    void OnMove(const IPositionEvent& event) override { PassOn(event); }
    void OnEnable(const IEnableEvent& event) override { PassOn(event); }
    void OnNativeEvent(const IEvent& event) override { PassOn(event); }
};

enum class EKeyboardOutcome { Handled, KeyRefused, NotHandled };

/// Turns a key or focus message into a call of the target. Any target but the window's native one claims all keys from
/// a dialog around it.
EKeyboardOutcome DispatchKeyboardMessage(INativeEvent& event, IKeyboardTarget& target,
                                         const CNativeKeyboardTarget& nativeTarget, const CLifetimeWatch& window);

}  // namespace Quarn::GUI
