#include "QuarnExt/DXPlugin/Base/PrivateWindow.h"

#include "Quarn/System/FloatingPointGuard.h"
#include "Quarn/System/ModuleFileName.h"

namespace QuarnExt::DXPlugin {

using Quarn::System::GetThisModule;

bool CPrivateWindow::Create(const CDescription& description) {
    Destroy();
    m_className = description.className;

    WNDCLASSA windowClass{};
    windowClass.style = description.classStyle;
    windowClass.lpfnWndProc = Dispatch;
    windowClass.hInstance = GetThisModule();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = m_className.c_str();
    // Fails, harmlessly, while the class has another window.
    RegisterClassA(&windowClass);

    return CreateWindowExA(0, m_className.c_str(), description.title, description.style, description.position.x,
                           description.position.y, description.size.cx, description.size.cy, description.parent,
                           nullptr, GetThisModule(), this) != nullptr;
}

void CPrivateWindow::Destroy() {
    if (m_handle) {
        // The window must not reach this object again, even if it outlives it because this is not its thread.
        SetWindowLongPtrA(m_handle, GWLP_USERDATA, 0);
        DestroyWindow(m_handle);
        m_handle = nullptr;
    }
    if (!m_className.empty()) UnregisterClassA(m_className.c_str(), GetThisModule());
}

LRESULT CALLBACK CPrivateWindow::Dispatch(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    const Quarn::System::CFloatingPointGuard floatingPoint;
    if (message == WM_NCCREATE) {
        auto* created = static_cast<CPrivateWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        created->m_handle = handle;
        SetWindowLongPtrA(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }

    auto* window = reinterpret_cast<CPrivateWindow*>(GetWindowLongPtrA(handle, GWLP_USERDATA));
    if (window && message == WM_NCDESTROY) window->m_handle = nullptr;
    return window && window->OnMessage(message) ? 0 : DefWindowProcA(handle, message, wParam, lParam);
}

}  // namespace QuarnExt::DXPlugin
