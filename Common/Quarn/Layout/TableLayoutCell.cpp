#include "Quarn/Layout/TableLayoutCell.h"

#include <algorithm>

namespace Quarn::Layout {

CTableLayoutCell::CTableLayoutCell(int hMargin, int vMargin, int columnSpacing, int rowSpacing)
    : CBaseGroupLayoutCell({}, hMargin, vMargin), m_columnSpacing(columnSpacing), m_rowSpacing(rowSpacing) {}

CTableLayoutCell::~CTableLayoutCell() {
    SetAutoUpdate(false);
    Clear();
}

void CTableLayoutCell::AppendRow(float heightRatio, int height) {
    m_rows.emplace(m_rowInsertionPoint, *this, heightRatio, height);
    Refresh();
}

void CTableLayoutCell::RemoveRow(ITableLayoutRow* row) {
    Rows removed;
    if (const auto found = FindRow(row); found != m_rows.end()) removed.splice(removed.end(), m_rows, found);
    MoveRowInsertionPoint(m_rows.end());
    if (removed.empty()) return;

    UpdateColumnCount();
    removed.clear();
    Refresh();
}

void CTableLayoutCell::SetCurrentRow(ITableLayoutRow* row) {
    if (row == GetCurrentRow()) return;
    if (!row) {
        MoveRowInsertionPoint(m_rows.begin());
    } else if (const auto found = FindRow(row); found != m_rows.end()) {
        MoveRowInsertionPoint(std::next(found));
    }
}

ILayoutOptions* CTableLayoutCell::AddCell(Core::TOwnership<ILayoutCell>&& cell, const CLayoutOptions& options) {
    CRow* row = FindCurrentRow();
    if (!cell || !row) return nullptr;

    ILayoutOptions& copy = row->cells.Insert(std::move(cell), options, *this);
    m_columnCount = std::max(m_columnCount, row->cells.GetCount());
    Refresh();
    return &copy;
}

void CTableLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteIfOwned) {
    const auto row = FindRowHolding(cell);
    if (row == m_rows.end()) return;

    row->cells.Remove(cell, deleteIfOwned);
    UpdateColumnCount();
    Refresh();
}

void CTableLayoutCell::SetInsertionPoint(ILayoutCell* cell) {
    if (cell) {
        const auto row = FindRowHolding(cell);
        if (row == m_rows.end()) return;
        MoveRowInsertionPoint(std::next(row));
    }
    if (CRow* row = FindCurrentRow()) row->cells.SetInsertionPoint(cell);
}

ILayoutCell* CTableLayoutCell::GetInsertionPoint() const {
    const CRow* row = FindCurrentRow();
    return row ? row->cells.GetInsertionPoint() : nullptr;
}

void CTableLayoutCell::Clear() {
    m_rows.clear();
    m_rowInsertionPoint = m_rows.end();
    m_columnCount = 0;
    Refresh();
}

void CTableLayoutCell::SetAutoUpdate(bool autoUpdate) {
    CBaseGroupLayoutCell::SetAutoUpdate(autoUpdate);
    for (CRow& row : m_rows) row.cells.SetAutoUpdate(autoUpdate);
}

CTableLayoutCell::CRow* CTableLayoutCell::FindCurrentRow() const {
    return m_rowInsertionPoint == m_rows.begin() ? nullptr : &*std::prev(m_rowInsertionPoint);
}

CTableLayoutCell::Rows::iterator CTableLayoutCell::FindRow(const ITableLayoutRow* row) {
    return std::ranges::find_if(m_rows, [row](const CRow& candidate) { return &candidate == row; });
}

CTableLayoutCell::Rows::iterator CTableLayoutCell::FindRowHolding(const ILayoutCell* cell) {
    return std::ranges::find_if(m_rows, [cell](const CRow& row) { return row.cells.Contains(cell); });
}

void CTableLayoutCell::MoveRowInsertionPoint(Rows::iterator next) {
    m_rowInsertionPoint = next;
    if (CRow* row = FindCurrentRow()) row->cells.MoveInsertionPointToEnd();
}

void CTableLayoutCell::UpdateColumnCount() {
    m_columnCount = 0;
    for (const CRow& row : m_rows) m_columnCount = std::max(m_columnCount, row.cells.GetCount());
}

C2DSize CTableLayoutCell::ComputeContentSize(bool refresh) {
    m_columnWidths.assign(m_columnCount, 0);
    m_measuredRowCount = m_rows.size();
    if (m_columnCount == 0) return {};

    Length height = 2 * GetMargin(EAxis::Vertical) - m_rowSpacing;
    for (CRow& row : m_rows) {
        MeasureRow(row, refresh);
        height += Length{row.height} + m_rowSpacing;
    }

    Length width = 2 * GetMargin(EAxis::Horizontal) - m_columnSpacing;
    for (const Length columnWidth : m_columnWidths) width += columnWidth + m_columnSpacing;
    return {Core::ToCoordinate(width), Core::ToCoordinate(height)};
}

void CTableLayoutCell::MeasureRow(CRow& row, bool refresh) {
    int highest = 0;
    std::size_t column = 0;
    for (const CLayoutCellNode& child : row.cells) {
        if (!child.cell->GetDisplay()) continue;
        const C2DSize size = child.GetChildSize(refresh);
        m_columnWidths[column] = std::max(m_columnWidths[column], size.width);
        highest = std::max(highest, size.height);
        ++column;
    }

    if (!row.FollowsRatio()) {
        row.height = row.HasFixedHeight() ? row.fixedHeight : highest;
    } else if (refresh) {
        row.height = 0;
    }
}

void CTableLayoutCell::Arrange(const C2DRectangle& rectangle) {
    StorePosition(rectangle.GetTopLeft());
    const bool measured = m_columnWidths.size() == m_columnCount && m_measuredRowCount == m_rows.size();
    if (!measured) return;

    ApplyRatios();
    const Length left = GetContentStart(EAxis::Horizontal);
    Length top = GetContentStart(EAxis::Vertical);
    for (const CRow& row : m_rows) {
        PlaceRow(row, left, top);
        top += Length{row.height} + m_rowSpacing;
    }
}

void CTableLayoutCell::ApplyRatios() {
    const C2DSize available = GetSizeInsideMargins();
    for (CRow& row : m_rows) {
        if (row.FollowsRatio()) row.height = ApplyRatio(row.heightRatio, available.height);
        for (const CLayoutCellNode& child : row.cells) {
            if (child.cell->GetDisplay()) child.ApplyRatios({available.width, row.height});
        }
    }
    // The ratios of cells alone do not widen their columns.
    if (std::ranges::any_of(m_rows, &CRow::FollowsRatio)) UpdateContentSize();
}

void CTableLayoutCell::PlaceRow(const CRow& row, Length left, Length top) const {
    std::size_t column = 0;
    for (const CLayoutCellNode& child : row.cells) {
        if (!child.cell->GetDisplay()) {
            child.ArrangeAt({});
            continue;
        }

        const C2DRectangle slot(Core::ToCoordinate(left), Core::ToCoordinate(top), m_columnWidths[column], row.height);
        C2DPoint position;
        for (const EAxis axis : kAxes) {
            const Length spare = Along(axis, slot.GetSize()) - Along(axis, child.cell->GetSize());
            const Length leading = GetLeadingSpace(Along(axis, child.options).align, spare);
            SetAlong(axis, position, Along(axis, slot.GetTopLeft()) + leading);
        }
        child.ArrangeAt(position);
        left += Length{slot.width} + m_columnSpacing;
        ++column;
    }
}

}  // namespace Quarn::Layout
