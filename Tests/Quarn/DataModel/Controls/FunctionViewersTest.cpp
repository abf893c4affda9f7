#include "Quarn/DataModel/Controls/FunctionViewers.h"

#include <gtest/gtest.h>

#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/Math/Constants.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/GestureLog.h"

namespace Quarn::DataModel::Controls {
namespace {

using namespace Testing;

TEST(CurveViewer, MapsThroughBothAxesOfItsPresentCurve) {
    Objects::CCaptureCurve first, second;
    second.EditInfo().EditXInfo().SetMax(8);
    second.EditInfo().EditYInfo().SetMax(4);
    CCurveViewer viewer(first);
    viewer.Connect(&second);
    EXPECT_EQ(viewer.GetCurvePosition(0.125f, true), 0.25f);
    EXPECT_EQ(viewer.GetCurvePosition(1, false), 2);
    EXPECT_EQ(viewer.GetCurvePosition(1, true), 1);
    viewer.GetYConfig().SetReverse(true);
    EXPECT_EQ(viewer.GetCurvePosition(0.125f, true), 0.75f);

    CGestureLog log(viewer);
    first.SetValue(Math::CConstantFunction(1));
    second.Capture();
    second.SetValue(Math::CConstantFunction(1));
    second.Release();
    EXPECT_EQ(log.Take(), "[v]");
}

TEST(CurveViewer, ReportsChangedAxesBeforeTheChangedPicture) {
    const Objects::CCaptureCurve curve;
    CCurveViewer viewer(curve);
    std::string events;
    const Core::CScopedListener listeners[] = {{viewer.GetZoomChangedEvent(), [&] { events += "zoom "; }},
                                               {viewer.GetAxesChangedEvent(), [&] { events += "axes "; }},
                                               {viewer.GetChangedEvent(), [&] { events += "curve;"; }}};
    viewer.GetXConfig().SetZoom(2);
    viewer.SetVertical(true);
    viewer.SetVertical(true);
    EXPECT_EQ(events, "zoom axes curve;axes curve;");
}

TEST(SurfaceViewer, MapsThroughThreeAxes) {
    Objects::CCaptureSurface first, average;
    average.EditInfo().EditXInfo().SetMax(2);
    average.EditInfo().EditYInfo().SetMax(8);
    average.EditInfo().EditZInfo().SetMax(4);
    CSurfaceViewer viewer(first);
    viewer.Connect(&average);
    EXPECT_EQ(viewer.GetNormalizedSurfaceValue(1, 0.5f, true), 0.75f);

    CEventCounter changes(viewer.GetSurfaceChangedEvent());
    viewer.GetZConfig().SetPositionsCount(2);
    EXPECT_EQ(viewer.GetNormalizedSurfaceValue(1, 0.5f, true), 1);
    viewer.ResetPositionsCounts();
    EXPECT_EQ(changes.GetCount(), 2);
}

}  // namespace
}  // namespace Quarn::DataModel::Controls
