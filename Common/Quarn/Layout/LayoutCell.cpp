#include "Quarn/Layout/LayoutCell.h"

namespace Quarn::Layout {

void CLayoutCell::SetSize(const C2DSize& size) {
    if (size == m_size) return;
    m_size = size;
    m_dirty.SetDirty();
    m_sizeChanged.Notify();
}

void CLayoutCell::UpdateLayout(const C2DRectangle& rectangle) {
    ApplyLayout();
    Arrange(rectangle);
}

void CLayoutCell::DetachFromParent() {
    if (m_parent) m_parent->RemoveCell(this, false);
    m_parent = nullptr;
}

void CLayoutCell::SetDisplay(bool display) {
    if (display == m_display) return;
    m_display = display;
    m_displayChanged = true;
    Refresh();
}

void CLayoutCell::SetAutoUpdate(bool autoUpdate) {
    m_autoUpdate = autoUpdate;
    if (autoUpdate && m_dirty.IsDirty()) Refresh();
}

void CLayoutCell::Refresh() {
    m_dirty.SetDirty();
    if (!m_autoUpdate) return;

    const C2DSize previousSize = GetSize();
    ApplyLayout();
    if (m_parent && (m_displayChanged || GetSize() != previousSize)) {
        m_parent->Refresh();
    } else {
        Arrange({m_position, m_size});
    }
    m_displayChanged = false;
}

}  // namespace Quarn::Layout
