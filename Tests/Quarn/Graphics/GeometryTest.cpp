/*
 * Pins down the integer arithmetic of rectangles and of the regions built on them. Rectangles are
 * given as left, top, width and height, and the right and bottom edges lie outside. The cases
 * gather at the borders: touching edges, empty or negative sizes, and sums that would pass
 * INT_MAX.
 */
#include <gtest/gtest.h>

#include <climits>

#include "Quarn/Graphics/Region.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Graphics {
namespace {

TEST(Rectangle, IsHalfOpen) {
    // Both corner points belong to the rectangle: columns 2 to 5 make a width of 4, and the single
    // row 3 a height of 1.
    const C2DRectangle rectangle(C2DPoint{2, 3}, C2DPoint{5, 3});
    EXPECT_EQ(rectangle, C2DRectangle(2, 3, 4, 1));
    EXPECT_TRUE(rectangle.Contains({2, 3}));
    EXPECT_FALSE(rectangle.Contains({6, 3}));
    EXPECT_FALSE(rectangle.Contains({2, 4}));
    EXPECT_EQ(C2DRectangle(10, 10, -4, 5).Normalize(), C2DRectangle(6, 10, 4, 5));
}

TEST(Rectangle, IntersectsWithoutNegativeSizesOrOverflow) {
    EXPECT_EQ(IntersectRectangles({0, 0, 10, 10}, C2DRectangle(4, 6, 20, 2)), C2DRectangle(4, 6, 6, 2));
    // The plain difference of the edges would be 10 - 20 = -10; the width stops at 0.
    EXPECT_EQ(IntersectRectangles({0, 0, 10, 10}, C2DRectangle(20, 5, 3, 3)), C2DRectangle(20, 5, 0, 3));
    // 5 + INT_MAX does not fit an int, yet the result must still be 8 - 5 = 3 by 9 - 5 = 4.
    EXPECT_EQ(IntersectRectangles({5, 5, INT_MAX, INT_MAX}, C2DRectangle(0, 0, 8, 9)), C2DRectangle(5, 5, 3, 4));
}

TEST(Rectangle, ExcludesOnlyWhatLeavesOneRectangle) {
    const C2DRectangle whole(10, 10, 10, 10);
    // A cut counts if it spans the whole width or height and reaches an edge. The first covers
    // rows 10 to 12 and leaves 7 rows from 13 on. A band through the middle would leave two
    // pieces, so the rectangle stays whole.
    const std::pair<C2DRectangle, C2DRectangle> cases[] = {{{0, 0, 30, 13}, {10, 13, 10, 7}},
                                                           {{10, 16, 10, 4}, {10, 10, 10, 6}},
                                                           {{0, 0, 12, 30}, {12, 10, 8, 10}},
                                                           {{15, 0, 9, 30}, {10, 10, 5, 10}},
                                                           {{10, 10, 10, 10}, {10, 20, 10, 0}},
                                                           {{0, 12, 30, 3}, whole},
                                                           {{12, 12, 3, 3}, whole},
                                                           {{0, 0, 30, 5}, whole},
                                                           {{0, 25, 30, 5}, whole}};
    for (const auto& [other, expected] : cases) {
        C2DRectangle rest = whole;
        rest.Exclude(other);
        EXPECT_EQ(rest, expected) << testing::PrintToString(other);
    }
}

TEST(Region, ClonesAreIndependent) {
    const CSimple2DRegion region({1, 2, 10, 10});
    const auto copy = region.Clone();
    copy->Offset({5, 0});
    copy->IntersectRect({0, 0, 8, 8});
    // The offset gives columns 6 to 15, of which 6 and 7 lie within the 8 by 8 square, as do rows
    // 2 to 7.
    EXPECT_EQ(copy->GetBoundingRect(), C2DRectangle(6, 2, 2, 6));
    EXPECT_EQ(region.GetIntersectionBounds({0, 0, 3, 3}), C2DRectangle(1, 2, 2, 1));
    EXPECT_EQ(region.GetIntersectionBounds({50, 50, 3, 3}), C2DRectangle());
    EXPECT_EQ(region.GetBoundingRect(), C2DRectangle(1, 2, 10, 10));
}

TEST(Region, IsEmptyWithoutAPositiveSize) {
    EXPECT_FALSE(CSimple2DRegion({5, 5, 1, 1}).IsEmpty());
    EXPECT_TRUE(CSimple2DRegion({5, 5, 0, 4}).IsEmpty());
    EXPECT_TRUE(CSimple2DRegion({5, 5, -3, 4}).IsEmpty());
    // No region at all counts as an empty one.
    EXPECT_TRUE(IsRegionEmpty(nullptr));
}

}  // namespace
}  // namespace Quarn::Graphics
