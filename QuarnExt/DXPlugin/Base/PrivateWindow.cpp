#include "QuarnExt/DXPlugin/Base/PrivateWindow.h"

#include <map>
#include <mutex>
#include <utility>

#include "Quarn/System/FloatingPointGuard.h"
#include "Quarn/System/ModuleFileName.h"

namespace QuarnExt::DXPlugin {

using Quarn::System::GetThisModule;

namespace {

/// How many private windows hold each class of the module, keyed by the class name. The last to let go unregisters
/// the class, so that a window that another thread is creating never loses it between the registration and the
/// creation. [any thread, under its own lock]
class CClassUsers {
public:
    static CClassUsers& GetInstance() {
        static CClassUsers instance;
        return instance;
    }

    void Add(const WNDCLASSA& windowClass) {
        const std::scoped_lock lock(m_lock);
        ++m_users[windowClass.lpszClassName];
        // Fails, harmlessly, while the class is registered already.
        RegisterClassA(&windowClass);
    }

    /// Fails to unregister, harmlessly, while the class still has a window, as one that another thread owns may.
    void Remove(const std::string& className) {
        const std::scoped_lock lock(m_lock);
        const auto found = m_users.find(className);
        if (found == m_users.end() || --found->second > 0) return;
        m_users.erase(found);
        UnregisterClassA(className.c_str(), GetThisModule());
    }

private:
    std::mutex m_lock;
    std::map<std::string, int> m_users;
};

}  // namespace

bool CPrivateWindow::Create(const CDescription& description) {
    Destroy();
    m_className = description.className;

    WNDCLASSA windowClass{};
    windowClass.style = description.classStyle;
    windowClass.lpfnWndProc = Dispatch;
    windowClass.hInstance = GetThisModule();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = m_className.c_str();
    CClassUsers::GetInstance().Add(windowClass);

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
    if (!m_className.empty()) CClassUsers::GetInstance().Remove(std::exchange(m_className, {}));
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
