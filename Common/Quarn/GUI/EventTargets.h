#pragma once

#include "Quarn/GUI/Events.h"

// The receivers of a widget's events. A receiver may destroy the widget's window, or delete the widget. [GUI thread]

namespace Quarn::GUI {

class IMouseTarget {
public:
    virtual void OnLeftButtonDown(const IMouseEvent& event) = 0;
    virtual void OnLeftButtonUp(const IMouseEvent& event) = 0;
    /// The release that follows a press on the same widget, wherever the pointer is by then.
    virtual void OnLeftClick(const IMouseEvent& event) = 0;
    virtual void OnLeftDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnRightButtonDown(const IMouseEvent& event) = 0;
    virtual void OnRightButtonUp(const IMouseEvent& event) = 0;
    virtual void OnRightClick(const IMouseEvent& event) = 0;
    virtual void OnRightDoubleClick(const IMouseEvent& event) = 0;
    virtual void OnMouseEnter(const IMouseEvent& event) = 0;
    virtual void OnMouseMove(const IMouseEvent& event) = 0;
    virtual void OnMouseHover(const IMouseEvent& event) = 0;
    virtual void OnMouseLeave(const IMouseEvent& event) = 0;
    /// A move while a button that was pressed on the widget is still down.
    virtual void OnMouseDrag(const IMouseEvent& event) = 0;
    virtual void OnMouseWheel(const IMouseWheelEvent& event) = 0;
    virtual ~IMouseTarget() = default;
};

class IKeyboardTarget {
public:
    /// Both key presses and the characters that they type.
    virtual void OnKeyDown(const IKeyEvent& event) = 0;
    virtual void OnKeyUp(const IKeyEvent& event) = 0;
    virtual void OnHotKey(const IHotKeyEvent& event) = 0;
    virtual void OnFocus(const IEvent& event) = 0;
    virtual void OnKillFocus(const IEvent& event) = 0;
    /// A key that is refused goes to the parent window.
    virtual bool WantsKey(const IKeyEvent& event) = 0;
    virtual ~IKeyboardTarget() = default;
};

class IWidgetBaseEventsTarget {
public:
    virtual void OnSize(const ISizeEvent& event) = 0;
    virtual void OnMove(const IPositionEvent& event) = 0;
    virtual void OnEnable(const IEnableEvent& event) = 0;
    virtual void OnNativeEvent(const IEvent& event) = 0;
    virtual ~IWidgetBaseEventsTarget() = default;
};

class IWidgetEventsTarget : public virtual IWidgetBaseEventsTarget {
public:
    /// Runs inside the creation of the native window; false makes it fail.
    virtual bool OnOpen(const IWindowCreateEvent& event) = 0;
    /// The native window is being destroyed; its children still exist.
    virtual void OnClose(const IEvent& event) = 0;
    /// The user asked a top-level window to close, which it does next.
    virtual void OnClosing(const IEvent& event) = 0;
};

/// Passes everything to a delegate, if it has one. Derive from it to handle only some events.
class CMouseTarget : public virtual IMouseTarget {
public:
    explicit CMouseTarget(IMouseTarget* delegate = nullptr) : m_delegate(delegate) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftButtonDown, event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftButtonUp, event); }
    void OnLeftClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftClick, event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnLeftDoubleClick, event); }
    void OnRightButtonDown(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightButtonDown, event); }
    void OnRightButtonUp(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightButtonUp, event); }
    void OnRightClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightClick, event); }
    void OnRightDoubleClick(const IMouseEvent& event) override { Forward(&IMouseTarget::OnRightDoubleClick, event); }
    void OnMouseEnter(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseEnter, event); }
    void OnMouseMove(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseMove, event); }
    void OnMouseHover(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseHover, event); }
    void OnMouseLeave(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseLeave, event); }
    void OnMouseDrag(const IMouseEvent& event) override { Forward(&IMouseTarget::OnMouseDrag, event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { Forward(&IMouseTarget::OnMouseWheel, event); }

private:
    template <class Event>
    void Forward(void (IMouseTarget::*operation)(const Event&), const Event& event) {
        if (m_delegate) (m_delegate->*operation)(event);
    }

    IMouseTarget* m_delegate;
};

/// Passes everything to a delegate; without one it wants no key. Derive from it to handle only some events.
class CKeyboardTarget : public virtual IKeyboardTarget {
public:
    explicit CKeyboardTarget(IKeyboardTarget* delegate = nullptr) : m_delegate(delegate) {}

    void OnKeyDown(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyDown, event); }
    void OnKeyUp(const IKeyEvent& event) override { Forward(&IKeyboardTarget::OnKeyUp, event); }
    void OnHotKey(const IHotKeyEvent& event) override { Forward(&IKeyboardTarget::OnHotKey, event); }
    void OnFocus(const IEvent& event) override { Forward(&IKeyboardTarget::OnFocus, event); }
    void OnKillFocus(const IEvent& event) override { Forward(&IKeyboardTarget::OnKillFocus, event); }
    bool WantsKey(const IKeyEvent& event) override { return m_delegate && m_delegate->WantsKey(event); }

private:
    template <class Event>
    void Forward(void (IKeyboardTarget::*operation)(const Event&), const Event& event) {
        if (m_delegate) (m_delegate->*operation)(event);
    }

    IKeyboardTarget* m_delegate;
};

/// Passes everything on. Derive from it to observe a widget's events without replacing its own handling.
class CWidgetEventsTarget : public virtual IWidgetEventsTarget {
public:
    explicit CWidgetEventsTarget(IWidgetEventsTarget& next) : m_next(next) {}
    CWidgetEventsTarget(const CWidgetEventsTarget&) = delete;

    bool OnOpen(const IWindowCreateEvent& event) override { return m_next.OnOpen(event); }
    void OnClose(const IEvent& event) override { m_next.OnClose(event); }
    void OnClosing(const IEvent& event) override { m_next.OnClosing(event); }
    void OnSize(const ISizeEvent& event) override { m_next.OnSize(event); }
    void OnMove(const IPositionEvent& event) override { m_next.OnMove(event); }
    void OnEnable(const IEnableEvent& event) override { m_next.OnEnable(event); }
    void OnNativeEvent(const IEvent& event) override { m_next.OnNativeEvent(event); }

private:
    IWidgetEventsTarget& m_next;
};

}  // namespace Quarn::GUI
