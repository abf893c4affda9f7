/*
 * Builds small trees of 3D nodes and checks which changes climb to the root, which pixels a frame
 * shows and how often the curves and surfaces behind the nodes are read. Tests on the scene
 * fixture share one viewer in a host window, add nodes to its root and then capture a frame, which
 * is when drawing and reading happen. Reads are counted by lambdas set on the test curves and
 * surfaces, so a count must be zeroed before the frame it is meant for. Point and evaluation
 * totals asked of the viewer belong to its last frame, so a capture has to come first.
 */
#include "Quarn/DataModel/GUIWidgets/3D/ModelObjects3D.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "Quarn/DataModel/GUIWidgets/3D/ObjectViewer.h"
#include "Tests/Support/Curves.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GLCapture.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/Windows.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Graphics::kBlack;
using GUI::C3DCompositeObject;

// The parent owns the node, so the returned reference is good only while the parent keeps it.
// Models are passed by reference and must outlive the node.
template <class Node, class... Models>
Node& AddNode(GUI::I3DObject& parent, const Models&... models) {
    auto owner = std::make_unique<Node>(models...);
    // Taken before the move, which leaves the owner null.
    Node& node = *owner;
    parent.AddChild(std::move(owner));
    return node;
}

TEST(Object3D, PassesChangesUpUnlessItIsHidden) {
    CTestCurve curve;
    C3DCompositeObject root;
    CEventCounter changes(root.GetEventProvider());
    auto& group = AddNode<C3DCompositeObject>(root);
    auto& line = AddNode<C3DXYZCurves>(group, curve, curve);
    // One change for adding the group to the root, one for adding the line to the group.
    EXPECT_EQ(changes.TakeCount(), 2);

    // Four calls make three changes: setting the colour that the line already has is silent.
    line.SetColor(kRed);
    line.SetColor(kRed);
    line.GetViewer().y.GetXConfig().SetZoom(2);
    group.SetVisible(false);
    EXPECT_EQ(changes.TakeCount(), 3);

    // Under a hidden group neither the group's own looks, nor its child, nor the child's curve
    // reaches the root.
    group.SetOpacity(0.5f);
    line.SetPosition({1, 0, 0});
    curve.Set(std::identity());
    EXPECT_EQ(changes.TakeCount(), 0);
}

/// Seen from the front, the plane z = 0 shows from (0, 0) at pixel (20, 120) to (1, 1) at pixel (120, 20).
class Scene3D : public testing::Test {
protected:
    // With the translation below, model x lands at pixel 20 + 100x and model y at 120 - 100y,
    // which gives every pixel tested in this fixture. For example (0.05, 0.5) is pixel (25, 70).
    void SetUp() override {
        view.SetSize({140, 140});
        view.SetDefaultTranslation({-0.5f, -0.5f, -1.69f});
        view.ResetView();
        ASSERT_TRUE(view.Create(host.GetWidget()));
    }

    std::unique_ptr<CCanvas> Capture() { return CaptureGLFrame(view); }
    bool IsEmpty() { return Capture()->GetPaintedPixels().empty(); }

    CTestCurve ramp;
    CTestCurve fall{[](float t) { return 1 - t; }};
    CTestSurface surface{[](float, float) { return 0.0f; }};
    CTestParam param;
    CHostWindow host;
    // Declared after the curves, the surface, the parameter and the host, so it is destroyed
    // first, and its nodes never outlast the models they read.
    CGUI3DObjectViewer view{std::make_unique<C3DCompositeObject>()};
    GUI::I3DObject& root = view.GetRoot();
};

TEST_F(Scene3D, RepaintsWhenTheModelChanges) {
    int reads = 0;
    AddNode<C3DXYZCurves>(root, ramp, fall).SetPositionsCount(3);
    // Paints what adding the node invalidated, so the reads counted below come from the change of
    // the curve alone.
    UpdateWindow(view.GetHandle());
    ramp.Set([&](float) { return static_cast<float>(++reads); });
    UpdateWindow(view.GetHandle());
    // Nothing is invalid by now, so this paints nothing. The three reads are the three positions
    // of the single repaint.
    UpdateWindow(view.GetHandle());
    EXPECT_EQ(reads, 3);
}

TEST_F(Scene3D, ColoursASurfaceByItsHeightAndMovesItWithItsParent) {
    auto& group = AddNode<C3DCompositeObject>(root);
    auto& mesh = AddNode<C3DColorSurface>(group, surface);
    mesh.SetLowColor(kRed);
    mesh.SetHighColor(kBlue);
    mesh.GetViewer().GetXConfig().SetPositionsCount(2);
    mesh.GetViewer().GetYConfig().SetPositionsCount(2);
    // Height 0 takes the low colour. The surface starts at pixel 20, so column 25 is on it and
    // column 15 is off.
    EXPECT_EQ(Capture()->GetColor(25, 70), kRed);
    EXPECT_EQ(Capture()->GetColor(15, 70), kBlack);

    // Flattens the scene, so that the height of 7 shows in the colour and not in the pixel
    // positions. A height above 1 takes the high colour.
    view.SetScaleZ(0);
    surface.Set([](float, float) { return 7.0f; });
    // The two offsets add up to 0.4, which moves the left edge from pixel 20 to 60, between the
    // columns 55 and 65 tested below.
    group.SetPosition({0.2f, 0, 0});
    mesh.SetPosition({0.2f, 0, 0});
    EXPECT_EQ(Capture()->GetColor(65, 70), kBlue);
    EXPECT_EQ(Capture()->GetColor(55, 70), kBlack);

    group.SetVisible(false);
    EXPECT_TRUE(IsEmpty());
}

TEST_F(Scene3D, FillsACurvesBandAfterAWireframeSurface) {
    view.SetScaleZ(0);
    auto& mesh = AddNode<C3DColorSurface>(root, surface);
    mesh.SetLowColor(kRed);
    mesh.SetDrawStyle(E3DDrawStyle::Wireframe);
    mesh.GetViewer().GetXConfig().SetPositionsCount(2);
    mesh.GetViewer().GetYConfig().SetPositionsCount(2);
    auto& line = AddNode<C3DXYZCurves>(root, ramp, fall);
    line.SetColor(kGreen);
    line.SetPositionsCount(2);

    const auto picture = Capture();
    // This is the point (0.25, 0.25), inside the band, where green shows at about half of 255.
    EXPECT_NEAR(picture->GetColor(45, 95).green, 128, 2);
    // The point (0.75, 0.6) lies outside the band, and a wireframe surface leaves its inside
    // unpainted.
    EXPECT_EQ(picture->GetColor(95, 60), kBlack);
    // The surface's right edge, x = 1, falls at pixel 120 and may be shared by two columns, so
    // their red is summed.
    EXPECT_GT(picture->GetColor(119, 70).red + picture->GetColor(120, 70).red, 100);
}

TEST_F(Scene3D, DrawsAGridBothWaysFromItsOrigin) {
    view.SetScaleZ(0);
    param.EditInfo().SetDefault(0.5f);
    auto& grid = AddNode<C3DGrid>(root, param.GetInfo(), param.GetInfo(), param.GetInfo());
    // Five positions from 0 to 1 are 0.25 apart, that is 25 pixels: 20, 45, 70, 95 and 120. The
    // origin at 0.5 is pixel 70, with lines on both sides.
    grid.GetXConfig().SetPositionsCount(5);

    const auto picture = Capture();
    std::vector<int> lines;
    for (int x = 0; x < 140; x += 5) {
        if (picture->GetColor(x, 35) != kBlack) lines.push_back(x);
    }
    EXPECT_EQ(lines, (std::vector{20, 45, 70, 95, 120}));

    grid.GetZConfig().SetPositionsCount(1);
    EXPECT_TRUE(IsEmpty());
}

TEST_F(Scene3D, DrawsCountsWithoutEndWithinAFrameAndOriginsWithoutEndNotAtAll) {
    auto& line = AddNode<C3DXYZCurves>(root, ramp, fall);
    line.SetColor(kGreen);
    line.SetPositionsCount(INT_MAX);
    auto& mesh = AddNode<C3DColorSurface>(root, surface);
    mesh.SetLowColor(kRed);
    mesh.GetViewer().GetYConfig().SetPositionsCount(INT_MAX);
    // The line comes first and asks for INT_MAX positions, yet the surface after it must still get
    // points to draw with.
    EXPECT_GT(Capture()->CountPixels(kRed), 0);
    EXPECT_LE(view.GetLastFramePoints(), GUI::C3DFramePoints::kMaxPoints);

    line.SetVisible(false);
    mesh.SetVisible(false);
    param.EditInfo().SetDefault(-std::numeric_limits<float>::infinity());
    AddNode<C3DGrid>(root, param.GetInfo(), param.GetInfo(), param.GetInfo());
    EXPECT_TRUE(IsEmpty());
}

TEST_F(Scene3D, ReadsASurfaceAgainOnlyWhenItMayHaveChangedAndDrawsWhatItKeptAsIfReadAnew) {
    int reads = 0;
    // Varies along both axes, so kept values put back in the wrong place would change the picture.
    const auto ripple = [&reads](float x, float y) {
        ++reads;
        return 0.5f + 0.5f * std::sin(9 * x + 23 * y * y);
    };
    surface.Set(ripple);
    view.SetRotationX(-30);
    auto& mesh = AddNode<C3DColorSurface>(root, surface);
    mesh.SetLowColor(kBlue);
    mesh.GetViewer().GetXConfig().SetPositionsCount(64);
    mesh.GetViewer().GetYConfig().SetPositionsCount(48);
    const auto readFrame = [&] {
        reads = 0;
        auto picture = Capture();
        // The viewer's own count must agree with the calls that really reached the surface.
        EXPECT_EQ(view.GetLastFrameEvaluations(), static_cast<std::uint64_t>(reads));
        return std::pair(reads, std::move(picture));
    };
    const auto [first, read] = readFrame();
    EXPECT_EQ(first, 64 * 48);
    const auto [again, kept] = readFrame();
    EXPECT_EQ(again, 0);
    EXPECT_EQ(kept->GetRawPixels(), read->GetRawPixels());

    // What changes the looks alone is drawn from what was kept, as it would be from the surface.
    mesh.SetOpacity(0.5f);
    mesh.SetDrawStyle(E3DDrawStyle::Wireframe);
    const auto [looks, translucent] = readFrame();
    EXPECT_EQ(looks, 0);
    // Setting even the same function counts as a change, which gives a freshly read picture to
    // compare the kept one with.
    surface.Set(ripple);
    const auto [anew, translucentAnew] = readFrame();
    EXPECT_EQ(anew, 64 * 48);
    EXPECT_EQ(translucent->GetRawPixels(), translucentAnew->GetRawPixels());
    // Shows that the new looks did alter the picture, without which the equality above would prove
    // little.
    EXPECT_NE(translucent->GetRawPixels(), read->GetRawPixels());

    // The surface, its axes, its colours and the thread's rounding each make it read again.
    surface.Set([&reads](float x, float) {
        ++reads;
        return x;
    });
    EXPECT_EQ(readFrame().first, 64 * 48);
    mesh.GetViewer().GetZConfig().SetReverse(true);
    EXPECT_EQ(readFrame().first, 64 * 48);
    mesh.SetHighColor(kRed);
    EXPECT_EQ(readFrame().first, 64 * 48);
    const int rounding = std::fegetround();
    std::fesetround(FE_UPWARD);
    const int upward = readFrame().first;
    // Put back before anything else is computed, since the rounding mode holds for the whole
    // thread.
    std::fesetround(rounding);
    EXPECT_EQ(upward, 64 * 48);
    // Going back to the old rounding is a change as well, so this frame reads again and only the
    // next one reads nothing.
    EXPECT_EQ(readFrame().first, 64 * 48);
    EXPECT_EQ(readFrame().first, 0);
}

TEST_F(Scene3D, ReadsNoMoreValuesOfItsSurfacesAFrameThanItsAllowance) {
    std::uint64_t reads = 0;
    surface.Set([&reads](float x, float y) {
        ++reads;
        return x * y;
    });
    // Sixteen surfaces of 1024 by 1024 ask for 16,777,216 values in one frame.
    for (int node = 0; node < 16; ++node) {
        auto& mesh = AddNode<C3DColorSurface>(root, surface);
        mesh.GetViewer().GetXConfig().SetPositionsCount(1024);
        mesh.GetViewer().GetYConfig().SetPositionsCount(1024);
    }
    EXPECT_FALSE(IsEmpty());
    EXPECT_LE(reads, GUI::C3DFramePoints::kMaxEvaluations);
    // Without a lower bound, a viewer that read next to nothing would pass.
    EXPECT_GE(reads, GUI::C3DFramePoints::kMaxEvaluations / 2);
    EXPECT_LE(view.GetLastFramePoints(), GUI::C3DFramePoints::kMaxPoints);
}

TEST_F(Scene3D, KeepsTheSurfacesOfAThreadWithinABound) {
    // Each of these keeps 65,536 corners, and the thread keeps 524,288 at most.
    constexpr int kSurfaces = 9;
    int reads = 0;
    surface.Set([&reads](float x, float y) {
        ++reads;
        return x * y;
    });
    std::vector<C3DColorSurface*> meshes;
    for (int node = 0; node < kSurfaces; ++node) {
        auto& mesh = AddNode<C3DColorSurface>(root, surface);
        mesh.GetViewer().GetXConfig().SetPositionsCount(256);
        mesh.GetViewer().GetYConfig().SetPositionsCount(256);
        // Hidden from the start, so that each capture below reads one surface only.
        mesh.SetVisible(false);
        meshes.push_back(&mesh);
    }
    const auto readAlone = [&](int node) {
        meshes[node]->SetVisible(true);
        reads = 0;
        Capture();
        meshes[node]->SetVisible(false);
        return reads;
    };
    // Nine surfaces need 589,824 corners, and eight fill the 524,288 exactly, so reading the ninth
    // pushes out the first.
    for (int node = 0; node < kSurfaces; ++node) EXPECT_EQ(readAlone(node), 256 * 256) << node;
    EXPECT_EQ(readAlone(kSurfaces - 1), 0);
    EXPECT_EQ(readAlone(1), 0);
    // Comes last because reading surface 0 again needs room, which could push out one of those
    // checked above.
    EXPECT_EQ(readAlone(0), 256 * 256);
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
