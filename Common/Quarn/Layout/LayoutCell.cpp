#include "Quarn/Layout/LayoutCell.h"

#include <atomic>

namespace Quarn::Layout {

namespace {

/// Counts the moves of cells and the changes of their display, in every tree on every thread, from 1. A cell's cached
/// answer stays good while the count stays the same. The trees of another thread change it too, which only costs a
/// walk: a tree is changed and asked on one thread.
std::atomic<std::uint64_t>& CountDisplayChanges() {
    static std::atomic<std::uint64_t> changes{1};
    return changes;
}

void NoteDisplayChange() { CountDisplayChanges().fetch_add(1, std::memory_order_relaxed); }

}  // namespace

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

void CLayoutCell::SetParent(IGroupLayoutCell* parent) {
    NoteDisplayChange();
    m_parent = parent;
}

void CLayoutCell::DetachFromParent() {
    if (m_parent) m_parent->RemoveCell(this, false);
    NoteDisplayChange();
    m_parent = nullptr;
}

void CLayoutCell::SetDisplay(bool display) {
    if (display == m_display) return;
    NoteDisplayChange();
    m_display = display;
    m_displayChanged = true;
    Refresh();
}

bool CLayoutCell::IsDisplayed() const {
    const std::uint64_t now = CountDisplayChanges().load(std::memory_order_relaxed);
    if (m_displayedAt != now) {
        m_displayed = m_display && (!m_parent || m_parent->IsDisplayed());
        m_displayedAt = now;
    }
    return m_displayed;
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
