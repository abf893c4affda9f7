#include "Quarn/GUI/Native/NativeObject.h"

#include "Quarn/GUI/FrameTimes.h"
#include "Quarn/GUI/Native/Module.h"
#include "Quarn/GUI/Native/Win32Events.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

CNativeObject::~CNativeObject() {
    AbandonWindow();
    m_deleted.Notify();
}

void CNativeObject::AbandonWindow() {
    const HWND window = m_destroying ? nullptr : GetHandle();
    RemoveSubclass();
    Win32DestroyWindow(window);
}

void CNativeObject::SetVisible(bool visible) {
    if (m_visible.exchange(visible) == visible) return;
    GetThreadInvoker().Post([this] { ApplyVisible(); });
    m_visibleChanged.Notify();
}

void CNativeObject::ApplyVisible() { ShowWindow(GetHandle(), IsVisible() ? SW_SHOWNORMAL : SW_HIDE); }

bool CNativeObject::IsShown() const { return IsCreated() && IsWindowVisible(GetHandle()); }

void CNativeObject::Enable(bool enable) {
    if (m_enabled.exchange(enable) == enable) return;
    RequestApplyEnabled();
    m_enableChanged.Notify();
}

void CNativeObject::RequestApplyEnabled() {
    GetThreadInvoker().Post([this] { ApplyEnabled(); });
}

void CNativeObject::ApplyEnabled() { EnableWindow(GetHandle(), IsEnabled()); }

void CNativeObject::BringToFront() { Win32SetZOrder(GetHandle(), HWND_TOP); }

void CNativeObject::SetFocus(bool focus) {
    if (IsCreated() && (focus || HasFocus())) ::SetFocus(focus ? GetHandle() : nullptr);
}

bool CNativeObject::HasFocus() const { return IsCreated() && GetFocus() == GetHandle(); }

void CNativeObject::StoreOpacity(float opacity) {
    const float clamped = ClampOpacity(opacity);
    if (clamped == m_opacity) return;
    m_opacity = clamped;
    ApplyOpacity();
    m_opacityChanged.Notify();
}

C2DSize CNativeObject::GetSize() const {
    if (IsCreated()) return Win32GetWindowRect(GetHandle()).GetSize();
    return {m_size.width == kNoExtent ? 0 : m_size.width, m_size.height == kNoExtent ? 0 : m_size.height};
}

C2DSize CNativeObject::GetClientSize() const {
    return IsCreated() ? Win32GetClientSize(GetHandle()) : CNativeObject::GetSize();
}

void CNativeObject::Destroy() {
    const HWND window = GetHandle();
    if (!window || m_destroying) return;
    // Another thread's window will not report its end in time.
    if (!Win32IsWindowOfThisThread(window)) RemoveSubclass();
    Win32DestroyWindow(window);
}

void CNativeObject::WindowProc(INativeEvent& event) {
    if (!IsCreated() || event.GetHandle() != GetHandle()) return event.SetResult(0);
    const auto procedure = m_previousProcedure ? reinterpret_cast<WNDPROC>(m_previousProcedure) : DefWindowProcA;
    event.SetResult(CallWindowProcA(procedure, GetHandle(), event.GetMessage(), event.GetWParam(), event.GetLParam()));
}

HWND CNativeObject::CreateSystemWindow(unsigned long extendedStyle, const char* className, const char* text,
                                       unsigned long style, HWND parent, HINSTANCE instance, void* parameter) const {
    static_assert(kNoExtent == CW_USEDEFAULT);
    if (IsVisible()) style |= WS_VISIBLE;
    if (!IsEnabled()) style |= WS_DISABLED;
    const CScopedActivationContext context;
    return CreateWindowExA(extendedStyle, className, text, style, m_position.x, m_position.y, m_size.width,
                           m_size.height, parent, nullptr, instance, parameter);
}

void CNativeObject::Subclass(HWND window, std::intptr_t procedure, void* object) {
    RemoveSubclass();
    const std::intptr_t previous = SetWindowLongPtrA(window, GWLP_WNDPROC, procedure);
    m_previousProcedure = previous == procedure ? 0 : previous;
    SetObjectProperty(object, window, m_property);
    m_handle = window;
    m_invoker.SetWindow(window);
    m_timers.StartTimers();
}

void CNativeObject::RemoveSubclass() {
    const HWND window = m_handle.exchange(nullptr);
    if (!window) return;
    if (m_previousProcedure) SetWindowLongPtrA(window, GWLP_WNDPROC, m_previousProcedure);
    SetObjectProperty(nullptr, window, m_property);
    m_destroying = false;
    m_windowLifetime.Renew();
    m_invoker.SetWindow(nullptr);
    m_invoker.FreePending();
}

namespace {

// Each thread's own, as its windows' messages are.
thread_local std::uint64_t messageCount = 0;

}  // namespace

std::uint64_t CNativeObject::GetMessageCount() { return messageCount; }

void CNativeObject::RunPipeline(INativeEvent& event) {
    ++messageCount;
    const CLifetimeWatch window = WatchWindow();
    bool enableChanged = false;
    if (event.GetMessage() == WM_ENABLE) {
        const bool enabled = CWin32EnableEvent(event).IsEnabled();
        enableChanged = m_enabled.exchange(enabled) != enabled;
    }

    if (PreProcessMessage(event) && window.IsAlive()) Dispatch(event);
    if (window.IsAlive() && enableChanged) m_enableChanged.Notify();
    if (window.IsAlive()) PostProcessMessage(event);
    if (window.IsAlive()) m_nativeEvents.Notify(Private::CEvent(event));
    if (window.IsAlive() && event.GetMessage() == WM_NCDESTROY) RemoveSubclass();
}

bool CNativeObject::PreProcessMessage(INativeEvent& event) {
    switch (event.GetMessage()) {
        case WM_DESTROY:
            m_destroying = true;
            m_invoker.SetWindow(nullptr);
            return true;
        case WM_MOVE: m_position = GetPosition(); return true;
        case WM_SIZE: m_size = GetSize(); return true;
        case WM_TIMER: {
            const CFrameStageTimer timer(EFrameStage::Timers);
            m_timers.OnTimer(event.GetWParam());
            return true;
        }
        default: {
            const CFrameStageTimer timer(EFrameStage::Timers);
            return !m_invoker.RunPending(event);
        }
    }
}

void CNativeObject::PostProcessMessage(INativeEvent& event) {
    switch (event.GetMessage()) {
        case WM_DESTROY: return m_destroyed.Notify();
        case WM_SIZE: return m_sizeChanged.Notify();
        case WM_SETFOCUS:
        case WM_KILLFOCUS: return m_focusChanged.Notify();
    }
}

}  // namespace Quarn::GUI
