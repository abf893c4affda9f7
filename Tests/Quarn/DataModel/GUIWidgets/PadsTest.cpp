/*
 * Drives the pads with simulated mouse and key input and checks the parameter values, the order of
 * gestures and writes, and the rectangles painted. The fixtures hold the parameters, their logs
 * and a light host for the widgets; input goes in through the host and results are read from the
 * parameters. In a log, [ and ] enclose a gesture and v is a write; Take also empties it.
 */
#include <gmock/gmock.h>

#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"
#include "Quarn/DataModel/GUIWidgets/Pads/ZoomSelector.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/SkinImages.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;
using Core::C2DPoint;
using Core::C2DRectangle;
using testing::ElementsAre;

void ExpectValues(std::initializer_list<const IConstParam*> params, const std::vector<float>& expected) {
    std::vector<float> values;
    for (const IConstParam* param : params) values.push_back(param->GetValue());
    EXPECT_THAT(values, testing::Pointwise(testing::FloatNear(1e-5f), expected));
}

class PadTest : public testing::Test {
protected:
    void ExpectXYZ(const std::vector<float>& expected) { ExpectValues({&x, &y, &z}, expected); }

    CTestParam x, y{0, 1, 0.5f}, z;
    CGestureLog xLog{x}, zLog{z};
    // Members are destroyed in reverse order, so the host goes before the logs and the parameters
    // that its widgets refer to.
    CLightHost host{{220, 120}};
};

class ScratchPad : public PadTest {
protected:
    ScratchPad() {
        pad.SetSize({100, 60});
        pad.SetFocus(true);
    }

    CParamScratchPad& pad = host.Emplace<CParamScratchPad>({0, 0}, x, y, z);
};

TEST_F(ScratchPad, DragsXAndYAndResetsAllThree) {
    // Forty pixels span a range here: 20 to the right add 0.5 to x, and 10 down take 0.25 from y,
    // which starts at 0.5.
    host.mouse.Drag({10, 10}, {30, 20});
    ExpectXYZ({0.5f, 0.25f, 0});
    EXPECT_EQ(xLog.Take() + zLog.Take(), "[v]");

    // A range of 0 pixels keeps x still, while 20 pixels for y turn a move of 10 up into 0.5.
    pad.SetPixelRangeX(0);
    pad.SetPixelRangeY(20);
    host.mouse.Drag({10, 20}, {30, 10});
    host.mouse.TurnWheel(4);
    ExpectXYZ({0.5f, 0.75f, 0.1f});

    host.mouse.Click({10, 10}, CMouse::EButton::Right);
    ExpectXYZ({0, 0.5f, 0});
    EXPECT_EQ(zLog.Take(), "[v][v]");
}

TEST_F(ScratchPad, GivesEachKeyItsAxis) {
    // Five positions make a step of z 0.25. The key count of 4 moves x by 0.1 in a single write.
    pad.GetZControl().SetPositionsCount(5);
    SendKeyDown(host.GetHandle(), VK_RIGHT, 4);
    host.PressKey(VK_NEXT);
    host.PressKey(VK_UP);
    host.Type("+");
    SendKeyUp(host.GetHandle(), VK_RIGHT);
    ExpectXYZ({0.1f, 0.4f, 0.25f});
    EXPECT_EQ(xLog.Take() + zLog.Take(), "[v][v]");
}

TEST_F(ScratchPad, EachKeyEndsOnlyTheGestureThatItBegan) {
    CGestureLog yLog(y);
    SendKeyDown(host.GetHandle(), VK_RIGHT);
    host.PressKey(VK_UP);
    host.PressKey(VK_SHIFT);
    // The repeated key-down joins the gesture that is already open: x logs one [ with two writes,
    // and only the key-up adds the ].
    SendKeyDown(host.GetHandle(), VK_RIGHT);
    EXPECT_EQ(xLog.Take() + yLog.Take(), "[vv[v]");
    SendKeyUp(host.GetHandle(), VK_RIGHT);
    EXPECT_EQ(xLog.Take(), "]");
}

TEST_F(ScratchPad, OpensTheDialogOfZAtItsCentreUnlessThatIsSwitchedOff) {
    host.Type("e");
    const HWND dialog = GUI::Win32GetTopLevelWindow(GetFocus());
    EXPECT_EQ(GUI::Win32GetWindowRect(dialog).GetTopLeft(), GUI::WidgetToScreen({50, 30}, pad));
    EXPECT_TRUE(z.IsCaptured());
    SendMessageA(dialog, WM_CLOSE, 0, 0);

    pad.DisableZDialog();
    zLog.Take();
    host.mouse.DoubleClick({10, 10});
    host.Type("e+");
    EXPECT_EQ(zLog.Take(), "[v]");
}

TEST_F(ScratchPad, LeavesItsTreeBeforeItsLastGestureEnds) {
    auto above = std::make_unique<CParamScratchPad>(x, y, z);
    host.Add(*above);
    above->SetSize({50, 50});
    host.mouse.Press({10, 10});
    // The listener runs while the upper pad is being destroyed, and asks for a repaint in the tree
    // which that pad is leaving.
    const Core::CScopedListener repaintBelow(x.GetReleaseEvent(), [&] { pad.Invalidate(); });
    above.reset();
    EXPECT_EQ(xLog.Take(), "[]");
}

class Joystick : public PadTest {
protected:
    Joystick() {
        joystick.SetSize({100, 100});
        look.SetHorizontalMargin(10);
        look.SetVerticalMargin(10);
        FillCatalog(look.GetThumbImages(), {20, 20});
    }

    CGUIImageParamJoystick& joystick = host.Emplace<CGUIImageParamJoystick>({0, 0}, x, y, z);
    CImageJoystickGraphics& look = joystick.GetLook();
};

TEST_F(Joystick, OnlyTheThumbTakesTheMouseAndItStaysUnderThePointer) {
    // With x at 0 and y at 0.5 the thumb's centre lies 10 across and 50 down. Its travel is 80
    // pixels, the 100 of the widget less two margins.
    EXPECT_EQ(host.Capture()->GetPaintedBounds(), C2DRectangle(0, 40, 20, 20));
    host.mouse.Drag({50, 50}, {90, 10});
    EXPECT_EQ(xLog.Take(), "");

    host.mouse.Drag({10, 50}, {90, 10});
    ExpectXYZ({1, 1, 0});
    EXPECT_EQ(host.Capture()->GetPaintedBounds(), C2DRectangle(80, 0, 20, 20));

    look.SetHorizontalMargin(20);
    host.mouse.Drag({80, 10}, {50, 10});
    ExpectXYZ({0.5f, 1, 0});
}

TEST_F(Joystick, RepaintsTheOldAndTheNewThumbOnly) {
    host.Repaint();
    std::vector<C2DRectangle> repainted;
    const Core::TScopedArgListener<const C2DRectangle&> listener(
        look.GetInvalidateEvent(), [&](const C2DRectangle& rectangle) { repainted.push_back(rectangle); });
    // A thousandth of 80 pixels does not move the thumb by a whole pixel, so no rectangle is
    // reported for it.
    x.SetValue(0.001f);
    x.SetValue(0.5f);
    EXPECT_THAT(repainted, ElementsAre(C2DRectangle(0, 40, 20, 20), C2DRectangle(40, 40, 20, 20)));
}

using XYPad = PadTest;

TEST_F(XYPad, ReportsThePointerWithoutAGestureWhileNoButtonIsDown) {
    auto& pad = host.Emplace<CGUIParamMouseCoordinates>({0, 0}, x, y);
    pad.SetSize({101, 51});
    host.mouse.MoveTo({100, 50});
    host.mouse.MoveTo({100, 50});  // the first move only enters
    ExpectXYZ({1, 0, 0});
    // The last pixel is the end of the range, so x is 25 / 100 and y is 1 - 10 / 50 = 0.8. The
    // move to {60, 30} with the button down writes nothing.
    host.mouse.Drag({25, 10}, {60, 30});
    ExpectXYZ({0.25f, 0.8f, 0});
    EXPECT_EQ(xLog.Take(), "vv");
}

TEST_F(XYPad, ReachesTheEndsOfBothRangesAtItsEdges) {
    auto& pad = host.Emplace<CGUIParamMouseCoordinates>({0, 0}, x, y);
    pad.SetSize({101, 101});
    host.mouse.MoveTo({50, 50});
    for (const auto& [point, expected] : {std::pair{C2DPoint{0, 50}, std::vector{0.0f, 0.5f}},
                                          {{100, 0}, {1, 1}},
                                          {{0, 100}, {0, 0}},
                                          {{50, 0}, {0.5f, 1}}}) {
        host.mouse.MoveTo(point);
        ExpectValues({&x, &y}, expected);
    }
}

class ZoomSelector : public testing::Test {
protected:
    ZoomSelector() { selector.SetSize({201, 101}); }

    void ExpectView(const std::vector<float>& expected) {
        ExpectValues({&xZoom, &yZoom, &xOffset, &yOffset}, expected);
    }

    CTestParam x, y, xZoom{1, 10, 1}, yZoom{1, 10, 1}, xOffset, yOffset;
    CGestureLog log{xZoom};
    CLightHost host{{220, 120}};
    CGUIXYZoomSelector& selector = host.Emplace<CGUIXYZoomSelector>({0, 0}, x, y, xZoom, xOffset, yZoom, yOffset);
};

TEST_F(ZoomSelector, OutlinesADragAndThenZoomsToIt) {
    for (const auto& [from, to] : {std::pair{C2DPoint{50, 25}, C2DPoint{149, 74}}, {{149, 74}, {50, 25}}}) {
        host.mouse.Press(from);
        host.mouse.MoveTo({190, 90});
        host.Repaint();
        host.mouse.MoveTo(to);
        EXPECT_EQ(host.Capture()->GetPaintedBounds(), C2DRectangle(50, 25, 100, 50));
        host.mouse.Release(to);
        // Both end pixels belong to the outline, which makes it 100 by 50, so the zooms are 201 /
        // 100 and 101 / 50. Its centre at 100 / 200 gives the offset 0.5.
        ExpectView({2.01f, 2.02f, 0.5f, 0.5f});
        EXPECT_EQ(host.Capture()->GetPaintedBounds(), C2DRectangle());

        host.mouse.Click(to, CMouse::EButton::Right);
        ExpectView({1, 1, 0, 0});
        EXPECT_EQ(log.Take(), "[v][v]");
    }
    ExpectValues({&x, &y}, {0.25f, 0.75f});
}

TEST_F(ZoomSelector, ASelectionMayStartOnTheTopLeftPixel) {
    host.mouse.Press({0, 0});
    host.mouse.MoveTo({99, 49});
    EXPECT_EQ(host.Capture()->GetPaintedBounds(), C2DRectangle(0, 0, 100, 50));
    host.mouse.Release({99, 49});
    // With centre c and zoom z the offset is (c * z - 0.5) / (z - 1), which across is (0.25 * 2.01
    // - 0.5) / 1.01. For y the centre is 0.75, because y grows upwards.
    ExpectView({2.01f, 2.02f, 0.0025f / 1.01f, 0.995098f});
}

TEST_F(ZoomSelector, AClickCentresTheZoomedViewOnThePoint) {
    for (Controls::CParamControl* control : {&selector.GetXControl(), &selector.GetYControl()}) {
        control->SetZoom(2);
        control->SetZoomOffset(0.5f);
    }
    // A click centres on the middle of its pixel, 150.5 / 200 = 0.7525 of a view that runs from
    // 0.25 to 0.75. That is 0.62625 of the range, and 0.62625 * 2 - 0.5 gives the offset 0.7525.
    host.mouse.Click({150, 25});
    ExpectView({2, 2, 0.7525f, 0.745f});
}

TEST_F(ZoomSelector, ASelectionStopsAtTheEndsOfTheRanges) {
    // The end is cut to the widget's edges: the 67 pixels from 134 to 200 give a zoom of 201 / 67
    // = 3.
    host.mouse.Drag({134, 49}, {900, -900});
    ExpectView({3, 2.02f, 1, 0.995098f});
}

TEST_F(ZoomSelector, OnePixelWideItWritesNothingButStillReleases) {
    host.mouse.Press({50, 25});
    // A width of one pixel leaves no distance to divide by, yet the press has opened a gesture
    // that still has to close.
    selector.SetSize({1, 101});
    host.mouse.Release({149, 74});
    EXPECT_EQ(log.Take(), "[]");
    EXPECT_TRUE(selector.GetLook().GetSelection().IsEmpty());
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
