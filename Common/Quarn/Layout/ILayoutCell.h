#pragma once

#include "Quarn/Core/Geometry.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/Graphics/Graphics2D.h"
#include "Quarn/Layout/LayoutOptions.h"

namespace Quarn::Layout {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

enum class ELayoutType { Horizontal, Vertical, Stack };

class IGroupLayoutCell;

/// A node of the tree that arranges a window's content. Build a tree with automatic updates off, as they are at first,
/// and then switch them on at the root or call `RequestLayout` once. [GUI thread]
class ILayoutCell : public virtual Graphics::I2DSize {
public:
    /// Removes every child and deletes the owned ones.
    virtual void Clear() = 0;

    /// Lays the cell out where it is, whether or not it updates automatically.
    virtual void RequestLayout() = 0;
    /// `ApplyLayout`, then `Arrange`.
    virtual void UpdateLayout(const C2DRectangle& rectangle) = 0;
    /// Brings the cell's own size up to date.
    virtual void ApplyLayout() = 0;
    /// Moves the cell to the rectangle's top left corner and places its content. The rectangle's size is not used.
    virtual void Arrange(const C2DRectangle& rectangle) = 0;

    virtual bool HasParent() const = 0;
    /// For the group that takes the cell in. A cell that outlives its group must be detached before it is used again.
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    /// Leaves the group. If that owned the cell, deleting it is now the caller's duty.
    virtual void DetachFromParent() = 0;

    /// A cell that is not displayed takes no room and hides the widgets in it.
    virtual void SetDisplay(bool display) = 0;
    virtual bool GetDisplay() const = 0;
    /// Whether the cell and all its ancestors are displayed.
    virtual bool IsDisplayed() const = 0;

    /// Applies to the whole subtree as it is now. Switching on catches up with the changes made meanwhile.
    virtual void SetAutoUpdate(bool autoUpdate) = 0;
    virtual bool GetAutoUpdate() const = 0;
    /// Reports a change. It climbs to the first cell that keeps its size, which arranges its subtree again.
    virtual void Refresh() = 0;
};

/// A cell with children. Its setters refresh it when the value changes.
class IGroupLayoutCell : public virtual ILayoutCell {
public:
    /// Inserts the cell at the insertion point, which stays behind it, and returns the group's own copy of the options:
    /// changing that refreshes the group. On failure the result is null and `cell` is not moved from.
    virtual ILayoutOptions* AddCell(Core::TOwnership<ILayoutCell>&& cell, const CLayoutOptions& options = {}) = 0;
    /// Also moves the insertion point to the end. The cell still names this group as its parent; `DetachFromParent`
    /// cuts both links.
    virtual void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) = 0;

    /// New cells go behind this child, or to the front for null.
    virtual void SetInsertionPoint(ILayoutCell* cell) = 0;
    /// The child before the insertion point, or null at the front.
    virtual ILayoutCell* GetInsertionPoint() const = 0;

    /// Whether the width follows the content.
    virtual void SetAutoWidth(bool automatic) = 0;
    virtual void SetAutoHeight(bool automatic) = 0;
    /// The size on the axes that do not follow the content.
    virtual void SetFixedSize(const C2DSize& size) = 0;

    /// Where the content goes when its size is not the group's.
    virtual void SetInternalAlign(EHAlign hAlign, EVAlign vAlign) = 0;
    virtual void SetInternalHAlign(EHAlign align) = 0;
    virtual EHAlign GetInternalHAlign() const = 0;
    virtual void SetInternalVAlign(EVAlign align) = 0;
    virtual EVAlign GetInternalVAlign() const = 0;

    virtual void SetHMargin(int margin) = 0;
    virtual int GetHMargin() const = 0;
    virtual void SetVMargin(int margin) = 0;
    virtual int GetVMargin() const = 0;
};

}  // namespace Quarn::Layout
