#pragma once

#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

/// Changes the opacity of a top-level window of the host, and in the end leaves it as it was found. The window may be
/// destroyed first.
class CScopedWindowOpacity {
public:
    explicit CScopedWindowOpacity(HWND window)
        : m_window(window),
          m_wasLayered(IsLayered(window)),
          m_hadAttributes(m_wasLayered && GetLayeredWindowAttributes(window, &m_colorKey, &m_alpha, &m_flags)) {}
    CScopedWindowOpacity(const CScopedWindowOpacity&) = delete;
    CScopedWindowOpacity& operator=(const CScopedWindowOpacity&) = delete;

    ~CScopedWindowOpacity() {
        GUI::Win32SetStyle(m_window, WS_EX_LAYERED, m_wasLayered, GUI::EStyleKind::Extended);
        if (m_hadAttributes) SetLayeredWindowAttributes(m_window, m_colorKey, m_alpha, m_flags);
    }

    static bool IsLayered(HWND window) { return GUI::Win32HasStyle(window, WS_EX_LAYERED, GUI::EStyleKind::Extended); }

    HWND GetWindow() const { return m_window; }
    void SetOpacity(float opacity) { GUI::Win32SetWindowOpacity(m_window, opacity); }

private:
    HWND m_window;
    COLORREF m_colorKey = 0;
    BYTE m_alpha = 0;
    DWORD m_flags = 0;
    bool m_wasLayered;
    bool m_hadAttributes;
};

}  // namespace Quarn::SkinEngine
