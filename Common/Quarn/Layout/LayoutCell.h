#pragma once

#include <cstdint>

#include "Quarn/Core/Dirty.h"
#include "Quarn/Layout/ILayoutCell.h"

namespace Quarn::Layout {

/// What all cells share: position, size, parent, and the way a change travels through the tree.
class CLayoutCell : public virtual ILayoutCell {
public:
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;

    C2DSize GetSize() const override { return m_size; }
    /// Negative sizes are kept. A group takes its own size again the next time it is measured.
    void SetSize(const C2DSize& size) override;
    Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
    /// Relative to the nearest cell above that carries a widget.
    C2DPoint GetPosition() const { return m_position; }

    void RequestLayout() override { UpdateLayout({m_position, m_size}); }
    void UpdateLayout(const C2DRectangle& rectangle) override;

    bool HasParent() const override { return m_parent != nullptr; }
    void SetParent(IGroupLayoutCell* parent) override;
    void DetachFromParent() override;

    void SetDisplay(bool display) override;
    bool GetDisplay() const override { return m_display; }
    /// The cells above are asked only when one of any tree's cells was moved or had its display changed since.
    bool IsDisplayed() const override;

    void SetAutoUpdate(bool autoUpdate) override;
    bool GetAutoUpdate() const override { return m_autoUpdate; }
    void Refresh() override;

protected:
    CLayoutCell() { m_dirty.SetDirty(); }

    void StorePosition(const C2DPoint& position) { m_position = position; }
    /// Set while the size may be out of date.
    Core::IDirty& GetDirtyFlag() { return m_dirty; }

    template <class T>
    void ChangeAndRefresh(T& setting, const T& value) {
        if (setting == value) return;
        setting = value;
        Refresh();
    }

private:
    Core::CDirty m_dirty;
    C2DPoint m_position;
    C2DSize m_size;
    IGroupLayoutCell* m_parent = nullptr;
    mutable Core::CEventProvider m_sizeChanged;
    bool m_autoUpdate = false;
    bool m_display = true;
    bool m_displayChanged = false;
    /// Whether this cell and all those above it are displayed, as it was at the change `m_displayedAt` counted by
    /// `CountDisplayChanges`; 0 is none. Every arrangement asks, and each cell is arranged again with every one above
    /// it, so that walking up each time made a layout cubic in the depth. [any thread: the change count is shared]
    mutable bool m_displayed = true;
    mutable std::uint64_t m_displayedAt = 0;
};

}  // namespace Quarn::Layout
