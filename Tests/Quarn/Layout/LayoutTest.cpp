/*
 * Builds small trees of layout cells with known sizes and compares the resulting sizes and
 * positions with numbers worked out by hand. CBox is the usual leaf: it has a fixed size, counts
 * its arrangements and reveals through a weak pointer when it is deleted. AddBox hands one over to
 * a group or table and keeps its layout options within reach. RequestLayout lays a tree out on
 * demand, while SetAutoUpdate(true) does so at once and lets later changes take effect by
 * themselves.
 */
#include <gmock/gmock.h>

#include <climits>
#include <vector>

#include "Quarn/Layout/GroupLayoutCell.h"
#include "Quarn/Layout/TableLayoutCell.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Layout {
namespace {

using Borrowed = Core::TOwnership<ILayoutCell>;

/// A cell of a fixed size that counts how often it is arranged.
class CBox : public CGroupLayoutCell {
public:
    // Without automatic size the cell keeps the given size instead of shrinking to its content.
    explicit CBox(const C2DSize& size) : CGroupLayoutCell(size) { SetAutoSize(false); }

    void Arrange(const C2DRectangle& rectangle) override {
        ++arrangements;
        CGroupLayoutCell::Arrange(rectangle);
    }
    C2DRectangle GetBounds() const { return {GetPosition(), GetSize()}; }

    int arrangements = 0;
    ILayoutOptions* options = nullptr;
    // The box holds the only strong reference, so a weak pointer to it expires when the box is
    // deleted.
    std::shared_ptr<int> life = std::make_shared<int>();
};

// The group must accept the cell, or the returned reference would point to a deleted box; a table
// therefore needs a current row first.
CBox& AddBox(IGroupLayoutCell& group, int width, int height) {
    auto owner = std::make_unique<CBox>(C2DSize{width, height});
    CBox& box = *owner;
    box.options = group.AddCell(std::move(owner));
    return box;
}

// The first three calls pass values that change nothing, and the fourth alters a temporary copy,
// which does not carry the listener along. Position 0 counts as a change the first time, because a
// position not yet given differs from 0.
TEST(LayoutOptions, NotifyOnlyOnChangeAndWhenAPositionIsFirstGiven) {
    CLayoutOptions options;
    int changes = 0;
    const Core::CScopedListener listener(options.GetChangedEvent(), [&] { ++changes; });

    options.SetHAlign(EHAlign::Center);
    options.SetWidthRatio(-1.0f);
    options.SetFlex(0.0f);
    CLayoutOptions(options).SetFlex(2.0f);
    EXPECT_EQ(changes, 0);

    options.SetHPosition(0);
    options.SetHPosition(0);
    EXPECT_EQ(changes, 1);
}

// With margin 5 and gap 10 the row is 5 + 20 + 10 + 30 + 5 = 70 wide and 12 + 2 * 5 = 22 high, and
// the first box is centred at y = 200 + 5 + (12 - 8) / 2 = 207. An unknown type is measured like a
// stack but places nothing.
TEST(GroupLayout, MeasuresAndPlacesEachType) {
    const struct {
        ELayoutType type;
        C2DSize empty, size;
        C2DPoint first, second;
    } cases[] = {
        {ELayoutType::Horizontal, {10, 0}, {70, 22}, {105, 207}, {135, 205}},
        {ELayoutType::Vertical, {0, 10}, {40, 40}, {110, 205}, {105, 223}},
        {ELayoutType::Stack, {0, 0}, {40, 22}, {110, 207}, {105, 205}},
        {static_cast<ELayoutType>(7), {0, 0}, {40, 22}, {0, 0}, {0, 0}},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(static_cast<int>(expected.type));
        CGroupLayoutCell group(0, 0, 5, 5, 10, expected.type);
        group.RequestLayout();
        EXPECT_EQ(group.GetSize(), expected.empty);

        const CBox& first = AddBox(group, 20, 8);
        const CBox& second = AddBox(group, 30, 12);
        group.UpdateLayout({100, 200, 0, 0});
        EXPECT_EQ(group.GetSize(), expected.size);
        EXPECT_EQ(first.GetPosition(), expected.first);
        EXPECT_EQ(second.GetPosition(), expected.second);
    }
}

// A box of 10 goes to 21 - 3 - 10 = 8 at the bottom and 21 - 2 - 10 = 9 at the right. Centring
// gives (21 - size) / 2: 5.5 becomes 5, 1.5 becomes 1 and -2.5 becomes -2, where rounding down
// would give -3.
TEST(GroupLayout, AlignsInsideTheMarginsAndTruncatesTowardZeroWhenCentring) {
    const struct {
        EHAlign h;
        EVAlign v;
        int size;
        C2DPoint position;
    } cases[] = {
        {EHAlign::Left, EVAlign::Bottom, 10, {2, 8}},     {EHAlign::Right, EVAlign::Top, 10, {9, 3}},
        {EHAlign::Center, EVAlign::Center, 10, {5, 5}},   {EHAlign::Center, EVAlign::Center, 18, {1, 1}},
        {EHAlign::Center, EVAlign::Center, 26, {-2, -2}},
    };
    for (const auto& expected : cases) {
        CGroupLayoutCell stack(21, 21, 2, 3, 0, ELayoutType::Stack);
        stack.SetAutoSize(false);
        const CBox& box = AddBox(stack, expected.size, expected.size);
        box.options->SetHAlign(expected.h);
        box.options->SetVAlign(expected.v);
        stack.RequestLayout();
        EXPECT_EQ(box.GetPosition(), expected.position);
    }
}

// The free length is what the boxes' own 10 each leave over. For 130 it is 100, whose running
// shares 33.3, 66.7 and 100 round to steps of 33, 34 and 33. For 12 it is -8, taken off as 2 and
// 6; for 5 it is -15, which leaves a size of -5. Weights that add up to 0 share out nothing.
TEST(GroupLayout, SharesTheFreeLengthByFlexWithoutLosingAPixel) {
    const struct {
        int length;
        std::vector<float> flex;
        std::vector<int> sizes;
    } cases[] = {
        {130, {1, 1, 1}, {43, 44, 43}},
        {12, {1, 3}, {8, 4}},
        {5, {0, 1}, {10, -5}},
        {50, {1, -1}, {10, 10}},
    };
    for (const auto& expected : cases) {
        CGroupLayoutCell column(10, expected.length, 0, 0, 0, ELayoutType::Vertical);
        column.SetAutoSize(false);
        std::vector<const CBox*> boxes;
        for (const float flex : expected.flex) {
            boxes.push_back(&AddBox(column, 10, 10));
            boxes.back()->options->SetFlex(flex);
        }
        column.SetAutoUpdate(true);
        column.Refresh();

        std::vector<int> sizes;
        for (const CBox* box : boxes) sizes.push_back(box->GetSize().height);
        EXPECT_EQ(sizes, expected.sizes);
    }
}

// Inside the margins the row is 100 wide, so the ratio takes 70 and the flexible box the other 30.
// The height comes from the 9 alone, and half of it, 4.5, becomes 4. The float 0.7f lies just
// below 0.7, so cutting off the exact product would give 69.
TEST(GroupLayout, ARatioIsTakenInsideTheMarginsAndDoesNotCountAsContent) {
    CGroupLayoutCell row(120, 0, 10, 0, 0, ELayoutType::Horizontal);
    row.SetAutoWidth(false);
    const CBox& part = AddBox(row, 500, 500);
    part.options->SetWidthRatio(0.7f);
    part.options->SetHeightRatio(0.5f);
    const CBox& rest = AddBox(row, 0, 9);
    rest.options->SetFlex(1.0f);
    row.RequestLayout();

    EXPECT_EQ(row.GetSize(), (C2DSize{120, 9}));
    EXPECT_EQ(part.GetBounds(), C2DRectangle(10, 2, 70, 4));
    EXPECT_EQ(rest.GetBounds(), C2DRectangle(80, 0, 30, 9));
}

// The placed box ends at 70, so the next one starts at 80 and the width is 80 + 35 + 5 = 120. At
// the full 200 the spare 80 moves the first box from 5 to 85. The last box stays at 80 because it
// follows from the given position.
TEST(GroupLayout, AGivenPositionMovesTheFlowAndInternalAlignmentShiftsOnlyWhatFlows) {
    CGroupLayoutCell row(200, 0, 5, 5, 10, ELayoutType::Horizontal);
    const CBox& before = AddBox(row, 10, 10);
    const CBox& placed = AddBox(row, 20, 10);
    const CBox& after = AddBox(row, 35, 10);
    placed.options->SetHPosition(50);
    placed.options->SetVPosition(30);
    row.SetAutoUpdate(true);
    EXPECT_EQ(row.GetSize(), (C2DSize{120, 45}));

    row.SetAutoWidth(false);
    row.SetInternalAlign(EHAlign::Right, EVAlign::Top);
    EXPECT_EQ(before.GetPosition().x, 85);
    EXPECT_EQ(placed.GetPosition(), (C2DPoint{50, 30}));
    EXPECT_EQ(after.GetPosition().x, 80);
}

// Hiding the first box drops its width and the gap, which leaves 5 + 30 + 5 = 40, and puts its
// position back to the origin. The stack centres it again at x = 5 + (30 - 20) / 2 = 10.
TEST(GroupLayout, AHiddenChildTakesNoRoomButAStackStillPlacesIt) {
    CGroupLayoutCell group(0, 0, 5, 5, 10, ELayoutType::Horizontal);
    CBox& hidden = AddBox(group, 20, 8);
    const CBox& inner = AddBox(hidden, 1, 1);
    const CBox& shown = AddBox(group, 30, 12);
    group.SetAutoUpdate(true);

    hidden.SetDisplay(false);
    EXPECT_EQ(group.GetSize(), (C2DSize{40, 22}));
    EXPECT_EQ(shown.GetPosition(), (C2DPoint{5, 5}));
    EXPECT_EQ(hidden.GetPosition(), C2DPoint{});
    EXPECT_FALSE(inner.IsDisplayed());

    group.SetLayoutType(ELayoutType::Stack);
    EXPECT_EQ(hidden.GetPosition(), (C2DPoint{10, 7}));
}

// The panel's size is fixed, so a change inside it stops there and the neighbour is not arranged
// again. Resizing the panel itself does reach the neighbour, which moves to 70 + 10 = 80.
TEST(GroupLayout, AChangeClimbsOnlyAsFarAsSizesChange) {
    CGroupLayoutCell root(C2DSize{});
    CBox& panel = AddBox(root, 50, 50);
    CBox& inner = AddBox(panel, 10, 10);
    const CBox& neighbour = AddBox(root, 10, 10);
    EXPECT_EQ(neighbour.arrangements, 0);

    root.SetAutoUpdate(true);
    const int arrangements = neighbour.arrangements;
    inner.SetFixedSize({20, 20});
    EXPECT_EQ(inner.GetBounds(), C2DRectangle(0, 15, 20, 20));
    inner.options->SetVAlign(EVAlign::Bottom);
    EXPECT_EQ(inner.GetPosition().y, 30);
    EXPECT_EQ(neighbour.arrangements, arrangements);

    panel.SetFixedSize({70, 50});
    EXPECT_EQ(neighbour.GetPosition().x, 80);
}

// A null insertion point means the front, and each added cell becomes the new insertion point, so
// a and b land before c in the order they were added. A cell that is not a child, here the row
// itself, selects the end.
TEST(GroupLayout, InsertsAtTheInsertionPoint) {
    CGroupLayoutCell row(0, 0, 0, 0, 0, ELayoutType::Horizontal);
    CBox& c = AddBox(row, 1, 1);
    row.SetInsertionPoint(nullptr);
    EXPECT_EQ(row.GetInsertionPoint(), nullptr);
    CBox& a = AddBox(row, 1, 1);
    CBox& b = AddBox(row, 1, 1);
    EXPECT_EQ(row.GetInsertionPoint(), &b);
    row.RequestLayout();
    EXPECT_THAT((std::vector{a.GetPosition().x, b.GetPosition().x, c.GetPosition().x}), testing::ElementsAre(0, 1, 2));

    row.SetInsertionPoint(&a);
    EXPECT_EQ(row.GetInsertionPoint(), &a);
    row.SetInsertionPoint(&row);
    EXPECT_EQ(row.GetInsertionPoint(), &c);
    EXPECT_EQ(row.AddCell({}), nullptr);
}

TEST(GroupLayout, ClearsALiveTreeAndDeletesOnlyWhatItStillOwns) {
    CBox borrowed({5, 5});
    CGroupLayoutCell root(C2DSize{});
    const std::weak_ptr<int> owned = AddBox(root, 10, 10).life;
    auto nested = std::make_unique<CGroupLayoutCell>(C2DSize{});
    AddBox(*nested, 10, 10);
    root.AddCell(std::move(nested));
    root.AddCell(Borrowed(borrowed));
    // The root owns this box too until DetachFromParent lets go of it; without that call both
    // would delete it.
    const std::unique_ptr<CBox> detached(&AddBox(root, 10, 10));
    root.SetAutoUpdate(true);

    detached->DetachFromParent();
    EXPECT_FALSE(detached->HasParent());
    // The cells of 10, 10 and 5 remain, with two default gaps of 10.
    EXPECT_EQ(root.GetSize().width, 45);

    root.Clear();
    EXPECT_TRUE(owned.expired());
    EXPECT_EQ(root.GetSize(), C2DSize{});
}

// The margins and the gap exceed int by themselves, and adding them plainly would be undefined
// behaviour, so the width has to stop at INT_MAX.
TEST(GroupLayout, HugeNumbersSaturate) {
    CGroupLayoutCell row(0, 0, INT_MAX, 0, INT_MAX, ELayoutType::Horizontal);
    AddBox(row, INT_MAX, 1).options->SetWidthRatio(1e30f);
    AddBox(row, INT_MAX, 1).options->SetFlex(1e-30f);
    row.RequestLayout();
    EXPECT_EQ(row.GetSize(), (C2DSize{INT_MAX, 1}));
}

// The columns are 20 and 30 wide, so with margin 2 and gap 4 the table is 2 + 20 + 4 + 30 + 2 = 58
// wide. Once a is hidden, b moves into the first column, which grows to 30 while the second
// shrinks to 5, giving 43.
TEST(TableLayout, SizesColumnsAndRowsByTheirLargestDisplayedCells) {
    CTableLayoutCell table(2, 2, 4, 4);
    table.AppendRow();
    CBox& a = AddBox(table, 10, 5);
    const CBox& b = AddBox(table, 30, 8);
    table.AppendRow();
    const CBox& c = AddBox(table, 20, 12);
    const CBox& d = AddBox(table, 5, 5);
    d.options->SetHAlign(EHAlign::Right);
    table.SetAutoUpdate(true);

    EXPECT_EQ(table.GetSize(), (C2DSize{58, 28}));
    EXPECT_THAT((std::vector{a.GetPosition(), b.GetPosition(), c.GetPosition(), d.GetPosition()}),
                testing::ElementsAre(C2DPoint{7, 3}, C2DPoint{26, 2}, C2DPoint{2, 14}, C2DPoint{51, 17}));

    a.SetDisplay(false);
    EXPECT_EQ(b.GetPosition(), (C2DPoint{2, 2}));
    EXPECT_EQ(table.GetSize().width, 43);
}

// The margins leave 80 of the 100. The first row takes half, 40, and in the second the fixed 30
// wins over the ratio. Bottom alignment puts the spare 10 above, so the rows start at 20 and 60;
// the first box gets half its row, centred at y = 30.
TEST(TableLayout, RowsTakeAFixedHeightOrARatio) {
    CTableLayoutCell table(0, 10, 0, 0);
    table.SetAutoHeight(false);
    table.SetFixedSize({0, 100});
    table.SetInternalVAlign(EVAlign::Bottom);
    table.AppendRow(0.5f);
    const CBox& half = AddBox(table, 10, 5);
    half.options->SetHeightRatio(0.5f);
    table.AppendRow(0.9f, 30);
    const CBox& low = AddBox(table, 10, 5);
    low.options->SetVAlign(EVAlign::Bottom);
    table.RequestLayout();

    EXPECT_EQ(half.GetBounds(), C2DRectangle(0, 30, 10, 20));
    EXPECT_EQ(low.GetPosition().y, 85);
}

// One remaining cell needs no gap, so the size is 2 + 10 + 2 = 14; with no cell left even the
// margins go.
TEST(TableLayout, ShrinksToNothingAsRowsAndCellsGo) {
    CTableLayoutCell table(2, 2, 4, 4);
    table.AppendRow();
    CBox& last = AddBox(table, 10, 10);
    table.AppendRow();
    const std::weak_ptr<int> inRow = AddBox(table, 10, 10).life;
    AddBox(table, 10, 10);
    table.SetAutoUpdate(true);

    table.GetCurrentRow()->Remove();
    EXPECT_TRUE(inRow.expired());
    EXPECT_EQ(table.GetSize(), (C2DSize{14, 14}));

    table.RemoveCell(&last, true);
    EXPECT_EQ(table.GetSize(), C2DSize{});
    table.Clear();
    EXPECT_EQ(table.GetCurrentRow(), nullptr);
}

TEST(TableLayout, LeavesABorrowedCellThatOutlivesItStill) {
    CBox borrowed({10, 10});
    {
        CTableLayoutCell table(0, 0, 0, 0);
        table.AppendRow();
        table.AddCell(Borrowed(borrowed));
        table.SetAutoUpdate(true);
    }
    EXPECT_FALSE(borrowed.GetAutoUpdate());
    // Were it still updating, this would climb into the table.
    borrowed.SetFixedSize({20, 20});
    // The one arrangement dates from switching updates on inside the block.
    EXPECT_EQ(borrowed.arrangements, 1);
}

// Without a current row a cell is refused and stays with the caller, and the next AppendRow puts
// its row at the top. Setting the insertion point to a cell also makes that cell's row current, so
// the middle box lands between left and right.
TEST(TableLayout, InsertsBehindTheCurrentRowAndRefusesCellsWithoutOne) {
    CTableLayoutCell table(0, 0, 0, 0);
    table.AppendRow();
    ITableLayoutRow* bottomRow = table.GetCurrentRow();
    CBox& left = AddBox(table, 1, 1);
    CBox& right = AddBox(table, 1, 1);

    table.SetCurrentRow(nullptr);
    table.SetInsertionPoint(nullptr);
    EXPECT_EQ(table.GetInsertionPoint(), nullptr);
    Core::TOwnership<ILayoutCell> refused = std::make_unique<CBox>(C2DSize{});
    EXPECT_EQ(table.AddCell(std::move(refused)), nullptr);
    EXPECT_TRUE(refused.IsOwned());

    table.AppendRow();
    const CBox& top = AddBox(table, 1, 1);
    table.SetInsertionPoint(&left);
    EXPECT_EQ(table.GetCurrentRow(), bottomRow);
    const CBox& middle = AddBox(table, 1, 1);
    table.RequestLayout();
    EXPECT_THAT((std::vector{top.GetPosition(), middle.GetPosition(), right.GetPosition()}),
                testing::ElementsAre(C2DPoint{0, 0}, C2DPoint{1, 1}, C2DPoint{2, 1}));
}

}  // namespace
}  // namespace Quarn::Layout
