#include "Quarn/GUI/Native/WidgetBase.h"

#include "Quarn/GUI/Native/WidgetIterator.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/GUI/Native/Win32Events.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/System/AllocationGuard.h"
#include "Quarn/System/FloatingPointGuard.h"

namespace Quarn::GUI {
namespace {

constexpr const char* kWidgetProperty = "_CWidgetBase::Ptr_";

/// Each window procedure of the framework runs as the host's calls do: the host's thread may have exceptions unmasked.
LRESULT CALLBACK WidgetWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const System::CFloatingPointGuard floatingPoint;
    CWidgetBase* const widget = CWidgetBase::FromHandle(window);
    if (!widget) return DefWindowProcA(window, message, wParam, lParam);
    CWin32NativeEvent event(window, message, wParam, lParam);
    // What failed is left to the system, which at least validates a paint.
    if (!System::GuardAllocation("handling a widget's message", [&] { widget->ProcessMessage(event); })) {
        return DefWindowProcA(window, message, wParam, lParam);
    }
    return event.GetResult();
}

/// Hands a notification back to the widget that sent it. Other controls are spared: the host's toolkit may give the
/// same numbers a meaning of its own.
bool Reflect(INativeEvent& event, HWND sender) {
    if (sender == event.GetHandle() || !FindWidget(sender)) return false;
    event.SetResult(
        SendMessageA(sender, kReflectedMessageBase + event.GetMessage(), event.GetWParam(), event.GetLParam()));
    return true;
}

C2DSize ToOuterSize(HWND window, const C2DSize& clientSize) {
    RECT rect = Graphics::ToRECT(C2DRectangle(clientSize));
    AdjustWindowRectEx(&rect, GetWindowLongA(window, GWL_STYLE), GetMenu(window) != nullptr,
                       GetWindowLongA(window, GWL_EXSTYLE));
    return Graphics::FromRECT(rect).GetSize();
}

/// Invalidates the part of the widget that lies in a rectangle of `reference`'s client area.
void InvalidateOverlap(IWidget& widget, const C2DRectangle& rectangle, HWND reference, bool erase) {
    if (!widget.IsShown()) return;
    const C2DRectangle local(Win32MapPoint(rectangle.GetTopLeft(), reference, widget.GetHandle()), rectangle.GetSize());
    const C2DRectangle overlap = IntersectRectangles(local, C2DRectangle(widget.GetSize()));
    if (!overlap.IsEmpty()) widget.InvalidateNativeRect(overlap, erase);
}

}  // namespace

HWND CWidgetRoot::GetOwnerHandle() const { return Win32GetTopLevelWindow(GetHandle()); }

void CWidgetRoot::SetPosition(const C2DPoint& position) {
    m_position = position;
    Win32MoveChildWindowBy(GetHandle(), position - GetPosition());
}

C2DPoint CWidgetRoot::GetPosition() const { return IsTopLevel() ? C2DPoint{} : GetNativePosition(); }

void CWidgetRoot::SetOpacity(float opacity) {
    // A child window's opacity takes effect when it is painted.
    if (IsTopLevel()) Win32SetWindowOpacity(GetHandle(), ClampOpacity(opacity));
    StoreOpacity(opacity);
}

C2DSize CWidgetRoot::GetSize() const { return IsTopLevel() ? GetClientSize() : CNativeObject::GetSize(); }

void CWidgetRoot::SetSize(const C2DSize& size) {
    m_size = size;
    if (IsCreated() && size != GetSize()) {
        Win32ResizeWindow(GetHandle(), IsTopLevel() ? ToOuterSize(GetHandle(), size) : size);
    }
}

C2DRectangle CWidgetRoot::GetClientArea() const {
    if (!IsCreated()) return C2DRectangle(m_size);
    return IsTopLevel() ? C2DRectangle(GetClientSize()) : Win32GetClientArea(GetHandle());
}

bool CWidgetRoot::HitTest(const C2DPoint& point) const {
    return IsCreated() && Win32HitTest(GetHandle(), point) != HTTRANSPARENT;
}

IWidget* CWidgetRoot::GetParentWidget() const {
    return Win32IsChildWindow(GetHandle()) ? WidgetFromHandle(GetParent(GetHandle())) : nullptr;
}

void CWidgetRoot::SetParent(IWidget* parent) {
    if (parent) ReparentNativeWindow(GetHandle(), parent->GetHandle());
}

std::unique_ptr<CWidgetIterator> CWidgetRoot::GetChildren() const {
    auto children = std::make_unique<CWidgetIterator>(*this);
    children->First();
    return children;
}

void CWidgetRoot::PlaceAbove(IWidget* sibling) {
    if (!sibling || !sibling->IsCreated()) return;
    // With nothing above the sibling this is null, which is HWND_TOP.
    const HWND above = GetWindow(sibling->GetHandle(), GW_HWNDPREV);
    if (above != GetHandle()) Win32SetZOrder(GetHandle(), above);
}

bool CWidgetRoot::IsTabStop() const { return Win32HasStyle(GetHandle(), WS_TABSTOP); }

void CWidgetRoot::SetTabStop(bool tabStop) { Win32SetStyle(GetHandle(), WS_TABSTOP, tabStop); }

C2DPoint CWidgetRoot::GetNativePosition() const {
    return IsCreated() ? Win32GetPositionInParent(GetHandle()) : m_position;
}

C2DPoint CWidgetRoot::GetScreenPosition() const {
    return IsCreated() ? Win32GetWindowRect(GetHandle()).GetTopLeft() + GetClientArea().GetTopLeft() : m_position;
}

bool CWidgetRoot::IsTopLevel() const { return IsCreated() && !Win32IsChildWindow(GetHandle()); }

CWidgetBase::CWidgetBase() : CWidgetRoot(kWidgetProperty) {}

CWidgetBase* CWidgetBase::FromHandle(HWND window) {
    return static_cast<CWidgetBase*>(GetObjectProperty(window, kWidgetProperty));
}

bool CWidgetBase::MayHaveWidgetSiblings(HWND window) {
    const HWND parent = GetAncestor(window, GA_PARENT);
    const auto* const parentWidget = static_cast<CWidgetBase*>(FindKnownObjectProperty(parent, kWidgetProperty));
    // An adopted window may be the host's, which takes in the windows of anybody.
    if (!parentWidget || dynamic_cast<const IObjectAdapter*>(parentWidget)) return true;
    return HasObjectPropertyChild(parent, window);
}

void CWidgetBase::Attach(HWND window) {
    m_updatePending = false;
    Subclass(window, reinterpret_cast<std::intptr_t>(&WidgetWindowProc), this);
}

void CWidgetBase::InvalidateRect(const C2DRectangle& rectangle) {
    if (!IsShown()) return;
    // The light widgets of a window invalidate the same place many times between two messages, and each walk past the
    // windows above costs calls to the system. Until the next message nothing can have been painted there.
    if (m_lastInvalidatedBefore == GetMessageCount() &&
        IntersectRectangles(m_lastInvalidated, rectangle) == rectangle) {
        return;
    }
    m_lastInvalidated = rectangle;
    m_lastInvalidatedBefore = GetMessageCount();
    InvalidateNativeRect(rectangle, false);

    for (HWND level = GetHandle(); Win32IsChildWindow(level) && FindWidget(level); level = GetParent(level)) {
        if (!MayHaveWidgetSiblings(level)) continue;
        for (HWND above = GetWindow(level, GW_HWNDPREV); above; above = GetWindow(above, GW_HWNDPREV)) {
            IWidget* const sibling = FindWidget(above);
            if (sibling && sibling->IsTransparent()) InvalidateOverlap(*sibling, rectangle, GetHandle(), false);
        }
    }
}

void CWidgetBase::Invalidate() { InvalidateRect(C2DRectangle(GetClientSize())); }

void CWidgetBase::InvalidateNativeRect(const C2DRectangle& rectangle, bool erase) {
    if (!IsCreated() || rectangle.IsEmpty()) return;
    const RECT rect = Graphics::ToRECT(rectangle);
    ::InvalidateRect(GetHandle(), &rect, TRUE);
    if (m_overlapped) RequestPromptUpdate();

    for (const auto children = GetChildren(); !children->IsDone(); children->Next()) {
        IWidget& child = *children->GetCurrent();
        if (erase || child.IsTransparent()) InvalidateOverlap(child, rectangle, GetHandle(), erase);
    }
}

void CWidgetBase::RequestPromptUpdate() {
    if (m_updatePending) return;
    m_updatePending = GetThreadInvoker().Post([this] {
        m_updatePending = false;
        UpdateWindow(GetHandle());
    });
}

bool CWidgetBase::PreProcessMessage(INativeEvent& event) {
    switch (event.GetMessage()) {
        case WM_SETCURSOR: return !ShowOwnCursor(event);
        case WM_NOTIFY:
            if (const auto* header = reinterpret_cast<const NMHDR*>(event.GetLParam()))
                Reflect(event, header->hwndFrom);
            return true;
        case WM_COMMAND: Reflect(event, reinterpret_cast<HWND>(event.GetLParam())); return true;
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC: return !Reflect(event, reinterpret_cast<HWND>(event.GetLParam()));
        case WM_MOUSEMOVE: TrackMouse(); return true;
        case WM_TIMER:
            if (event.GetWParam() != GetCursorTimerId()) return CWidgetRoot::PreProcessMessage(event);
            // Another cursor, or another window under the mouse, ends the animation.
            if (POINT mouse{}; m_animatedCursor && ::GetCursor() == m_animatedFrame && GetCursorPos(&mouse) &&
                               WindowFromPoint(mouse) == GetHandle()) {
                ShowCursorStep();
            } else {
                StopCursorAnimation();
            }
            return false;
        default: return CWidgetRoot::PreProcessMessage(event);
    }
}

void CWidgetBase::PostProcessMessage(INativeEvent& event) {
    if (event.GetMessage() == WM_MOUSEHOVER) return m_hover.Notify(CWin32PositionEvent(event).GetPosition());
    CWidgetRoot::PostProcessMessage(event);
}

bool CWidgetBase::ShowOwnCursor(INativeEvent& event) {
    const ICursor* const cursor = GetCursor();
    if (!cursor) return false;
    event.SetResult(TRUE);
    // An animation goes on while it is the cursor shown; any other cursor, or the same shown again, starts anew.
    if (m_animatedCursor && m_animatedCursor->GetHandle() == cursor->GetHandle() && ::GetCursor() == m_animatedFrame) {
        return true;
    }
    StopCursorAnimation();
    if (cursor->GetFrame(0).nextInMs == 0) {
        if (::GetCursor() != cursor->GetHandle()) ::SetCursor(cursor->GetHandle());
        return true;
    }
    m_animatedCursor = cursor->Clone();
    m_animatedSince = GetTickCount64();
    ShowCursorStep();
    return true;
}

void CWidgetBase::ShowCursorStep() {
    const CCursorFrame frame = m_animatedCursor->GetFrame(GetTickCount64() - m_animatedSince);
    if (::GetCursor() != frame.handle) ::SetCursor(frame.handle);
    m_animatedFrame = frame.handle;
    SetTimer(GetHandle(), GetCursorTimerId(), frame.nextInMs, nullptr);
}

void CWidgetBase::StopCursorAnimation() {
    if (!m_animatedCursor) return;
    KillTimer(GetHandle(), GetCursorTimerId());
    m_animatedCursor.reset();
    m_animatedFrame = nullptr;
}

void CWidgetBase::TrackMouse() {
    TRACKMOUSEEVENT request{sizeof(request), TME_HOVER | TME_LEAVE, GetHandle(), HOVER_DEFAULT};
    if (GetAutoFocus() && (IsTopLevel() || IsActiveTopLevel(*this))) SetFocus(true);
    TrackMouseEvent(&request);
}

void CWidgetBase::ApplyVisible() {
    // Invalidation only counts while the widget is shown.
    const CLifetimeWatch window = WatchWindow();
    if (!IsVisible()) Invalidate();
    CWidgetRoot::ApplyVisible();
    if (window.IsAlive() && IsVisible()) Invalidate();
}

void CWidgetBase::RequestApplyEnabled() {
    if (Win32IsWindowOfThisThread(GetHandle())) return ApplyEnabled();
    CWidgetRoot::RequestApplyEnabled();
}

void CWidgetBase::ApplyEnabled() {
    Invalidate();
    CWidgetRoot::ApplyEnabled();
}

}  // namespace Quarn::GUI
