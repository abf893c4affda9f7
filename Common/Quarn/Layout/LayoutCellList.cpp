#include "Quarn/Layout/LayoutCellList.h"

#include <algorithm>

#include "Quarn/Layout/Axis.h"

namespace Quarn::Layout {

C2DSize CLayoutCellNode::GetChildSize(bool refresh) const {
    if (!refresh) return cell->GetSize();

    cell->ApplyLayout();
    const C2DSize size = cell->GetSize();
    return {IsRatioSet(options.GetWidthRatio()) ? 0 : size.width,
            IsRatioSet(options.GetHeightRatio()) ? 0 : size.height};
}

bool CLayoutCellNode::ApplyRatios(const C2DSize& available) const {
    C2DSize size = cell->GetSize();
    for (const EAxis axis : kAxes) {
        const float ratio = Along(axis, options).ratio;
        if (IsRatioSet(ratio)) SetAlong(axis, size, ApplyRatio(ratio, Along(axis, available)));
    }
    if (size == cell->GetSize()) return false;
    cell->SetSize(size);
    return true;
}

ILayoutOptions& CLayoutCellList::Insert(Core::TOwnership<ILayoutCell> cell, const CLayoutOptions& options,
                                        IGroupLayoutCell& parent) {
    CLayoutCellNode& node = *m_nodes.insert(m_insertionPoint, {std::move(cell), options, {}});
    node.optionsListener = {node.options.GetChangedEvent(), [&parent] { parent.Refresh(); }};
    node.cell->SetParent(&parent);
    return node.options;
}

bool CLayoutCellList::Remove(const ILayoutCell* cell, bool deleteIfOwned) {
    MoveInsertionPointToEnd();
    const auto node = Find(cell);
    if (node == end()) return false;

    Nodes removed;
    removed.splice(removed.end(), m_nodes, node);
    if (!deleteIfOwned) removed.front().cell.Disown();
    return true;
}

CLayoutCellList::Nodes CLayoutCellList::TakeAll() {
    Nodes taken;
    taken.splice(taken.end(), m_nodes);
    MoveInsertionPointToEnd();
    return taken;
}

void CLayoutCellList::SetInsertionPoint(const ILayoutCell* cell) {
    m_insertionPoint = cell ? Find(cell) : begin();
    if (cell && m_insertionPoint != end()) ++m_insertionPoint;
}

ILayoutCell* CLayoutCellList::GetInsertionPoint() const {
    return m_insertionPoint == begin() ? nullptr : std::prev(m_insertionPoint)->cell.Get();
}

void CLayoutCellList::SetAutoUpdate(bool autoUpdate) {
    for (const CLayoutCellNode& node : m_nodes) node.cell->SetAutoUpdate(autoUpdate);
}

CLayoutCellList::Nodes::const_iterator CLayoutCellList::Find(const ILayoutCell* cell) const {
    return std::ranges::find(m_nodes, cell, [](const CLayoutCellNode& node) { return node.cell.Get(); });
}

}  // namespace Quarn::Layout
