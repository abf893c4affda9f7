#pragma once

#include "Quarn/Layout/BaseGroupLayoutCell.h"
#include "Quarn/Layout/LayoutCellList.h"

namespace Quarn::Layout {

/// A row, a column or a stack of cells. The pixel positions of every skin follow from its rounding.
class CGroupLayoutCell : public CBaseGroupLayoutCell {
public:
    /// The size applies once `SetAutoWidth` or `SetAutoHeight` is switched off.
    CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, ELayoutType type);
    /// A row without margins and with a spacing of 10.
    explicit CGroupLayoutCell(const C2DSize& size);

    ILayoutOptions* AddCell(Core::TOwnership<ILayoutCell>&& cell, const CLayoutOptions& options = {}) override;
    void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) override;
    /// A cell that is not a child stands for the end.
    void SetInsertionPoint(ILayoutCell* cell) override { m_children.SetInsertionPoint(cell); }
    ILayoutCell* GetInsertionPoint() const override { return m_children.GetInsertionPoint(); }

    /// Clears the children as well, owned or not.
    void Clear() override;
    void Arrange(const C2DRectangle& rectangle) override;
    void SetAutoUpdate(bool autoUpdate) override;

    virtual ELayoutType GetLayoutType() const { return m_type; }
    /// A value outside the enumeration places nothing.
    virtual void SetLayoutType(ELayoutType type) { ChangeAndRefresh(m_type, type); }
    virtual int GetSpacing() const { return m_spacing; }
    virtual void SetSpacing(int spacing) { ChangeAndRefresh(m_spacing, spacing); }

protected:
    C2DSize ComputeContentSize(bool refresh) override;

private:
    /// The direction in which children follow one another; none in a stack.
    std::optional<EAxis> GetFlowAxis() const;
    void ApplyRatios();
    void ShareFreeLength(EAxis axis);
    void PlaceChildren();
    /// Where a child goes on an axis along which nothing flows.
    Length GetAlignedPosition(EAxis axis, const CLayoutCellNode& child) const;

    CLayoutCellList m_children;
    int m_spacing;
    ELayoutType m_type;
};

}  // namespace Quarn::Layout
