/*
 * Tests objects whose value is a formula over other parameters, curves and surfaces, connected by
 * name. The formula object recalculates when a source changes and merges the gestures of its
 * sources into one. The fixture starts from a = 3 and b = 1 with the formula a * 2 + b, which
 * gives 7 once both are connected.
 */
#include <gtest/gtest.h>

#include "Quarn/DataModel/Objects/ParametrizedCaptureObject.h"
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::Objects {
namespace {

class FormulaParam : public testing::Test {
protected:
    void ConnectBoth() {
        formula.ConnectParam("a", a);
        formula.ConnectParam("b", b);
        // Drops the events of connecting, so that a test sees just its own.
        log.Take();
    }

    Testing::CTestParam a{0, 10, 3};
    Testing::CTestParam b{0, 10, 1};
    CFormulaParam formula{BuildParametrizedConstant("a * 2 + b")};
    Testing::CGestureLog log{formula};
};

TEST_F(FormulaParam, FollowsTheNamesThatItUsesFromTheConnectionOn) {
    formula.ConnectParam("a", a);
    // The unconnected b counts as 0, so the value is 3 * 2.
    EXPECT_EQ(formula.GetValue(), 6);
    a.SetValue(4);
    EXPECT_EQ(formula.GetValue(), 8);
    // The formula does not use this name, so changing b must give neither a new value nor an
    // event.
    formula.ConnectParam("unused", b);
    b.SetValue(2);
    EXPECT_EQ(log.Take(), "vv");
}

TEST_F(FormulaParam, OverlappingGesturesGiveOneCaptureAndOneRelease) {
    ConnectBoth();
    a.Capture();
    b.Capture();
    // The gesture of b is still open, so the release waits for b.
    a.Release();
    b.SetValue(2);
    b.Release();
    EXPECT_EQ(log.Take(), "[v]");
}

TEST_F(FormulaParam, IgnoresTheReleaseOfAGestureThatBeganBeforeTheConnection) {
    a.Capture();
    ConnectBoth();
    b.Capture();
    // This capture was not counted, so its release must not be either; otherwise the gesture of b
    // would end too early.
    a.Release();
    EXPECT_EQ(log.Take(), "[");
    b.Release();
    EXPECT_EQ(log.Take(), "]");
}

TEST_F(FormulaParam, ReplacingASourceEndsItsGestureAndItsInfluence) {
    ConnectBoth();
    a.Capture();
    // Both names now read b, so the value is 1 * 2 + 1 = 3. The old source's gesture is closed
    // before the new value is reported.
    formula.ConnectParam("a", b);
    EXPECT_EQ(log.Take(), "[]v");
    a.SetValue(9);
    a.Release();
    EXPECT_EQ(log.Take(), "");
    EXPECT_EQ(formula.GetValue(), 3);
}

TEST_F(FormulaParam, DisconnectingKeepsTheValueAndSilentlyEndsTheGesture) {
    ConnectBoth();
    a.Capture();
    formula.Disconnect();
    a.SetValue(9);
    EXPECT_EQ(formula.GetValue(), 7);
    // With a gone, the value falls from 7 to 1, which is the "v". No "]" stands before it, as
    // Disconnect reports no release.
    formula.ConnectParam("b", b);
    b.Capture();
    EXPECT_EQ(log.Take(), "[v[");
}

TEST(FormulaSurface, FollowsCurvesAndSurfacesAlsoThroughOtherFormulas) {
    CCaptureCurve shape;
    CCaptureSurface mix;
    CFormulaCurve raised(BuildParametrizedFunction("shape(x) + 1", "x"));
    CFormulaSurface surface(BuildParametrizedBinaryFunction("x", "raised(x) * mix(x, y)", "y"));
    raised.ConnectCurve("shape", shape);
    surface.ConnectCurve("raised", raised);
    surface.ConnectSurface("mix", mix);
    // By default shape returns its argument, so raised(2) is 3, and mix gives 4 at (2, 6).
    EXPECT_EQ(surface.GetValue().GetValue(2, 6), 12);

    // The change reaches the surface through the raised curve: (4 + 1) * 10 = 50.
    shape.SetValue(Math::CConstantFunction(4));
    mix.SetValue(Math::CConstantBinaryFunction(10));
    EXPECT_EQ(surface.GetValue().GetValue(2, 6), 50);
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
