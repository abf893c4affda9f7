#include "Quarn/GUI/Native/Widget.h"

#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/Native/Module.h"
#include "Quarn/GUI/Native/WidgetPainter.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/GUI/Native/Win32Events.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/Graphics/KeptPixels.h"
#include "Quarn/System/AllocationGuard.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "Quarn/System/ModuleFileName.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

/// The system puts a new child below its siblings.
void RaiseNewChild(HWND window) {
    if (!Win32IsChildWindow(window)) return;
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
                 SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOCOPYBITS | SWP_NOOWNERZORDER |
                     SWP_DEFERERASE | SWP_ASYNCWINDOWPOS);
}

}  // namespace

/// The window classes of CreateChildWindow. Their procedure only waits for WM_CREATE to hand the window to its widget.
struct CChildWindowClass {
    static std::string Register(const CChildWindowOptions& options) {
        WNDCLASSA description{};
        description.style = options.classStyle | (options.doubleClicks ? CS_DBLCLKS : 0);
        description.lpfnWndProc = Procedure;
        std::string suffix =
            options.doubleClicks ? "::_Quarn_GUI_DoubleClickChildWindowClass64_" : "::_Quarn_GUI_ChildWindowClass64_";
        // Under one name, the first style to be asked for would be every later window's too.
        if (options.classStyle != 0) suffix += std::to_string(options.classStyle);
        return CWin32WindowClassManager::GetInstance().RegisterModuleClass(suffix.c_str(), description);
    }

    static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const System::CFloatingPointGuard floatingPoint;
        auto* const widget = static_cast<CWidget*>(Win32GetCreationParameter(message, lParam));
        if (!widget || FindWidget(window)) return DefWindowProcA(window, message, wParam, lParam);
        widget->Attach(window);
        CWin32NativeEvent event(window, message, wParam, lParam);
        if (!System::GuardAllocation("creating a widget", [&] { widget->ProcessMessage(event); })) {
            return DefWindowProcA(window, message, wParam, lParam);
        }
        RaiseNewChild(window);
        return event.GetResult();
    }
};

CWidget::CWidget() : m_painter(std::make_unique<CWidgetPainter>(*this)) {
    CWidgetBase::SetCursor(CCursor::Create(ECursorKind::Normal).get());
}

CWidget::~CWidget() = default;

bool CWidget::CreateInParentWidget(IWindow& host) {
    IWidget* const parent = WidgetFromHandle(host.GetHandle());
    const bool created = parent && Create(*parent);
    host.SetContentWidget(Core::TOwnership<IWidget>(*this));
    return created;
}

bool CWidget::CreateAtParentOffset(ILightWidget& parent) {
    IWidget* const host = parent.GetHostHandle();
    if (!host) return false;
    Move(parent.GetPositionInHost());
    return Create(*host);
}

bool CWidget::CreateChildWindow(HWND parent, const CChildWindowOptions& options) {
    Destroy();
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (options.clipChildren ? WS_CLIPCHILDREN : 0);
    return CreateSystemWindow(0, CChildWindowClass::Register(options).c_str(), nullptr, style, parent,
                              System::GetThisModule(), this);
}

bool CWidget::CreateNativeChild(unsigned long extendedStyle, const char* className, const char* text,
                                unsigned long style, IWidget* parent) {
    Destroy();
    const HWND window = CreateSystemWindow(extendedStyle, className, text, style,
                                           parent ? parent->GetHandle() : nullptr, nullptr, nullptr);
    if (!window) return false;
    Attach(window);
    RaiseNewChild(window);
    m_previousPlace = {GetPosition(), GetSize()};
    return true;
}

bool CWidget::IsShown() const {
    if (CWidgetBase::IsShown()) return true;
    // Whoever finds the widget hidden drops a change of its picture unreported, and nothing tells a widget that an
    // ancestor is shown again.
    m_painter->MarkAllStale();
    return false;
}

bool CWidget::IsTransparent() const {
    const Graphics::I2DGraphics* const graphics = GetConstGraphics();
    return (GetOpacity() < 1.0f || (graphics && graphics->IsTransparent())) && Win32IsChildWindow(GetHandle());
}

void CWidget::SetSize(const C2DSize& size) {
    // A window's graphics follow its WM_SIZE.
    if (Graphics::I2DGraphics* const graphics = IsCreated() ? nullptr : GetGraphics()) graphics->SetSize(size);
    CWidgetBase::SetSize(size);
}

void CWidget::InvalidateNativeRect(const C2DRectangle& rectangle, bool erase) {
    CWidgetBase::InvalidateNativeRect(rectangle, erase);
    m_painter->MarkStale(rectangle);
}

void CWidget::SetOffscreenType(EOffscreenType type) { m_painter->SetOffscreenType(type); }

bool CWidget::AcceptsPoint(const C2DPoint& point) const {
    if (!IsMouseSensitive()) return false;
    const Graphics::I2DGraphics* const graphics = GetConstGraphics();
    return !graphics || !IsTransparent() || GetCapture() == GetHandle() || graphics->HitTest(point);
}

std::shared_ptr<Graphics::CPixelAllowance> CWidget::GetPixelAllowance() {
    if (m_allowanceWay.allowance && m_allowanceWay.Leads(GetHandle())) return m_allowanceWay.allowance;
    CWidget* outermost = this;
    m_allowanceWay.windows.assign(1, GetHandle());
    m_allowanceWay.endsAtForeign = false;
    for (HWND window = GetHandle(); window && Win32IsChildWindow(window);) {
        window = GetParent(window);
        m_allowanceWay.windows.push_back(window);
        auto* const parent = dynamic_cast<CWidget*>(FindWidget(window));
        if (!parent) {
            m_allowanceWay.endsAtForeign = true;
            break;
        }
        outermost = parent;
    }
    std::shared_ptr<Graphics::CPixelAllowance>& allowance = outermost->m_pixelAllowance;
    if (!allowance) allowance = std::make_shared<Graphics::CPixelAllowance>(Graphics::CPixelAllowance::kWindowPixels);
    m_allowanceWay.allowance = allowance;
    return allowance;
}

bool CWidget::SAllowanceWay::Leads(HWND window) const {
    if (windows.empty() || windows.front() != window) return false;
    // Each step is the one that the walk took: from a child window to its parent.
    for (std::size_t i = 1; i < windows.size(); ++i) {
        if (!windows[i - 1] || !Win32IsChildWindow(windows[i - 1]) || GetParent(windows[i - 1]) != windows[i]) {
            return false;
        }
    }
    // And the walk stops where it did: at a window that is none of our widgets, which it stays while it lives, or at
    // one that has no parent to go on to.
    return endsAtForeign || !windows.back() || !Win32IsChildWindow(windows.back());
}

void CWidget::Dispatch(INativeEvent& event) {
    switch (event.GetMessage()) {
        case WM_CREATE: return event.SetResult(GetEventsTarget().OnOpen(CWin32OpenEvent(event)) ? 0 : -1);
        case WM_DESTROY: return HandleDestroy(event);
        case WM_MOVE: InvalidateOldAndNewPlace(); return GetEventsTarget().OnMove(CWin32PositionEvent(event));
        case WM_SIZE: return HandleSize(event);
        case WM_ENABLE: return GetEventsTarget().OnEnable(CWin32EnableEvent(event));
        default:
            if (!DispatchMouse(event) && !DispatchKeyboard(event) && !DispatchPainting(event)) WindowProc(event);
    }
}

void CWidget::HandleDestroy(INativeEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    ReleaseCaptureOfFamily();
    if (!window.IsAlive()) return;
    // The releases and the leave that are still due will not come to the next window.
    m_leftPressed = m_rightPressed = m_middlePressed = m_mouseOver = false;
    m_previousPlace = {};
    m_painter->MarkAllStale();
    GetEventsTarget().OnClose(Private::CEvent(event));
}

void CWidget::ReleaseCaptureOfFamily() {
    // Children hear of their destruction after their parent, whose owner may delete their contents in between.
    const HWND capture = GetCapture();
    if (capture && (capture == GetHandle() || IsChild(GetHandle(), capture))) ReleaseCapture();
}

void CWidget::HandleSize(INativeEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    const CWin32SizeEvent size(event);
    if (Graphics::I2DGraphics* const graphics = GetGraphics()) graphics->SetSize(size.GetSize());
    if (!window.IsAlive()) return;
    m_painter->MarkAllStale();
    InvalidateOldAndNewPlace();
    GetEventsTarget().OnSize(size);
}

void CWidget::InvalidateOldAndNewPlace() {
    const C2DRectangle oldPlace = std::exchange(m_previousPlace, {GetPosition(), GetSize()});
    if (IsTopLevel() || !IsShown()) return;
    // The system looks after a parent that is not ours.
    if (IWidget* const parent = FindWidget(GetParent(GetHandle()))) parent->InvalidateRect(oldPlace);
    InvalidateRect(C2DRectangle(GetClientSize()));
}

bool CWidget::DispatchMouse(INativeEvent& event) {
    const CWin32MouseEvent mouse(event);
    switch (event.GetMessage()) {
        case WM_CAPTURECHANGED:
            if (!CapturesMouse() || reinterpret_cast<HWND>(event.GetLParam()) == GetHandle()) return false;
            CancelPresses();
            break;
        case WM_NCHITTEST:
            if (AcceptsPoint(Win32MapPoint(mouse.GetPosition(), nullptr, GetHandle()))) return false;
            event.SetResult(HTTRANSPARENT);
            break;
        case WM_MOUSEMOVE: HandleMouseMove(mouse); break;
        case WM_MOUSEHOVER: GetMouseTarget().OnMouseHover(mouse); break;
        case WM_MOUSELEAVE: HandleMouseLeave(mouse); break;
        case WM_MOUSEWHEEL: GetMouseTarget().OnMouseWheel(CWin32MouseWheelEvent(event)); break;
        case WM_LBUTTONDOWN: HandlePress(m_leftPressed, &IMouseTarget::OnLeftButtonDown, mouse); break;
        case WM_RBUTTONDOWN: HandlePress(m_rightPressed, &IMouseTarget::OnRightButtonDown, mouse); break;
        case WM_MBUTTONDOWN: HandlePress(m_middlePressed, nullptr, mouse); break;
        case WM_LBUTTONUP:
            HandleRelease(m_leftPressed, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick, mouse);
            break;
        case WM_RBUTTONUP:
            HandleRelease(m_rightPressed, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick, mouse);
            break;
        case WM_MBUTTONUP: HandleRelease(m_middlePressed, nullptr, nullptr, mouse); break;
        case WM_LBUTTONDBLCLK: GetMouseTarget().OnLeftDoubleClick(mouse); break;
        case WM_RBUTTONDBLCLK: GetMouseTarget().OnRightDoubleClick(mouse); break;
        default: return false;
    }
    return true;
}

void CWidget::HandleMouseMove(const IMouseEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    m_lastMousePosition = event.GetPosition();
    if (!std::exchange(m_mouseOver, true)) {
        GetMouseTarget().OnMouseEnter(event);
        if (window.IsAlive()) m_mouseOverChanged.Notify();
    }
    if (window.IsAlive()) GetMouseTarget().OnMouseMove(event);
    if (window.IsAlive() && IsAnyButtonPressed()) GetMouseTarget().OnMouseDrag(event);
}

void CWidget::HandleMouseLeave(const IMouseEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    m_mouseOver = false;
    GetMouseTarget().OnMouseLeave(event);
    if (window.IsAlive()) m_mouseOverChanged.Notify();
}

void CWidget::HandlePress(bool& pressed, MouseHandler onDown, const IMouseEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    pressed = true;
    m_lastMousePosition = event.GetPosition();
    if (onDown) (GetMouseTarget().*onDown)(event);
    if (window.IsAlive() && IsMouseSensitive()) SetFocus(true);
    if (window.IsAlive() && CapturesMouse()) SetCapture(GetHandle());
}

void CWidget::HandleRelease(bool& pressed, MouseHandler onUp, MouseHandler onClick, const IMouseEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    const bool wasPressed = std::exchange(pressed, false);
    if (onUp) (GetMouseTarget().*onUp)(event);
    if (window.IsAlive() && CapturesMouse() && !IsAnyButtonPressed()) ReleaseCapture();
    if (window.IsAlive() && wasPressed && onClick) (GetMouseTarget().*onClick)(event);
}

void CWidget::CancelPresses() {
    if (!IsAnyButtonPressed()) return;
    const CLifetimeWatch window = WatchWindow();
    const bool left = std::exchange(m_leftPressed, false);
    const bool right = std::exchange(m_rightPressed, false);
    m_middlePressed = false;

    CWin32NativeEvent leftUp(GetHandle(), WM_CAPTURECHANGED, right ? MK_RBUTTON : 0, 0);
    CWin32NativeEvent allUp(GetHandle(), WM_CAPTURECHANGED, 0, 0);
    // The leave comes first, since a button that is released under the pointer acts.
    HandleMouseLeave(CWin32MouseEvent(allUp, m_lastMousePosition));
    if (window.IsAlive() && left) GetMouseTarget().OnLeftButtonUp(CWin32MouseEvent(leftUp, m_lastMousePosition));
    if (window.IsAlive() && right) GetMouseTarget().OnRightButtonUp(CWin32MouseEvent(allUp, m_lastMousePosition));
}

bool CWidget::DispatchKeyboard(INativeEvent& event) {
    const EKeyboardOutcome outcome =
        DispatchKeyboardMessage(event, GetKeyboardTarget(), m_defaultKeyboardTarget, WatchWindow());
    if (const HWND parent = outcome == EKeyboardOutcome::KeyRefused ? GetParent(GetHandle()) : nullptr) {
        PostMessageA(parent, event.GetMessage(), event.GetWParam(), event.GetLParam());
    }
    return outcome != EKeyboardOutcome::NotHandled;
}

bool CWidget::DispatchPainting(INativeEvent& event) {
    const unsigned message = event.GetMessage();
    if (message != WM_PAINT && message != WM_ERASEBKGND && message != WM_PRINTCLIENT) return false;
    Graphics::I2DGraphics* const graphics = GetGraphics();
    if (!graphics && (message != WM_PAINT || !IsTransparent())) return false;
    // What the widgets keep while they are drawn is their window's.
    const Graphics::CPixelAllowance::CScope allowance(GetPixelAllowance());
    if (message == WM_PAINT) {
        m_painter->Paint();
        return true;
    }

    const auto dc = reinterpret_cast<HDC>(event.GetWParam());
    if (message == WM_PRINTCLIENT) {
        if (!DrawIntoDeviceContext(*graphics, dc)) m_painter->ReportShortage();
        return true;
    }
    // Switched off meanwhile, so that drawing cannot come back here.
    if (std::exchange(m_paintOnErase, false)) {
        if (!DrawIntoDeviceContext(*graphics, dc)) m_painter->ReportShortage();
        m_paintOnErase = true;
    }
    event.SetResult(TRUE);
    return true;
}

}  // namespace Quarn::GUI
