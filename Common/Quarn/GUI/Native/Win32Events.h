#pragma once

#include "Quarn/GUI/Events.h"

namespace Quarn::GUI {

class CWin32NativeEvent final : public INativeEvent {
public:
    CWin32NativeEvent(HWND handle, unsigned message, std::uintptr_t wParam, std::intptr_t lParam)
        : m_handle(handle), m_message(message), m_wParam(wParam), m_lParam(lParam) {}
    /// The same message, not answered yet.
    explicit CWin32NativeEvent(const INativeEvent& other)
        : CWin32NativeEvent(other.GetHandle(), other.GetMessage(), other.GetWParam(), other.GetLParam()) {}

    unsigned GetMessage() const override { return m_message; }
    std::uintptr_t GetWParam() const override { return m_wParam; }
    std::intptr_t GetLParam() const override { return m_lParam; }
    HWND GetHandle() const override { return m_handle; }
    std::intptr_t GetResult() const override { return m_result; }
    void SetResult(std::intptr_t result) override { m_result = result; }

private:
    HWND m_handle;
    unsigned m_message;
    std::uintptr_t m_wParam;
    std::intptr_t m_lParam;
    std::intptr_t m_result = 0;
};

namespace Private {

/// A plain event, and the base of those that decode their message.
class CEvent : public virtual IEvent {
public:
    explicit CEvent(INativeEvent& native) : m_native(native) {}

    INativeEvent& GetNativeEvent() const override { return m_native; }

private:
    INativeEvent& m_native;
};

}  // namespace Private

class CWin32PositionEvent : public Private::CEvent, public virtual IPositionEvent {
public:
    explicit CWin32PositionEvent(INativeEvent& native, const C2DPoint& offset = {})
        : CEvent(native), m_offset(offset) {}

    C2DPoint GetPosition() const override;

private:
    C2DPoint m_offset;
};

class CWin32SizeEvent final : public Private::CEvent, public virtual ISizeEvent {
public:
    using CEvent::CEvent;

    C2DSize GetSize() const override;
};

class CWin32EnableEvent final : public Private::CEvent, public virtual IEnableEvent {
public:
    using CEvent::CEvent;

    bool IsEnabled() const override;
};

class CWin32MouseEvent final : public CWin32PositionEvent, public virtual IMouseEvent {
public:
    using CWin32PositionEvent::CWin32PositionEvent;

    bool IsModifierDown(EModifier modifier) const override;
    bool IsButtonDown(EMouseButton button) const override;
    bool IsAnyButtonDown() const override;
};

class CWin32MouseWheelEvent final : public Private::CEvent, public virtual IMouseWheelEvent {
public:
    using CEvent::CEvent;

    int GetDelta() const override;
    bool IsModifierDown(EModifier modifier) const override;
};

class CWin32KeyEvent final : public Private::CEvent, public virtual IKeyEvent {
public:
    using CEvent::CEvent;

    EKeyCode GetKey() const override;
    char GetCharacter() const override;
    bool IsModifierDown(EModifier modifier) const override;
    int GetRepeatCount() const override;
};

class CWin32HotKeyEvent final : public Private::CEvent, public virtual IHotKeyEvent {
public:
    using CEvent::CEvent;

    int GetVirtualKey() const override;
    int GetModifiers() const override;
};

class CWin32OpenEvent final : public Private::CEvent, public virtual IWindowCreateEvent {
public:
    using CEvent::CEvent;

    C2DRectangle GetRect() const override;
};

}  // namespace Quarn::GUI
