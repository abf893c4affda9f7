/*
 * Lays out children in a row, in a column or on top of each other. Measuring comes first:
 * ComputeContentSize finds the room that the children need. Arrange then resizes them by ratio,
 * shares what is left by flex and places them. Each resizing step brings the content size up to
 * date, because the next one reads the free length from it.
 */
#include "Quarn/Layout/GroupLayoutCell.h"

#include <algorithm>

namespace Quarn::Layout {

namespace {

constexpr int kDefaultSpacing = 10;

int RoundHalfAwayFromZero(float value) { return Core::SaturateToInt(value >= 0.0f ? value + 0.5f : value - 0.5f); }

}  // namespace

CGroupLayoutCell::CGroupLayoutCell(int width, int height, int hMargin, int vMargin, int spacing, ELayoutType type)
    : CBaseGroupLayoutCell({width, height}, hMargin, vMargin), m_spacing(spacing), m_type(type) {}

CGroupLayoutCell::CGroupLayoutCell(const C2DSize& size)
    : CGroupLayoutCell(size.width, size.height, 0, 0, kDefaultSpacing, ELayoutType::Horizontal) {}

ILayoutOptions* CGroupLayoutCell::AddCell(Core::TOwnership<ILayoutCell>&& cell, const CLayoutOptions& options) {
    if (!cell) return nullptr;
    ILayoutOptions& copy = m_children.Insert(std::move(cell), options, *this);
    Refresh();
    return &copy;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteIfOwned) {
    if (m_children.Remove(cell, deleteIfOwned)) Refresh();
}

void CGroupLayoutCell::Clear() {
    // Clearing a child refreshes this group, which by then must not list any that were deleted.
    for (const CLayoutCellNode& child : m_children.TakeAll()) child.cell->Clear();
    Refresh();
}

void CGroupLayoutCell::SetAutoUpdate(bool autoUpdate) {
    m_children.SetAutoUpdate(autoUpdate);
    CBaseGroupLayoutCell::SetAutoUpdate(autoUpdate);
}

// Without a flow axis no child follows another: a stack aligns each child by itself on both axes,
// and for other types Arrange places none.
std::optional<EAxis> CGroupLayoutCell::GetFlowAxis() const {
    switch (m_type) {
        case ELayoutType::Horizontal: return EAxis::Horizontal;
        case ELayoutType::Vertical: return EAxis::Vertical;
        default: return std::nullopt;
    }
}

C2DSize CGroupLayoutCell::ComputeContentSize(bool refresh) {
    const std::optional<EAxis> flowAxis = GetFlowAxis();
    C2DSize content;
    // The running length includes both margins from the start, so each child begins at that length
    // less the trailing margin. With margin 5, spacing 10 and widths 20 and 30, it goes from 10 to
    // 5 + 20 + 5 = 30, then to 35 + 30 + 5 = 70.
    if (flowAxis) SetAlong(*flowAxis, content, 2 * GetMargin(*flowAxis));

    Length spacing = 0;
    for (const CLayoutCellNode& child : m_children) {
        if (!child.cell->GetDisplay()) continue;
        const C2DSize size = child.GetChildSize(refresh);
        for (const EAxis axis : kAxes) {
            const Length margin = GetMargin(axis);
            const Length soFar = Along(axis, content);
            const Length flowStart = axis == flowAxis ? soFar - margin + spacing : margin;
            const Length needed = Along(axis, child.options).position.value_or(Core::ToCoordinate(flowStart)) +
                                  Along(axis, size) + margin;
            // Along the flow the new length replaces the old one, so a child with a given position
            // also moves the start of those after it, as the cursor does in PlaceChildren. Across
            // the flow the largest need counts.
            SetAlong(axis, content, axis == flowAxis ? needed : std::max(soFar, needed));
        }
        // Set only after a displayed child, so that hidden ones add no gap and none comes before
        // the first.
        spacing = m_spacing;
    }
    return content;
}

void CGroupLayoutCell::Arrange(const C2DRectangle& rectangle) {
    // The position is stored first because the placing below starts from GetPosition. Only the
    // corner of the rectangle is used; the lengths come from GetSize.
    StorePosition(rectangle.GetTopLeft());
    ApplyRatios();
    const std::optional<EAxis> flowAxis = GetFlowAxis();
    if (flowAxis) ShareFreeLength(*flowAxis);
    if (flowAxis || m_type == ELayoutType::Stack) PlaceChildren();
}

void CGroupLayoutCell::ApplyRatios() {
    const C2DSize available = GetSizeInsideMargins();
    bool resized = false;
    for (const CLayoutCellNode& child : m_children) {
        if (child.cell->GetDisplay()) resized |= child.ApplyRatios(available);
    }
    // Measures without a refresh, which counts the children with the sizes just given to them.
    if (resized) UpdateContentSize();
}

void CGroupLayoutCell::ShareFreeLength(EAxis axis) {
    const auto flexOf = [](const CLayoutCellNode& child) {
        return child.cell->GetDisplay() ? child.options.GetFlex() : 0.0f;
    };
    float totalFlex = 0.0f;
    for (const CLayoutCellNode& child : m_children) totalFlex += flexOf(child);
    // Also keeps the division below from having a zero divisor. A negative free length goes on,
    // and shrinks the children by their flex.
    if (totalFlex == 0.0f || GetFreeLength(axis) == 0) return;

    // Each child passes its rounding error on to the next, so that together they take exactly the free length.
    const float unit = static_cast<float>(GetFreeLength(axis)) / totalFlex;
    // A free length of 10 over three children of flex 1 gives shares of about 3.33, 3.67 and 3,
    // which round to 3, 4 and 3.
    float carry = 0.0f;
    for (const CLayoutCellNode& child : m_children) {
        if (flexOf(child) == 0.0f) continue;
        const float share = flexOf(child) * unit + carry;
        const int growth = RoundHalfAwayFromZero(share);
        carry = share - static_cast<float>(growth);

        C2DSize size = child.cell->GetSize();
        SetAlong(axis, size, Along(axis, size) + growth);
        child.cell->SetSize(size);
    }
    // Otherwise GetContentStart would still see the free length that has just been given away, and
    // shift centred or end-aligned content by it.
    UpdateContentSize();
}

void CGroupLayoutCell::PlaceChildren() {
    const std::optional<EAxis> flowAxis = GetFlowAxis();
    Length cursor = flowAxis ? GetContentStart(*flowAxis) : 0;
    for (const CLayoutCellNode& child : m_children) {
        // Hidden children are arranged all the same: that is how their widgets learn to hide.
        if (flowAxis && !child.cell->GetDisplay()) {
            child.ArrangeAt({});
            continue;
        }

        C2DPoint position;
        for (const EAxis axis : kAxes) {
            // A given position takes a child out of the flow. In a stack the flow axis is empty
            // and equals neither axis, so both are aligned.
            const bool flows = axis == flowAxis && !Along(axis, child.options).position;
            SetAlong(axis, position, flows ? cursor : GetAlignedPosition(axis, child));
        }
        // Goes on from where the child really is, so those after a positioned child follow it.
        if (flowAxis) cursor = Along(*flowAxis, position) + Along(*flowAxis, child.cell->GetSize()) + m_spacing;
        child.ArrangeAt(position);
    }
}

// A given position counts from the group's corner and ignores the margins. With origin 0, margin
// 5, size 100 and a child of 30, End has 60 to spare and yields 0 + 5 + 60 = 65, leaving the
// margin free behind the child.
Length CGroupLayoutCell::GetAlignedPosition(EAxis axis, const CLayoutCellNode& child) const {
    const CAxisOptions options = Along(axis, child.options);
    const Length origin = Along(axis, GetPosition());
    if (options.position) return origin + *options.position;

    // Centring leaves the margins out, which changes the rounding for a child that sticks out of them.
    const Length margin = options.align == EAxisAlign::Center ? 0 : GetMargin(axis);
    // For size 10, margin 3 and a child of 7, centring gives 3 / 2 = 1; with the margins counted
    // it would be 3 + (-3 / 2) = 2.
    const Length spare = Along(axis, GetSize()) - 2 * margin - Along(axis, child.cell->GetSize());
    return origin + margin + GetLeadingSpace(options.align, spare);
}

}  // namespace Quarn::Layout
