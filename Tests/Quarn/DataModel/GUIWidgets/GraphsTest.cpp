/*
 * Paints curve graphs, XY graphs, grids, rulers, colour maps, colour scales and image group boxes
 * into small in-memory canvases and compares the result with expected pixels. Many pictures are
 * written as rows of letters, W for white, R red, G green, B blue, a dot for unpainted black and a
 * question mark for a blended colour, while text and stretched samples are checked against a
 * picture drawn separately. Test curves and surfaces often count their own calls, so the tests
 * also pin down how much work a paint does. A fixture or test sets up the model first, then the
 * look, and then paints; the size is given last because it is what turns positions and sample
 * rates into pixels.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <limits>

#include "Quarn/DataModel/GUIWidgets/Graphs/ColorMaps.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/ImageGroupBox.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"
#include "Quarn/Graphics/Offscreen.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/Curves.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;
using Graphics::kWhite;
using testing::ElementsAre;
using Rows = std::vector<std::string>;

constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Returns the whole canvas rather than its rows, so that a caller can choose between rows, colour
// counts and painted pixels. The widget keeps the size it is given, which later hit tests and
// drawing calls rely on.
std::unique_ptr<CCanvas> Paint(GUI::CLightWidget& widget, const C2DSize& size) {
    widget.SetSize(size);
    auto canvas = std::make_unique<CCanvas>(size.width, size.height);
    widget.GetGraphics().Draw(canvas->GetSurface(), nullptr);
    return canvas;
}

/// On a blue surface whose pixels cannot be written directly.
Rows PaintOnDevice(GUI::CLightWidget& widget, const C2DSize& size, const C2DRectangle& clip) {
    widget.SetSize(size);
    Graphics::CDDBOffscreen device(size);
    const auto surface = device.CreateDrawSurface();
    surface->SetFillColor(kBlue);
    surface->FillRectangle(C2DRectangle(size));
    const Graphics::CSimple2DRegion region(clip);
    // The region is passed on as well, so the widget knows which part of the device is shown; the
    // blue fill beforehand makes every pixel that it leaves alone recognisable.
    widget.GetGraphics().Draw(*surface, &region);

    CCanvas canvas(size.width, size.height);
    // The device's pixels are copied to a canvas because only a canvas can turn them into rows.
    canvas.GetSurface().CopySurface(*surface, {}, {}, size);
    return canvas.GetRows();
}

class CurveGraph : public testing::Test {
protected:
    // Runs after all three members exist, which matters because the graph is built on the curve
    // and the look is a reference into the graph.
    CurveGraph() { look.SetColor(kWhite); }

    CTestCurve curve;
    CGUICurveViewer graph{curve};
    CCurveGraphics& look = graph.GetLook();
};

TEST_F(CurveGraph, ReadsTheCurveOncePerSampleAndEndsAtTheFarEdge) {
    std::vector<float> read;
    // Stores the position and returns it unchanged, so the curve is still the diagonal while its
    // reads are recorded in order.
    curve.Set([&](float x) { return read.emplace_back(x); });
    const struct {
        float rate;
        int positions;
        std::size_t reads;
        // At rate 1 the 200 samples are 1/199 apart. At 0.5 they are two pixels apart, at 0, 2 and
        // so on to 198, and one more is read at the far edge, 199, so that the line reaches it.
        // Five positions replace the rate altogether: the reads are at 0, 0.25, 0.5, 0.75 and 1.
        float second;
    } cases[] = {{1, -1, 200, 1 / 199.0f}, {0.5f, -1, 100 + 1, 2 / 199.0f}, {0.5f, 5, 5, 0.25f}};
    for (const auto& c : cases) {
        look.SetSampleRate(c.rate);
        graph.GetViewer().GetXConfig().SetPositionsCount(c.positions);
        read.clear();
        Paint(graph, {200, 10});
        ASSERT_EQ(read.size(), c.reads);
        EXPECT_FLOAT_EQ(read[1], c.second);
        // Exact equality is intended: the last read has to be 1 itself, not a sum of steps that
        // comes close to it.
        EXPECT_EQ(read.back(), 1);
    }
}

TEST_F(CurveGraph, RunsToTheRightOrDownwards) {
    // A horizontal graph puts the greatest value in the top row, so the rising diagonal ends at
    // the upper right. A vertical one runs its positions down the rows and its values to the
    // right, which turns the same curve into the other diagonal.
    EXPECT_EQ(Paint(graph, {3, 3})->GetRows(), (Rows{"..W", ".W.", "W.."}));
    graph.GetViewer().SetVertical(true);
    EXPECT_EQ(Paint(graph, {3, 3})->GetRows(), (Rows{"W..", ".W.", "..W"}));
}

TEST_F(CurveGraph, DrawsALongLineWithoutGaps) {
    curve.Set([](float) { return 0.5f; });
    // A sample on every fourth pixel leaves three pixels between neighbours that only the
    // connecting line can fill, so a count of 2400 proves that no segment is missing across the
    // full width.
    look.SetSampleRate(0.25f);
    EXPECT_EQ(Paint(graph, {2400, 3})->CountPixels(kWhite), 2400);
}

TEST_F(CurveGraph, SharesAnAntiAliasedLineBetweenRows) {
    // In four rows the value 0.5 lies at 0.5 * 3 = 1.5, exactly between rows 1 and 2, so both
    // receive a blended colour and neither is pure white.
    curve.Set([](float) { return 0.5f; });
    look.SetAntiAlias(true);
    EXPECT_EQ(Paint(graph, {4, 4})->GetRows(), (Rows{"....", "????", "????", "...."}));
}

TEST_F(CurveGraph, GrowsBarsFromTheDefault) {
    // With a default of 0.5 the bars start at row 2 of 5. The values 0, 0.25, 0.5, 0.75 and 1 end
    // at rows 4, 3, 2, 1 and 0, so the first two bars hang down, the last two stand up and the
    // middle one is a single pixel.
    curve.EditInfo().EditYInfo().SetDefault(0.5f);
    look.SetGraphStyle(CCurveGraphics::EGraphStyle::BarGraph);
    EXPECT_EQ(Paint(graph, {5, 5})->GetRows(), (Rows{"....W", "...WW", "WWWWW", "WW...", "W...."}));
    EXPECT_TRUE(look.HitTest({4, 0}));
    EXPECT_TRUE(look.HitTest({0, 4}));
    // The bar in column 3 ends at row 1 and the one in column 1 at row 3. One pixel beyond either
    // end is already a miss, so a bar has none of the tolerance that a line has.
    EXPECT_FALSE(look.HitTest({3, 0}));
    EXPECT_FALSE(look.HitTest({1, 4}));

    graph.GetViewer().SetVertical(true);
    // Half a sample per pixel puts the bars on rows 0, 2 and 4 only. Each stays one pixel thick,
    // which leaves rows 1 and 3 empty instead of widening the bars to fill them.
    look.SetSampleRate(0.5f);
    EXPECT_EQ(Paint(graph, {5, 5})->GetRows(), (Rows{"WWW..", ".....", "..W..", ".....", "..WWW"}));
}

TEST_F(CurveGraph, DrawsEveryBarOfAWideGraphWhateverItsLengthButNoneWithoutAValue) {
    // Full bars, then bars of no length, then none: more of each than a batch of the plotter holds.
    curve.Set([](float x) { return x < 0.5f ? 1.0f : x > 0.9f ? kNaN : 0.0f; });
    look.SetGraphStyle(CCurveGraphics::EGraphStyle::BarGraph);
    // In 600 columns x is i / 599, so columns 0 to 299 are below 0.5 and have full bars, and
    // columns 540 to 599 are above 0.9 and have none. The zero values in between still show one
    // pixel on the bottom row, which is why that row has 540 white pixels.
    const std::string fullBars = std::string(300, 'W') + std::string(300, '.');
    EXPECT_EQ(Paint(graph, {600, 3})->GetRows(),
              (Rows{fullBars, fullBars, std::string(540, 'W') + std::string(60, '.')}));
}

TEST_F(CurveGraph, IsHitFromTwoPixelsAboveToOneBelow) {
    // Only the size is set and nothing is painted, so the hit test has to work from the curve
    // itself. In column 5 of 11 the value is 0.5, which lies on row 5; the hits at 3 to 6 are
    // therefore two above it and one below.
    graph.SetSize({11, 11});
    std::vector<int> hits;
    for (int y = 0; y < 11; ++y) {
        if (look.HitTest({5, y})) hits.push_back(y);
    }
    EXPECT_THAT(hits, ElementsAre(3, 4, 5, 6));
}

TEST_F(CurveGraph, LeavesAGapWithoutAValueAndRunsOffTowardsAnInfinity) {
    // Five columns read 0, 0.25, 0.5, 0.75 and 1, all exact in a float, so the comparison with 0.5
    // matches in the middle column alone. The neighbours must not be joined across it.
    curve.Set([](float x) { return x == 0.5f ? kNaN : 0.5f; });
    EXPECT_EQ(Paint(graph, {5, 3})->GetRows(), (Rows{".....", "WW.WW", "....."}));
    // The last of three samples is minus infinity. The line leaves the top row at the middle
    // column and falls straight down there; it does not slant towards the last column, which stays
    // empty.
    curve.Set([](float x) { return x == 1 ? -kInfinity : 1; });
    EXPECT_EQ(Paint(graph, {3, 3})->GetRows(), (Rows{"WW.", ".W.", ".W."}));
}

TEST_F(CurveGraph, DrawsNothingWithTooFewSamples) {
    for (const auto style : {CCurveGraphics::EGraphStyle::Curve, CCurveGraphics::EGraphStyle::BarGraph}) {
        look.SetGraphStyle(style);
        for (const float rate : {0.0f, -1.0f, kNaN}) {
            look.SetSampleRate(rate);
            EXPECT_EQ(Paint(graph, {8, 8})->CountPixels(kWhite), 0) << rate;
        }
    }
    // The loop leaves a rate of NaN behind, which would draw nothing by itself. A valid rate makes
    // sure that the single position is what keeps the graph empty.
    look.SetSampleRate(1);
    graph.GetViewer().GetXConfig().SetPositionsCount(1);
    EXPECT_EQ(Paint(graph, {8, 8})->CountPixels(kWhite), 0);
}

/// The picture of a line through every sample of the graph, drawn in white onto a canvas of its size.
Rows DrawEverySample(const C2DSize& size, int count, float step, const std::function<float(float)>& curve) {
    std::vector<C2DPoint> points;
    for (int i = 0; i < count; ++i) {
        // Samples are placed by distance in pixels, so the last ones can pass the far edge. With
        // 30 columns and a step of 1/17, sample 509 is at 29.94 and rounds to column 30, which the
        // canvas clips.
        const float distance = static_cast<float>(i) * step;
        const float position = curve(distance / static_cast<float>(size.width - 1));
        // Both coordinates are rounded to the nearest pixel by adding a half and cutting, and the
        // row is flipped so that 0 is at the bottom. In 20 rows 0 gives row 19, 1 gives row 0, and
        // 0.5 gives 20 - 10 - 1 = 9.
        points.push_back({static_cast<int>(distance + 0.5f),
                          size.height - static_cast<int>(position * static_cast<float>(size.height - 1) + 0.5f) - 1});
    }
    CCanvas canvas(size.width, size.height);
    canvas.GetSurface().SetColor(kWhite);
    canvas.GetSurface().DrawPolyline(points);
    return canvas.GetRows();
}

TEST_F(CurveGraph, ShowsTheSamplesOfAPixelTogetherFromTheLeastToTheGreatest) {
    // Thirty-seven teeth across thirty columns make the curve rise through its whole range within
    // about one pixel. A graph that kept only one sample or an average for each column would
    // differ visibly from the line through every sample.
    const auto zigzag = [](float x) { return std::fmod(x * 37, 1.0f); };
    int reads = 0;
    curve.Set([&](float x) { return ++reads, zigzag(x); });
    for (const float rate : {17.0f, 32.0f, 100.0f}) {
        look.SetSampleRate(rate);
        reads = 0;
        // The expected number of samples is width times rate, rounded: 510, 960 and 3000. It is
        // used both to draw the reference and to show that a paint reads each sample just once.
        const int count = static_cast<int>(30 * rate + 0.5f);
        EXPECT_EQ(Paint(graph, {30, 20})->GetRows(), DrawEverySample({30, 20}, count, 1 / rate, zigzag)) << rate;
        EXPECT_EQ(reads, count) << rate;
    }

    // One position of a spectrum in a pixel of twenty: each of them is read, once.
    const int peak = 1000;
    // The positions are one unit apart on this scale, so a distance below one half selects
    // position 1000 alone. It falls at 1000 * 199 / 4095 = 48.6 pixels, between two columns, and
    // would be lost if only the sample nearest to each column were read.
    curve.Set([&](float x) { return ++reads, std::abs(x * 4095 - peak) < 0.5f ? 1.0f : 0.0f; });
    graph.GetViewer().GetXConfig().SetPositionsCount(4096);
    reads = 0;
    const Rows rows = Paint(graph, {200, 20})->GetRows();
    EXPECT_EQ(reads, 4096);
    // The peak must reach the top row and occupy a single column there, neither dropped nor
    // widened.
    EXPECT_EQ(std::ranges::count(rows[0], 'W'), 1);
}

TEST_F(CurveGraph, ShowsEachColumnsLeastAndGreatestSampleAsBarsWithOrWithoutAntiAlias) {
    // A spectrum whose one-position peak and dip lie between the centres of two columns.
    const int peak = 1001;
    const int dip = 3001;
    curve.EditInfo().EditYInfo().SetDefault(0.5f);
    look.SetGraphStyle(CCurveGraphics::EGraphStyle::BarGraph);
    for (const int positions : {4096, 241}) {
        // Carries a position on the scale of 4096 over to the count under test with integer
        // division. For 241 positions 1001 becomes 58 and 3001 becomes 175; for 4096 they stay as
        // they are.
        const auto at = [positions](int scaled) { return scaled * (positions - 1) / 4095; };
        curve.Set([=](float x) {
            const float position = x * static_cast<float>(positions - 1);
            return std::abs(position - static_cast<float>(at(peak))) < 0.5f  ? 1.0f
                   : std::abs(position - static_cast<float>(at(dip))) < 0.5f ? 0.0f
                                                                             : 0.5f;
        });
        graph.GetViewer().GetXConfig().SetPositionsCount(positions);
        for (const bool antiAlias : {false, true}) {
            look.SetAntiAlias(antiAlias);
            const Rows rows = Paint(graph, {200, 21})->GetRows();
            // The default of 0.5 puts the baseline on row 10 of 21, so row 0 is touched by the
            // peak alone and row 20 by the dip alone. Without anti-aliasing each belongs to one
            // column; with it the bar is shared between the two columns that it lies across.
            EXPECT_EQ(std::ranges::count_if(rows[0], [](char pixel) { return pixel != '.'; }), antiAlias ? 2 : 1)
                << positions << ' ' << antiAlias;
            EXPECT_EQ(std::ranges::count_if(rows[20], [](char pixel) { return pixel != '.'; }), antiAlias ? 2 : 1)
                << positions << ' ' << antiAlias;
        }
    }
}

TEST_F(CurveGraph, ReadsInAPartTheSamplesOfEachColumnThatAPaintOfTheWholeReads) {
    int reads = 0;
    curve.Set([&](float x) { return ++reads, x; });
    // A rate of 1000 asks for 200,000 samples in 200 pixels, more than a paint reads, so the
    // limited share of each column applies.
    look.SetSampleRate(1000);
    // The whole reads 131,072 shared by its columns: a line's 201, with the one past the far edge, or the bars' 200.
    for (const auto& [style, perColumn] :
         {std::pair{CCurveGraphics::EGraphStyle::Curve, 652}, {CCurveGraphics::EGraphStyle::BarGraph, 655}}) {
        look.SetGraphStyle(style);
        graph.SetSize({200, 10});
        // The shares are 131072 / 201 = 652 and 131072 / 200 = 655, both rounded down. They follow
        // from the full width of the graph, so clipping the surface must not change them.
        ASSERT_EQ(look.GetReadSamplesPerPixel(), perColumn);
        CCanvas canvas(200, 10);
        // Only the surface is narrowed, to columns 100 to 109; the graph keeps its width of 200.
        // If the share were worked out from the visible part, the samples and thus the picture
        // would differ from those of a whole paint.
        canvas.GetSurface().IntersectClipRect({100, 0, 10, 10});
        reads = 0;
        look.Draw(canvas.GetSurface(), nullptr);
        // Those of the ten columns and of the one on either side.
        EXPECT_EQ(reads, 12 * perColumn);
    }
}

TEST_F(CurveGraph, ReadsAtMostAHundredAndThirtyThousandSamplesAPaintOrTwoHundredAndFiftySixOfEachPixel) {
    int reads = 0;
    curve.Set([&](float x) { return ++reads, x; });
    // With a rate, samples fall to nine columns for a width of 8, as the last round past the edge;
    // with positions they fall to eight. At 20,000 a pixel the first and ninth columns hold half a
    // pixel's samples, 10,000 each, and the seven between are cut to 131072 / 9 = 14563, which
    // gives 121,941 reads.
    const struct {
        float rate;
        int positions;
        int width;
        int reads;
    } cases[] = {
        {256, -1, 8, 256 * 8},  // each of them: the last ones round to the column past the far edge
        // Too many in all: each column reads its share of the paint's, 14563, or what it has.
        {2e4f, -1, 8, 10000 + 7 * 14563 + 10000},
        {1e9f, -1, 8, 131072 / 9 * 9},
        {kInfinity, -1, 8, 131072 / 9 * 9},
        {1, 256 * 7 + 1, 8, 256 * 7 + 1},  // stepped: the first and last positions lie on the edges
        {1, 131072, 8, 131072},            // few enough in all, though the middle columns hold more than a share
        {1, INT_MAX, 8, 131072},
        {1e9f, -1, 1000, 256 * 1001},  // a share of the paint's reads among so many columns would be fewer
        {1, INT_MAX, 1000, 256 * 1000},
    };
    // The comma sets the rate before the paint. One sample a pixel gives the plain diagonal, and
    // denser sampling must give the same: samples at distances from 2.5 up to 3.5 all round to the
    // same row of the eight, so a column's least and greatest coincide.
    const Rows picture = (look.SetSampleRate(1), Paint(graph, {8, 8})->GetRows());
    for (const auto& c : cases) {
        look.SetSampleRate(c.rate);
        graph.GetViewer().GetXConfig().SetPositionsCount(c.positions);
        reads = 0;
        const Rows rows = Paint(graph, {c.width, 8})->GetRows();
        // The reference is 8 pixels wide, so the cases of width 1000 are judged by their reads
        // alone.
        if (c.width == 8) {
            EXPECT_EQ(rows, picture) << c.rate << ' ' << c.positions;
        }
        EXPECT_EQ(reads, c.reads) << c.rate << ' ' << c.positions << ' ' << c.width;
    }
}

TEST_F(CurveGraph, ReadsOnlyWhatTheSurfaceShows) {
    int reads = 0;
    curve.Set([&](float) { return ++reads, 0.5f; });
    for (const auto style : {CCurveGraphics::EGraphStyle::Curve, CCurveGraphics::EGraphStyle::BarGraph}) {
        look.SetGraphStyle(style);
        // The graph is 16 million pixels wide while the canvas shows 100 of them. The reads have
        // to depend on the visible columns; the limit of 200 leaves room for a few samples beyond
        // the edges.
        graph.SetSize({16'000'000, 11});
        CCanvas canvas(100, 11);
        reads = 0;
        look.Draw(canvas.GetSurface(), nullptr);
        EXPECT_EQ(canvas.GetRows()[5], std::string(100, 'W'));
        EXPECT_LT(reads, 2 * 100);
    }
}

TEST_F(CurveGraph, ReachesADeviceThroughABitmapThatKeepsNothing) {
    EXPECT_EQ(PaintOnDevice(graph, {3, 3}, {0, 0, 3, 3}), (Rows{"BBW", "BWB", "WBB"}));
    curve.Set([](float) { return 0.0f; });
    // The clip starts at column 1 and reaches past the surface, so column 0 stays blue. The
    // diagonal of the paint before must not show up again: blue above the bottom row proves that
    // the bitmap brought over nothing old.
    EXPECT_EQ(PaintOnDevice(graph, {3, 3}, {1, 0, 9, 9}), (Rows{"BBB", "BBB", "BWW"}));
}

TEST_F(CurveGraph, AsksForARepaintOnlyWhenSomethingChanged) {
    int repaints = 0;
    const Core::TScopedArgListener<const C2DRectangle&> listener(look.GetInvalidateEvent(),
                                                                 [&](const C2DRectangle&) { ++repaints; });
    // The fixture has already set white, so setting it again changes nothing and must stay silent.
    // The new colour, the new curve and the reversed axis that follow account for the three
    // repaints.
    look.SetColor(kWhite);
    EXPECT_EQ(repaints, 0);
    look.SetColor(kRed);
    curve.Set(std::identity());
    graph.GetViewer().GetYConfig().SetReverse(true);
    EXPECT_EQ(repaints, 3);
}

TEST(XYGraph, PlotsOneCurveAgainstTheOther) {
    CTestCurve x([](float t) { return 1 - t; });
    CTestCurve y([](float t) { return t / 2; });
    CXYCurvesViewer graph(x, y);
    CXYCurvesGraphics& look = graph.GetLook();
    look.SetColor(kWhite);
    // Two positions mean t = 0 and t = 1. The first is the point (1, 0), at column 2 and row 4;
    // the second is (0, 0.5), at column 0 and row 2. Switching the style to a curve joins the same
    // two points with a diagonal.
    look.SetPositionsCount(2);
    EXPECT_EQ(Paint(graph, {3, 5})->GetRows(), (Rows{"...", "...", "W..", "...", "..W"}));
    look.SetGraphStyle(CXYCurvesGraphics::EGraphStyle::Curve);
    EXPECT_EQ(PaintOnDevice(graph, {3, 5}, {0, 0, 3, 5}), (Rows{"BBB", "BBB", "WBB", "BWB", "BBW"}));

    for (const int count : {1, -4}) {
        look.SetPositionsCount(count);
        EXPECT_EQ(Paint(graph, {3, 5})->CountPixels(kWhite), 0) << count;
    }
}

TEST(XYGraph, KeepsItsAntiAliasedDotsOffItsOutermostPixels) {
    // Dots at (0.5, 0.5) and (3.5, 3.5), each over four pixels of which one lies inside the frame.
    CTestCurve x([](float t) { return 0.125f + 0.75f * t; });
    CTestCurve y([](float t) { return 0.875f - 0.75f * t; });
    CXYCurvesViewer graph(x, y);
    graph.GetLook().SetColor(kWhite);
    graph.GetLook().SetAntiAlias(true);
    graph.GetLook().SetPositionsCount(2);
    graph.SetSize({5, 5});
    // On a surface that does not clip to the graph.
    CCanvas canvas(9, 9);
    // Moves the graph to (2, 2) on a larger canvas, so that pixels spilled outside its frame would
    // be visible. The dot at (0.5, 0.5) covers columns and rows 0 and 1, of which only (1, 1) is
    // inside the outermost pixels; it appears at (3, 3). The other keeps (3, 3), which appears at
    // (5, 5).
    canvas.GetSurface().OffsetOrigin({2, 2});
    graph.GetGraphics().Draw(canvas.GetSurface(), nullptr);
    EXPECT_THAT(canvas.GetPaintedPixels(), ElementsAre(C2DPoint{3, 3}, C2DPoint{5, 5}));
}

TEST(XYGraph, PlotsEveryPositionUpToAHundredAndThirtyThousandWhateverItsSize) {
    int reads = 0;
    CTestCurve x([&](float t) { return ++reads, t; });
    // The same curve serves both axes, so each plotted point reads it twice, hence the factor of
    // two in the expected reads.
    CXYCurvesViewer graph(x, x);
    CXYCurvesGraphics& look = graph.GetLook();
    look.SetColor(kWhite);
    const struct {
        int positions;
        C2DSize size;
        int points;
    } cases[] = {
        {INT_MAX, {3, 5}, 1 << 17}, {1 << 25, {40, 100}, 1 << 17}, {4096, {3, 5}, 4096}, {1500, {40, 100}, 1500}};
    for (const auto& c : cases) {
        look.SetPositionsCount(c.positions);
        reads = 0;
        EXPECT_GT(Paint(graph, c.size)->CountPixels(kWhite), 0) << c.positions;
        EXPECT_EQ(reads, 2 * c.points) << c.positions;
        // The limit applies to the plotting only; the count that was set is reported unchanged.
        EXPECT_EQ(look.GetPositionsCount(), c.positions);
    }
}

TEST(XYGraph, KeepsNoMoreThanWhatTheDeviceShowsInItsBitmap) {
    CTestCurve x([](float t) { return t; });
    CXYCurvesViewer graph(x, x);
    graph.GetLook().SetColor(kWhite);
    graph.GetLook().SetGraphStyle(CXYCurvesGraphics::EGraphStyle::Curve);
    // A bitmap for the whole graph would need 2^40 pixels. The bitmap it draws through has to
    // follow the 20 by 20 region that the device shows.
    graph.SetSize({1 << 20, 1 << 20});
    Graphics::CDDBOffscreen device({20, 20});
    const auto surface = device.CreateDrawSurface();
    const Graphics::CSimple2DRegion region(C2DRectangle(0, 0, 20, 20));
    graph.GetLook().Draw(*surface, &region);
    EXPECT_EQ(graph.GetLook().GetOffscreenSize(), (C2DSize{20, 20}));
}

TEST(XYGraph, SkipsAPointWithoutAValueAndRunsOffTowardsAnInfinity) {
    CTestCurve x([](float t) { return t == 0.5f ? kNaN : 1 - t; });
    CTestCurve y([](float t) { return t == 1 ? kInfinity : t / 2; });
    CXYCurvesViewer graph(x, y);
    CXYCurvesGraphics& look = graph.GetLook();
    look.SetColor(kWhite);
    // Three positions give t = 0, 0.5 and 1. The middle one has no x and the last has an infinite
    // y, so the only dot left is the first, at column 2 in the bottom row.
    look.SetPositionsCount(3);
    EXPECT_EQ(Paint(graph, {3, 5})->GetRows(), (Rows{"...", "...", "...", "...", "..W"}));

    x.Set([](float t) { return 1 - t; });
    look.SetPositionsCount(2);
    look.SetGraphStyle(CXYCurvesGraphics::EGraphStyle::Curve);
    // The second point is at x = 0 and an infinite y. The line to it runs straight up from the
    // first point and stays in column 2; it never moves towards column 0.
    EXPECT_EQ(Paint(graph, {3, 5})->GetRows(), (Rows{"..W", "..W", "..W", "..W", "..W"}));
}

TEST(XYGraph, TakesItsExtraPixelsFromTheValueAxes) {
    CTestCurve curve;
    CXYCurvesViewer graph(curve, curve);
    graph.SetSize({300, 100});
    CEventCounter announcements(graph.GetLook().GetExtraPixelsEvent());
    // The value axis of each curve is its Y axis, so these two zooms are the ones that stretch the
    // graph. The width grows by 300 * (2 - 1) = 300 pixels and the height by 100 * (3 - 1) = 200,
    // and the look announces each change once.
    graph.GetViewer().x.GetYConfig().SetZoom(2);
    graph.GetViewer().y.GetYConfig().SetZoom(3);
    EXPECT_EQ(announcements.GetCount(), 2);
    // This zooms the axis of positions, not of values, and must leave both numbers of extra pixels
    // as they were.
    graph.GetViewer().x.GetXConfig().SetZoom(9);
    EXPECT_EQ(graph.GetLook().GetXExtraPixels(), 300);
    EXPECT_EQ(graph.GetLook().GetYExtraPixels(), 200);
}

/// Grid lines are white, origin lines red and subdivisions blue.
class Grid : public testing::Test {
protected:
    Grid() {
        look.SetColor(kWhite);
        look.SetOriginColor(kRed);
        look.SetSubdivisionColor(kBlue);
    }

    CTestParam x;
    CTestParam y;
    // Declared after the two parameters because it is built from their information; the references
    // below it point into the grid.
    CGUIGrid grid{x.GetInfo(), y.GetInfo()};
    CAxisPair& axes = grid.GetViewer();
    CGridGraphics& look = grid.GetLook();
};

TEST_F(Grid, HasALineAtEachPositionAndSubdivisionsBeforeIt) {
    // The picture is one pixel high, so any horizontal line would cover the whole of it.
    look.DisableYLines();
    look.SetXSubdivisionCount(1);
    axes.x.SetPositionsCount(5);
    const auto canvas = Paint(grid, {101, 1});
    const auto columnsOf = [&](CRGBColor wanted) {
        std::vector<int> columns;
        for (const C2DPoint& point : canvas->FindPixels([&](CRGBColor color) { return color == wanted; })) {
            columns.push_back(point.x);
        }
        return columns;
    };
    // Five positions over 101 pixels put a line every 25 pixels, with the origin at 0 in its own
    // colour. One subdivision halves each interval, and 12.5 is cut to 12, which gives 12, 37, 62
    // and 87.
    EXPECT_THAT(columnsOf(kRed), ElementsAre(0));
    EXPECT_THAT(columnsOf(kWhite), ElementsAre(25, 50, 75, 100));
    EXPECT_THAT(columnsOf(kBlue), ElementsAre(12, 37, 62, 87));
}

TEST_F(Grid, CountsFromTheDefaultsAndKeepsTheVerticalOriginOnTop) {
    x.EditInfo().SetDefault(0.5f);
    axes.x.SetPositionsCount(3);
    axes.y.SetPositionsCount(2);
    look.SetYSubdivisionCount(1);
    // The drawing order shows where lines cross. The horizontal subdivision in row 2 covers the
    // white verticals at both sides, yet the red vertical in column 2 stays on top of every
    // horizontal line.
    EXPECT_EQ(Paint(grid, {5, 5})->GetRows(), (Rows{"WWRWW", "W.R.W", "BBRBB", "W.R.W", "RRRRR"}));
}

TEST_F(Grid, SubdividesTheIntervalsThatZoomCutsAtTheEdges) {
    look.DisableYLines();
    look.SetXSubdivisionCount(3);
    x.EditInfo().SetDefault(0.5f);
    axes.x.SetPositionsCount(3);
    // Zoom stretches the ten pixels between the ends to 16, so the three positions are 8 apart,
    // and the offset keeps the origin in the centre at 5.
    axes.x.SetZoom(1.6f);
    axes.x.SetZoomOffset(0.5f);
    // The grid lines would be at -3 and 13; rounding toward zero makes the first -2.
    EXPECT_EQ(Paint(grid, {11, 1})->GetRows(), (Rows{"B.B.BR.B.B."}));
}

TEST_F(Grid, EndsWhateverItsSizeAndCounts) {
    axes.x.SetPositionsCount(5);
    axes.y.SetPositionsCount(5);
    EXPECT_EQ(Paint(grid, {1, 1})->GetRows(), Rows{"R"});

    look.DisableYLines();
    x.EditInfo().SetDefault(0.5f);
    axes.x.SetPositionsCount(2'000'000'000);
    // One more than this many, the number of intervals between two lines, does not fit in an int,
    // and the positions alone are too many to walk. The paint has to be bounded by pixels to
    // finish at all.
    look.SetXSubdivisionCount(INT_MAX);
    // Far more positions than pixels give each pixel a line, with the origin's over them.
    EXPECT_EQ(Paint(grid, {5, 1})->GetRows(), Rows{"WWRWW"});

    // Without a usable default there is no origin to count from, so no line is drawn.
    x.EditInfo().SetDefault(kNaN);
    EXPECT_EQ(Paint(grid, {5, 1})->GetRows(), Rows{"....."});
}

/// Every label is the same text, so that the expected picture can be stamped from it.
class Ruler : public testing::Test {
protected:
    Ruler() {
        look.SetTextColor(kWhite);
        look.GetConverter().SetText("X");
        ruler.GetViewer().SetPositionsCount(3);
        stamp.SetColor(kWhite);
        // Only the pixels of the glyphs count as painted then, and labels can be compared without
        // any background behind them.
        stamp.SetTransparent(true);
    }

    // Builds the expected picture by stamping the text at each corner and compares painted pixels
    // with those of the ruler. Corners are top left points and may lie partly outside the canvas,
    // which clips them.
    void ExpectLabelsAt(const C2DSize& size, const std::vector<C2DPoint>& corners) {
        CCanvas expected(size.width, size.height);
        for (const C2DPoint& corner : corners) {
            // Restores the origin after each stamp; without it the offsets would add up from one
            // corner to the next.
            const Graphics::CScopedSurfaceState state(expected.GetSurface());
            expected.GetSurface().OffsetOrigin(corner);
            stamp.Draw(expected.GetSurface(), nullptr);
        }
        // Two empty pictures would be equal as well, so the comparison means something only if the
        // stamps left pixels.
        EXPECT_FALSE(expected.GetPaintedPixels().empty());
        EXPECT_EQ(Paint(ruler, size)->GetPaintedPixels(), expected.GetPaintedPixels());
    }

    CTestParam param{0, 10, 5};
    CGUIRuler ruler{param.GetInfo()};
    CGUIRulerGraphics& look = ruler.GetLook();
    Core::TValue<const char*> text{"X"};
    Graphics::CTextDrawer stamp{text};
};

TEST_F(Ruler, PlacesItsLabelsBetweenTheMargins) {
    const auto [width, height] = stamp.GetSize();
    look.SetMargin(20);
    // The margins leave pixels 20 to 80 of 101, which puts three labels at 20, 50 and 80. Centred
    // labels start half a text width before those points, and the others start on them.
    ExpectLabelsAt({101, 20}, {{20 - width / 2, 0}, {50 - width / 2, 0}, {80 - width / 2, 0}});
    look.SetCentered(false);
    ExpectLabelsAt({101, 20}, {{20, 0}, {50, 0}, {80, 0}});

    // Vertical labels are aligned to the right with one pixel left free, so in a width of 30 they
    // begin at 29 minus the text width. They also sit one pixel lower than the position itself, at
    // 21 instead of 20.
    const int left = 29 - width;
    look.SetVertical(true);
    ExpectLabelsAt({30, 101}, {{left, 21}, {left, 51}, {left, 81}});
    look.SetCentered(true);
    ExpectLabelsAt({30, 101}, {{left, 21 - height / 2}, {left, 51 - height / 2}, {left, 81 - height / 2}});

    look.FitHeightToText();
    // Only the height is fitted; the width of 30 from the last paint remains.
    EXPECT_EQ(ruler.GetSize(), (C2DSize{30, height}));
}

TEST_F(Ruler, LabelsAnAxisOfFarMorePositionsOnlyWhereTheLabelsCanBeRead) {
    // The origin's label in the middle, then from each end inwards each that no label kept before covers.
    ruler.GetViewer().SetPositionsCount(2'000'000'000);
    look.SetCentered(false);
    const int width = stamp.GetSize().width;
    std::vector<C2DPoint> corners{{50, 0}};
    // Steps inwards by one label width and stops where the next label would touch the one at 50.
    // If the text were 7 wide, this would give 100, 93 and so on to 58, and the loop below 0, 7
    // and so on to 42.
    for (int x = 100; x >= 50 + width; x -= width) corners.push_back({x, 0});
    for (int x = 0; x + width <= 50; x += width) corners.push_back({x, 0});
    ExpectLabelsAt({101, 20}, corners);
    // Making a label has to cost about as much as the labels kept, not as the two billion
    // positions. A few more than those kept may be made to find out that they do not fit.
    EXPECT_LE(look.GetMadeLabels(), 2 * static_cast<int>(corners.size()) + 2);
}

/// Writes every value as the same text, and counts the texts that it was asked for.
class CCountingText : public Objects::IParamValueToText {
public:
    explicit CCountingText(int& count) : m_count(count) {}

    Core::CCharString GetText(float) const override {
        ++m_count;
        return Core::CCharString("-00.0");
    }
    // The copy counts into the same integer, so texts are still counted when the parameter
    // information holds a clone instead of the original.
    std::unique_ptr<IParamValueToText> Clone() const override { return std::make_unique<CCountingText>(m_count); }

private:
    // A reference lets the const method count, and ties the object to a counter that must outlive
    // it and its clones.
    int& m_count;
};

TEST(CrowdedRuler, MakesOnlyTheLabelsThatCanBeRead) {
    int texts = 0;
    CTestParam param;
    param.EditInfo().CopyFrom(
        Objects::CParamInfo("", 0, Objects::EParamType::Float, 1, 0, "", std::make_unique<CCountingText>(texts)));
    CGUIRuler ruler(param.GetInfo());
    // A thousand positions over a thousand pixels ask for a label on every pixel in both
    // directions.
    ruler.GetViewer().SetPositionsCount(1000);
    ruler.GetLook().SetTextColor(kWhite);
    ruler.GetLook().GetConverter().SetText("{text_value}");
    const Core::TValue<const char*> text("-00.0");
    const Graphics::CTextDrawer stamp(text);
    for (const bool vertical : {false, true}) {
        // A label a pixel, which nobody could read: those that can be read are a label's length apart.
        ruler.GetLook().SetVertical(vertical);
        texts = 0;
        const auto picture = Paint(ruler, vertical ? C2DSize{60, 1000} : C2DSize{1000, 20});
        EXPECT_FALSE(picture->GetPaintedPixels().empty());
        // As many labels as fit end to end, plus two for the ends. If a label were 25 pixels long,
        // that would be 42, and the bound below would allow 168 texts instead of a thousand.
        const int readable = 1000 / (vertical ? stamp.GetSize().height : stamp.GetSize().width) + 2;
        EXPECT_LE(texts, 4 * readable) << vertical;
    }
}

TEST_F(Ruler, PlacesTheLabelsOfAnAxisOfAHundredThousandPositionsByWalkingThem) {
    // Labels on every pixel, each as the positions that fall to it have always placed it.
    look.SetVertical(true);
    ruler.GetViewer().SetPositionsCount(100'000);
    // The picture itself is not looked at; the paint is needed for the count of visited positions.
    // At this size every position is still visited, unlike the two billion of the earlier test,
    // which the ruler may not walk.
    Paint(ruler, {40, 1000});
    EXPECT_GE(look.GetVisitedPositions(), 100'000);
}

TEST_F(Ruler, DrawsWhereverItIsClippedWhatItDrawsWhole) {
    look.GetConverter().SetText("{value}");
    // Drops the three positions that the fixture set, so that the ruler chooses its own spacing.
    ruler.GetViewer().ResetPositionsCount();
    for (const bool vertical : {false, true}) {
        look.SetVertical(vertical);
        const C2DSize size = vertical ? C2DSize{60, 300} : C2DSize{300, 20};
        const Rows whole = Paint(ruler, size)->GetRows();
        // One part at each end and one in the middle whose borders may cut through labels. Such a
        // label has to be drawn on both sides of the border exactly as it is in the whole.
        for (const auto& [from, to] : {std::pair{0, 40}, {131, 177}, {262, 300}}) {
            const C2DRectangle visible =
                vertical ? C2DRectangle(0, from, 60, to - from) : C2DRectangle(from, 0, to - from, 20);
            CCanvas canvas(size.width, size.height);
            canvas.GetSurface().IntersectClipRect(visible);
            ruler.GetGraphics().Draw(canvas.GetSurface(), nullptr);
            const Rows part = canvas.GetRows();
            // Compares inside the visible rectangle only; outside it the clipped canvas was never
            // painted.
            for (int y = visible.y; y < visible.GetBottom(); ++y) {
                EXPECT_EQ(part[y].substr(visible.x, visible.width), whole[y].substr(visible.x, visible.width))
                    << vertical << ' ' << from << ' ' << y;
            }
        }
    }
}

TEST(RulerInAWindow, ShowsTheLabelsOfBothEndsWhereverTheirNeighboursFall) {
    const struct {
        int positions;
        int width;
        bool fromTheTop;
    } cases[] = {{159, 80, false}, {400, 101, true}};
    for (const auto& [positions, width, fromTheTop] : cases) {
        // Only the ends have names, so that every other label draws nothing.
        const auto max = static_cast<float>(positions - 1);
        // Builds one name for each position, separated by semicolons. With 159 positions there are
        // 158 separators, so the value 0 is named A, the value 158 is named B and all the values
        // between have an empty name.
        const std::string names = "A" + std::string(static_cast<std::size_t>(positions - 1), ';') + "B";
        CTestParam param;
        // The default is the maximum in one case and zero in the other, so the ruler counts its
        // positions from either end.
        param.EditInfo().CopyFrom(Objects::CParamInfo("", 0, Objects::EParamType::Float, max, fromTheTop ? max : 0, "",
                                                      std::make_unique<Objects::CEnumToText>(0, names.c_str())));
        CLightHost host({width, 20});
        auto& ruler = host.Emplace<CGUIRuler>({0, 0}, param.GetInfo());
        ruler.SetSize({width, 20});
        ruler.GetViewer().SetPositionsCount(positions);
        ruler.GetLook().SetTextColor(kWhite);
        ruler.GetLook().GetConverter().SetText("{text_value}");

        CCanvas expected(width, 20);
        // The ends lie on the first and last pixel and the labels are centred there, so each is
        // cut by the window's edge. With 159 positions over 80 pixels they are half a pixel apart,
        // and a nameless neighbour that falls to an end's pixel must not displace A or B.
        for (const auto& [name, pixel] : {std::pair{"A", 0}, {"B", width - 1}}) {
            const Core::TValue<const char*> text(name);
            Graphics::CTextDrawer stamp(text);
            stamp.SetColor(kWhite);
            stamp.SetTransparent(true);
            const Graphics::CScopedSurfaceState state(expected.GetSurface());
            expected.GetSurface().OffsetOrigin({pixel - stamp.GetSize().width / 2, 0});
            stamp.Draw(expected.GetSurface(), nullptr);
        }
        EXPECT_EQ(host.Capture()->GetPaintedPixels(), expected.GetPaintedPixels()) << positions;
    }
}

TEST(CurveScale, WritesTheValuesOfItsAxisWithTheirUnit) {
    CTestCurve curve;
    curve.EditInfo().EditYInfo().CopyFrom(Objects::CParamInfo("", -60, Objects::EParamType::Float, 0, -60, "dB"));
    CGUIYCurveRuler scale(curve);
    // Two positions leave just the labels of both ends of the axis, 0 dB at the top and -60 dB at
    // the bottom.
    scale.GetViewer().GetYConfig().SetPositionsCount(2);
    scale.GetLook().SetTextColor(kWhite);
    scale.GetLook().SetCentered(false);

    // The label of the minimum starts below the bottom edge.
    const Core::TValue<const char*> text("0.00 dB");
    Graphics::CTextDrawer label(text);
    label.SetColor(kWhite);
    label.SetTransparent(true);
    CCanvas expected(80, 40);
    // The top label starts one pixel down and ends one pixel before the right edge, as on any
    // vertical ruler. The other would start at row 40, just outside the 40 rows, so a single stamp
    // is the whole expected picture.
    expected.GetSurface().OffsetOrigin({79 - label.GetSize().width, 1});
    label.Draw(expected.GetSurface(), nullptr);
    EXPECT_EQ(Paint(scale, {80, 40})->GetPaintedPixels(), expected.GetPaintedPixels());
}

TEST(ColorMap, ShowsTheSurfaceWithYUpwards) {
    CTestSurface surface([](float x, float y) { return x + 4 * y - 0.5f; });
    CGUISurfaceColorMap map(surface);
    map.GetLook().SetLowColor(kRed);
    map.GetLook().SetHighColor(kBlue);
    // The top row has y = 1 and values from 3.5 upwards, which are held at the high colour. In the
    // bottom row x of 0, 0.5 and 1 gives -0.5, 0 and 0.5: the first is held at red, the second is
    // red and the third is green, half way through the hues to blue.
    EXPECT_EQ(Paint(map, {3, 2})->GetRows(), (Rows{"BBB", "RRG"}));
    EXPECT_EQ(Paint(map, {2, 2})->GetRows(), (Rows{"BB", "RG"}));
}

TEST(ColorMap, SamplesAtItsRateOrAtEachPosition) {
    int reads = 0;
    // Every value is at least 1, so each pixel that is drawn gets the high colour. White pixels
    // thus show whether anything was drawn, while the counter shows how many samples it took.
    CTestSurface surface([&](float, float) { return static_cast<float>(++reads); });
    CGUISurfaceColorMap map(surface);
    const struct {
        float rate;
        int xPositions;
        // The size is 10 by 20. A rate of 2 gives 20 * 40 samples, and a count of positions
        // replaces the rate on its own axis only, as in 3 * 10. No axis goes beyond four samples a
        // pixel, so even an infinite rate stops at 40 * 80.
        int reads;
    } cases[] = {{0.5f, -1, 5 * 10},       {2, -1, 20 * 40},         {0.5f, 3, 3 * 10}, {1e6f, -1, 40 * 80},
                 {0.5f, 1 << 30, 40 * 10}, {kInfinity, -1, 40 * 80}, {-1, -1, 0},       {kNaN, -1, 0}};
    for (const auto& c : cases) {
        map.GetLook().SetSampleRate(c.rate);
        map.GetViewer().GetXConfig().SetPositionsCount(c.xPositions);
        reads = 0;
        EXPECT_EQ(Paint(map, {10, 20})->CountPixels(kWhite), c.reads > 0 ? 200 : 0) << c.rate;
        EXPECT_EQ(reads, c.reads) << c.rate;
    }
}

/// The pixels where the widget, painted where `visible` only, differs from a stretch of every one of its samples over
/// the whole of it: `sample` gives the colour of each, by its column and row in a block of `counts`. With `clipped`,
/// from a stretch clipped to `visible` instead.
int CountDifferencesFromAStretchOfAllItsSamples(GUI::CLightWidget& widget, const C2DSize& size,
                                                const C2DRectangle& visible, const C2DSize& counts,
                                                const std::function<CRGBColor(int, int)>& sample,
                                                bool clipped = false) {
    Graphics::CDIBBitmap samples(32, counts);
    {
        // The access lives only in this block, so that it has ended before the bitmap is used as
        // the source of the stretch.
        const auto pixels = samples.CreateDIBPixelAccess();
        for (int row = 0; row < counts.height; ++row) {
            for (int column = 0; column < counts.width; ++column) pixels->SetPixel({column, row}, sample(column, row));
        }
    }
    CCanvas expected(size.width, size.height);
    // With the clip in place the expected picture comes from the same clipped operation as the
    // widget's; otherwise the stretch covers the whole size and is only compared within the
    // visible part.
    if (clipped) expected.GetSurface().IntersectClipRect(visible);
    expected.GetSurface().StretchBitmap(samples, C2DRectangle(counts), C2DRectangle(size));

    widget.SetSize(size);
    CCanvas part(size.width, size.height);
    part.GetSurface().IntersectClipRect(visible);
    widget.GetGraphics().Draw(part.GetSurface(), nullptr);
    int differences = 0;
    for (int y = visible.y; y < visible.GetBottom(); ++y) {
        // Compares raw pixels rather than letters, so even the slightest difference in a blended
        // colour counts.
        for (int x = visible.x; x < visible.GetRight(); ++x)
            differences += part.GetRawPixel(x, y) != expected.GetRawPixel(x, y);
    }
    return differences;
}

/// While it lives, nothing is kept for drawing on this thread.
struct SNothingKept {
    Graphics::CPixelAllowance::CScope scope{std::make_shared<Graphics::CPixelAllowance>(0)};
};

/// Of `count` spread evenly from 0 to 1.
float PositionOf(int index, int count) { return static_cast<float>(index) / static_cast<float>(count - 1); }

TEST(ColorMap, DrawsWhereverItIsClippedWhatItDrawsWholeWhateverItsSampling) {
    int reads = 0;
    CTestSurface surface([&](float x, float y) { return ++reads, 0.5f + 0.5f * std::sin(9 * x + 23 * y * y); });
    CGUISurfaceColorMap map(surface);
    map.GetLook().SetLowColor(kRed);
    map.GetLook().SetHighColor(CRGBColor{20, 200, 90});
    // Computes the expected colours independently of the map, so its two ends have to be changed
    // together with the map's whenever a test step sets a new colour.
    Graphics::CHSVColorRange colors;
    colors.SetStartColor(kRed);
    colors.SetEndColor(CRGBColor{20, 200, 90});
    const struct {
        float rate;
        int xPositions;
        int yPositions;
    } cases[] = {{0.3f, -1, -1}, {0.5f, -1, -1}, {0.7f, -1, -1}, {1, -1, -1}, {1.3f, -1, -1},
                 {2, -1, -1},    {3, -1, -1},    {4, -1, -1},    {1, 5, 200}, {3, 61, 17}};
    const C2DRectangle parts[] = {{0, 0, 61, 43}, {0, 0, 20, 15}, {17, 11, 23, 19}, {45, 30, 16, 13}, {60, 0, 1, 43}};
    for (const auto& c : cases) {
        map.GetLook().SetSampleRate(c.rate);
        map.GetViewer().GetXConfig().SetPositionsCount(c.xPositions);
        map.GetViewer().GetYConfig().SetPositionsCount(c.yPositions);
        map.SetSize({61, 43});
        // Asked for after the rate, the positions and the size are set, because all three
        // determine it.
        const C2DSize counts = map.GetLook().GetSamplesCount();
        const auto sample = [&](int column, int row) {
            // Rows count downwards and the surface's y upwards, hence the reversed row. Reading a
            // sample here also runs the surface's function and adds to the reads.
            return colors.GetColorAt(map.GetViewer().GetNormalizedSurfaceValue(
                PositionOf(column, counts.width), PositionOf(counts.height - 1 - row, counts.height), true));
        };
        std::string differences;
        for (const C2DRectangle& part : parts) {
            // Joins the count of each part, so a failure shows which of the five parts differs.
            differences +=
                ' ' + std::to_string(CountDifferencesFromAStretchOfAllItsSamples(map, {61, 43}, part, counts, sample));
        }
        EXPECT_EQ(differences, " 0 0 0 0 0") << c.rate << ' ' << c.xPositions;

        // A part is copied from the whole stretch, which is sampled again once the surface changes.
        CCanvas canvas(61, 43);
        canvas.GetSurface().IntersectClipRect({17, 11, 23, 19});
        reads = 0;
        map.GetLook().Draw(canvas.GetSurface(), nullptr);
        EXPECT_EQ(reads, 0) << c.rate;
        // Changing the surface must discard the kept stretch. Painting a part then samples the
        // whole again, which is why the reads below are those of all samples, once for the map and
        // once for the expected picture.
        surface.Set([&](float x, float y) { return ++reads, 0.5f + 0.5f * std::cos(7 * x * x + 13 * y); });
        reads = 0;
        EXPECT_EQ(CountDifferencesFromAStretchOfAllItsSamples(map, {61, 43}, parts[2], counts, sample), 0) << c.rate;
        EXPECT_EQ(reads, counts.width * counts.height * 2) << c.rate;  // the map's and the expected picture's
        // A colour change alone must reach the next paint too, although the surface has stayed the
        // same.
        map.GetLook().SetHighColor(kBlue);
        colors.SetEndColor(kBlue);
        EXPECT_EQ(CountDifferencesFromAStretchOfAllItsSamples(map, {61, 43}, parts[3], counts, sample), 0) << c.rate;
        map.GetLook().SetHighColor(CRGBColor{20, 200, 90});
        colors.SetEndColor(CRGBColor{20, 200, 90});
        surface.Set([&](float x, float y) { return ++reads, 0.5f + 0.5f * std::sin(9 * x + 23 * y * y); });
        EXPECT_EQ(map.GetLook().GetStretch().GetKeptSize(), (C2DSize{61, 43}));

        // Where the window keeps nothing more, only the samples of the part are computed, with two more at each side
        // unless they are copied, and stretched there.
        const SNothingKept nothingKept;
        for (const C2DRectangle& part : parts) {
            EXPECT_EQ(CountDifferencesFromAStretchOfAllItsSamples(map, {61, 43}, part, counts, sample, true), 0)
                << c.rate << ' ' << c.xPositions;
        }
        EXPECT_EQ(map.GetLook().GetStretch().GetKeptSize(), (C2DSize{}));
        reads = 0;
        map.GetLook().Draw(canvas.GetSurface(), nullptr);
        // When there is exactly one sample for each pixel nothing is stretched, so no neighbouring
        // samples are needed.
        const int margin = counts == C2DSize{61, 43} ? 0 : 2;
        const auto samplesOf = [&](int count, int pixels, int first, int end) {
            // Scales the visible pixels to samples, adds the margin and stays within the samples
            // that exist. At a rate of 2 there are 122 by 86 samples; columns 17 to 40 give 82 -
            // 32 = 50 and rows 11 to 30 give 62 - 20 = 42, so at most 2100 are read instead of
            // 10,492.
            return std::min(end * count / pixels + margin, count) - std::max(first * count / pixels - margin, 0);
        };
        EXPECT_LE(reads, samplesOf(counts.width, 61, 17, 40) * samplesOf(counts.height, 43, 11, 30)) << c.rate;
    }
}

TEST(ColorScale, RunsThroughTheHuesToTheRightOrUpwards) {
    CTestParam param(-10, 10);
    CGUIColorScaleViewer scale(param.GetInfo());
    scale.GetLook().SetLowColor(kRed);
    scale.GetLook().SetHighColor(kBlue);
    EXPECT_EQ(Paint(scale, {3, 2})->GetRows(), (Rows{"RGB", "RGB"}));
    scale.GetLook().SetVertical();
    EXPECT_EQ(Paint(scale, {2, 3})->GetRows(), (Rows{"BB", "GG", "RR"}));
    // The range is now empty, with minimum and maximum both at -10. The scale shows the low colour
    // throughout instead of failing on a width of zero.
    param.EditInfo().SetMax(-10);
    EXPECT_EQ(Paint(scale, {1, 3})->GetRows(), (Rows{"R", "R", "R"}));
}

TEST(ColorScale, ComputesNoMoreThanSixteenColoursToAPixel) {
    CTestParam param(-10, 10);
    CGUIColorScaleViewer scale(param.GetInfo());
    scale.GetLook().SetLowColor(kRed);
    scale.GetLook().SetHighColor(kBlue);
    // Sixteen for each of the three pixels along the scale, the most that is computed. Any larger
    // count has to give this same picture from the same 48 samples.
    scale.GetViewer().SetPositionsCount(48);
    const Rows picture = Paint(scale, {3, 2})->GetRows();
    for (const int positions : {49, 1 << 25, INT_MAX}) {
        scale.GetViewer().SetPositionsCount(positions);
        EXPECT_EQ(Paint(scale, {3, 2})->GetRows(), picture) << positions;
        EXPECT_EQ(scale.GetLook().GetSamplesCount(), 48) << positions;
    }
}

TEST(ColorScale, DrawsWhereverItIsClippedWhatItDrawsWholeWhateverItsPositions) {
    CTestParam param(-10, 10);
    CGUIColorScaleViewer scale(param.GetInfo());
    scale.GetLook().SetLowColor(kRed);
    scale.GetLook().SetHighColor(kBlue);
    Graphics::CHSVColorRange colors;
    colors.SetStartColor(kRed);
    colors.SetEndColor(kBlue);
    for (const bool vertical : {false, true}) {
        if (vertical) scale.GetLook().SetVertical();
        const C2DSize size = vertical ? C2DSize{7, 301} : C2DSize{301, 7};
        // Runs from no set count, through fewer and as many as there are pixels, to 4816 = 16 *
        // 301, the largest that is still computed in full.
        for (const int positions : {-1, 2, 7, 40, 301, 1000, 4816}) {
            scale.GetViewer().SetPositionsCount(positions);
            scale.SetSize(size);
            const int count = scale.GetLook().GetSamplesCount();
            const auto sample = [&](int column, int row) {
                // A vertical scale has its first sample at the bottom, so the row is turned round.
                const int i = vertical ? count - 1 - row : column;
                // Goes through the parameter's value and back: with a range from -10 to 10 the
                // normalized 0.25 is -5, and (-5 + 10) / 20 is 0.25 again.
                return colors.GetColorAt((scale.GetViewer().NormalizedToValue(PositionOf(i, count)) + 10) / 20);
            };
            const auto differences = [&](bool clipped) {
                std::string counts;
                // The whole comes first, then parts at both ends and in the middle, and last a
                // single pixel at the far end.
                for (const auto& [from, to] : {std::pair{0, 301}, {0, 40}, {131, 177}, {262, 301}, {300, 301}}) {
                    const C2DRectangle part =
                        vertical ? C2DRectangle(0, from, 7, to - from) : C2DRectangle(from, 0, to - from, 7);
                    counts += ' ' + std::to_string(CountDifferencesFromAStretchOfAllItsSamples(
                                        scale, size, part, vertical ? C2DSize{1, count} : C2DSize{count, 1}, sample,
                                        clipped));
                }
                return counts;
            };
            EXPECT_EQ(differences(false), " 0 0 0 0 0") << vertical << ' ' << positions;
            // A new colour reaches a part painted alone.
            scale.GetLook().SetLowColor(kGreen);
            colors.SetStartColor(kGreen);
            const C2DRectangle middle = vertical ? C2DRectangle(0, 131, 7, 46) : C2DRectangle(131, 0, 46, 7);
            EXPECT_EQ(CountDifferencesFromAStretchOfAllItsSamples(
                          scale, size, middle, vertical ? C2DSize{1, count} : C2DSize{count, 1}, sample),
                      0)
                << vertical << ' ' << positions;
            scale.GetLook().SetLowColor(kRed);
            colors.SetStartColor(kRed);
            // Where the window keeps nothing more, each part is stretched alone.
            const SNothingKept nothingKept;
            EXPECT_EQ(differences(true), " 0 0 0 0 0") << vertical << ' ' << positions;
        }
    }
}

TEST(ImageGroupBox, TilesEdgesAndCentreBetweenItsCorners) {
    using Box = CImageGroupBoxGraphics;
    CGUIImageGroupBox box;
    const std::pair<Box::ESlot, Rows> parts[] = {
        {Box::kTopLeft, {"R"}},    {Box::kTop, {"WG"}},    {Box::kTopRight, {"BB"}},
        {Box::kLeft, {"G", "W"}},  {Box::kCenter, {"R."}}, {Box::kRight, {"W"}},
        {Box::kBottomLeft, {"B"}}, {Box::kBottom, {"G"}},  {Box::kBottomRight, {"R"}}};
    for (const auto& [slot, rows] : parts) {
        // Checked before each image is set, so the box has to stay transparent until the ninth one
        // is in place.
        EXPECT_TRUE(box.GetLook().IsTransparent());
        box.GetLook().SetImage(slot, *MakeImage(rows));
    }
    EXPECT_FALSE(box.GetLook().IsTransparent());
    // Every edge runs between its own corners. The top right corner is two pixels wide, so the top
    // tile WG has three pixels and shows WGW; the right edge is one wide, so the centre has four
    // and shows its tile twice. The left tile is cut after three rows as G, W, G.
    EXPECT_EQ(Paint(box, {6, 5})->GetRows(), (Rows{"RWGWBB", "GR.R.W", "WR.R.W", "GR.R.W", "BGGGGR"}));
    // The box is too small for its corners, so they overlap in the single row and the bottom ones
    // are seen over the top ones.
    EXPECT_EQ(Paint(box, {2, 1})->GetRows(), Rows{"BR"});
}

TEST(ImageGroupBox, IsHitThroughTheMaskOfEachTile) {
    CGUIImageGroupBox box;
    // Without any image there is nothing to hit.
    EXPECT_FALSE(box.IsMouseSensitive());
    box.GetLook().SetImage(CImageGroupBoxGraphics::kLeft, *MakeImage({"R"}), MakeBitmap({"."}).get());
    box.GetLook().SetAlphaImage(CImageGroupBoxGraphics::kCenter, *MakeImage({"RR"}), MakeBitmap({"W."}).get());
    box.SetSize({5, 1});
    std::string hits;
    // Column 0 is the left image, whose black mask lets the mouse through. The centre starts at
    // column 1 and repeats its two pixel mask, so 1 and 3 are hit and 2 and 4 are not. Column 5 is
    // outside the box.
    for (int x = 0; x < 6; ++x) hits += box.HitTest({x, 0}) ? 'x' : '.';
    EXPECT_EQ(hits, ".x.x..");
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
