#include <gmock/gmock.h>

#include <algorithm>
#include <limits>
#include <numeric>

#include "Quarn/DataModel/GUIWidgets/3D/ObjectViewer.h"
#include "Quarn/Serialization/MemDataObject.h"
#include "Tests/Support/GLCapture.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/SkinHost.h"

namespace Quarn::Testing {
namespace {

using Graphics::kBlack;
using testing::Contains;
using testing::Each;

/// Seen from the front, the plane z = 0 shows from (0, 0) at pixel (20, 120) to (1, 1) at pixel (120, 20).
constexpr const char* kFromTheFront = "transform.tx='-0.5' transform.ty='-0.5' transform.tz='-1.69'";

class View3D : public testing::Test, public CSkinHost {
protected:
    testing::AssertionResult LoadView(const std::string& attributes, const std::string& scene,
                                      std::initializer_list<const char*> wanted = {}) {
        return Load(R"(<SKIN light_mode="false"><PARAM id="axis" max="1"/>
            <FORMULA_CURVE id="ramp" formula="x" x_max="1" y_max="1"/>
            <FORMULA_CURVE id="half" formula="0.5" x_max="1" y_max="1"/>
            <FORMULA_SURFACE id="flat" formula="0" x_max="1" y_max="1" z_max="1"/>
            <FORMULA_CURVE id="spike" formula='max(0, 1 - abs(x - 6697 / 65535) * 262140)' x_max="1" y_max="1"/>
            <FORMULA_SURFACE id="ridge" formula='max(0, 1 - abs(y - 480 / 1023) * 4000)' x_max="1" y_max="1" z_max="1"/>
            <DEFINE><PLANE base_type="COLOR_SURFACE_3D" surface_id="flat" x_positions_count="3" y_positions_count="3"/>
            </DEFINE>
            <VIEW_3D id="view" width="140" height="140" )" +
                        attributes + ">" + scene + "</VIEW_3D></SKIN>",
                    wanted);
    }

    std::unique_ptr<CCanvas> Render() const {
        GUI::IWidget& view = *GUI::FindWidget(GetChildWindows(window.GetHandle()).back());
        return CaptureGLFrame(dynamic_cast<GUI::COpenGLWidgetBase&>(view));
    }
    Graphics::CRGBColor RenderAt(int x, int y) const { return Render()->GetColor(x, y); }

    /// The points of a frame.
    std::uint64_t CountPoints() const {
        Render();
        return GetLastFramePoints();
    }
    /// The window's 3D views, in the order of their windows.
    std::vector<DataModel::GUIWidgets::CGUI3DObjectViewer*> GetViews() const {
        std::vector<DataModel::GUIWidgets::CGUI3DObjectViewer*> views;
        for (const HWND child : GetChildWindows(window.GetHandle())) {
            if (auto* const view = dynamic_cast<DataModel::GUIWidgets::CGUI3DObjectViewer*>(GUI::FindWidget(child))) {
                views.push_back(view);
            }
        }
        return views;
    }

    // Each segment of a curve is a line and a quad of its band, of 2 and 4 vertices of three points.
    static constexpr std::uint64_t kLinePoints = 2 * 3;
    static constexpr std::uint64_t kSegmentPoints = kLinePoints + 4 * 3;

    struct SBandFrame {
        std::vector<std::uint64_t> points;
        std::uint64_t charged = 0;
        std::uint64_t filled = 0;  // what the system filled, in pixels of all their samples
    };
    /// A frame of views, each of four curves whose values jump at every position, so that each quad of a band is a fan
    /// across the view; and one of no numbers, of one segment, which fills nothing.
    SBandFrame DrawBands(int views, const Core::C2DSize& size, int positions, const std::string& formula,
                         const std::string& viewpoint = kFromTheFront) {
        EXPECT_TRUE(Load(R"(<SKIN light_mode="false"><FORMULA_CURVE id="ramp" formula="x" x_max="1" y_max="1"/>
            <FORMULA_CURVE id="jagged" formula=")" +
                         formula + R"x(" x_max="1" y_max="1"/>
            <FORMULA_CURVE id="none" formula="sqrt(0-1)" x_max="1" y_max="1"/><ROW><REPEAT count=")x" +
                         std::to_string(views) + R"("><VIEW_3D width=")" + std::to_string(size.width) +
                         R"(" height=")" + std::to_string(size.height) + R"(" )" + viewpoint +
                         R"(><REPEAT count="4"><XY_CURVES_3D x_curve_id="ramp" y_curve_id="jagged" color="#FF0000"
            positions_count=")" +
                         std::to_string(positions) +
                         R"("/></REPEAT><XY_CURVES_3D x_curve_id="ramp" y_curve_id="none" positions_count="2"/>
            </VIEW_3D></REPEAT></ROW></SKIN>)"));
        SBandFrame frame;
        for (auto* const view : GetViews()) {
            const CGLFill fill = CountGLFill(*view);
            frame.filled += fill.samples / fill.samplesPerPixel;
            frame.charged += view->GetLastFrameBands();
            frame.points.push_back(view->GetLastFramePoints());
        }
        return frame;
    }

    std::uint64_t GetLastFramePoints() const {
        GUI::IWidget& view = *GUI::FindWidget(GetChildWindows(window.GetHandle()).back());
        return dynamic_cast<DataModel::GUIWidgets::CGUI3DObjectViewer&>(view).GetLastFramePoints();
    }
};

TEST_F(View3D, RendersACurveASurfaceAndAGrid) {
    ASSERT_TRUE(LoadView(kFromTheFront, R"(
        <PLANE id="plane" low_color="#0000FF" z_position="-0.01">
          <GRID_3D x_param_info_id="axis.info" y_param_info_id="axis.info" z_param_info_id="axis.info" z_position="0.01"
                   x_positions_count="3" y_positions_count="2" z_positions_count="2"/>
        </PLANE>
        <XY_CURVES_3D id="curve" x_curve_id="ramp" y_curve_id="half" color="#FF0000" visible="false"/>)",
                         {"plane.visible", "plane.draw_style", "curve.visible", "view.vendor"}));
    EXPECT_EQ(RenderAt(50, 40), kBlue);
    EXPECT_GT(RenderAt(70, 40).green, 50);
    EXPECT_EQ(RenderAt(130, 75), kBlack);
    EXPECT_STRNE(Get<DataModel::IConstString>("view.vendor").GetValue(), "");

    SetValue("curve.visible", 1);
    EXPECT_GT(RenderAt(130, 75).red, 100);

    SetValue("plane.draw_style", 1);
    EXPECT_EQ(RenderAt(55, 45), kBlack);
    SetValue("plane.visible", 0);
    EXPECT_EQ(RenderAt(70, 40), kBlack);
}

constexpr const char* kAxes = R"(x_param_info_id="axis.info" y_param_info_id="axis.info" z_param_info_id="axis.info")";

TEST_F(View3D, DrawsWhatASkinAsksWithinTheFramesPoints) {
    // Each position of a grid's axes draws 4 vertices of 8 points, each segment of a curve 6 of 3, each cell of a
    // surface 4 of 1.
    ASSERT_TRUE(LoadView(kFromTheFront, std::string("<GRID_3D ") + kAxes + R"(/>
        <XY_CURVES_3D x_curve_id="ramp" y_curve_id="half"/><PLANE/><PLANE x_positions_count="-1" y_positions_count="-1"/>)"));
    EXPECT_EQ(CountPoints(), 3u * 11 * 4 * 8 + 1023 * 6 * 3 + 2 * 2 * 4 + 127 * 127 * 4);

    constexpr std::uint64_t kMaxPoints = 1 << 19;
    const std::pair<const char*, std::string> huge[] = {
        {"grid of 100000",
         std::string("<GRID_3D ") + kAxes +
             R"( x_positions_count="100000" y_positions_count="100000" z_positions_count="100000"/>)"},
        {"grid of 2^20",
         std::string("<GRID_3D ") + kAxes +
             R"( x_positions_count="1048576" y_positions_count="1048576" z_positions_count="1048576"/>)"},
        {"curve of 2^20",
         R"(<XY_CURVES_3D x_curve_id="ramp" y_curve_id="half" color="#FF0000" positions_count="1048576"/>)"},
        {"four curves of 2^20", R"(<REPEAT count="4">
            <XY_CURVES_3D x_curve_id="ramp" y_curve_id="half" color="#FF0000" positions_count="1048576"/></REPEAT>)"},
        {"surface of 1024 x 1024", R"(<PLANE low_color="#0000FF" x_positions_count="1024" y_positions_count="1024"/>)"},
        {"curve beside a surface", R"(<PLANE low_color="#0000FF" x_positions_count="1024" y_positions_count="1024"/>
            <XY_CURVES_3D x_curve_id="ramp" y_curve_id="half" positions_count="2147483647"/>)"},
    };
    for (const auto& [name, scene] : huge) {
        ASSERT_TRUE(LoadView(kFromTheFront, scene)) << name;
        EXPECT_FALSE(Render()->GetPaintedPixels().empty()) << name;
        const std::uint64_t points = GetLastFramePoints();
        EXPECT_LE(points, kMaxPoints) << name;
        EXPECT_GE(points, kMaxPoints / 2) << name;
    }

    // A node that wants less than an even share draws all of it.
    ASSERT_TRUE(LoadView(kFromTheFront, R"(<PLANE x_positions_count="1024" y_positions_count="1024"/>
        <XY_CURVES_3D x_curve_id="ramp" y_curve_id="half"/>)"));
    EXPECT_EQ(CountPoints(), 1023u * 6 * 3 + 355 * 355 * 4);
}

TEST_F(View3D, DrawsTheScenesThatUsersWriteWhole) {
    const std::string grid = std::string("<GRID_3D ") + kAxes + "/>";
    const std::string curve = R"(<XY_CURVES_3D x_curve_id="ramp" y_curve_id="half"/>)";
    // A surface of the analyser's bins over the rows of its history.
    const auto waterfall = [](int rows) {
        return R"(<COLOR_SURFACE_3D surface_id="flat" low_color="#0000FF" x_positions_count="241" y_positions_count=")" +
               std::to_string(rows) + R"("/>)";
    };
    const struct {
        const char* name;
        std::string scene;
        std::uint64_t points;
    } scenes[] = {
        {"two surfaces, a grid and a curve",
         R"(<COLOR_SURFACE_3D surface_id="flat"/><COLOR_SURFACE_3D surface_id="flat"/>)" + grid + curve,
         2 * 127 * 127 * 4 + 3 * 11 * 4 * 8 + 1023 * 6 * 3},
        {"waterfall of 200 rows", waterfall(200), 240 * 199 * 4},
        {"waterfall of 256 rows", waterfall(256), 240 * 255 * 4},
        {"waterfall of 256 rows with a grid and a curve", waterfall(256) + grid + curve,
         240 * 255 * 4 + 3 * 11 * 4 * 8 + 1023 * 6 * 3},
        {"four curves of 2048",
         R"(<REPEAT count="4"><XY_CURVES_3D x_curve_id="ramp" y_curve_id="half" positions_count="2048"/></REPEAT>)",
         4 * 2047 * 6 * 3},
    };
    for (const auto& [name, scene, points] : scenes) {
        ASSERT_TRUE(LoadView(kFromTheFront, scene)) << name;
        EXPECT_EQ(CountPoints(), points) << name;
    }

    // Past what users write, the same stretch in fewer cells.
    ASSERT_TRUE(LoadView(kFromTheFront, waterfall(1024)));
    EXPECT_FALSE(Render()->GetPaintedPixels().empty());
    const std::uint64_t points = GetLastFramePoints();
    EXPECT_LT(points, 240u * 1023 * 4);
    EXPECT_GT(points, 240u * 255 * 4);
}

TEST_F(View3D, SharesTheFramesPointsAmongTheViewsOfAWindow) {
    const auto draw = [this](const std::string& views) {
        EXPECT_TRUE(
            Load(R"(<SKIN light_mode="false"><FORMULA_SURFACE id="flat" formula="0" x_max="1" y_max="1" z_max="1"/>
            <ROW>)" +
                 views + "</ROW></SKIN>"));
        std::vector<std::uint64_t> points;
        for (const HWND child : GetChildWindows(window.GetHandle())) {
            auto* const view = dynamic_cast<DataModel::GUIWidgets::CGUI3DObjectViewer*>(GUI::FindWidget(child));
            if (!view) continue;
            EXPECT_FALSE(CaptureGLFrame(*view)->GetPaintedPixels().empty());
            points.push_back(view->GetLastFramePoints());
        }
        return points;
    };
    const auto view = [](int side) {
        return std::string(R"(<VIEW_3D width="40" height="40" )") + kFromTheFront +
               R"(><COLOR_SURFACE_3D surface_id="flat" low_color="#0000FF" x_positions_count=")" +
               std::to_string(side) + R"(" y_positions_count=")" + std::to_string(side) + R"("/></VIEW_3D>)";
    };

    const std::vector<std::uint64_t> large = draw(R"(<REPEAT count="4">)" + view(1024) + "</REPEAT>");
    ASSERT_EQ(large.size(), 4u);
    const std::uint64_t total = std::accumulate(large.begin(), large.end(), std::uint64_t{0});
    EXPECT_LE(total, std::uint64_t{1} << 19);
    EXPECT_GE(total, std::uint64_t{1} << 18);

    // A view that wants less than its share draws all of it, and the others what it leaves.
    const std::vector<std::uint64_t> mixed = draw(view(1024) + view(64));
    ASSERT_EQ(mixed.size(), 2u);
    EXPECT_THAT(mixed, Contains(63u * 63 * 4));
    EXPECT_LE(mixed[0] + mixed[1], std::uint64_t{1} << 19);
}

TEST_F(View3D, DrawsNoMoreSegmentsOfTheCurvesOfAWindowAFrameThanItsShare) {
    // Sixteen curves of 65,536 positions want 2^20 segments; the window's frame draws 2^14 of them, an even share each.
    ASSERT_TRUE(Load(R"(<SKIN light_mode="false"><FORMULA_CURVE id="ramp" formula="x" x_max="1" y_max="1"/>
        <FORMULA_CURVE id="half" formula="0.5" x_max="1" y_max="1"/>
        <ROW><REPEAT count="16"><VIEW_3D width="40" height="40" )" +
                     std::string(kFromTheFront) + R"(><XY_CURVES_3D x_curve_id="ramp" y_curve_id="half"
        color="#FF0000" positions_count="65536"/></VIEW_3D></REPEAT></ROW></SKIN>)"));
    std::vector<std::uint64_t> points;
    for (auto* const view : GetViews()) {
        EXPECT_FALSE(CaptureGLFrame(*view)->GetPaintedPixels().empty());
        points.push_back(view->GetLastFramePoints());
    }
    ASSERT_EQ(points.size(), 16u);
    // Each segment is a line and a quad of its band, six vertices of three points.
    constexpr std::uint64_t kPointsPerSegment = 6 * 3;
    EXPECT_THAT(points, Each(1024 * kPointsPerSegment));
}

TEST_F(View3D, ChargesABandAtLeastWhatTheSystemFillsAndDrawsOneViewOfSpectraWholeAtAnySize) {
    // A view of four spectra of 2,048 bins, as users draw them, is drawn whole at any size, and charged at least what
    // the system fills, counted in a view of at most 300 x 300 pixels; so is one that the wheel has brought so near
    // that the system clips half of them.
    const std::string spectrum = "abs(sin(1777*x*x)*sin(313*x))*(1-0.7*x)";
    const struct {
        Core::C2DSize size;
        std::string viewpoint;
    } spectra[] = {
        {{140, 140}, kFromTheFront},
        {{140, 140}, "transform.tx='-0.5' transform.ty='-0.5' transform.tz='-0.6'"},
        {{480, 360}, kFromTheFront},
    };
    for (const auto& [size, viewpoint] : spectra) {
        const auto frame = DrawBands(1, size, 2048, spectrum, viewpoint);
        const std::string name = std::to_string(size.width) + " x " + std::to_string(size.height) + " " + viewpoint;
        const std::uint64_t pixels = size.width * size.height;
        const std::uint64_t filled = frame.filled * std::min<std::uint64_t>(pixels, 90'000) / pixels;
        EXPECT_THAT(frame.points, Each((4 * 2047 + 1) * kSegmentPoints)) << name;
        EXPECT_GT(filled, 100'000u) << name;
        EXPECT_GE(frame.charged, filled) << name;
    }
}

TEST_F(View3D, DrawsTheBandsOfAWindowWithinTheFramesShare) {
    // Eight views of curves that swing from their base to the top at every position cost some 49 million, while their
    // frame leaves their bands 31,970,400 of the 39,321,600 that it may cost: their lines are drawn whole, and their
    // bands in fewer segments.
    const auto zigzags = DrawBands(8, {140, 140}, 256, "abs(sin(x*255*pi/2))");
    constexpr std::uint64_t kShare = 39'321'600 - 8 * (4 * 255 + 1) * kSegmentPoints * 50;
    ASSERT_EQ(zigzags.points.size(), 8u);
    for (const std::uint64_t points : zigzags.points) {
        EXPECT_LT(points, (4 * 255 + 1) * kSegmentPoints);
        EXPECT_GT(points, (4 * 255 + 1) * kLinePoints + 4 * 4 * 3);
    }
    EXPECT_LE(zigzags.charged, kShare);
    EXPECT_GT(zigzags.charged, kShare / 2);
    EXPECT_LE(zigzags.filled, zigzags.charged);
}

TEST_F(View3D, ChargesStackedSurfacesWhatFillingThemCostsAndLeavesOutWhatTheFrameHasNoRoomFor) {
    // Eight views of 48 translucent planes stacked one over the other, each filling its view, would fill some 7.5
    // million pixels, at 4 units each, with points of 50 that cost 26 million more: past the 39,321,600 that the frame
    // may cost. Each view keeps the planes at the bottom of its stack, and leaves out the rest, with their points.
    ASSERT_TRUE(Load(R"(<SKIN light_mode="false"><FORMULA_SURFACE id="flat" formula="0" x_max="1" y_max="1" z_max="1"/>
        <ROW><REPEAT count="8"><VIEW_3D width="140" height="140" transform.tx='-0.5' transform.ty='-0.5'
        transform.tz='-1.1'><REPEAT count="48"><COLOR_SURFACE_3D surface_id="flat" low_color="#0000FF" opacity="0.25"
        x_positions_count="32" y_positions_count="32"/></REPEAT></VIEW_3D></REPEAT></ROW></SKIN>)"));
    constexpr std::uint64_t kPixelCost = 4;
    constexpr std::uint64_t kPointCost = 50;
    constexpr std::uint64_t kFrameCost = 39'321'600;
    std::uint64_t filled = 0;
    std::uint64_t charged = 0;
    std::uint64_t points = 0;
    std::uint64_t leftOut = 0;
    const auto views = GetViews();
    ASSERT_EQ(views.size(), 8u);
    for (auto* const view : views) {
        const CGLFill fill = CountGLFill(*view);
        filled += fill.samples / fill.samplesPerPixel;
        charged += view->GetLastFrameSurfaces();
        points += view->GetLastFramePoints();
        leftOut += view->GetLastFrameSurfacesLeftOut();
        EXPECT_GT(view->GetLastFrameSurfaces(), 0u);
        EXPECT_EQ(view->HasReportedLeftOut(), view->GetLastFrameSurfacesLeftOut() > 0);
    }
    EXPECT_LE(filled * kPixelCost + points * kPointCost, kFrameCost);
    // At least what the system fills, but for its rounding at the planes' edges.
    EXPECT_GE(charged * 101 / 100, filled * kPixelCost);
    EXPECT_LE(charged + points * kPointCost, kFrameCost);
    EXPECT_GT(charged + points * kPointCost, kFrameCost * 9 / 10);
    EXPECT_GT(leftOut, 8u * 48 / 8);
}

TEST_F(View3D, ChargesASurfaceThatItKeptWhatItChargesOneReadAnewWhereverTheViewpointMoves) {
    // What filling a surface costs is kept with its mesh for the viewpoint that it was worked out from: drawn again,
    // moved or turned, it is charged what the same scene loaded afresh at that viewpoint is.
    const std::string scene = R"(<PLANE x_positions_count="16" y_positions_count="16" opacity="0.5"/>)";
    const auto charged = [this] {
        Render();
        return GetViews().front()->GetLastFrameSurfaces();
    };
    const std::pair<float, float> viewpoints[] = {{-2, 0}, {-2, 0}, {-1.2f, 0}, {-1.2f, 40}, {-3, 75}};
    ASSERT_TRUE(LoadView("transform.tx='-0.5' transform.ty='-0.5' transform.tz='-2'", scene, {"view.transform.*"}));
    std::vector<std::uint64_t> kept;
    for (const auto& [distance, angle] : viewpoints) {
        SetValue("view.transform.tz", distance);
        SetValue("view.transform.rx", angle);
        kept.push_back(charged());
    }
    EXPECT_GT(kept[0], 0u);
    EXPECT_GT(kept[2], kept[0]);
    for (std::size_t index = 0; index < std::size(viewpoints); ++index) {
        const auto& [distance, angle] = viewpoints[index];
        ASSERT_TRUE(LoadView("transform.tx='-0.5' transform.ty='-0.5' transform.tz='" + std::to_string(distance) +
                                 "' transform.rx='" + std::to_string(angle) + "'",
                             scene));
        EXPECT_EQ(charged(), kept[index]) << distance << ", " << angle;
    }
}

TEST_F(View3D, ChargesTheLinesOfItsCurvesAndMoreForEachPixelOfAWindowOfManyViews) {
    // Four views of four curves that swing from their base to the top at every position cost 26.2 million drawn whole,
    // 1.8 million of it their lines, as much as one view of all sixteen would, which would draw them whole; in a frame
    // of four views each pixel costs 1.525 times as much, past the 35.6 million that the frame leaves their bands and
    // lines, so that their bands are drawn in fewer segments, their lines whole.
    const auto zigzags = DrawBands(4, {140, 140}, 256, "abs(sin(x*255*pi/2))");
    ASSERT_EQ(zigzags.points.size(), 4u);
    for (const std::uint64_t points : zigzags.points) {
        EXPECT_LT(points, (4 * 255 + 1) * kSegmentPoints);
        EXPECT_GT(points, (4 * 255 + 1) * kLinePoints + 4 * 4 * 3);
    }
    EXPECT_LE(zigzags.charged, 39'321'600 - 4 * (4 * 255 + 1) * kSegmentPoints * 50);
    EXPECT_GT(zigzags.charged, 30'000'000u);

    // A line across the view is charged each pixel that it crosses, as far as the view reaches.
    const GUI::C3DViewProjection view = GetViews().front()->GetSceneProjection();
    EXPECT_NEAR(view.CountLine({0, 0, 0}, {1, 0, 0}), 100, 0.5);
    EXPECT_NEAR(view.CountLine({-1, 0.5f, 0}, {2, 0.5f, 0}), 140, 0.5);
    EXPECT_EQ(view.CountLine({0, 0, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}), 0);
}

TEST_F(View3D, DrawsTheCurvesThatItKeptAsIfReadAnew) {
    const auto load = [this](const char* turn) {
        EXPECT_TRUE(
            Load(R"x(<SKIN light_mode="false"><PARAM id="phase" max="1"/>
            <FORMULA_CURVE id="ramp" formula="x" x_max="1" y_max="1"/>
            <FORMULA_CURVE id="wave" formula="0.5+0.5*sin(90*x+9*phase)" x_max="1" y_max="1"/>
            <VIEW_3D id="view" width="140" height="140" )x" +
                     std::string(kFromTheFront) + " transform.ry='" + turn +
                     R"('><XY_CURVES_3D x_curve_id="ramp" y_curve_id="wave" color="#FF0000" positions_count="512"/>
            </VIEW_3D></SKIN>)",
                 {"phase", "view.transform.ry"}));
    };
    const auto frame = [this] {
        auto* const view = GetViews().front();
        return std::pair{CaptureGLFrame(*view)->GetRawPixels(), view->GetLastFrameBands()};
    };

    load("0");
    const auto kept = frame();
    EXPECT_GT(kept.second, 0u);
    EXPECT_EQ(frame(), kept);
    SetValue("phase", 0.5f);
    SetValue("view.transform.ry", 30);
    const auto changed = frame();
    EXPECT_NE(changed, kept);

    load("30");
    SetValue("phase", 0.5f);
    EXPECT_EQ(frame(), changed);
}

TEST_F(View3D, ReadsTheSurfacesOfAWindowWithinAFramesShareAndAgainOnlyOnceTheyChange) {
    // The formula's parentheses end where the raw string would.
    const std::string ripple = "0.5+0.5*sin(9*x+23*y*y+phase)";
    ASSERT_TRUE(Load(R"(<SKIN light_mode="false"><PARAM id="phase" max="1"/>
        <FORMULA_SURFACE id="ripple" formula=")" +
                         ripple + R"(" x_max="1" y_max="1" z_max="1"/>
        <ROW><REPEAT count="2"><VIEW_3D width="40" height="40" )" +
                         kFromTheFront +
                         R"(><COLOR_SURFACE_3D surface_id="ripple" low_color="#0000FF"
        x_positions_count="1024" y_positions_count="1024"/></VIEW_3D></REPEAT></ROW></SKIN>)",
                     {"phase"}));
    std::uint64_t read = 0;
    const auto frame = [&] {
        read = 0;
        std::vector<std::vector<std::uint32_t>> pictures;
        for (auto* const view : GetViews()) {
            pictures.push_back(CaptureGLFrame(*view)->GetRawPixels());
            read += view->GetLastFrameEvaluations();
        }
        return pictures;
    };

    // The window has drawn its views as it opened; what changes is read in the next frame.
    SetValue("phase", 0.25f);
    const auto first = frame();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_LE(read, std::uint64_t{1} << 18);
    EXPECT_GE(read, std::uint64_t{1} << 17);
    EXPECT_EQ(frame(), first);
    EXPECT_EQ(read, 0u);

    SetValue("phase", 0.5f);
    EXPECT_NE(frame(), first);
    EXPECT_GE(read, std::uint64_t{1} << 17);
}

TEST_F(View3D, ShowsThePeaksOfASurfaceThatItDrawsMoreCoarsely) {
    // Only the 481st of 1024 rows rises, and the rows of the coarser mesh pass it by two thirds of a row.
    ASSERT_TRUE(LoadView(kFromTheFront, R"(<COLOR_SURFACE_3D surface_id="ridge" low_color="#0000FF" high_color="#FF0000"
        x_positions_count="241" y_positions_count="1024"/>)"));
    const auto frame = Render();
    EXPECT_LT(GetLastFramePoints(), 240u * 1023 * 4);
    EXPECT_FALSE(frame->GetPaintedPixels().empty());
    EXPECT_FALSE(frame->FindPixels([](const Graphics::CRGBColor& color) { return color.red > 200; }).empty());
}

TEST_F(View3D, ShowsThePeaksOfACurveThatItDrawsMoreCoarsely) {
    // Only the 6698th of 65536 positions rises, and the points of the coarser curve pass it by a position.
    ASSERT_TRUE(LoadView(kFromTheFront, R"(<XY_CURVES_3D x_curve_id="ramp" y_curve_id="spike" color="#FF0000"
        positions_count="65536"/>)"));
    const auto frame = Render();
    EXPECT_LT(GetLastFramePoints(), 65535u * 6 * 3);
    const auto red = frame->FindPixels([](const Graphics::CRGBColor& color) { return color.red > 100; });
    EXPECT_TRUE(std::ranges::any_of(red, [](const Core::C2DPoint& pixel) { return pixel.y < 60; }));
}

TEST_F(View3D, SpendsTheLoadsBudgetOnEachObjectAsOnAWidget) {
    const auto load = [this](int count) {
        return LoadView("", R"(<REPEAT count=")" + std::to_string(count) + R"("><GRID_3D )" + kAxes + "/></REPEAT>");
    };
    // Replaying their elements alone would cost less than the load's limit; their widgets pass it.
    EXPECT_TRUE(load(1000));
    EXPECT_FALSE(load(16000));
    EXPECT_THAT(window.problems, Contains(testing::HasSubstr("that one load may do")));
}

TEST_F(View3D, MovesWithTheMouseAndReturnsHomeOnARightClick) {
    ASSERT_TRUE(LoadView("transform.tz='-5' transform.rx='90'", "", {"view.transform.*"}));
    CGestureLog distance(Get<DataModel::IConstParam>("view.transform.tz"));
    mouse.TurnWheel(0);
    EXPECT_EQ(distance.Take(), "[]");
    {
        const CScopedKeyDown shift(VK_SHIFT);
        for (int notch = 0; notch < 10; ++notch) mouse.TurnWheel(1);
    }
    EXPECT_NEAR(GetValue("view.transform.tz"), -5.3, 1e-4);
    mouse.Drag({70, 70}, {70, 90});
    EXPECT_GT(std::abs(GetValue("view.transform.rx") - 90), 5);

    mouse.Click({70, 70}, CMouse::EButton::Right);
    EXPECT_EQ(GetValue("view.transform.tz"), -5);
    EXPECT_FLOAT_EQ(GetValue("view.transform.rx"), 90);
}

TEST_F(View3D, SavesItsViewpointOnlyWhenAskedTo) {
    const std::pair<const char*, float> moved[] = {{"view.transform.tx", 1},  {"view.transform.ty", 2},
                                                   {"view.transform.tz", -3}, {"view.transform.rx", 40},
                                                   {"view.transform.ry", 50}, {"view.transform.rz", 60}};
    ASSERT_TRUE(LoadView("persistent_viewpoint='true'", ""));
    for (const auto& [id, value] : moved) SetValue(id, value);
    Serialization::CMemDataObject state;
    ASSERT_TRUE(window.Serialize(state));

    ASSERT_TRUE(LoadView("", "", {"view.transform.tz"}));
    EXPECT_EQ(GetValue("view.transform.tz"), -2);

    window.Destroy();
    ASSERT_TRUE(window.DeSerialize(state));
    ASSERT_TRUE(LoadView("persistent_viewpoint='true'", ""));
    for (const auto& [id, value] : moved) EXPECT_FLOAT_EQ(GetValue(id), value) << id;
}

TEST_F(View3D, LosesTheObjectsOfARemovedItemAndLeavesNothingBehind) {
    const auto loadAndClose = [this] {
        ASSERT_TRUE(LoadView(kFromTheFront, R"(
            <COLLECTION id="c" count="1"><PLANE visible="true" low_color="#0000FF">
              <COLLECTION id="$item_id$.inner" count="1"><PLANE low_color="#00FF00" x_position="0.5" z_position="0.01"/>
              </COLLECTION></PLANE></COLLECTION>)",
                             {"c.count"}));
        EXPECT_EQ(RenderAt(85, 40), kGreen);
        SetValue("c.count", 0);
        EXPECT_THAT(Render()->GetPaintedPixels(), testing::IsEmpty());
        SetValue("c.count", 2);
        EXPECT_EQ(RenderAt(50, 40), kBlue);
        window.Destroy();
        PumpMessages();
    };
    EXPECT_EQ(CountLeakedBlocks(loadAndClose), 0);
}

TEST_F(View3D, RefusesMisplacedElementsEvenAfterABrokenSkin) {
    EXPECT_FALSE(LoadView("", "<VIEW_3D/><PLANE/>"));
    EXPECT_THAT(window.problems, Contains("error: Cannot instantiate a 3D viewer within another"));
    EXPECT_THAT(window.problems, testing::Not(Contains(testing::HasSubstr("outside"))));

    // The file breaks off inside the view, and only after the pre-pass has accepted it.
    ASSERT_TRUE(PreParse("<SKIN/>"));
    folder.Write("skin.xml", "<SKIN><VIEW_3D></SKIN>");
    EXPECT_FALSE(Open());
    EXPECT_FALSE(Load("<SKIN><GRID_3D/></SKIN>"));
    EXPECT_THAT(window.problems, Contains("error: Cannot create 3D Object outside of a 3D Viewer"));
    EXPECT_TRUE(LoadView("", "<PLANE/>"));
}

}  // namespace
}  // namespace Quarn::Testing
