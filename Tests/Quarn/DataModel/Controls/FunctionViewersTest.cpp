/*
 * Checks how viewers turn a normalized position into a normalized value: the position goes through
 * the x axis into the curve's range, through the function, and back through the y axis. A surface
 * does the same with two arguments and a z axis. The largest test compares the call that maps many
 * positions with the call that maps one, over pairs of a function and an axis setup. The others
 * cover the switch to another curve or surface and the order of the change events.
 */
#include "Quarn/DataModel/Controls/FunctionViewers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/Math/Aggregates.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LUTFunction.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/Math/ResponseCurves.h"
#include "Quarn/Math/SweptFunctions.h"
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
    // Position 0.125 of a range up to 8 is x = 1, the curve returns 1, and 1 of a maximum of 4 is
    // 0.25. Position 1 gives 8 / 4 = 2, which the clamp cuts to 1.
    EXPECT_EQ(viewer.GetCurvePosition(0.125f, true), 0.25f);
    EXPECT_EQ(viewer.GetCurvePosition(1, false), 2);
    EXPECT_EQ(viewer.GetCurvePosition(1, true), 1);
    viewer.GetYConfig().SetReverse(true);
    EXPECT_EQ(viewer.GetCurvePosition(0.125f, true), 0.75f);

    CGestureLog log(viewer);
    // The viewer has left this curve, so the change must not show in the log, which holds the
    // gesture of the second curve alone.
    first.SetValue(Math::CConstantFunction(1));
    second.Capture();
    second.SetValue(Math::CConstantFunction(1));
    second.Release();
    EXPECT_EQ(log.Take(), "[v]");
}

/// Uneven values with peaks, troughs, flats and a sign change, which every interpolator reads differently.
template <class Table>
std::unique_ptr<Math::IFunction> MakeTable(float min, float max) {
    auto function = std::make_unique<Math::TLUTFunction<Table>>();
    function->GetTable().SetMin(min);
    function->GetTable().SetMax(max);
    function->GetTable().SetValues(std::vector<float>{0.3f, 0.9f, 0.9f, -0.2f, 0.45f, 0.1f, 0.7f, 0.65f, 0.0f, 1.3f});
    return function;
}

std::unique_ptr<Math::IFunction> MakeRecording() {
    auto history = std::make_unique<Math::CSweptValues>();
    history->SetDefaultValue(0.25f);
    history->SetPointsCount(8);
    // Six points at uneven distances, oldest first, in a history set to eight, so a reader cannot
    // count on a constant step between them.
    for (const float time : {-7.0f, -5.5f, -3.0f, -2.75f, -1.0f, 0.0f}) history->AddPoint(time, std::sin(time) * 0.7f);
    return history;
}

/// A formula of library functions, pieces and a table, as skins compose them. It keeps a clone of the table.
std::unique_ptr<Math::IFunction> MakeFormula(const Math::IFunction& table) {
    using namespace Math::FunctionsLibrary;
    // These operands are static, so they outlive any formula made here, whether it refers to them
    // or copies them. The pieces die on return, which is why a clone of the formula is handed out.
    static const Math::TFunction<&NormExp2> bend;
    static const Math::TFunction<&Square> square;
    static const Math::CConstantFunction low(0.125f);
    auto pieces = std::make_unique<Math::CJoinedFunctions>();
    pieces->SetOperands(low, bend, table, square);
    // Three joints part the four operands, in rising order.
    pieces->SetJoint(0, 0.1f);
    pieces->SetJoint(1, 0.4f);
    pieces->SetJoint(2, 0.75f);
    Math::CFunctionsComposition formula;
    formula.SetOperands(square, *pieces, bend);
    return formula.Clone();  // which owns clones of the pieces
}

// Runs five curves with six axis setups, clamped and not: sixty comparisons of the whole list of
// positions.
TEST(CurveViewer, ReadsManyPositionsBitForBitAsItReadsEachOne) {
    using Objects::EParamType;
    const auto spline = MakeTable<Math::CSplineTable>(-2, 3);
    const auto linear = MakeTable<Math::CLinearTable>(0, 1);
    const auto nearest = MakeTable<Math::CNearestTable>(0.2f, 0.6f);
    const auto recording = MakeRecording();
    const auto piece = MakeTable<Math::CSplineTable>(0, 1);
    const auto formula = MakeFormula(*piece);
    // These pointers own nothing; the unique pointers above must live as long as the loops below.
    const std::pair<const char*, const Math::IFunction*> curves[] = {
        {"spline", spline.get()},       {"linear", linear.get()},   {"nearest", nearest.get()},
        {"recording", recording.get()}, {"formula", formula.get()},
    };
    struct SAxes {
        const char* name;
        std::function<void(Objects::CCaptureCurve&, CCurveViewer&)> set;
    };
    // Each setup is applied on top of the ranges that the loop sets first, x from -1 to 2 and y up
    // to 1.2, so a bound that it doesn't name keeps that value.
    const SAxes axes[] = {
        {"plain", [](auto&, auto&) {}},
        {"ranges",
         [](Objects::CCaptureCurve& curve, CCurveViewer&) {
             // This range takes in the recording from -7 to 0. With the loop's own range,
             // positions from 0 to 1 reach just its last two points, at -1 and 0.
             curve.EditInfo().EditXInfo().SetMin(-8);
             curve.EditInfo().EditXInfo().SetMax(0);
             curve.EditInfo().EditYInfo().SetMin(-0.5f);
             curve.EditInfo().EditYInfo().SetMax(1.5f);
         }},
        {"zoomed",
         [](auto&, CCurveViewer& viewer) {
             viewer.GetXConfig().SetZoom(3.5f);
             viewer.GetXConfig().SetZoomOffset(0.3f);
             viewer.GetYConfig().SetZoom(1.7f);
             viewer.GetYConfig().SetZoomOffset(0.8f);
         }},
        {"reversed and bent",
         [](auto&, CCurveViewer& viewer) {
             viewer.GetXConfig().SetReverse(true);
             viewer.GetXConfig().SetResponseCurve(Math::kResponseLog2);
             viewer.GetYConfig().SetResponseCurve(Math::kResponseExp3);
         }},
        {"logarithmic",
         [](Objects::CCaptureCurve& curve, CCurveViewer& viewer) {
             // A logarithm needs a range above zero, and the x range set by the loop begins at -1,
             // so both minimums are raised here.
             curve.EditInfo().EditXInfo().SetMin(0.01f);
             curve.EditInfo().EditXInfo().SetMax(3);
             curve.EditInfo().EditYInfo().SetMin(0.05f);
             curve.EditInfo().EditYInfo().SetMax(2);
             viewer.GetXConfig().SetLogarithmic(true);
             viewer.GetYConfig().SetLogarithmic(true);
             viewer.GetYConfig().SetReverse(true);
         }},
        {"stepped",
         [](Objects::CCaptureCurve& curve, CCurveViewer& viewer) {
             // The minimum stays at -1, which makes fourteen integers up to 12.
             curve.EditInfo().EditXInfo().SetType(EParamType::Integer);
             curve.EditInfo().EditXInfo().SetMax(12);
             curve.EditInfo().EditYInfo().SetType(EParamType::Boolean);
             viewer.GetXConfig().SetZoomPositions(false);
             viewer.GetXConfig().SetZoom(2);
             viewer.GetYConfig().SetPositionsCount(7);
         }},
    };
    // Pixels of graphs of several widths at several rates, and the odd ones that zoomed axes and skins give.
    std::vector<float> x;
    for (const auto& [count, rate] : {std::pair{649, 1.0f}, {200, 3.0f}, {50, 0.37f}, {1000, 16.0f}}) {
        const auto samples = static_cast<int>(static_cast<float>(count) * rate);
        for (int i = 0; i < samples; ++i) {
            // Dividing by count - 1 puts pixel count - 1 at position 1. At higher rates the last
            // samples pass it: with 200 pixels at rate 3, sample 599 lies at about 1.0033. So the
            // lists also test positions slightly outside the graph.
            x.push_back(static_cast<float>(i) * (1 / rate) / static_cast<float>(count - 1));
        }
    }
    // 1.0000001f is the next float above 1. The negative zero and NaN are there because fast paths
    // often treat them differently from a single read.
    for (const float odd : {-3.0f, -0.0f, 1.0f, 1.0000001f, 7.5f, INFINITY, -INFINITY, NAN, 1e-30f}) x.push_back(odd);

    for (const auto& [curveName, function] : curves) {
        for (const auto& [axesName, set] : axes) {
            // A new curve and viewer for each pair keep one setup from leaking into the next.
            Objects::CCaptureCurve curve;
            curve.SetValue(*function);
            curve.EditInfo().EditXInfo().SetMin(-1);
            curve.EditInfo().EditXInfo().SetMax(2);
            curve.EditInfo().EditYInfo().SetMax(1.2f);
            CCurveViewer viewer(curve);
            set(curve, viewer);
            for (const bool clamp : {false, true}) {
                std::vector<float> positions(x.size());
                viewer.GetCurvePositions(x, positions, clamp);
                std::vector<float> inPlace = x;
                // Input and output are the same memory here. A batch that wrote a result before it
                // had read that position would pass the call above and fail this one.
                viewer.GetCurvePositions(inPlace, inPlace, clamp);
                int differences = 0;
                for (std::size_t i = 0; i < x.size(); ++i) {
                    // Comparing bits tells -0.0 from 0.0, which compare equal, and lets a NaN
                    // match the same NaN, which compares unequal to itself.
                    const auto expected = std::bit_cast<std::uint32_t>(viewer.GetCurvePosition(x[i], clamp));
                    // The increment runs only on a mismatch, and only the first three are printed,
                    // so a broken curve does not flood the output with thousands of lines.
                    // Mismatches of the call in place use up the same three but show just in the
                    // total.
                    if (std::bit_cast<std::uint32_t>(positions[i]) != expected && ++differences <= 3) {
                        ADD_FAILURE() << curveName << ", " << axesName << ", clamp " << clamp << ", at " << x[i];
                    }
                    differences += std::bit_cast<std::uint32_t>(inPlace[i]) != expected;
                }
                EXPECT_EQ(differences, 0) << curveName << ", " << axesName << ", clamp " << clamp;
            }
        }
    }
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
    // A zoom raises all three events and a change of direction the last two, with the picture
    // last, so its listeners can count on axes already announced. Setting the same direction again
    // raises nothing.
    EXPECT_EQ(events, "zoom axes curve;axes curve;");
}

TEST(SurfaceViewer, MapsThroughThreeAxes) {
    Objects::CCaptureSurface first, average;
    average.EditInfo().EditXInfo().SetMax(2);
    average.EditInfo().EditYInfo().SetMax(8);
    average.EditInfo().EditZInfo().SetMax(4);
    CSurfaceViewer viewer(first);
    viewer.Connect(&average);
    // Position 1 of 2 is x = 2 and position 0.5 of 8 is y = 4; their average of 3 out of 4 is
    // 0.75.
    EXPECT_EQ(viewer.GetNormalizedSurfaceValue(1, 0.5f, true), 0.75f);

    CEventCounter changes(viewer.GetSurfaceChangedEvent());
    viewer.GetZConfig().SetPositionsCount(2);
    // Two positions leave 0 and 1, and 0.75 snaps to the nearer one.
    EXPECT_EQ(viewer.GetNormalizedSurfaceValue(1, 0.5f, true), 1);
    viewer.ResetPositionsCounts();
    EXPECT_EQ(changes.GetCount(), 2);
}

}  // namespace
}  // namespace Quarn::DataModel::Controls
