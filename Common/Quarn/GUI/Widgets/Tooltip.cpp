#include "Quarn/GUI/Widgets/Tooltip.h"

#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/System/Win32.h"

#include <commctrl.h>

namespace Quarn::GUI::Widgets {
namespace {

/// Any limit makes the control honour line breaks.
constexpr int kMaxTipWidth = 4096;

}  // namespace

CTooltipBase::CTooltipBase(const Core::TIConstValue<const char*>& text, ETooltipStyle style)
    : m_text(text),
      m_style(style),
      m_controlFont(Graphics::GetDefaultFont()),
      m_textListener(text.GetValueChangedEvent(), [this] { UpdateToolText(); }) {}

bool CTooltipBase::Create(IWidget& tool) { return AttachTo(tool, tool); }

bool CTooltipBase::CreateAtParentOffset(ILightWidget& tool) {
    IWidget* const host = tool.GetHostHandle();
    if (!host || !AttachTo(*host, tool)) return false;
    // The pointer can leave a light widget without leaving the window.
    m_mouseOverListener = {tool.GetMouseOverChangedEvent(), [this, &tool] { OnToolMouseOverChanged(tool); }};
    return true;
}

bool CTooltipBase::AttachTo(IWidget& host, IWidgetBase& tool) {
    Destroy();
    m_inputListener.Reset();
    m_mouseOverListener.Reset();
    m_toolWindow = nullptr;
    SetVisible(false);
    if (!host.IsCreated()) return false;

    m_toolWindow = host.GetHandle();
    m_inputListener = {tool.GetEventProvider(), [this](const IEvent& event) { OnToolInput(event); }};
    tool.SetMouseSensitive(true);
    return true;
}

bool CTooltipBase::CreateTooltipWindow() {
    if (IsCreated()) return true;
    IWidget* const host = m_toolWindow ? WidgetFromHandle(m_toolWindow) : nullptr;
    const DWORD style = TTS_ALWAYSTIP | TTS_NOPREFIX | (m_style == ETooltipStyle::Balloon ? TTS_BALLOON : 0);
    if (!host || !CreateBareControl(0, TOOLTIPS_CLASSA, nullptr, style, *host)) return false;

    const TOOLINFOA description = DescribeTool("No text");
    SendPointer(TTM_ADDTOOLA, 0, &description);
    UpdateToolText();
    Send(TTM_SETMAXTIPWIDTH, 0, kMaxTipWidth);
    SendSettings();
    return true;
}

TOOLINFOA CTooltipBase::DescribeTool(const char* text) const {
    TOOLINFOA description{};
    description.cbSize = TTTOOLINFOA_V2_SIZE;  // which every version of the control accepts
    description.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
    description.hwnd = m_toolWindow;
    description.uId = reinterpret_cast<UINT_PTR>(m_toolWindow);
    description.lpszText = const_cast<char*>(text ? text : "");
    return description;
}

void CTooltipBase::UpdateToolText() {
    const TOOLINFOA description = DescribeTool(m_text.GetValue());
    SendPointer(TTM_UPDATETIPTEXTA, 0, &description);
}

void CTooltipBase::SetDelay(int milliseconds) {
    m_delay = milliseconds;
    SendSettings();
}

void CTooltipBase::SetShowTime(int milliseconds) {
    m_showTime = milliseconds;
    SendSettings();
}

void CTooltipBase::SetTextColor(const Graphics::CRGBColor& color) {
    m_textColor = color;
    SendSettings();
}

void CTooltipBase::SetBackgroundColor(const Graphics::CRGBColor& color) {
    m_backgroundColor = color;
    SendSettings();
}

void CTooltipBase::SendSettings() {
    if (m_delay != kDefaultTime) {
        for (const int which : {TTDT_INITIAL, TTDT_RESHOW}) Send(TTM_SETDELAYTIME, which, LOWORD(m_delay));
    }
    if (m_showTime != kDefaultTime) Send(TTM_SETDELAYTIME, TTDT_AUTOPOP, LOWORD(m_showTime));
    if (m_textColor) Send(TTM_SETTIPTEXTCOLOR, m_textColor->ToColorRef());
    if (m_backgroundColor) Send(TTM_SETTIPBKCOLOR, m_backgroundColor->ToColorRef());
}

const Graphics::IFont& CTooltipBase::GetFont() {
    if (m_font) return *m_font;
    CreateTooltipWindow();
    // The handle stays the control's.
    if (const auto handle = reinterpret_cast<HFONT>(Send(WM_GETFONT)))
        Graphics::ReadFontDescription(m_controlFont, handle);
    return m_controlFont;
}

IWidget* CTooltipBase::GetToolWidget() const {
    const bool hasTool = m_toolWindow && (!IsCreated() || Send(TTM_GETTOOLCOUNT));
    return hasTool ? WidgetFromHandle(m_toolWindow) : nullptr;
}

void CTooltipBase::OnToolInput(const IEvent& event) {
    switch (event.GetNativeEvent().GetMessage()) {
        case WM_MOUSEMOVE:
            if (CreateTooltipWindow()) RelayMouseMove();
            break;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            if (m_showOnClick) CreateTooltipWindow();
            Send(TTM_ACTIVATE, m_showOnClick);
            if (m_showOnClick) RelayMouseMove();
            break;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: Send(TTM_ACTIVATE, TRUE); break;
        case WM_MOUSELEAVE: HideTip(); break;
    }
}

void CTooltipBase::OnToolMouseOverChanged(const IWidgetBase& tool) {
    if (!tool.IsMouseOver()) HideTip();
}

void CTooltipBase::RelayMouseMove() {
    MSG move{};
    move.hwnd = m_toolWindow;
    move.message = WM_MOUSEMOVE;
    SendPointer(TTM_RELAYEVENT, 0, &move);
}

void CTooltipBase::HideTip() {
    Send(TTM_ACTIVATE, FALSE);
    Send(TTM_ACTIVATE, TRUE);
}

}  // namespace Quarn::GUI::Widgets
