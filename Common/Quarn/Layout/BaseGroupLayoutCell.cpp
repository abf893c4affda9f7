/*
 * Supplies the measuring and alignment arithmetic on which the derived groups build. Setters ask
 * for a refresh only when a value really changes, and UpdateSize does the work while the cell is
 * dirty.
 */
#include "Quarn/Layout/BaseGroupLayoutCell.h"

namespace Quarn::Layout {

void CBaseGroupLayoutCell::SetAutoSize(bool automatic) {
    if (m_autoWidth == automatic && m_autoHeight == automatic) return;
    m_autoWidth = m_autoHeight = automatic;
    Refresh();
}

void CBaseGroupLayoutCell::SetInternalAlign(EHAlign hAlign, EVAlign vAlign) {
    if (m_internalHAlign == hAlign && m_internalVAlign == vAlign) return;
    m_internalHAlign = hAlign;
    m_internalVAlign = vAlign;
    Refresh();
}

void CBaseGroupLayoutCell::UpdateSize() {
    if (!GetDirtyFlag().IsDirty()) return;
    // The content is measured even when both dimensions are fixed, because GetFreeLength compares
    // it with the size.
    m_contentSize = ComputeContentSize(true);
    SetSize({m_autoWidth ? m_contentSize.width : m_fixedSize.width,
             m_autoHeight ? m_contentSize.height : m_fixedSize.height});
    GetDirtyFlag().ClearDirty();
}

C2DSize CBaseGroupLayoutCell::GetSizeInsideMargins() const {
    C2DSize size = GetSize();
    for (const EAxis axis : kAxes) SetAlong(axis, size, Along(axis, size) - 2 * GetMargin(axis));
    return size;
}

Length CBaseGroupLayoutCell::GetContentStart(EAxis axis) const {
    const auto align = axis == EAxis::Horizontal ? static_cast<EAxisAlign>(m_internalHAlign)
                                                 : static_cast<EAxisAlign>(m_internalVAlign);
    // The free length already excludes the margins, as the content size includes them. At position
    // 10 with margin 5, size 100 and content 60, centring gives 10 + 5 + 40 / 2 = 35.
    return Along(axis, GetPosition()) + GetMargin(axis) + GetLeadingSpace(align, GetFreeLength(axis));
}

}  // namespace Quarn::Layout
