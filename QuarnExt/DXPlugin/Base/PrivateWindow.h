#pragma once

#include <string>

#include "Quarn/System/Win32.h"

namespace QuarnExt::DXPlugin {

/// A window that its owner creates and destroys, with a class that stays registered only while some private window
/// holds it: the system does not unregister the classes of a DLL that it unloads. Windows of one class may live on
/// several threads. [the window's thread]
class CPrivateWindow {
public:
    struct CDescription {
        std::string className;
        UINT classStyle = 0;
        const char* title = "";
        DWORD style = 0;
        POINT position = {CW_USEDEFAULT, CW_USEDEFAULT};
        SIZE size = {CW_USEDEFAULT, CW_USEDEFAULT};
        HWND parent = nullptr;
    };

    CPrivateWindow() = default;
    CPrivateWindow(const CPrivateWindow&) = delete;
    CPrivateWindow& operator=(const CPrivateWindow&) = delete;
    virtual ~CPrivateWindow() { Destroy(); }

    /// Replaces the window that it has, if any.
    bool Create(const CDescription& description);
    void Destroy();
    /// Null without a window, also once its parent has taken it along.
    HWND GetHandle() const { return m_handle; }

protected:
    /// Sees each message from creation on. Returns false to leave it to the system; a handled message answers 0.
    virtual bool OnMessage(UINT) { return false; }

private:
    static LRESULT CALLBACK Dispatch(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_handle = nullptr;
    std::string m_className;
};

}  // namespace QuarnExt::DXPlugin
