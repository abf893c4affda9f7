/*
 * Draws lines, points and filled rectangles on small bitmaps and checks the resulting pixels.
 * Expectations are either written out, as rows of letters, raw pixel values or blend weights, or
 * come from a second drawing that must match: by GDI, without the clip, or segment by segment.
 * Where a second drawing is used, both surfaces get the same origin, clip and colours, usually
 * from one shared lambda, so that a difference can only come from the drawing itself. On 32-bit
 * bitmaps a blend leaves its weight in the alpha byte, which lets the anti-aliasing tests read
 * weights directly.
 */
#include <gmock/gmock.h>

#include <climits>
#include <cmath>
#include <random>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "Quarn/Graphics/GdiSurface.h"
#include "Quarn/Graphics/Region.h"
#include "Quarn/Graphics/Surfaces/BitmapSurface.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

// What the colour (200, 100, 50) becomes at one depth. At 16 bits each channel keeps five bits:
// 25, 12 and 6 pack to 0x6586 and read back as 200, 96 and 48. Blended by half over black they are
// 12, 6 and 3, or 0x30C3.
struct CDepth {
    int bits;
    std::uint32_t stored;
    std::uint32_t halfBlended;
    CRGBColor readBack;
};

TEST(PixelSurface, StoresAndBlendsAtEveryDepth) {
    const CDepth depths[] = {{32, 0xFFC86432, 0x80643219, {200, 100, 50}},
                             {24, 0xC86432, 0x643219, {200, 100, 50}},
                             {16, 0x6586, 0x30C3, {200, 96, 48}},
                             {8, 112, 56, {112, 112, 112}}};
    for (const CDepth& depth : depths) {
        SCOPED_TRACE(depth.bits);
        CCanvas canvas(5, 5, depth.bits);
        canvas.GetSurface().SetColor({200, 100, 50});
        canvas.GetSurface().DrawPoint({4, 1});
        EXPECT_EQ(canvas.GetRawPixel(4, 1), depth.stored);
        EXPECT_EQ(canvas.GetColor(4, 1), depth.readBack);
        EXPECT_THAT(canvas.GetPaintedPixels(), ElementsAre(C2DPoint{4, 1}));

        // At y = 2.5 the line lies midway between rows 2 and 3, so row 2 gets weight 128, or 0x80.
        // The row was still black, which is why the 32-bit result has exactly half of each
        // channel.
        canvas.GetSurface().DrawAntiAliasedLine({0, 2.5f}, {4, 2.5f});
        EXPECT_EQ(canvas.GetRawPixel(2, 2), depth.halfBlended);

        canvas.GetBitmap().Clear();
        EXPECT_THAT(canvas.GetPaintedPixels(), IsEmpty());
    }
}

TEST(PixelSurface, BlendsTheChannelsOfAPixelTogetherAsEachAlone) {
    // Every value of a colour's channel, a pixel's channel and the weight, in each of the three channels beside
    // others, with alpha bytes that the blend leaves out.
    const auto alone = [](std::uint32_t color, std::uint32_t pixel, std::uint32_t weight) {
        // The reference for one channel. The shift rounds a negative product down, not towards
        // zero: from 10 to 7 at weight 128 is -384 >> 8 = -2, which gives 8. A packed formula has
        // to round the same way when the colour is darker than the pixel.
        const auto channel = [&](int shift) {
            const int from = static_cast<int>(pixel >> shift & 0xFF);
            const int to = static_cast<int>(color >> shift & 0xFF);
            return static_cast<std::uint32_t>(from + ((to - from) * static_cast<int>(weight) >> 8)) << shift;
        };
        return channel(16) | channel(8) | channel(0);
    };
    int wrong = 0;
    for (std::uint32_t color = 0; color < 256; ++color) {
        for (std::uint32_t pixel = 0; pixel < 256; ++pixel) {
            // Red pairs the two loop values directly, green swaps them and flips some bits, and
            // blue takes their complements. Each mapping is one to one, so each channel meets all
            // 65,536 pairs while its neighbours hold other values that could carry into it.
            const std::uint32_t colors = (pixel ^ color) << 24 | color << 16 | (pixel ^ 0x5A) << 8 | (255 - color);
            const std::uint32_t pixels = (pixel * 7 + color) % 256 << 24 | pixel << 16 | color << 8 | (255 - pixel);
            for (std::uint32_t weight = 0; weight < 256; ++weight) {
                const std::uint32_t expected = alone(colors, pixels, weight);
                // Mismatches are counted and checked once at the end, because the loops make
                // 16,777,216 rounds and a failing assertion in each would flood the output.
                wrong += AlphaBlendColor24(colors, pixels, weight) != expected;
                wrong += AlphaBlendColor32(colors, pixels, weight) != (weight << 24 | expected);
            }
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(PixelSurface, DrawsLinesFromTheOriginWithBothEnds) {
    CCanvas canvas(7, 5);
    IDrawSurface& surface = canvas.GetSurface();
    surface.OffsetOrigin({1, 1});
    surface.SetColor(kWhite);
    // With the origin at (1, 1) this runs from pixel (4, 1) to (1, 2), and both of those are
    // painted. GDI's own LineTo would leave out the last one.
    surface.DrawLine({3, 0}, {0, 1});
    surface.SetColor(kRed);
    const C2DPoint corners[] = {{5, -1}, {4, 3}, {2, 3}};
    surface.DrawPolyline(corners);
    EXPECT_THAT(canvas.GetRows(), ElementsAre("......R", "...WW.R", ".WW...R", ".....R.", "...RRR."));
}

TEST(PixelSurface, ClipsLinesWithHugeCoordinatesExactly) {
    CCanvas canvas(3, 3);
    canvas.GetSurface().SetColor(kWhite);
    // The ends are 4,000,000,000 apart on either axis, more than an int can hold, so the distance
    // needs a wider type. The diagonal must still pass exactly through the three visible pixels.
    canvas.GetSurface().DrawLine({-2'000'000'000, -2'000'000'000}, {2'000'000'000, 2'000'000'000});
    EXPECT_THAT(canvas.GetRows(), ElementsAre("W..", ".W.", "..W"));
}

TEST(PixelSurface, CutsAColumnAtTheClipBoxAndDropsOneBesideIt) {
    CCanvas canvas(4, 6);
    IDrawSurface& surface = canvas.GetSurface();
    surface.IntersectClipRect({0, 1, 3, 4});
    surface.SetColor(kWhite);
    // Drawn upwards from below the box to above it, the column is cut to rows 1 to 4. The next
    // line stands in column 3, the first one outside the box, and the last has equal ends, which
    // still paint one pixel.
    surface.DrawLine({1, 5}, {1, -3});
    surface.DrawLine({3, 0}, {3, 5});
    surface.DrawLine({0, 2}, {0, 2});
    EXPECT_THAT(canvas.GetRows(), ElementsAre("....", ".W..", "WW..", ".W..", ".W..", "...."));
}

TEST(PixelSurface, WritesNothingOutsideTheClipBoxForWildCoordinates) {
    CCanvas canvas(20, 20);
    IDrawSurface& surface = canvas.GetSurface();
    surface.OffsetOrigin({2, 2});
    surface.IntersectClipRect({3, 3, 10, 10});
    surface.SetColor(kWhite);

    std::vector<C2DFloatPoint> floats;
    // Besides values that are not finite or too large for an int, the list has numbers just on
    // either side of the box's edges at 3 and 13, where rounding decides whether a pixel is in.
    // Every ordered pair of the 169 points becomes a line.
    const float wildFloats[] = {NAN, INFINITY, -3e38f, 3e38f, -1e9f, -0.6f, 2.6f, 3, 3.4f, 11.6f, 12, 12.4f, 13};
    for (const float x : wildFloats) {
        for (const float y : wildFloats) floats.push_back({x, y});
    }
    for (const C2DFloatPoint& from : floats) {
        for (const C2DFloatPoint& to : floats) surface.DrawAntiAliasedLine(from, to);
    }
    surface.DrawAntiAliasedPoints(floats);

    std::vector<C2DPoint> points;
    // Columns 3 and 12 are the outermost inside the box, 2 and 13 the first outside. With the
    // origin at 2, INT_MAX no longer fits an int once it is moved, so the sum has to be taken in a
    // wider type.
    const int wildInts[] = {INT_MIN, -70'000, 2, 3, 12, 13, 70'000, INT_MAX};
    for (const int x : wildInts) {
        for (const int y : wildInts) points.push_back({x, y});
    }
    for (const C2DPoint& from : points) {
        for (const C2DPoint& to : points) surface.DrawLine(from, to);
    }
    surface.DrawPoints(points);

    // Equality checks both directions: nothing is painted outside, and the drawing does reach all
    // four edges of the box, which the origin has moved from (3, 3) to (5, 5).
    EXPECT_EQ(canvas.GetPaintedBounds(), C2DRectangle(5, 5, 10, 10));
}

TEST(PixelSurface, DrawsInAClipRegionOfSeveralRectanglesThePixelsOfTheWholeLinesThere) {
    const C2DPoint corners[] = {{-3, 1}, {6, 4}, {8, 17}, {19, 12}, {2, 9}, {15, 9}, {15, 2}};
    std::vector<C2DFloatPoint> floatCorners;
    // The fractions put the corners between pixels, so the red line consists of blended pixels
    // whose weights have to survive the clipping too.
    for (const C2DPoint& corner : corners) floatCorners.push_back({corner.x + 0.3f, corner.y - 0.4f});
    const auto draw = [&](IDrawSurface& surface) {
        surface.OffsetOrigin({1, 0});
        surface.SetColor(kWhite);
        surface.DrawPolyline(corners);
        surface.SetColor(kRed);
        surface.DrawAntiAliasedPolyline(floatCorners);
    };
    CCanvas whole(20, 20);
    draw(whole.GetSurface());

    // An L of two rectangles, whose rows the lines cross in and out of.
    const C2DRectangle parts[] = {{2, 2, 8, 6}, {6, 8, 12, 9}};
    CCanvas clipped(20, 20);
    CSimple2DRegion region(parts[0]);
    const CSimple2DRegion other(parts[1]);
    CombineRgn(region.GetHandle(), region.GetHandle(), other.GetHandle(), RGN_OR);
    // The region is in device coordinates, the same as the canvas's pixels, so the origin that
    // draw sets later does not move it and the check below can use the parts as they are.
    ExtSelectClipRgn(clipped.GetSurface().GetDC(), region.GetHandle(), RGN_COPY);
    draw(clipped.GetSurface());

    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            // A line cut at the clip and started anew there could round its steps differently from
            // the whole line. Comparing raw pixels with the unclipped drawing catches that, as
            // well as a pixel blended twice.
            const bool isInside = parts[0].Contains({x, y}) || parts[1].Contains({x, y});
            EXPECT_EQ(clipped.GetRawPixel(x, y), isInside ? whole.GetRawPixel(x, y) : 0) << x << ", " << y;
        }
    }
}

TEST(PixelSurface, DrawsSegmentsSideBySideAsItDrawsEachAlone) {
    // Bars of a graph in runs of adjacent columns, rising, falling, crossing each other's rows or none, cut by the clip
    // box on every side; and among them columns that are apart, slanted, reversed or single pixels.
    std::mt19937 random(5);
    // Rows and columns reach past the 24 x 20 canvas on every side, so bars are cut at both ends
    // or fall outside altogether.
    std::uniform_int_distribution<int> row(-6, 25);
    std::vector<C2DPoint> ends;
    for (int x = -5; x < 28; ++x) {
        // Most bars stand on row 18, as in a graph; every seventh gets a random base. Each column
        // divisible by 11 ends one column further on, which makes it a slanted line amid the
        // upright ones.
        const int base = x % 7 == 0 ? row(random) : 18;
        ends.push_back({x, base});
        ends.push_back({x % 11 == 0 ? x + 1 : x, row(random)});
    }
    // Each round adds a single pixel at row 2 and a bar given from bottom to top. They come back
    // to columns already drawn, so the columns do not simply rise through the list.
    for (int x = 3; x < 20; x += 3) ends.insert(ends.end(), {{x, 2}, {x, 2}, {x, 20}, {x, 4}});
    ends.push_back({1, 1});  // an odd end, which draws nothing

    for (const int bits : {32, 24}) {
        for (const C2DRectangle& clip : {C2DRectangle(0, 0, 24, 20), C2DRectangle(3, 2, 15, 13)}) {
            SCOPED_TRACE(std::to_string(bits) + " bits, clip at " + std::to_string(clip.x));
            const auto prepare = [&](IDrawSurface& surface) {
                // Clipping before the move of the origin keeps the box in canvas coordinates. In
                // the opposite order it would be shifted by one column.
                surface.IntersectClipRect(clip);
                surface.OffsetOrigin({1, 0});
                surface.SetColor(kRed);
            };
            CCanvas together(24, 20, bits);
            prepare(together.GetSurface());
            together.GetSurface().DrawSegments(ends);
            CCanvas apart(24, 20, bits);
            prepare(apart.GetSurface());
            // Stops at the last complete pair. The 91 points make 45 segments, and the odd one at
            // the end is not drawn here, which is what DrawSegments must match.
            for (std::size_t i = 1; i < ends.size(); i += 2)
                apart.GetSurface().DrawPolyline(std::span(ends).subspan(i - 1, 2));
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 24; ++x)
                    ASSERT_EQ(together.GetRawPixel(x, y), apart.GetRawPixel(x, y)) << x << "," << y;
            }
            // Guards against two blank canvases, which would agree as well.
            EXPECT_GT(together.GetPaintedPixels().size(), 100u);
        }
    }
}

TEST(PixelSurface, DashesLinesAndCarriesThePatternRoundCorners) {
    CCanvas canvas(26, 4);
    IDrawSurface& surface = canvas.GetSurface();
    surface.SetBackgroundMode(true);
    surface.SetColor(kWhite);
    surface.SetLineStyle(ELineStyle::DashDot);
    // The pattern repeats after 24 pixels: 9 on, 6 off, 3 on, 6 off. The 26 pixels of this line
    // therefore end with the first two of a new dash.
    surface.DrawLine({0, 0}, {25, 0});
    const C2DPoint corners[] = {{0, 2}, {9, 2}, {9, 3}, {25, 3}};
    // A corner shared by two parts counts once. Pixel (9, 2) is step 9 of the pattern and (9, 3)
    // step 10, so the three dots of steps 15 to 17 fall on columns 14 to 16 and a new dash begins
    // at column 23.
    surface.DrawPolyline(corners);
    surface.SetLineStyle(ELineStyle::Solid);
    surface.DrawLine({0, 1}, {1, 1});
    EXPECT_THAT(canvas.GetRows(), ElementsAre("WWWWWWWWW......WWW......WW", "WW........................",
                                              "WWWWWWWWW.................", "..............WWW......WWW"));
}

/// What GDI itself draws with the surface's pen, on a bitmap of the canvas's size.
class CGdiCanvas {
public:
    explicit CGdiCanvas(const C2DSize& size) : m_bitmap(32, size), m_surface(MakeSurface()) {}

    IDrawSurface& GetSurface() { return *m_surface; }

    std::vector<std::string> GetRows() {
        // Lets go of the surface before the bitmap is drawn elsewhere, since GDI does not allow a
        // bitmap to be selected in two contexts at once. GetSurface must not be called after this,
        // as it would dereference a null pointer.
        m_surface.reset();
        CCanvas copy(m_bitmap.GetSize().width, m_bitmap.GetSize().height);
        copy.GetSurface().DrawBitmap(m_bitmap, {}, {}, m_bitmap.GetSize());
        return copy.GetRows();
    }

private:
    std::unique_ptr<IDrawSurface> MakeSurface() const {
        const HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, m_bitmap.GetHandle());
        return std::make_unique<CDrawSurface>(dc);
    }

    // Declared first because MakeSurface selects this bitmap while the surface is being
    // initialised.
    CDIBBitmap m_bitmap;
    std::unique_ptr<IDrawSurface> m_surface;
};

TEST(PixelSurface, DrawsEveryPenStyleAsGdiDoes) {
    // Lines along the axes and the diagonals, which both draw with the same pixels; the last corner is clipped off,
    // because only GDI leaves out a line's end.
    const C2DPoint corners[] = {{-9, 3}, {50, 3}, {50, 40}, {20, 10}, {20, 35}, {8, 23}, {40, 23}, {40, 70}};
    for (const ELineStyle style : {ELineStyle::Dash, ELineStyle::Dot, ELineStyle::DashDot, ELineStyle::DashDotDot}) {
        for (const bool transparent : {true, false}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(style) << (transparent ? " transparent" : " opaque"));
            CCanvas pixels(64, 48);
            CGdiCanvas gdi({64, 48});
            for (IDrawSurface* surface : {&pixels.GetSurface(), &gdi.GetSurface()}) {
                surface->OffsetOrigin({2, 1});
                // Set after the origin, so the box is in moved coordinates. Its lower edge at row
                // 45 hides the polyline's end at row 70, and its upper edge the end at -5 of the
                // single line, which otherwise runs along the last column inside.
                surface->IntersectClipRect({0, 0, 59, 45});
                surface->SetBackgroundMode(transparent);
                surface->SetFillColor(kRed);
                surface->SetColor(kWhite);
                surface->SetLineStyle(style);
                surface->DrawPolyline(corners);
                surface->DrawLine({58, 44}, {58, -5});
            }
            EXPECT_EQ(pixels.GetRows(), gdi.GetRows());
        }
    }
}

class AntiAliasing : public testing::Test {
protected:
    AntiAliasing() { m_surface.SetColor(kWhite); }

    /// A blend leaves its weight in the alpha byte.
    std::vector<int> GetWeights(C2DPoint pixel, const C2DPoint& step, int count) const {
        // Reads the top byte of successive pixels. GetRow and GetColumn start at pixel 1 and take
        // seven, so the first expected number belongs to coordinate 1, not 0.
        std::vector<int> weights;
        for (; count > 0; --count, pixel += step) weights.push_back(m_canvas.GetRawPixel(pixel.x, pixel.y) >> 24);
        return weights;
    }
    std::vector<int> GetRow(int y) const { return GetWeights({1, y}, {1, 0}, 7); }
    std::vector<int> GetColumn(int x) const { return GetWeights({x, 1}, {0, 1}, 7); }

    CCanvas m_canvas{16, 16};
    // Refers to the surface of the canvas above and so must stay declared after it.
    IDrawSurface& m_surface = m_canvas.GetSurface();
};

TEST_F(AntiAliasing, ALineOnAPixelRowIsExactBetweenItsEnds) {
    m_surface.DrawAntiAliasedLine({2, 5}, {6, 5});
    // The end pixels are half covered, hence 127, and those between have the full 255.
    EXPECT_THAT(GetRow(5), ElementsAre(0, 127, 255, 255, 255, 127, 0));
    // A full pixel is stored, not blended: the blend's shift by eight would turn white at weight
    // 255 into 254. The bounds below show that the neighbouring row is not touched even with
    // weight zero.
    EXPECT_EQ(m_canvas.GetRawPixel(4, 5), 0xFFFFFFFF);
    EXPECT_EQ(m_canvas.GetPaintedBounds(), C2DRectangle(2, 5, 5, 1));
}

TEST_F(AntiAliasing, ALineBetweenTwoRowsSharesItsWeight) {
    // Given from right to left, to show that the direction does not matter. The two rows share 255
    // as 128 and 127, and the half-covered ends get 63 in both.
    m_surface.DrawAntiAliasedLine({6, 5.5f}, {2, 5.5f});
    EXPECT_THAT(GetRow(5), ElementsAre(0, 63, 128, 128, 128, 63, 0));
    EXPECT_THAT(GetRow(6), ElementsAre(0, 63, 127, 127, 127, 63, 0));
}

TEST_F(AntiAliasing, ASteepLinePairsItsPixelsSideBySide) {
    // The line moves a quarter of a pixel sideways per row. In row 3 it is at x = 4.25, which
    // gives 192 to column 4 and 63 to column 5; in row 5 it is at 4.75 and the shares are 64 and
    // 191.
    m_surface.DrawAntiAliasedLine({4, 2}, {5, 6});
    EXPECT_THAT(GetColumn(4), ElementsAre(0, 127, 192, 128, 64, 0, 0));
    EXPECT_THAT(GetColumn(5), ElementsAre(0, 0, 63, 127, 191, 127, 0));
}

TEST_F(AntiAliasing, AnEndThatOvershootsTheTopGetsNoNegativeWeight) {
    // Followed back along its slope to the middle of column 2, the line is at y = -0.25, above the
    // canvas. The lower pixel of that pair must get exactly 0, since a negative weight would show
    // up as a large number in the alpha byte.
    m_surface.DrawAntiAliasedLine({2.25f, 0}, {6.25f, 4});
    EXPECT_THAT(GetWeights({2, 0}, {0, 1}, 2), ElementsAre(79, 0));
}

TEST_F(AntiAliasing, APointHasMirroredWeights) {
    // The weight of a pixel grows with the fraction on its far side: at x = 2.25 column 2 gets the
    // quarter and column 3 the three quarters. Halved between the rows that is 0.125 and 0.375 of
    // 255, or 31 and 95.
    m_surface.DrawAntiAliasedPoint({2.25f, 2.5f});
    EXPECT_THAT(GetWeights({2, 2}, {1, 0}, 2), ElementsAre(31, 95));
    EXPECT_THAT(GetWeights({2, 3}, {1, 0}, 2), ElementsAre(31, 95));

    m_surface.DrawAntiAliasedPoint({10, 10});
    // With no fraction the whole weight falls on the pixel one further right and down. It is
    // blended, not stored, so white over black comes to 255 * 255 >> 8 = 254 in each channel.
    EXPECT_EQ(m_canvas.GetRawPixel(11, 11), 0xFFFEFEFE);
    EXPECT_EQ(m_canvas.GetRawPixel(10, 10), 0u);

    m_surface.DrawAntiAliasedPoint({0.5f, 7.5f});
    EXPECT_THAT(GetWeights({0, 7}, {1, 0}, 2), ElementsAre(63, 63));
}

TEST_F(AntiAliasing, GivesAPointThePixelsOfTheWholeInsideAClipBoxThatCutsIt) {
    // Each point covers 2 x 2 pixels and is cut by the box differently. The first keeps just its
    // lower right pixel, the second its left column and the third its upper row, which makes the
    // five pixels counted at the end.
    const C2DFloatPoint points[] = {{3.5f, 3.25f}, {7.75f, 5.5f}, {5.5f, 8.75f}};
    m_surface.DrawAntiAliasedPoints(points);
    CCanvas part(16, 16);
    part.GetSurface().SetColor(kWhite);
    part.GetSurface().IntersectClipRect({4, 4, 4, 5});
    part.GetSurface().DrawAntiAliasedPoints(points);

    std::vector<std::uint32_t> expected;
    std::vector<std::uint32_t> drawn;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const bool inside = x >= 4 && x < 8 && y >= 4 && y < 9;
            expected.push_back(inside ? m_canvas.GetRawPixel(x, y) : 0);
            drawn.push_back(part.GetRawPixel(x, y));
        }
    }
    EXPECT_EQ(drawn, expected);
    EXPECT_EQ(part.GetPaintedPixels().size(), 5u);
}

TEST(PixelSurface, FillsA32BitBitmapAsGdiDoesAndMakesItOpaque) {
    const auto fill = [](IDrawSurface& surface) {
        // The origin turns the clip into columns 1 to 11 and rows 1 to 7 of the canvas. Both fills
        // that follow reach beyond it, the first on the right and the second on the left and
        // below.
        surface.OffsetOrigin({2, 1});
        surface.IntersectClipRect({-1, 0, 11, 7});
        surface.SetFillColor({200, 100, 50});
        surface.FillRectangle({1, 1, 20, 3});
        surface.SetFillColor({10, 20, 30});
        surface.FillRectangle({-5, 4, 9, 8});
        // A clip of several rectangles.
        ExcludeClipRect(surface.GetDC(), 3, 0, 5, 2);
        surface.SetFillColor({90, 0, 255});
        // ExcludeClipRect takes edges, not a size, so the hole is canvas columns 5 and 6 in rows 1
        // and 2. Hence pixel (6, 2) keeps the first fill's colour, while (5, 1), which no earlier
        // fill reached, stays 0.
        surface.FillRectangle({0, 0, 8, 2});
    };
    CCanvas own(16, 12);
    fill(own.GetSurface());
    CCanvas system(16, 12);
    CBitmapSurface gdi(system.GetSurface().GetDC(), system.GetBitmap().GetHandle(), nullptr);
    fill(gdi);
    // The context belongs to the canvas's own surface, so it is detached before the second surface
    // ends. The same holds for the GDI surface in the last test.
    gdi.Detach();
    EXPECT_EQ(own.GetRawPixels(), system.GetRawPixels());
    EXPECT_EQ(own.GetRawPixel(3, 2), 0xFF5A00FFu);
    EXPECT_EQ(own.GetRawPixel(6, 2), 0xFFC86432u);
    EXPECT_EQ(own.GetRawPixel(2, 6), 0xFF0A141Eu);
    EXPECT_EQ(own.GetRawPixel(5, 1), 0u);
    EXPECT_EQ(own.GetRawPixel(12, 3), 0u);
}

TEST(PixelSurface, DrawsAnAntiAliasedLineFarInsideTheClipBoxAsOneThatTheBoxOnlyJustHolds) {
    // Short, steep, flat, on a row and between rows, either way round: what a graph draws. Then lines long enough for
    // their rows to be worked out anew along them.
    struct SLine {
        C2DFloatPoint from, to;
        C2DSize canvas = {32, 32};
    };
    // The last two lines mirror each other across the diagonal and run in opposite directions,
    // each about 2,200 pixels long. The others fit the default canvas with several pixels to spare
    // on all sides.
    const SLine lines[] = {
        {{10, 12.5f}, {11, 12.25f}},
        {{10, 12}, {11, 20.75f}},
        {{9.5f, 14.3f}, {20.2f, 14.3f}},
        {{9, 15}, {21, 15}},
        {{12.75f, 9.1f}, {8.2f, 22.6f}},
        {{8, 8}, {20, 20}},
        {{10, 20}, {11, 10}},
        {{20.6f, 9.4f}, {8.3f, 11.9f}},
        {{10, 12.3f}, {2210.6f, 27.7f}, {2240, 40}},
        {{27.7f, 2210.6f}, {12.3f, 10}, {40, 2240}},
    };
    for (const auto& [from, to, size] : lines) {
        SCOPED_TRACE(testing::Message() << from.x << "," << from.y << " to " << to.x << "," << to.y);
        const auto draw = [&](CCanvas& canvas) {
            canvas.GetSurface().SetColor({200, 100, 50});
            const C2DFloatPoint ends[] = {from, to};
            canvas.GetSurface().DrawAntiAliasedPolyline(ends);
            return canvas.GetRawPixels();
        };
        CCanvas far(size.width, size.height);
        CCanvas near(size.width, size.height);
        // A pixel beside the ends on the top and the left, where the line's reach is checked pixel by pixel.
        const int left = static_cast<int>(std::floor(std::min(from.x, to.x))) - 1;
        const int top = static_cast<int>(std::floor(std::min(from.y, to.y))) - 1;
        const int right = static_cast<int>(std::floor(std::max(from.x, to.x))) + 3;
        const int bottom = static_cast<int>(std::floor(std::max(from.y, to.y))) + 3;
        // For the first line the box is columns 9 to 13 and rows 11 to 14. The far canvas leaves
        // much more room, so a shortcut taken there when no pixel needs checking has to give the
        // same bytes as the checked way.
        near.GetSurface().IntersectClipRect({left, top, right - left, bottom - top});
        EXPECT_EQ(draw(near), draw(far));
    }
}

TEST_F(AntiAliasing, DrawsNothingForCoordinatesThatAreNotFinite) {
    // Converting NaN or infinity to an integer is undefined in C++, so such a line has to be
    // dropped as a whole, even when its other end is valid.
    m_surface.DrawAntiAliasedLine({2, 2}, {NAN, 8});
    m_surface.DrawAntiAliasedLine({2, INFINITY}, {8, 8});
    m_surface.DrawAntiAliasedPoint({NAN, 4});
    EXPECT_THAT(m_canvas.GetPaintedPixels(), IsEmpty());
}

TEST_F(AntiAliasing, GivesTheSameColoursThroughGdi) {
    const auto draw = [](IDrawSurface& surface) {
        const C2DFloatPoint points[] = {{-3, 1.5f}, {9.25f, 4}, {6, 20}};
        surface.SetColor({200, 100, 50});
        surface.DrawAntiAliasedPolyline(points);
        surface.DrawAntiAliasedPoint({2.5f, 9.25f});
    };
    draw(m_surface);
    CCanvas other(16, 16);
    CDrawSurface gdi(other.GetSurface().GetDC());
    draw(gdi);
    gdi.Detach();

    // The lists must agree before the loop, which visits the pixels of just one of them. Colours
    // are compared instead of raw pixels, so the alpha byte plays no part in it.
    ASSERT_EQ(other.GetPaintedPixels(), m_canvas.GetPaintedPixels());
    for (const auto& [x, y] : other.GetPaintedPixels()) EXPECT_EQ(other.GetColor(x, y), m_canvas.GetColor(x, y));
}

}  // namespace
}  // namespace Quarn::Graphics
