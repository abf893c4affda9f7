#pragma once

#include "Quarn/Layout/Axis.h"
#include "Quarn/Layout/LayoutCell.h"

namespace Quarn::Layout {

/// What groups and tables share: margins, a size that is fixed or follows the content, and the content's alignment.
class CBaseGroupLayoutCell : public CLayoutCell, public IGroupLayoutCell {
public:
    void ApplyLayout() override { UpdateSize(); }

    void SetAutoWidth(bool automatic) override { ChangeAndRefresh(m_autoWidth, automatic); }
    void SetAutoHeight(bool automatic) override { ChangeAndRefresh(m_autoHeight, automatic); }
    /// Both axes at once.
    virtual void SetAutoSize(bool automatic);
    void SetFixedSize(const C2DSize& size) override { ChangeAndRefresh(m_fixedSize, size); }

    void SetInternalAlign(EHAlign hAlign, EVAlign vAlign) override;
    void SetInternalHAlign(EHAlign align) override { ChangeAndRefresh(m_internalHAlign, align); }
    EHAlign GetInternalHAlign() const override { return m_internalHAlign; }
    void SetInternalVAlign(EVAlign align) override { ChangeAndRefresh(m_internalVAlign, align); }
    EVAlign GetInternalVAlign() const override { return m_internalVAlign; }

    void SetHMargin(int margin) override { ChangeAndRefresh(m_margins.width, margin); }
    int GetHMargin() const override { return m_margins.width; }
    void SetVMargin(int margin) override { ChangeAndRefresh(m_margins.height, margin); }
    int GetVMargin() const override { return m_margins.height; }

protected:
    CBaseGroupLayoutCell(const C2DSize& fixedSize, int hMargin, int vMargin)
        : m_margins{hMargin, vMargin}, m_fixedSize(fixedSize) {}

    /// What the children need, margins included. With `refresh` they are measured anew; without, they count with the
    /// sizes that ratios and flex gave them.
    virtual C2DSize ComputeContentSize(bool refresh) = 0;

    /// Measures the group, unless nothing changed since the last time.
    void UpdateSize();
    /// To be called when arranging has resized children.
    void UpdateContentSize() { m_contentSize = ComputeContentSize(false); }

    bool IsAutoSized(EAxis axis) const { return axis == EAxis::Horizontal ? m_autoWidth : m_autoHeight; }
    Length GetMargin(EAxis axis) const { return Along(axis, m_margins); }
    C2DSize GetSizeInsideMargins() const;
    /// Negative when the content does not fit.
    Length GetFreeLength(EAxis axis) const { return Along(axis, GetSize()) - Along(axis, m_contentSize); }
    /// Where the first child goes, by the group's position, margin and internal alignment.
    Length GetContentStart(EAxis axis) const;

private:
    C2DSize m_margins;
    C2DSize m_fixedSize;
    C2DSize m_contentSize;
    EHAlign m_internalHAlign = EHAlign::Left;
    EVAlign m_internalVAlign = EVAlign::Top;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
};

}  // namespace Quarn::Layout
