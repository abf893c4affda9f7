#pragma once

#include <string_view>
#include <vector>

#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/Graphics/Color.h"
#include "Quarn/System/Win32.h"

// Real windows and messages. Input is sent, not posted: it has been handled when the call returns.

namespace Quarn::Testing {

/// Handles what waits in this thread's queue: posted commands, paints and due timers.
inline void PumpMessages() {
    constexpr int kMostMessages = 10000;  // a fast timer never lets the queue run dry
    MSG message;
    for (int count = 0; count < kMostMessages && PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE); ++count) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

/// False when the condition has not come true in time.
template <class Condition>
[[nodiscard]] bool PumpUntil(Condition condition, DWORD timeoutMs = 20000) {
    for (const DWORD start = GetTickCount(); PumpMessages(), !condition();) {
        if (GetTickCount() - start > timeoutMs) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    return true;
}

/// Stands for the host: a shown, active, frameless top-level window that is not the framework's. It lies away from
/// where the real pointer rests.
class CHostWindow {
public:
    explicit CHostWindow(const Core::C2DSize& size = {400, 300}) {
        WNDCLASSA description{};
        description.lpfnWndProc = DefWindowProcA;
        description.hInstance = GetModuleHandleA(nullptr);
        description.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
        description.lpszClassName = "TestHostWindow";
        RegisterClassA(&description);
        SetCursorPos(0, 0);
        m_handle = CreateWindowExA(0, description.lpszClassName, "Host", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40,
                                   30, size.width, size.height, nullptr, nullptr, description.hInstance, nullptr);
        SetForegroundWindow(m_handle);
        PumpMessages();
    }
    CHostWindow(const CHostWindow&) = delete;
    CHostWindow& operator=(const CHostWindow&) = delete;
    ~CHostWindow() {
        DestroyWindow(m_handle);
        PumpMessages();
    }

    HWND GetHandle() const { return m_handle; }
    /// A parent to create widgets in. The first call subclasses the window.
    GUI::IWidget& GetWidget() const { return *GUI::WidgetFromHandle(m_handle); }

private:
    HWND m_handle;
};

/// Sends one window the messages of a mouse, at points of its client area. The real pointer stays elsewhere, so pumping
/// messages after a move brings a WM_MOUSELEAVE.
class CMouse {
public:
    enum class EButton { Left, Right, Middle };

    explicit CMouse(HWND window) : m_window(window) {}
    explicit CMouse(const GUI::ISystemObject& object) : CMouse(object.GetHandle()) {}

    void MoveTo(const Core::C2DPoint& point) { Send(WM_MOUSEMOVE, point); }
    void Hover(const Core::C2DPoint& point) { Send(WM_MOUSEHOVER, point); }
    void Leave() { SendMessageA(m_window, WM_MOUSELEAVE, 0, 0); }

    void Press(const Core::C2DPoint& point, EButton button = EButton::Left) {
        m_held |= Of(button).flag;
        Send(Of(button).down, point);
    }
    void Release(const Core::C2DPoint& point, EButton button = EButton::Left) {
        m_held &= ~Of(button).flag;
        Send(Of(button).up, point);
    }
    void Click(const Core::C2DPoint& point, EButton button = EButton::Left) {
        MoveTo(point);
        Press(point, button);
        Release(point, button);
    }
    /// As a window that asked for double clicks gets it: a click, the double click, a release.
    void DoubleClick(const Core::C2DPoint& point, EButton button = EButton::Left) {
        Click(point, button);
        m_held |= Of(button).flag;
        Send(Of(button).doubleClick, point);
        Release(point, button);
    }
    void Drag(const Core::C2DPoint& from, const Core::C2DPoint& to, EButton button = EButton::Left) {
        MoveTo(from);
        Press(from, button);
        MoveTo(to);
        Release(to, button);
    }
    /// Positive away from the user.
    void TurnWheel(int notches) { SendMessageA(m_window, WM_MOUSEWHEEL, MAKEWPARAM(m_held, notches * WHEEL_DELTA), 0); }

private:
    struct CButtonMessages {
        WPARAM flag;
        UINT down, up, doubleClick;
    };

    static CButtonMessages Of(EButton button) {
        constexpr CButtonMessages kButtons[] = {{MK_LBUTTON, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
                                                {MK_RBUTTON, WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
                                                {MK_MBUTTON, WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK}};
        return kButtons[static_cast<int>(button)];
    }

    void Send(UINT message, const Core::C2DPoint& point) {
        SendMessageA(m_window, message, m_held, MAKELPARAM(point.x, point.y));
    }

    HWND m_window;
    WPARAM m_held = 0;
};

inline void SendKeyDown(HWND window, int virtualKey, int repeatCount = 1) {
    SendMessageA(window, WM_KEYDOWN, virtualKey, repeatCount);
}

inline void SendKeyUp(HWND window, int virtualKey) { SendMessageA(window, WM_KEYUP, virtualKey, 1); }

/// Down and up, without the character that the key would type.
inline void PressKey(HWND window, int virtualKey) {
    SendKeyDown(window, virtualKey);
    SendKeyUp(window, virtualKey);
}

/// The characters only; "\r" is Enter.
inline void TypeText(HWND window, std::string_view text) {
    for (const unsigned char character : text) SendMessageA(window, WM_CHAR, character, 1);
}

/// Holds VK_SHIFT, VK_CONTROL or VK_MENU down for the messages that are sent meanwhile.
class CScopedKeyDown {
public:
    explicit CScopedKeyDown(int virtualKey) : m_key(virtualKey) { SetState(0x80); }
    CScopedKeyDown(const CScopedKeyDown&) = delete;
    CScopedKeyDown& operator=(const CScopedKeyDown&) = delete;
    ~CScopedKeyDown() { SetState(0); }

private:
    void SetState(BYTE state) const {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[m_key] = state;
        SetKeyboardState(keys);
    }

    int m_key;
};

/// What is on the screen at a point of the window's client area, once waiting paints are done.
inline Graphics::CRGBColor GetWindowPixel(HWND window, const Core::C2DPoint& point) {
    PumpMessages();
    const HDC dc = GetDC(window);
    const COLORREF color = GetPixel(dc, point.x, point.y);
    ReleaseDC(window, dc);
    return Graphics::CRGBColor::FromColorRef(color);
}

/// From the top of the Z order down.
inline std::vector<HWND> GetChildWindows(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

}  // namespace Quarn::Testing
