/*
 * Paints each kind of graph whole, then again part by part over copies of that picture, and counts
 * the pixels that come out different. A case holds a function that makes a fresh widget in a
 * telling state, and a size that decides how the parts are cut. The widgets refer to curves,
 * surfaces and parameters held by the fixture, so they must be gone before it is. One differing
 * pixel in any part fails the case.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Quarn/DataModel/GUIWidgets/Graphs/ColorMaps.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"
#include "Quarn/Graphics/Region.h"
#include "Quarn/System/Win32.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/Curves.h"
#include "Tests/Support/Params.h"

// A window repaints only what changed, a rectangle or a region of several, over what it showed before. Each graph must
// paint there what a paint of all of it paints.

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CRGBColor;
using Graphics::ELineStyle;
using Graphics::kWhite;

// Whatever a graph leaves unpainted keeps this colour, so a pixel of any other colour counts as
// painted.
constexpr CRGBColor kBackdrop{40, 44, 52};

/// A picture of the widget over the backdrop, painted whole, or again in the rectangles of `part` over the whole one.
class CPicture {
public:
    explicit CPicture(const C2DSize& size) : m_size(size), m_canvas(size.width, size.height) {}
    /// A copy of another's pixels.
    explicit CPicture(CPicture& other) : CPicture(other.m_size) {
        // Every part starts from its own copy of the whole picture, so an error in one part cannot
        // carry over into the next.
        m_canvas.GetSurface().CopySurface(other.m_canvas.GetSurface(), {}, {}, m_size);
    }

    void PaintWhole(GUI::CLightWidget& widget) {
        // Covers everything first, since a graph need not paint all of its area.
        m_canvas.Fill(kBackdrop);
        widget.GetGraphics().Draw(m_canvas.GetSurface(), nullptr);
    }

    void Repaint(GUI::CLightWidget& widget, const std::vector<C2DRectangle>& part) {
        Graphics::CSimple2DRegion region;
        for (const C2DRectangle& rectangle : part) {
            const Graphics::CSimple2DRegion piece(rectangle);
            // Joins the rectangles into one region, so they are painted in a single call as a
            // window would do it.
            CombineRgn(region.GetHandle(), region.GetHandle(), piece.GetHandle(), RGN_OR);
        }
        Graphics::IDrawSurface& surface = m_canvas.GetSurface();
        // Restores the surface when the function ends, so the clip set below does not outlast this
        // repaint. It must come before that clip.
        const Graphics::CScopedSurfaceState state(surface);
        // Clips the surface itself, so even a graph that paints past its part cannot touch the
        // pixels outside.
        ExtSelectClipRgn(surface.GetDC(), region.GetHandle(), RGN_AND);
        // Wipes only the part, because of the clip. Anything the graph then fails to paint there
        // shows as backdrop and is counted.
        m_canvas.Fill(kBackdrop);
        // The region also tells the graph what it may leave out, and those shortcuts are what the
        // comparison puts to the test.
        widget.GetGraphics().Draw(surface, &region);
    }

    /// The pixels that differ from another picture's.
    int CountDifferences(const CPicture& other) const {
        // Both pictures must have the same size, as the second is read with the length of the
        // first.
        const std::vector<std::uint32_t> mine = m_canvas.GetRawPixels();
        const std::vector<std::uint32_t> theirs = other.m_canvas.GetRawPixels();
        int count = 0;
        for (std::size_t i = 0; i < mine.size(); ++i) count += mine[i] != theirs[i];
        return count;
    }

    int CountPainted() const { return static_cast<int>(m_canvas.GetPaintedPixels(kBackdrop).size()); }

private:
    C2DSize m_size;
    CCanvas m_canvas;
};

/// Strips each way, tiles, a column and a row of one pixel, and an L of two rectangles.
std::vector<std::vector<C2DRectangle>> GetParts(const C2DSize& size, bool withRegion) {
    const auto [w, h] = size;
    std::vector<std::vector<C2DRectangle>> parts;
    // Each strip ends where the next begins, because both edges come from the same product cut to
    // a whole number. A height of 60 gives rows 0 to 18, 18 to 30, 30 to 46 and 46 to 60.
    for (const auto& [from, to] : {std::pair{0.0, 0.31}, {0.31, 0.5}, {0.5, 0.77}, {0.77, 1.0}}) {
        const int left = static_cast<int>(w * from);
        const int top = static_cast<int>(h * from);
        parts.push_back({{left, 0, static_cast<int>(w * to) - left, h}});
        parts.push_back({{0, top, w, static_cast<int>(h * to) - top}});
    }
    // Uneven on purpose of coverage: a size of 200 by 60 has cuts at 0, 40, 101, 193 and 200
    // across and at 0, 20, 33 and 60 down, which makes twelve tiles. The width must be over 16, or
    // the third cut would not lie before the fourth.
    const int columns[] = {0, w / 5, w / 2 + 1, w - 7, w};
    const int rows[] = {0, h / 3, h / 2 + 3, h};
    for (std::size_t i = 0; i + 1 < std::size(columns); ++i) {
        for (std::size_t j = 0; j + 1 < std::size(rows); ++j) {
            parts.push_back({{columns[i], rows[j], columns[i + 1] - columns[i], rows[j + 1] - rows[j]}});
        }
    }
    // One pixel wide, the narrowest part there can be: a line crossing it has its ends outside.
    parts.push_back({{w / 2, 0, 1, h}});
    parts.push_back({{0, h / 2, w, 1}});
    // The second rectangle starts right below the first and is wider. For 200 by 60 they are 66 by
    // 30 at (50, 15) and 100 by 15 at (50, 45), so their bounding box holds pixels that belong to
    // neither.
    if (withRegion) parts.push_back({{w / 4, h / 4, w / 3, h / 2}, {w / 4, h / 4 + h / 2, w / 2, h / 4}});
    return parts;
}

/// A graph of each kind, in a state that shows what its parts may get wrong.
struct SGraphCase {
    std::string name;
    // Makes a new widget at each call, once the case's turn comes.
    std::function<std::unique_ptr<GUI::CLightWidget>()> make;
    C2DSize size{200, 60};
    /// Whether parts of several rectangles are painted too.
    bool takesRegions = true;
};

class GraphParts : public testing::Test {
protected:
    GraphParts() {
        param.EditInfo().SetDefault(0.3f);
        // Runs from -60 to 0 dB, so the rulers have negative numbers to label.
        gain.EditInfo().CopyFrom(Objects::CParamInfo("", -60, Objects::EParamType::Float, 0, -60, "dB"));
    }

    /// Peaks of one position among slow waves, and a few positions without a value.
    static float Spiky(float x) {
        // The peak is 0.0004 wide. On a graph of 200 pixels, where a pixel spans 0.005, samples a
        // pixel apart can miss it, so a repaint that samples at other places than the whole paint
        // shows up.
        if (std::abs(x - 0.4213f) < 2e-4f) return 1;
        // A gap 0.002 wide, less than half a pixel at a width of 200 but nearly three pixels at
        // 1400.
        if (std::abs(x - 0.7f) < 1e-3f) return std::nanf("");
        // Stays between 0.05 and 0.95, so the peak at 1 stands out. The fastest wave has about 382
        // periods from 0 to 1, almost two to a pixel at a width of 200.
        return 0.5f + 0.35f * std::sin(x * 61.3f) * std::sin(x * 7.1f) + 0.1f * std::sin(x * 2399.0f);
    }

    // Wraps a change to the looks into a case. The tweak is copied into the case and runs last, on
    // a white graph.
    template <class Tweak>
    SGraphCase Curve(std::string name, Tweak tweak, C2DSize size = {200, 60}, bool takesRegions = true) {
        return {std::move(name),
                [this, tweak] {
                    // Refers to the fixture's curve, which is why the fixture has to outlive the
                    // widget.
                    auto graph = std::make_unique<CGUICurveViewer>(curve);
                    graph->GetLook().SetColor(kWhite);
                    tweak(*graph);
                    return graph;
                },
                size, takesRegions};
    }

    std::vector<SGraphCase> GetCases() {
        using Style = CCurveGraphics::EGraphStyle;
        // Sets how many positions the curve's x axis has. At 200 pixels, 241 is a little more than
        // one to a pixel and 4096 about twenty.
        const auto stepped = [](int positions) {
            return [positions](CGUICurveViewer& graph) { graph.GetViewer().GetXConfig().SetPositionsCount(positions); };
        };
        const auto bars = [](CGUICurveViewer& graph) { graph.GetLook().SetGraphStyle(Style::BarGraph); };
        const auto antiAliased = [](CGUICurveViewer& graph) { graph.GetLook().SetAntiAlias(true); };
        const auto dashed = [](CGUICurveViewer& graph) { graph.GetLook().SetPenStyle(ELineStyle::Dash); };
        // The rate is in samples to a pixel: 0.3 is one in about three pixels, and 40 on 200
        // pixels is 8000 samples.
        const auto rate = [](float samples) {
            return [samples](CGUICurveViewer& graph) { graph.GetLook().SetSampleRate(samples); };
        };
        const auto vertical = [](CGUICurveViewer& graph) { graph.GetViewer().SetVertical(true); };
        // Applies several tweaks to the same graph, from left to right.
        const auto all = [](auto... tweaks) { return [=](CGUICurveViewer& graph) { (tweaks(graph), ...); }; };

        // Dashes are the hard part for a line: their phase depends on all of the line before the
        // part, so a repaint cannot simply start at the part's edge. Merged cases have many
        // samples to a pixel.
        std::vector<SGraphCase> cases = {
            Curve("line", rate(1)),
            Curve("dashed line", dashed),
            Curve("dashed line of a sample in three pixels", all(dashed, rate(0.3f))),
            Curve("dashed line longer than a part, with a gap", dashed, {1400, 40}),
            Curve("vertical line", vertical, {60, 200}),
            Curve("merged line", rate(40)),
            Curve("merged line past the paint's reads", rate(1000)),
            Curve("anti-aliased line", antiAliased),
            Curve("anti-aliased merged line", all(antiAliased, rate(40))),
            Curve("dashed merged line", all(dashed, stepped(4096))),
            Curve("bars", bars),
            Curve("bars of several positions to a pixel", all(bars, stepped(241))),
            Curve("merged bars", all(bars, stepped(4096))),
            Curve("anti-aliased bars", all(bars, antiAliased)),
            Curve("anti-aliased merged bars", all(bars, antiAliased, stepped(4096))),
            Curve("vertical anti-aliased merged bars", all(bars, antiAliased, vertical, stepped(4096)), {60, 200}),
        };
        // All four pairings of dots or a curve with smoothing on or off.
        for (const auto& [curveStyle, antiAlias] :
             {std::pair{false, false}, {false, true}, {true, false}, {true, true}}) {
            const std::string name =
                std::string(curveStyle ? "XY curve" : "XY dots") + (antiAlias ? ", anti-aliased" : "");
            // Captures the two flags by value, as the case is run long after this loop has ended.
            cases.push_back({name, [this, curveStyle, antiAlias] {
                                 auto graph = std::make_unique<CXYCurvesViewer>(curve, other);
                                 graph->GetLook().SetColor(kWhite);
                                 graph->GetLook().SetAntiAlias(antiAlias);
                                 // Far more positions than the graph has columns, so many of them
                                 // fall into the same part.
                                 graph->GetLook().SetPositionsCount(3000);
                                 if (curveStyle) {
                                     graph->GetLook().SetGraphStyle(CXYCurvesGraphics::EGraphStyle::Curve);
                                     graph->GetLook().SetPenStyle(ELineStyle::DashDot);
                                 }
                                 return graph;
                             }});
        }
        cases.push_back({"grid", [this] {
                             auto grid = std::make_unique<CGUIGrid>(param.GetInfo(), param.GetInfo());
                             grid->GetViewer().x.SetPositionsCount(9);
                             grid->GetViewer().y.SetPositionsCount(4);
                             grid->GetLook().SetColor(kWhite);
                             grid->GetLook().SetPenStyle(ELineStyle::Dot);
                             // Gives the grid a second set of lines in its own colour, so a
                             // repaint must also keep the order in which the two sets cover each
                             // other.
                             grid->GetLook().SetXSubdivisionCount(3);
                             grid->GetLook().SetSubdivisionColor(kBlue);
                             return grid;
                         }});
        cases.push_back({"curve grid", [this] {
                             auto grid = std::make_unique<CGUICurveGridViewer>(curve);
                             grid->GetViewer().GetXConfig().SetPositionsCount(7);
                             grid->GetViewer().GetYConfig().SetPositionsCount(5);
                             grid->GetLook().SetColor(kWhite);
                             return grid;
                         }});
        // Eleven positions from -60 to 0 dB are 6 dB apart. The 20,000 positions on 100 pixels are
        // 200 to a pixel, far more than can carry a label.
        for (const int positions : {11, 241, 20000}) {
            // Labels apart on a long ruler, crowded ones on a short one: each label that a paint shows is measured.
            const int length = positions == 11 ? 300 : 100;
            for (const bool isVertical : {false, true}) {
                cases.push_back({"ruler of " + std::to_string(positions) + (isVertical ? " upwards" : ""),
                                 [this, positions, isVertical] {
                                     auto ruler = std::make_unique<CGUIRuler>(gain.GetInfo());
                                     ruler->GetViewer().SetPositionsCount(positions);
                                     ruler->GetLook().SetTextColor(kWhite);
                                     ruler->GetLook().SetVertical(isVertical);
                                     // A margin shifts the scale within the widget, and a part has
                                     // to be matched to positions with that shift included.
                                     ruler->GetLook().SetMargin(6);
                                     return ruler;
                                 },
                                 isVertical ? C2DSize{50, length} : C2DSize{length, 20}});
            }
        }
        cases.push_back({"curve scales",
                         [this] {
                             auto scale = std::make_unique<CGUIYCurveRuler>(curve);
                             scale->GetViewer().GetYConfig().SetPositionsCount(5);
                             scale->GetLook().SetTextColor(kWhite);
                             return scale;
                         },
                         {40, 120}});
        // Keeps the default size of 200 by 60, with a surface that varies along both axes, so a
        // part read from the wrong place would differ in colour.
        cases.push_back({"colour map", [this] {
                             auto map = std::make_unique<CGUISurfaceColorMap>(surface);
                             map->GetLook().SetLowColor(kRed);
                             map->GetLook().SetHighColor(kBlue);
                             return map;
                         }});
        return cases;
    }

    // These models are declared in the fixture because the cases capture it and their widgets
    // refer to them.
    CTestCurve curve{Spiky};
    CTestCurve other{[](float x) { return 0.5f + 0.45f * std::cos(x * 40); }};
    CTestSurface surface{[](float x, float y) { return 0.5f + 0.5f * std::sin(9 * x + 23 * y * y); }};
    CTestParam param;
    CTestParam gain;
};

TEST_F(GraphParts, PaintInEachPartWhatAPaintOfTheWholePaintsThere) {
    for (const SGraphCase& graphCase : GetCases()) {
        const auto widget = graphCase.make();
        widget->SetSize(graphCase.size);
        CPicture whole(graphCase.size);
        whole.PaintWhole(*widget);
        // A graph that painted nothing would match itself in every part and pass without testing
        // anything.
        EXPECT_GT(whole.CountPainted(), 0) << graphCase.name;
        std::string differences;
        for (const auto& part : GetParts(graphCase.size, graphCase.takesRegions)) {
            // The copy takes its source by a reference that is not const, so the whole picture
            // cannot be declared const.
            CPicture repainted(whole);
            repainted.Repaint(*widget, part);
            // One number for each part, in the order the parts were made, so a failure tells which
            // parts differ and by how many pixels.
            differences += ' ' + std::to_string(repainted.CountDifferences(whole));
        }
        // Passes when the text holds only spaces and zeros: " 0 0 0" has nothing else in it, while
        // in " 0 12 0" the search stops at the 1.
        EXPECT_EQ(differences.find_first_not_of(" 0"), std::string::npos) << graphCase.name << ":" << differences;
    }
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
