#pragma once

#include "Quarn/Layout/GroupLayoutCell.h"

namespace Quarn::GUI {
class ILightWidget;
class IObject;
class IWidget;
class IWidgetBase;
}  // namespace Quarn::GUI

namespace Quarn::Layout {

/// A group that moves, sizes, shows and hides a widget and lays its own children out inside it. It borrows the widget,
/// whose size it takes once, when first measured, unless it was given one. Neither axis follows the content at first.
class CBaseWidgetLayoutCell : public CGroupLayoutCell {
public:
    /// The widget is visible while this is set and the cell is displayed.
    virtual void SetVisible(bool visible);
    virtual bool IsVisible() const { return m_visible; }

    void SetFixedSize(const C2DSize& size) override;
    void ApplyLayout() override;
    void Arrange(const C2DRectangle& rectangle) override;

protected:
    CBaseWidgetLayoutCell(GUI::IObject& widget, int hMargin, int vMargin, int spacing, ELayoutType type);

    /// Gives the widget this position and the cell's size.
    virtual void PlaceWidget(const C2DPoint& position) = 0;

private:
    void UpdateWidgetVisibility();

    GUI::IObject& m_object;
    bool m_sizeGiven = false;
    bool m_visible;
};

class CLightWidgetLayoutCell : public CBaseWidgetLayoutCell {
public:
    explicit CLightWidgetLayoutCell(GUI::ILightWidget& widget, int hMargin = 0, int vMargin = 0, int spacing = 0,
                                    ELayoutType type = ELayoutType::Vertical);

private:
    void PlaceWidget(const C2DPoint& position) override;

    GUI::ILightWidget& m_widget;
};

/// The cell of a native widget spans its whole window and holds one child, the content group, at the client area.
/// The constructor's settings and the operations overridden here are the content group's, so that the children are
/// arranged as in a light widget's cell; all others are the cell's.
class CWidgetLayoutCell : public CBaseWidgetLayoutCell {
public:
    explicit CWidgetLayoutCell(GUI::IWidget& widget, int hMargin = 0, int vMargin = 0, int spacing = 0,
                               ELayoutType type = ELayoutType::Vertical);

    ILayoutOptions* AddCell(Core::TOwnership<ILayoutCell>&& cell, const CLayoutOptions& options = {}) override {
        return m_content.AddCell(std::move(cell), options);
    }
    /// Deletes the cell if it is owned.
    virtual void RemoveContentCell(ILayoutCell* cell) { m_content.RemoveCell(cell, true); }
    void SetInsertionPoint(ILayoutCell* cell) override { m_content.SetInsertionPoint(cell); }
    ILayoutCell* GetInsertionPoint() const override { return m_content.GetInsertionPoint(); }
    void Clear() override { m_content.Clear(); }

    void SetInternalAlign(EHAlign hAlign, EVAlign vAlign) override { m_content.SetInternalAlign(hAlign, vAlign); }
    void SetInternalHAlign(EHAlign align) override { m_content.SetInternalHAlign(align); }
    EHAlign GetInternalHAlign() const override { return m_content.GetInternalHAlign(); }
    void SetInternalVAlign(EVAlign align) override { m_content.SetInternalVAlign(align); }
    EVAlign GetInternalVAlign() const override { return m_content.GetInternalVAlign(); }
    void SetHMargin(int margin) override { m_content.SetHMargin(margin); }
    int GetHMargin() const override { return m_content.GetHMargin(); }
    void SetVMargin(int margin) override { m_content.SetVMargin(margin); }
    int GetVMargin() const override { return m_content.GetVMargin(); }
    ELayoutType GetLayoutType() const override { return m_content.GetLayoutType(); }
    void SetLayoutType(ELayoutType type) override { m_content.SetLayoutType(type); }
    int GetSpacing() const override { return m_content.GetSpacing(); }
    void SetSpacing(int spacing) override { m_content.SetSpacing(spacing); }

    /// For a native widget inside a light one: the cell's position counts from there. Borrowed; may be null.
    void SetPositionReference(const GUI::IWidgetBase* reference) { m_positionReference = reference; }

    /// An axis that follows the content also makes room for the window's borders.
    void ApplyLayout() override;

private:
    void PlaceWidget(const C2DPoint& position) override;

    GUI::IWidget& m_widget;
    const GUI::IWidgetBase* m_positionReference = nullptr;
    CGroupLayoutCell m_content;
};

}  // namespace Quarn::Layout
