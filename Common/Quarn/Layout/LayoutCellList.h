#pragma once

#include <list>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/Layout/ILayoutCell.h"

namespace Quarn::Layout {

/// A child with its group's copy of the options.
struct CLayoutCellNode {
    Core::TOwnership<ILayoutCell> cell;
    CLayoutOptions options;
    Core::CScopedListener optionsListener;

    /// The size that counts towards the group's content. With `refresh` the child is measured first, and a length that
    /// is a ratio of the group's counts as nothing.
    C2DSize GetChildSize(bool refresh) const;
    /// Gives the child its ratios of the size; true when that changed it.
    bool ApplyRatios(const C2DSize& available) const;
    void ArrangeAt(const C2DPoint& position) const { cell->Arrange({position, cell->GetSize()}); }
};

/// The children of a group or of a table's row, with the point at which new ones are inserted.
class CLayoutCellList {
public:
    using Nodes = std::list<CLayoutCellNode>;

    CLayoutCellList() = default;
    CLayoutCellList(const CLayoutCellList&) = delete;
    CLayoutCellList& operator=(const CLayoutCellList&) = delete;

    Nodes::const_iterator begin() const { return m_nodes.begin(); }
    Nodes::const_iterator end() const { return m_nodes.end(); }
    std::size_t GetCount() const { return m_nodes.size(); }
    bool Contains(const ILayoutCell* cell) const { return Find(cell) != end(); }

    /// Makes the cell a child of `parent`, which is refreshed whenever the returned options change.
    ILayoutOptions& Insert(Core::TOwnership<ILayoutCell> cell, const CLayoutOptions& options, IGroupLayoutCell& parent);
    /// False when the cell is not listed. Either way the insertion point goes to the end.
    bool Remove(const ILayoutCell* cell, bool deleteIfOwned);
    /// Leaves the list empty.
    Nodes TakeAll();

    /// Behind the cell; at the front for null; at the end for a cell that is not listed.
    void SetInsertionPoint(const ILayoutCell* cell);
    void MoveInsertionPointToEnd() { m_insertionPoint = end(); }
    ILayoutCell* GetInsertionPoint() const;

    void SetAutoUpdate(bool autoUpdate);

private:
    Nodes::const_iterator Find(const ILayoutCell* cell) const;

    Nodes m_nodes;
    Nodes::const_iterator m_insertionPoint = m_nodes.end();
};

}  // namespace Quarn::Layout
