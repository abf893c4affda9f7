/*
 * Scrolls one content widget by moving it under the pane's client area. The system's scroll bars
 * hold the only record of the scroll position: bar messages, keys and the wheel all end in
 * ScrollBy, which moves the thumb, and PlaceContent then reads the thumb back and positions the
 * content. UpdateScrollRange fits the bars to the sizes of content and pane and must run after
 * either changes, which the size listener and WM_SIZE see to.
 */
#include "Quarn/GUI/Widgets/ScrollablePane.h"

#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI::Widgets {
namespace {

SCROLLINFO ReadBar(HWND window, int bar) {
    SCROLLINFO info{sizeof(info), SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(window, bar, &info);
    return info;
}

void SetRange(HWND window, int bar, int extent, int page) {
    const SCROLLINFO info{sizeof(info), SIF_RANGE | SIF_PAGE, 0, extent, static_cast<UINT>(page), 0, 0};
    SetScrollInfo(window, bar, &info, TRUE);
}

/// The system keeps the position within the range.
void SetThumb(HWND window, int bar, int position) {
    const SCROLLINFO info{sizeof(info), SIF_POS, 0, 0, 0, position, 0};
    SetScrollInfo(window, bar, &info, TRUE);
}

}  // namespace

CScrollablePane::CScrollablePane() : m_background(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)), true) {}

void CScrollablePane::SetContent(IWidget* content) {
    // The connection of this listener is what GetLiveContent takes as proof that m_content still
    // exists, so the pointer and the listener have to change together.
    m_contentSizeListener.Reset();
    m_content = content;
    if (content) {
        m_contentSizeListener = {content->GetSizeChangedEvent(), [this] { UpdateScrollRange(); }};
        content->SetParent(this);
        content->SetPosition({});
    }
    if (!IsCreated()) return;
    // Otherwise new content would start at the offset to which the previous one was scrolled.
    for (const int bar : {SB_HORZ, SB_VERT}) SetThumb(GetHandle(), bar, 0);
    UpdateScrollRange();
}

void CScrollablePane::UpdateScrollRange() {
    if (!IsCreated()) return;
    const IWidget* const content = GetLiveContent();
    const C2DSize extent = content ? content->GetSize() : C2DSize{};
    // A bar that comes or goes changes the client size.
    SetRange(GetHandle(), SB_VERT, extent.height, GetClientSize().height);
    // The client size is read again because the vertical bar may just have taken some width: with
    // a bar 17 pixels wide, a client area of 200 leaves a page of 183.
    SetRange(GetHandle(), SB_HORZ, extent.width, GetClientSize().width);
    // A smaller range can make the system pull the thumb back, and the content has to follow it.
    PlaceContent();
}

// Widened before multiplying, since 100000 lines of 50000 pixels exceed an int.
void CScrollablePane::ScrollHorizontally(int lines) { ScrollBy(SB_HORZ, std::int64_t{lines} * m_horizontalStep); }

void CScrollablePane::ScrollVertically(int lines) { ScrollBy(SB_VERT, std::int64_t{lines} * m_verticalStep); }

bool CScrollablePane::HasHorizontalScrollBar() const { return Win32HasStyle(GetHandle(), WS_HSCROLL); }

bool CScrollablePane::HasVerticalScrollBar() const { return Win32HasStyle(GetHandle(), WS_VSCROLL); }

void CScrollablePane::EnableHorizontalScrollBar() { Win32SetStyle(GetHandle(), WS_HSCROLL, true); }

void CScrollablePane::EnableVerticalScrollBar() { Win32SetStyle(GetHandle(), WS_VSCROLL, true); }

void CScrollablePane::Dispatch(INativeEvent& event) {
    if (event.GetMessage() == WM_HSCROLL) return HandleScrollRequest(SB_HORZ, LOWORD(event.GetWParam()));
    if (event.GetMessage() == WM_VSCROLL) return HandleScrollRequest(SB_VERT, LOWORD(event.GetWParam()));
    const CLifetimeWatch window = WatchWindow();
    CWidget::Dispatch(event);
    // A horizontal bar that appears during UpdateScrollRange shrinks the client height and leads
    // back here, which corrects the vertical page that was set before it.
    if (window.IsAlive() && event.GetMessage() == WM_SIZE) UpdateScrollRange();
}

void CScrollablePane::HandleScrollRequest(int bar, unsigned request) {
    const SCROLLINFO info = ReadBar(GetHandle(), bar);
    const std::int64_t line = bar == SB_VERT ? m_verticalStep : m_horizontalStep;
    const std::int64_t page = info.nPage;
    switch (request) {
        case SB_LINEUP: return ScrollBy(bar, -line);
        case SB_LINEDOWN: return ScrollBy(bar, line);
        case SB_PAGEUP: return ScrollBy(bar, -page);
        case SB_PAGEDOWN: return ScrollBy(bar, page);
        // ScrollBy takes a distance, so the dragged position becomes one: from 40 to a track
        // position of 100 it scrolls by 60. The position comes from the bar because the message
        // itself carries only 16 bits of it.
        case SB_THUMBTRACK: return ScrollBy(bar, info.nTrackPos - info.nPos);
        case SB_TOP: return ScrollBy(bar, bar == SB_VERT ? info.nMin - info.nPos : 0);
        case SB_BOTTOM: return ScrollBy(bar, bar == SB_VERT ? info.nMax - info.nPos : 0);
    }
}

void CScrollablePane::ScrollBy(int bar, std::int64_t pixels) {
    if (pixels == 0 || !IsCreated()) return;
    // The sum may lie outside the range: 30 pixels up from position 10 asks for -20, and the
    // system stores 0. PlaceContent therefore reads the bar again instead of using this sum.
    SetThumb(GetHandle(), bar, Core::ToCoordinate(ReadBar(GetHandle(), bar).nPos + pixels));
    PlaceContent();
    UpdateWindow(GetHandle());
}

void CScrollablePane::PlaceContent() {
    if (IWidget* const content = GetLiveContent()) {
        // Scrolling down moves the content up, so a vertical position of 120 puts its top at -120.
        content->SetPosition(-C2DPoint{ReadBar(GetHandle(), SB_HORZ).nPos, ReadBar(GetHandle(), SB_VERT).nPos});
    }
}

void CScrollablePane::CWheelTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    // Without a vertical bar there is nothing to scroll, and the default target gets the wheel.
    if (!m_pane.HasVerticalScrollBar()) return CMouseTarget::OnMouseWheel(event);
    m_pane.ScrollVertically(-event.GetDelta());
}

void CScrollablePane::CKeysTarget::OnKeyDown(const IKeyEvent& event) {
    switch (event.GetKey()) {
        case EKeyCode::Up: return m_pane.ScrollVertically(-event.GetRepeatCount());
        case EKeyCode::Down: return m_pane.ScrollVertically(event.GetRepeatCount());
        case EKeyCode::Left: return m_pane.ScrollHorizontally(-event.GetRepeatCount());
        case EKeyCode::Right: return m_pane.ScrollHorizontally(event.GetRepeatCount());
        case EKeyCode::PageUp: return m_pane.HandleScrollRequest(SB_VERT, SB_PAGEUP);
        case EKeyCode::PageDown: return m_pane.HandleScrollRequest(SB_VERT, SB_PAGEDOWN);
        default: return CKeyboardTarget::OnKeyDown(event);
    }
}

// Claims a key only while the bar that it would move is there; without that bar the key is
// declined, even though OnKeyDown would handle it.
bool CScrollablePane::CKeysTarget::WantsKey(const IKeyEvent& event) {
    switch (event.GetKey()) {
        case EKeyCode::Left:
        case EKeyCode::Right: return m_pane.HasHorizontalScrollBar();
        case EKeyCode::Up:
        case EKeyCode::Down:
        case EKeyCode::PageUp:
        case EKeyCode::PageDown: return m_pane.HasVerticalScrollBar();
        default: return CKeyboardTarget::WantsKey(event);
    }
}

}  // namespace Quarn::GUI::Widgets
