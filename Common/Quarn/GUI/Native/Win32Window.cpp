#include "Quarn/GUI/Native/Win32Window.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Quarn/Core/Lock.h"
#include "Quarn/Core/Numeric.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/System/CriticalSection.h"

namespace Quarn::GUI {
namespace {

int GetStyleIndex(EStyleKind kind) { return kind == EStyleKind::Extended ? GWL_EXSTYLE : GWL_STYLE; }

std::intptr_t GetWindowProcedure(HWND window) { return GetWindowLongPtrA(window, GWLP_WNDPROC); }

/// What SetObjectProperty stored, kept in this process, since every reading of a property asks the system's server and
/// a frame reads the properties of its windows many times.
///
/// A window may die without its object hearing of it, when its thread ends or another procedure above ours keeps its
/// WM_NCDESTROY, and a later window may get the same handle. A record is therefore trusted only while the window
/// belongs to the thread that it had and runs a procedure that was in place when one of its properties was set: a
/// window that dies answers neither, and a later window gets our procedure only when it gets its property too. Anything
/// else is asked of the system. The instance is the process's. [any thread, under m_lock]
class CObjectProperties {
public:
    /// Null once the module's static objects are being destroyed.
    static CObjectProperties* GetInstance() {
        static CObjectProperties instance;
        return alive ? &instance : nullptr;
    }

    CObjectProperties(const CObjectProperties&) = delete;
    CObjectProperties& operator=(const CObjectProperties&) = delete;

    /// Null when nothing is known for sure.
    void* Find(HWND window, const char* name) const {
        const std::intptr_t procedure = GetWindowProcedure(window);
        const DWORD thread = procedure ? GetWindowThreadProcessId(window, nullptr) : 0;
        if (!thread) return nullptr;
        const Core::CAutoLock lock(m_lock);
        const auto found = m_windows.find(window);
        if (found == m_windows.end() || found->second.thread != thread) return nullptr;
        const std::vector<CProperty>& properties = found->second.properties;
        if (std::ranges::find(properties, procedure, &CProperty::procedure) == properties.end()) return nullptr;
        const auto named = std::ranges::find(properties, std::string_view(name), &CProperty::name);
        return named == properties.end() ? nullptr : named->object;
    }

    /// The window must be of this process.
    void Remember(HWND window, const char* name, void* object) {
        const std::intptr_t procedure = GetWindowProcedure(window);
        const DWORD thread = GetWindowThreadProcessId(window, nullptr);
        const Core::CAutoLock lock(m_lock);
        CWindow& record = m_windows[window];
        // A window that died unheard may have left a record under the handle.
        if (record.thread != thread) record = {thread, {}};
        std::erase_if(record.properties, [&](const CProperty& property) { return property.name == name; });
        record.properties.push_back({name, object, procedure});
    }

    /// Whether a window other than `except` that had a property set lies under the parent.
    bool HasChildOtherThan(HWND parent, HWND except) const {
        const Core::CAutoLock lock(m_lock);
        return std::ranges::any_of(m_windows, [&](const auto& known) {
            return known.first != except && GetAncestor(known.first, GA_PARENT) == parent;
        });
    }

    void Forget(HWND window, const char* name) {
        const Core::CAutoLock lock(m_lock);
        const auto found = m_windows.find(window);
        if (found == m_windows.end()) return;
        std::erase_if(found->second.properties, [&](const CProperty& property) { return property.name == name; });
        if (found->second.properties.empty()) m_windows.erase(found);
    }

private:
    struct CProperty {
        std::string name;
        void* object;
        std::intptr_t procedure;  // the window's when the property was set
    };
    struct CWindow {
        DWORD thread = 0;
        std::vector<CProperty> properties;
    };

    CObjectProperties() { alive = true; }
    ~CObjectProperties() { alive = false; }

    static inline std::atomic<bool> alive = false;
    mutable System::CCriticalSection m_lock;
    std::map<HWND, CWindow> m_windows;
};

}  // namespace

bool Win32HasStyle(HWND window, unsigned long flags, EStyleKind kind) {
    return static_cast<DWORD>(GetWindowLongA(window, GetStyleIndex(kind))) & flags;
}

void Win32SetStyle(HWND window, unsigned long flags, bool set, EStyleKind kind) {
    const auto style = static_cast<DWORD>(GetWindowLongA(window, GetStyleIndex(kind)));
    const DWORD wanted = set ? style | flags : style & ~flags;
    if (wanted != style) SetWindowLongA(window, GetStyleIndex(kind), static_cast<LONG>(wanted));
}

bool Win32IsChildWindow(HWND window) { return Win32HasStyle(window, WS_CHILD); }

HWND Win32GetTopLevelWindow(HWND window) {
    while (Win32IsChildWindow(window)) window = GetParent(window);
    return window;
}

C2DRectangle Win32GetWindowRect(HWND window) {
    RECT rect{};
    return GetWindowRect(window, &rect) ? Graphics::FromRECT(rect) : C2DRectangle{};
}

C2DRectangle Win32GetClientArea(HWND window) {
    if (!IsWindow(window)) return {};
    return {Win32MapPoint({}, window, nullptr) - Win32GetWindowRect(window).GetTopLeft(), Win32GetClientSize(window)};
}

C2DSize Win32GetClientSize(HWND window) {
    RECT rect{};
    return GetClientRect(window, &rect) ? Graphics::FromRECT(rect).GetSize() : C2DSize{};
}

C2DPoint Win32GetPositionInParent(HWND window) {
    const HWND parent = Win32IsChildWindow(window) ? GetParent(window) : nullptr;
    return Win32MapPoint(Win32GetWindowRect(window).GetTopLeft(), nullptr, parent);
}

C2DPoint Win32MapPoint(const C2DPoint& point, HWND from, HWND to) {
    POINT mapped{point.x, point.y};
    MapWindowPoints(from, to, &mapped, 1);
    return {mapped.x, mapped.y};
}

void Win32MoveWindowTo(HWND window, const C2DPoint& position) {
    if (position == Win32GetPositionInParent(window)) return;
    const C2DSize size = Win32GetWindowRect(window).GetSize();
    MoveWindow(window, position.x, position.y, size.width, size.height, TRUE);
}

void Win32MoveWindowBy(HWND window, const C2DPoint& delta) {
    Win32MoveWindowTo(window, Win32GetPositionInParent(window) + delta);
}

void Win32MoveChildWindowBy(HWND window, const C2DPoint& delta) {
    if (Win32IsChildWindow(window)) Win32MoveWindowBy(window, delta);
}

void Win32ResizeWindow(HWND window, const C2DSize& size) {
    if (size == Win32GetWindowRect(window).GetSize()) return;
    SetWindowPos(window, nullptr, 0, 0, size.width, size.height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Win32SetZOrder(HWND window, HWND after) {
    SetWindowPos(window, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
}

void Win32SetWindowOpacity(HWND window, float opacity) {
    constexpr int kOpaque = 255;
    const int alpha = std::clamp(Core::SaturateToInt(opacity * kOpaque), 0, kOpaque);
    Win32SetStyle(window, WS_EX_LAYERED, alpha < kOpaque, EStyleKind::Extended);
    if (alpha < kOpaque) SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

std::string Win32GetWindowText(HWND window) {
    std::string text(GetWindowTextLengthA(window) + 1, '\0');
    text.resize(GetWindowTextA(window, text.data(), static_cast<int>(text.size())));
    return text;
}

void* Win32GetCreationParameter(unsigned message, std::intptr_t lParam) {
    return message == WM_CREATE && lParam ? reinterpret_cast<const CREATESTRUCTA*>(lParam)->lpCreateParams : nullptr;
}

int Win32HitTest(HWND window, const C2DPoint& point) {
    const C2DPoint onScreen = Win32MapPoint(point, window, nullptr);
    return static_cast<int>(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(onScreen.x, onScreen.y)));
}

void Win32DestroyWindow(HWND window) {
    if (!IsWindow(window) || DestroyWindow(window)) return;
    // Taken from the system's module: the address of the imported function is a stub inside ours.
    const FARPROC systemProcedure = GetProcAddress(GetModuleHandleA("user32.dll"), "DefWindowProcA");
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(systemProcedure));
    PostMessageA(window, WM_CLOSE, 0, 0);
}

void* FindKnownObjectProperty(HWND window, const char* name) {
    const CObjectProperties* const known = CObjectProperties::GetInstance();
    return known ? known->Find(window, name) : nullptr;
}

void* GetObjectProperty(HWND window, const char* name) {
    if (void* const object = FindKnownObjectProperty(window, name)) return object;
    const HGLOBAL block = Win32IsWindowOfThisProcess(window) ? GetPropA(window, name) : nullptr;
    void* const* const stored = block ? static_cast<void**>(GlobalLock(block)) : nullptr;
    if (!stored) return nullptr;
    void* const object = *stored;
    GlobalUnlock(block);
    return object;
}

void SetObjectProperty(void* object, HWND window, const char* name) {
    CObjectProperties* const known = CObjectProperties::GetInstance();
    if (known) known->Forget(window, name);
    if (const HGLOBAL previous = RemovePropA(window, name)) GlobalFree(previous);
    if (!object) return;
    // A fixed block is its own address.
    const HGLOBAL block = GlobalAlloc(GPTR, sizeof(object));
    if (!block) return;
    *static_cast<void**>(block) = object;
    if (!SetPropA(window, name, block)) return static_cast<void>(GlobalFree(block));
    if (known && Win32IsWindowOfThisProcess(window)) known->Remember(window, name, object);
}

bool HasObjectPropertyChild(HWND parent, HWND except) {
    const CObjectProperties* const known = CObjectProperties::GetInstance();
    return !known || known->HasChildOtherThan(parent, except);
}

bool Win32IsWindowOfThisThread(HWND window) {
    return GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId();
}

bool Win32IsWindowOfThisProcess(HWND window) {
    DWORD process = 0;
    return window && GetWindowThreadProcessId(window, &process) && process == GetCurrentProcessId();
}

}  // namespace Quarn::GUI
