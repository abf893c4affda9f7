/*
 * Ties layout cells to light and native widgets and checks that size, position and visibility
 * arrive at the widget. Cells are only lent to their parents, so the tests own widgets and cells
 * themselves and declare the widgets first, to outlive the cells that refer to them. A layout pass
 * runs down from the root or from a single cell, and each cell applies its result to its widget.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Quarn/Layout/WidgetLayoutCell.h"
#include "Tests/Support/LightHost.h"

namespace Quarn::Layout {
namespace {

using namespace Testing;
using Borrowed = Core::TOwnership<ILayoutCell>;

class CSwatch : public GUI::LightWidgets::CGraphicsLightWidget {
public:
    explicit CSwatch(const C2DSize& size) : CGraphicsLightWidget(std::make_unique<Graphics::CColorDrawer>(kRed, true)) {
        SetSize(size);
    }
};

// The client edge makes the client area smaller than the window, so the two sizes can be told
// apart.
class CBorderedWidget : public GUI::CWidget {
public:
    bool Create(GUI::IWidget& parent) override {
        return CreateNativeChild(WS_EX_CLIENTEDGE, "Static", "", WS_CHILD, &parent);
    }
};

TEST(WidgetLayout, ALightCellTakesItsWidgetsSizeOnceAndLaysItsChildrenOutInsideIt) {
    CSwatch panel({1, 1}), label({10, 10});
    CLightWidgetLayoutCell panelCell(panel, 3, 4), labelCell(label);
    CGroupLayoutCell root(0, 0, 7, 8, 0, ELayoutType::Horizontal);
    panelCell.AddCell(Borrowed(labelCell));
    root.AddCell(Borrowed(panelCell));
    // The cell was made while the panel was 1 by 1; the size that counts is the one found at the
    // first layout.
    panel.SetSize({40, 20});
    root.SetAutoUpdate(true);
    EXPECT_EQ(C2DRectangle(panel.GetPosition(), panelCell.GetSize()), C2DRectangle(7, 8, 40, 20));
    // Counted from the panel, not the root: x = (40 - 10) / 2 = 15, and y is the top margin of 4.
    EXPECT_EQ(label.GetPosition(), (C2DPoint{15, 4}));

    // A size set on the widget behind its cell's back is overwritten by the next layout;
    // SetFixedSize on the cell makes a lasting change.
    panel.SetSize({99, 99});
    panelCell.Refresh();
    EXPECT_EQ(panel.GetSize(), (C2DSize{40, 20}));
    panelCell.SetFixedSize({60, 30});
    EXPECT_EQ(panel.GetSize(), (C2DSize{60, 30}));
    EXPECT_EQ(panel.GetPosition(), (C2DPoint{7, 8}));
}

// The wish to be visible and the display state are kept apart: SetVisible(true) under a hidden
// group shows nothing until the group returns, and a widget switched off stays off after a
// refresh.
TEST(WidgetLayout, AWidgetIsVisibleOnlyWhileWantedAndAllItsCellsAreDisplayed) {
    CSwatch widget({10, 10});
    CLightWidgetLayoutCell cell(widget);
    CGroupLayoutCell group(C2DSize{}), root(C2DSize{});
    group.AddCell(Borrowed(cell));
    root.AddCell(Borrowed(group));
    root.SetAutoUpdate(true);

    group.SetDisplay(false);
    EXPECT_FALSE(widget.IsVisible());
    cell.SetVisible(true);
    EXPECT_FALSE(widget.IsVisible());
    group.SetDisplay(true);
    EXPECT_TRUE(widget.IsVisible());

    cell.SetVisible(false);
    root.Refresh();
    EXPECT_FALSE(widget.IsVisible());
}

/// Counts the times that a cell below asked this one whether it is displayed, as a walk up the tree does.
class CCountingCell : public CLightWidgetLayoutCell {
public:
    CCountingCell(GUI::ILightWidget& widget, int& walks) : CLightWidgetLayoutCell(widget), m_walks(walks) {}

    // The shared counter holds the depth of nested calls. The outermost call finds 0 and is not
    // counted, while one made from inside another cell's IsDisplayed is.
    bool IsDisplayed() const override {
        if (asking > 0) ++m_walks;
        ++asking;
        const bool displayed = CLightWidgetLayoutCell::IsDisplayed();
        --asking;
        return displayed;
    }

    static inline int asking = 0;

private:
    int& m_walks;
};

// Cells form a chain 40 deep. Asking all the way up from each would take 0 + 1 + ... + 39 = 780
// walks against the 40 allowed, so answers have to be reused.
TEST(WidgetLayout, AsksTheCellsAboveWhetherTheyAreDisplayedOnceForAllTheCellsBelow) {
    constexpr int kDepth = 40;
    std::vector<std::unique_ptr<CSwatch>> widgets;
    std::vector<std::unique_ptr<CCountingCell>> cells;
    int walks = 0;
    CGroupLayoutCell root(C2DSize{});
    for (int level = 0; level < kDepth; ++level) {
        widgets.push_back(std::make_unique<CSwatch>(C2DSize{100, 100}));
        cells.push_back(std::make_unique<CCountingCell>(*widgets.back(), walks));
        (level == 0 ? static_cast<IGroupLayoutCell&>(root) : *cells[level - 1]).AddCell(Borrowed(*cells.back()));
    }
    // Each cell asks at its arrangement, which asked every cell above it again.
    root.SetAutoUpdate(true);
    EXPECT_LE(walks, kDepth);
    EXPECT_TRUE(widgets.back()->IsVisible());

    walks = 0;
    cells[kDepth / 2]->SetDisplay(false);
    EXPECT_FALSE(widgets.back()->IsVisible());
    EXPECT_TRUE(widgets[kDepth / 2 - 1]->IsVisible());
    cells[kDepth / 2]->SetDisplay(true);
    EXPECT_TRUE(widgets.back()->IsVisible());
    EXPECT_LE(walks, 2 * kDepth);

    // A cell moved under one that is not displayed is not displayed either.
    cells[1]->SetDisplay(false);
    // With no parent, nothing above can hide the cell, so a remembered answer must be renewed on
    // detaching and again on adding.
    cells.back()->DetachFromParent();
    EXPECT_TRUE(cells.back()->IsDisplayed());
    cells[1]->AddCell(Borrowed(*cells.back()));
    EXPECT_FALSE(cells.back()->IsDisplayed());
    EXPECT_TRUE(cells[0]->IsDisplayed());
}

// The width is 30 for the child, two margins of 5 and two client edges of 2, together 44. The
// second pass must not add the edges again.
TEST(WidgetLayout, ANativeCellMakesRoomForItsBordersAndPlacesChildrenInTheClientArea) {
    CHostWindow window;
    CBorderedWidget frame;
    frame.SetSize({50, 50});
    ASSERT_TRUE(frame.Create(window.GetWidget()));
    GUI::CCustomWidget child;
    child.SetSize({30, 10});
    ASSERT_TRUE(child.Create(frame));

    CWidgetLayoutCell childCell(child), frameCell(frame, 5, 6);
    frameCell.AddCell(Borrowed(childCell));
    frameCell.SetAutoWidth(true);
    for (int pass = 0; pass < 2; ++pass) {
        frameCell.RequestLayout();
        EXPECT_EQ(frame.GetSize(), (C2DSize{44, 50}));
        EXPECT_EQ(child.GetNativePosition(), (C2DPoint{5, 6}));
    }
}

// The native position is the panel's (100, 50) plus the (10, 10) of the layout. That layout runs
// before the window exists, so creation must pick up the position set earlier.
TEST(WidgetLayout, ANativeWidgetInsideALightOneCountsFromThere) {
    CLightHost host;
    auto& panel = host.Emplace<CSwatch>({100, 50}, C2DSize{40, 40});
    GUI::CCustomWidget widget;
    widget.SetSize({10, 10});
    CWidgetLayoutCell cell(widget);
    cell.SetPositionReference(&panel);

    cell.UpdateLayout({10, 10, 0, 0});
    ASSERT_TRUE(widget.CreateAtParentOffset(panel));
    EXPECT_EQ(widget.GetNativePosition(), (C2DPoint{110, 60}));
    cell.UpdateLayout({12, 10, 0, 0});
    EXPECT_EQ(widget.GetNativePosition(), (C2DPoint{112, 60}));
}

}  // namespace
}  // namespace Quarn::Layout
