#pragma once

#include <list>
#include <vector>

#include "Quarn/Layout/BaseGroupLayoutCell.h"
#include "Quarn/Layout/LayoutCellList.h"

namespace Quarn::Layout {

/// A row, which belongs to its table.
class ITableLayoutRow {
public:
    /// Deletes the row together with the cells that it owns.
    virtual void Remove() = 0;
    virtual ~ITableLayoutRow() = default;
};

/// Cells in rows and columns, each column as wide as its widest cell and each row as high as its highest. A cell that
/// is not displayed takes no column. Of a cell's options only the alignments and ratios count.
class CTableLayoutCell : public CBaseGroupLayoutCell {
public:
    CTableLayoutCell(int hMargin, int vMargin, int columnSpacing, int rowSpacing);
    /// Switches its cells' updates off, so that a borrowed one that outlives the table never climbs into it.
    ~CTableLayoutCell() override;

    /// Inserts a row behind the current one and makes it current. A height in pixels wins over a ratio of the table's
    /// height inside its margins; negative values stand for none.
    void AppendRow(float heightRatio = -1.0f, int height = -1);
    /// The last row becomes current.
    virtual void RemoveRow(ITableLayoutRow* row);
    /// New cells go to the end of this row. With null no row is current, and the next one is inserted at the top.
    virtual void SetCurrentRow(ITableLayoutRow* row);
    virtual ITableLayoutRow* GetCurrentRow() const { return FindCurrentRow(); }

    /// Adds to the current row, and fails when there is none.
    ILayoutOptions* AddCell(Core::TOwnership<ILayoutCell>&& cell, const CLayoutOptions& options = {}) override;
    void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) override;
    /// The cell's row becomes current. Null stands for the front of the current row.
    void SetInsertionPoint(ILayoutCell* cell) override;
    ILayoutCell* GetInsertionPoint() const override;

    /// Removes the rows. Unlike a group, a table does not clear its cells.
    void Clear() override;
    void Arrange(const C2DRectangle& rectangle) override;
    void SetAutoUpdate(bool autoUpdate) override;

protected:
    C2DSize ComputeContentSize(bool refresh) override;

private:
    struct CRow : ITableLayoutRow {
        CRow(CTableLayoutCell& owner, float ratio, int pixels)
            : table(owner), heightRatio(ratio), fixedHeight(pixels) {}

        void Remove() override { table.RemoveRow(this); }
        bool HasFixedHeight() const { return fixedHeight >= 0; }
        bool FollowsRatio() const { return !HasFixedHeight() && IsRatioSet(heightRatio); }

        CTableLayoutCell& table;
        CLayoutCellList cells;
        float heightRatio;
        int fixedHeight;
        int height = 0;
    };
    using Rows = std::list<CRow>;

    CRow* FindCurrentRow() const;
    Rows::iterator FindRow(const ITableLayoutRow* row);
    Rows::iterator FindRowHolding(const ILayoutCell* cell);
    void MoveRowInsertionPoint(Rows::iterator next);
    void UpdateColumnCount();
    void MeasureRow(CRow& row, bool refresh);
    void ApplyRatios();
    void PlaceRow(const CRow& row, Length left, Length top) const;

    int m_columnSpacing;
    int m_rowSpacing;
    std::size_t m_columnCount = 0;
    std::size_t m_measuredRowCount = 0;
    std::vector<int> m_columnWidths;
    Rows m_rows;
    Rows::iterator m_rowInsertionPoint = m_rows.end();  // the current row is the one before it
};

}  // namespace Quarn::Layout
