#include "Quarn/GUI/OpenGL/OpenGLWidget.h"

#include <gmock/gmock.h>

#include "Quarn/GUI/OpenGL/GL.h"
#include "Quarn/GUI/OpenGL/Rotation.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GLCapture.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;
using EButton = CMouse::EButton;
using testing::FloatNear;
using testing::Pointwise;

TEST(Rotation, FindsAnglesForTheSameMatrixEvenAtAndPastThePoles) {
    constexpr float kRightAngle = std::numbers::pi_v<float> / 2;
    for (const float y : {0.4f, 2.5f, kRightAngle, -kRightAngle}) {
        VMath::Matrix4 matrix = VMath::RotationMatrix({0.3f, y, -1.1f});
        matrix[8] *= 1.000001f;
        EXPECT_THAT(VMath::RotationMatrix(VMath::EulerAnglesFromMatrix(matrix)), Pointwise(FloatNear(1e-5f), matrix))
            << y;
    }
}

TEST(OpenGLViewSize, TakesAHeightOfNothingForOneRow) {
    struct CAccess : COpenGLWidgetBase {
        using COpenGLWidgetBase::WithContext;
    };
    const CHostWindow host;
    COpenGLWidget view;
    view.SetSize({201, 0});
    ASSERT_TRUE(view.Create(host.GetWidget()));
    GLdouble projection[16] = {};
    std::invoke(&CAccess::WithContext, view, [&] { glGetDoublev(GL_PROJECTION_MATRIX, projection); });
    // The width of the scene's one row.
    EXPECT_NEAR(projection[5] / projection[0], 201, 1e-3);
}

class OpenGLView : public testing::Test {
protected:
    void SetUp() override {
        view.SetSize({201, 101});
        view.SetDefaultTranslation({0, 0, -5});
        view.ResetView();
        ASSERT_TRUE(view.Create(host.GetWidget()));
        mouse = CMouse(view);
    }

    CHostWindow host;
    COpenGLWidget view;
    CMouse mouse{nullptr};
};

TEST_F(OpenGLView, ShowsItsSceneAndLeavesNoContextCurrent) {
    EXPECT_STRNE(view.GetVendor(), "");
    EXPECT_STRNE(view.GetRenderer(), "");
    EXPECT_STRNE(view.GetVersion(), "");
    EXPECT_EQ(wglGetCurrentContext(), nullptr);
    EXPECT_EQ(GetChildWindows(host.GetHandle()).size(), 1u);
    EXPECT_EQ(CaptureGLFrame(view)->GetColor(160, 45), kRed);
    EXPECT_EQ(CaptureGLFrame(view)->GetColor(100, 5), Graphics::kBlack);

    view.SetRotationX(-90);
    EXPECT_FLOAT_EQ(view.GetRotationX(), -90);
    EXPECT_EQ(CaptureGLFrame(view)->GetColor(160, 45), kGreen);
}

TEST_F(OpenGLView, BringsItsFramesToTheScreen) {
    // Debian's Wine presents the frames of top-level windows only.
    const HWND window = view.GetHandle();
    Win32SetStyle(window, WS_CHILD, false);
    Win32SetStyle(window, WS_POPUP, true);
    SetParent(window, nullptr);
    SetWindowPos(window, HWND_TOPMOST, 500, 400, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    const auto screenShows = [](const Graphics::CRGBColor& color) {
        return PumpUntil([&] { return GetWindowPixel(nullptr, {660, 445}) == color; });
    };

    EXPECT_TRUE(screenShows(kRed));
    view.SetRotationX(-90);
    EXPECT_TRUE(screenShows(kGreen));
}

TEST_F(OpenGLView, MovesWithTheWheelWithinItsLimits) {
    CEventCounter gestures(view.GetMouseCapture().GetReleaseEvent());
    {
        const CScopedKeyDown shift(VK_SHIFT);
        for (int i = 0; i < 10; ++i) mouse.TurnWheel(1);
    }
    EXPECT_NEAR(view.GetTranslationZ(), -5.3f, 1e-5f);
    EXPECT_EQ(gestures.GetCount(), 10);
    mouse.TurnWheel(-1);
    EXPECT_NEAR(view.GetTranslationZ(), -5, 1e-5f);
    mouse.TurnWheel(100);
    EXPECT_EQ(view.GetTranslationZ(), -10);
    mouse.TurnWheel(-100);
    EXPECT_EQ(view.GetTranslationZ(), 0);
}

TEST_F(OpenGLView, TurnsLikeATrackballUntilARightClickResetsIt) {
    CEventCounter turns(view.GetRotationYEvent());
    CEventCounter moves(view.GetTranslationXEvent());
    mouse.Drag({100, 50}, {100, 50});
    EXPECT_EQ(turns.GetCount(), 0);

    // Half the way to the rim is a twelfth of a turn.
    mouse.Drag({100, 50}, {150, 50});
    EXPECT_NEAR(view.GetRotationY(), -30, 0.5f);
    EXPECT_NEAR(view.GetRotationX(), 0, 0.5f);
    EXPECT_EQ(turns.TakeCount(), 1);

    view.SetDefaultRotation({10, 20, 30});
    mouse.Click({5, 5}, EButton::Right);
    EXPECT_FLOAT_EQ(view.GetRotationY(), 20);
    EXPECT_EQ(turns.GetCount(), 1);
    EXPECT_EQ(moves.GetCount(), 1);
    EXPECT_FALSE(view.GetMouseCapture().IsCaptured());
}

TEST_F(OpenGLView, PansWithControlOrBothButtonsInOneGesture) {
    constexpr float kTenPixels = 0.4101f;  // at a distance of 5
    {
        const CScopedKeyDown control(VK_CONTROL);
        mouse.Drag({100, 50}, {110, 70});
    }
    EXPECT_NEAR(view.GetTranslationX(), kTenPixels, 1e-3f);
    EXPECT_NEAR(view.GetTranslationY(), -2 * kTenPixels, 1e-3f);

    mouse.Press({100, 50});
    mouse.Drag({100, 50}, {90, 50}, EButton::Right);
    EXPECT_TRUE(view.GetMouseCapture().IsCaptured());
    mouse.Release({90, 50});
    EXPECT_FALSE(view.GetMouseCapture().IsCaptured());
    EXPECT_NEAR(view.GetTranslationX(), -kTenPixels, 1e-3f);
    EXPECT_EQ(view.GetRotationY(), 0);
}

}  // namespace
}  // namespace Quarn::GUI
