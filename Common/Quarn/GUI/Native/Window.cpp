#include "Quarn/GUI/Native/Window.h"

#include <algorithm>

#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/Native/Module.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/GUI/Native/Win32Events.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/AllocationGuard.h"
#include "Quarn/System/FloatingPointGuard.h"
#include "Quarn/System/ModuleFileName.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {
namespace {

constexpr const char* kWindowProperty = "_CWindowBase::Ptr_";

/// New children go on top, so the order of creation runs up the Z order.
HWND GetNeighbor(HWND window, bool backwards) {
    const HWND neighbor = GetWindow(window, backwards ? GW_HWNDNEXT : GW_HWNDPREV);
    return neighbor ? neighbor : GetWindow(window, backwards ? GW_HWNDFIRST : GW_HWNDLAST);
}

bool IsAboutToHide(const INativeEvent& event) {
    return event.GetMessage() == WM_WINDOWPOSCHANGING &&
           (reinterpret_cast<const WINDOWPOS*>(event.GetLParam())->flags & SWP_HIDEWINDOW);
}

void DispatchMessagesWhile(const CLifetimeWatch& window) {
    while (window.IsAlive()) {
        MSG message;
        if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Peeking delivers the messages that other threads send, and one of them may have closed the window.
            if (window.IsAlive()) WaitMessage();
        } else if (message.message == WM_QUIT) {
            return PostQuitMessage(static_cast<int>(message.wParam));
        } else {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }
}

}  // namespace

struct CTopLevelWindowClass {
    /// The class's own procedure, which only waits for WM_CREATE to hand the window to its object.
    static LRESULT CALLBACK CreationWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const System::CFloatingPointGuard floatingPoint;
        auto* const object = static_cast<CWindowBase*>(Win32GetCreationParameter(message, lParam));
        if (!object || CWindowBase::FromHandle(window)) return DefWindowProcA(window, message, wParam, lParam);
        object->Attach(window);
        return SubclassWindowProc(window, message, wParam, lParam);
    }

    static LRESULT CALLBACK SubclassWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        const System::CFloatingPointGuard floatingPoint;
        CWindowBase* const object = CWindowBase::FromHandle(window);
        if (!object) return DefWindowProcA(window, message, wParam, lParam);
        CWin32NativeEvent event(window, message, wParam, lParam);
        // What failed is left to the system, which at least validates a paint.
        if (!System::GuardAllocation("handling a window's message", [&] { object->HandleMessage(event); })) {
            return DefWindowProcA(window, message, wParam, lParam);
        }
        return event.GetResult();
    }
};

HWND CWindowRoot::GetOwnerHandle() const { return IsCreated() ? GetWindow(GetHandle(), GW_OWNER) : nullptr; }

void CWindowRoot::SetPosition(const C2DPoint& position) {
    m_position = position;
    Win32MoveWindowTo(GetHandle(), position);
}

C2DPoint CWindowRoot::GetPosition() const { return IsCreated() ? Win32GetPositionInParent(GetHandle()) : m_position; }

bool CWindowRoot::IsTransparent() const { return Win32HasStyle(GetHandle(), WS_EX_LAYERED, EStyleKind::Extended); }

void CWindowRoot::ApplyOpacity() { Win32SetWindowOpacity(GetHandle(), GetOpacity()); }

void CWindowRoot::SetSize(const C2DSize& size) {
    m_size = size;
    Win32ResizeWindow(GetHandle(), size);
}

C2DRectangle CWindowRoot::GetClientArea() const { return Win32GetClientArea(GetHandle()); }

void CWindowRoot::SetTopMost() { Win32SetZOrder(GetHandle(), HWND_TOPMOST); }

void CWindowRoot::SetTitle(const char* title) {
    m_title = title ? title : "";
    if (IsCreated()) SetWindowTextA(GetHandle(), m_title.c_str());
}

const char* CWindowRoot::GetTitle() const {
    if (IsCreated()) m_title = Win32GetWindowText(GetHandle());
    return m_title.c_str();
}

IWidget* CWindowRoot::GetContentWidget() const {
    IWidget* const content = GetLiveContent();
    return content ? content : WidgetFromHandle(GetHandle());
}

void CWindowRoot::SetContentWidget(Core::TOwnership<IWidget> content) {
    m_contentSizeListener.Reset();
    m_content = std::move(content);
    if (!m_content) return;
    ReparentNativeWindow(m_content->GetHandle(), GetHandle());
    m_contentSizeListener = {m_content->GetSizeChangedEvent(), [this] { FitToContent(); }};
}

void CWindowRoot::FitToContent() {
    const IWidget* const content = GetLiveContent();
    // A minimised window has no client area to compare with.
    if (content && !IsIconic(GetHandle())) SetSize(GetSize() + content->GetSize() + -GetClientSize());
}

CWindowBase::CWindowBase() : CWindowRoot(kWindowProperty) {}

// Before the content goes: the window must not hear of that through an object that is half destroyed.
CWindowBase::~CWindowBase() { Detach(); }

CWindowBase* CWindowBase::FromHandle(HWND window) {
    return static_cast<CWindowBase*>(GetObjectProperty(window, kWindowProperty));
}

void CWindowBase::Attach(HWND window) {
    // The widget view goes underneath us. It reflects the notifications of the controls in the window.
    if (const IWidget* const view = WidgetFromHandle(window)) {
        m_viewSizeListener = {view->GetSizeChangedEvent(), [this] { FitToContent(); }};
    }
    Subclass(window, reinterpret_cast<std::intptr_t>(&CTopLevelWindowClass::SubclassWindowProc), this);
    ApplyOpacity();
}

void CWindowBase::Detach() {
    m_viewSizeListener.Reset();
    AbandonWindow();
}

bool CWindowBase::PreProcessMessage(INativeEvent& event) {
    if (event.GetMessage() == WM_KEYDOWN) return !HandleDialogKey(event);
    return CWindowRoot::PreProcessMessage(event);
}

bool CWindowBase::HandleDialogKey(INativeEvent& event) {
    const EKeyCode key = CWin32KeyEvent(event).GetKey();
    if (IButton* const button = key == EKeyCode::Enter ? GetDefaultButtonManager().GetDefault() : nullptr) {
        button->Click();
        return true;
    }
    if (key != EKeyCode::Escape || !m_closeOnEscape) return false;
    Destroy();
    return true;
}

bool CWindow::CreateAtParentOffset(ILightWidget& parent) {
    const IWidget* const host = parent.GetHostHandle();
    if (!host) return false;
    Move(parent.GetPositionInHost());
    return CreateInParent(*host);
}

bool CWindow::CreateNativeWindow(HWND owner, unsigned long extendedStyle) {
    return CreateFrame("::_Quarn_GUI_FrameWindowClass_", COLOR_WINDOW, owner, extendedStyle);
}

bool CWindow::CreateDialogWindow(HWND owner) {
    return CreateFrame("::_Quarn_GUI_DialogWindowClass64_", COLOR_BTNFACE, owner, 0);
}

bool CWindow::CreateFrame(const char* classSuffix, int systemColor, HWND owner, unsigned long extendedStyle) {
    Destroy();
    WNDCLASSA description{};
    description.lpfnWndProc = CTopLevelWindowClass::CreationWindowProc;
    description.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(systemColor + 1));
    const std::string className = CWin32WindowClassManager::GetInstance().RegisterModuleClass(classSuffix, description);
    const std::string title = m_title;  // OnOpen may set another
    return CreateSystemWindow(extendedStyle, className.c_str(), title.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                              owner, System::GetThisModule(), static_cast<CWindowBase*>(this));
}

void CWindow::ProcessMessage(INativeEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    switch (event.GetMessage()) {
        case WM_CREATE: return HandleCreate(event);
        case WM_DESTROY: return GetEventsTarget().OnClose(Private::CEvent(event));
        case WM_MOVE: return GetEventsTarget().OnMove(CWin32PositionEvent(event));
        case WM_SIZE: return GetEventsTarget().OnSize(CWin32SizeEvent(event));
        case WM_ENABLE: return GetEventsTarget().OnEnable(CWin32EnableEvent(event));
        case WM_CLOSE: GetEventsTarget().OnClosing(Private::CEvent(event)); break;
        case WM_KEYDOWN:
            if (CWin32KeyEvent(event).GetKey() == EKeyCode::Tab) return MoveFocusToNextTabStop();
    }
    if (!window.IsAlive()) return;
    const EKeyboardOutcome outcome =
        DispatchKeyboardMessage(event, GetKeyboardTarget(), m_defaultKeyboardTarget, window);
    if (outcome != EKeyboardOutcome::Handled) WindowProc(event);
}

void CWindow::HandleCreate(INativeEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    if (!GetEventsTarget().OnOpen(CWin32OpenEvent(event))) return event.SetResult(-1);
    event.SetResult(0);
    // A button that was made the default before it had a window does not show it yet.
    if (window.IsAlive()) GetDefaultButtonManager().SetDefault(GetDefaultButtonManager().GetDefault());
}

void CWindow::MoveFocusToNextTabStop() {
    if (!IsCreated()) return;
    const bool backwards = GetKeyState(VK_SHIFT) < 0;
    const HWND focus = GetFocus();
    const HWND start = IsChild(GetHandle(), focus) ? GetNeighbor(focus, backwards) : GetWindow(GetHandle(), GW_CHILD);
    if (!start) return;

    HWND candidate = start;
    while (!IsWindowEnabled(candidate) || !Win32HasStyle(candidate, WS_TABSTOP)) {
        candidate = GetNeighbor(candidate, backwards);
        if (candidate == start) break;
    }
    ::SetFocus(candidate);
}

void CWindow::RunModal() {
    if (!IsCreated()) return;
    const HWND owner = GetOwnerHandle();
    const bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (owner) EnableWindow(owner, FALSE);
    // A closing window hands the activation on as it hides. Were the owner still disabled then, the system would bring
    // another program to the front.
    const Core::TScopedArgListener<const IEvent&> hiding(GetEventProvider(), [=](const IEvent& event) {
        if (ownerWasEnabled && IsAboutToHide(event.GetNativeEvent())) EnableWindow(owner, TRUE);
    });
    DispatchMessagesWhile(WatchWindow());
    if (!owner) return;
    EnableWindow(owner, ownerWasEnabled);
    ::SetFocus(owner);
}

void CWindow::CenterOnOwner() {
    const HWND owner = GetOwnerHandle();
    const C2DRectangle area = owner ? Win32GetWindowRect(owner)
                                    : C2DRectangle(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const C2DSize spare = area.GetSize() + -GetSize();
    SetPosition({std::max(0, area.x + spare.width / 2), std::max(0, area.y + spare.height / 2)});
}

}  // namespace Quarn::GUI
