#pragma once

#include <cstdint>

#include "Quarn/GUI/Types.h"

// Events are built on the stack around one native message and never outlive its dispatch. [GUI thread]

namespace Quarn::GUI {

enum class EModifier { Alt, Shift, Control };

enum class EMouseButton { Left, Right, Middle, Extra };

enum class EKeyCode {
    Character,  ///< Typed text: see IKeyEvent::GetCharacter.
    Enter,
    Space,
    Tab,
    Escape,
    Shift,
    Alt,
    Up,
    Down,
    Left,
    Right,
    PageUp,
    PageDown,
    Delete,
    Backspace,
    Other
};

/// A window message, and the answer that the window procedure will give to it.
class INativeEvent {
public:
    virtual unsigned GetMessage() const = 0;
    virtual std::uintptr_t GetWParam() const = 0;
    virtual std::intptr_t GetLParam() const = 0;
    virtual HWND GetHandle() const = 0;
    virtual std::intptr_t GetResult() const = 0;
    virtual void SetResult(std::intptr_t result) = 0;
    virtual ~INativeEvent() = default;
};

class IEvent {
public:
    virtual INativeEvent& GetNativeEvent() const = 0;
    virtual ~IEvent() = default;
};

class IPositionEvent : public virtual IEvent {
public:
    /// For the mouse, in the coordinates of the widget that receives the event.
    virtual C2DPoint GetPosition() const = 0;
};

class ISizeEvent : public virtual IEvent {
public:
    /// Of the client area.
    virtual C2DSize GetSize() const = 0;
};

class IEnableEvent : public virtual IEvent {
public:
    virtual bool IsEnabled() const = 0;
};

class IMouseEvent : public virtual IPositionEvent {
public:
    virtual bool IsModifierDown(EModifier modifier) const = 0;
    virtual bool IsButtonDown(EMouseButton button) const = 0;
    virtual bool IsAnyButtonDown() const = 0;
};

class IMouseWheelEvent : public virtual IEvent {
public:
    /// In whole notches; positive away from the user.
    virtual int GetDelta() const = 0;
    virtual bool IsModifierDown(EModifier modifier) const = 0;
};

class IKeyEvent : public virtual IEvent {
public:
    virtual EKeyCode GetKey() const = 0;
    /// -1 unless the key is EKeyCode::Character.
    virtual char GetCharacter() const = 0;
    virtual bool IsModifierDown(EModifier modifier) const = 0;
    virtual int GetRepeatCount() const = 0;
};

class IHotKeyEvent : public virtual IEvent {
public:
    virtual int GetVirtualKey() const = 0;
    /// The system's MOD_ flags.
    virtual int GetModifiers() const = 0;
};

class IWindowCreateEvent : public virtual IEvent {
public:
    virtual C2DRectangle GetRect() const = 0;
};

}  // namespace Quarn::GUI
