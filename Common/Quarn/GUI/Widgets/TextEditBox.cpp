#include "Quarn/GUI/Widgets/TextEditBox.h"

#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI::Widgets {

using Graphics::CRGBColor;

CTextEditBoxBase::CTextEditBoxBase(DataModel::IText& value)
    : CStandardControl({75, 23}),
      m_value(value),
      m_valueListener(value.GetValueChangedEvent(), [this] { ShowValue(); }),
      m_textColor(CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT))),
      m_backgroundColor(CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW))),
      m_brushColor(m_backgroundColor) {
    SetCursor(CCursor::Create(ECursorKind::IBeam).get());
}

bool CTextEditBoxBase::Create(IWidget& parent) {
    if (!CreateControl(m_border ? WS_EX_CLIENTEDGE : 0, "Edit", nullptr, ES_AUTOHSCROLL, parent)) return false;
    ShowValue();
    return true;
}

Core::CCharString CTextEditBoxBase::GetText() const { return Win32GetWindowText(GetHandle()).c_str(); }

void CTextEditBoxBase::SelectAll() { Send(EM_SETSEL, 0, -1); }

void CTextEditBoxBase::Discard() {
    AbandonWindow();
    m_value.Release();
}

void CTextEditBoxBase::SetBrushColor(const CRGBColor& color) {
    if (color != m_brushColor) m_brush.reset();
    ChangeColor(m_brushColor, color);
}

void CTextEditBoxBase::ChangeColor(CRGBColor& stored, const CRGBColor& color) {
    if (std::exchange(stored, color) != color) Invalidate();
}

void CTextEditBoxBase::ShowValue() {
    Invalidate();
    const Core::CCharString text = m_value.GetValue();
    // Setting the same text again would move the caret.
    if (m_showingValue || text == GetText()) return;
    m_showingValue = true;
    SendPointer(WM_SETTEXT, 0, text.GetString());
    m_showingValue = false;
}

void CTextEditBoxBase::WriteValue() { m_value.SetValue(GetText().GetString()); }

void CTextEditBoxBase::Commit() {
    // The gesture must end even if the new value has closed our window, as long as we and the value still exist.
    const CLifetimeWatch self = m_lifetime.Watch();
    WriteValue();
    if (self.IsAlive()) m_value.Release();
}

void CTextEditBoxBase::HandleEnter() {
    const CLifetimeWatch window = WatchWindow();
    Commit();
    if (window.IsAlive()) m_value.Capture();
    if (window.IsAlive()) m_enter.Notify();
}

void CTextEditBoxBase::AnswerColorRequest(INativeEvent& event) {
    if (reinterpret_cast<HWND>(event.GetLParam()) != GetHandle()) return;
    const auto dc = reinterpret_cast<HDC>(event.GetWParam());
    ::SetTextColor(dc, m_textColor.ToColorRef());
    SetBkColor(dc, m_backgroundColor.ToColorRef());
    if (!m_brush) m_brush.reset(CreateSolidBrush(m_brushColor.ToColorRef()));
    event.SetResult(reinterpret_cast<LRESULT>(m_brush.get()));
}

void CTextEditBoxBase::Dispatch(INativeEvent& event) {
    const CLifetimeWatch window = WatchWindow();
    switch (event.GetMessage()) {
        case WM_SETFOCUS: m_value.Capture(); break;
        case WM_KILLFOCUS: Commit(); break;
        case WM_CHAR:
            if (event.GetWParam() == '\r') return HandleEnter();
            if (event.GetWParam() == '\t') return;
            break;
        case kReflectedMessageBase + WM_COMMAND:
            // Our own text is only a display of the value, often a rounded one.
            if (GetCommandCode(event) == EN_UPDATE && m_updateWhileTyping && !m_showingValue) WriteValue();
            break;
        case kReflectedMessageBase + WM_CTLCOLOREDIT:
        case kReflectedMessageBase + WM_CTLCOLORSTATIC: return AnswerColorRequest(event);
    }
    if (window.IsAlive()) CStandardControl::Dispatch(event);
}

}  // namespace Quarn::GUI::Widgets
