#include "Quarn/Graphics/Surfaces/Pen.h"

namespace Quarn::Graphics {

CPen::CPen(HDC dc) : m_dc(dc), m_originalPen(GetCurrentObject(dc, OBJ_PEN)) {}

CPen::~CPen() {
    // The device context may live on, and must not keep a pen that is about to be deleted.
    if (m_handle.Get()) SelectObject(m_dc, m_originalPen);
}

CRGBColor CPen::GetColor() const { return CRGBColor::FromColorRef(ReadSelectedPen().lopnColor); }

ELineStyle CPen::GetLineStyle() const {
    const UINT style = ReadSelectedPen().lopnStyle;
    return style <= PS_DASHDOTDOT ? static_cast<ELineStyle>(style) : ELineStyle::Solid;
}

void CPen::SetColor(const CRGBColor& color) {
    if (color != GetColor()) RebuildPen(color, GetLineStyle());
}

void CPen::SetLineStyle(ELineStyle style) {
    if (style != GetLineStyle()) RebuildPen(GetColor(), style);
}

void CPen::PopPen() {
    // The stack is empty when the state was saved before this object existed.
    if (m_stack.empty()) {
        m_handle = {};
        return;
    }
    m_handle = std::move(m_stack.back());
    m_stack.pop_back();
}

LOGPEN CPen::ReadSelectedPen() const {
    LOGPEN pen{};
    return GetObjectA(GetCurrentObject(m_dc, OBJ_PEN), sizeof pen, &pen) == sizeof pen ? pen : LOGPEN{};
}

void CPen::RebuildPen(const CRGBColor& color, ELineStyle style) {
    const LOGPEN description{static_cast<UINT>(style), {1, 1}, color.ToColorRef()};
    TGdiObject<HPEN> pen(CreatePenIndirect(&description));
    if (SelectObject(m_dc, pen.get())) m_handle = TSharedGdiObject<HPEN>(std::move(pen));
}

}  // namespace Quarn::Graphics
