/*
 * Reads how viewers and controls map values to positions, and exposes some of these settings so
 * that a skin can use them as parameters. `ReadScaleAttributes` does the work for one scale; the
 * other readers call it once, or once per axis with a prefix such as "x_", and add what is
 * particular to their widget. Attributes are applied before the matching property is exposed,
 * because the value at that moment becomes its default. Results are combined so that one failure
 * does not keep the rest from being read.
 */
#include "Quarn/DataModel/Controls/FunctionViewers.h"
#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {

using namespace DataModel::Controls;
using DataModel::GUIWidgets::CPushableWidgetState;

namespace {

// Only the upper end of the range described for "zoom"; the zoom itself is not held to it.
constexpr float kDefaultMaxZoom = 10;
constexpr int kDefaultFineRatio = 10;

/// How "value" and "positions_count" have always been described, odd as it is for both. Links map through this range.
constexpr SProperty kIntegerUpToOne{.type = SProperty::EType::Integer};

// Holds addresses of the viewer's own events, so the viewer must outlive whatever uses the result.
DataModel::CTargetEvents GetPositionEvents(const IParamViewer& viewer) {
    return {.valueChanged = &viewer.GetNormalizedValueChangedEvent(),
            .capture = &viewer.GetParamCapture().GetCaptureEvent(),
            .release = &viewer.GetParamCapture().GetReleaseEvent()};
}

}  // namespace

bool CSkinUIElementsHandler::ReadScaleAttributes(IParamViewerConfig& scale, const Attributes& attributes,
                                                 const CCharString& prefix) {
    // Without the attribute the scale keeps the count it has, whereas the settings below fall back
    // to fixed defaults: zoom 1, offset 0.
    if (const auto count = attributes.FindLength(prefix + "positions_count")) scale.SetPositionsCount(*count);
    scale.SetResponseCurve(ParseResponseCurve(attributes.Get(prefix + "response_curve")));
    bool ok = m_modelFactory.ReadReverseAttribute(attributes, scale, prefix.GetString());
    scale.SetZoom(attributes.GetFloat(prefix + "zoom", 1));
    scale.SetZoomOffset(attributes.GetFloat(prefix + "offset", 0));
    scale.SetZoomPositions(attributes.GetFlag(prefix + "zoom_positions", true));
    // Anything but "log", a missing attribute included, makes the scale linear.
    scale.SetLogarithmic(attributes.Is(prefix + "scale", "log"));

    // `&=` evaluates its right side even when `ok` is already false, which `&&` would not.
    ok &= ExposeProperty(attributes, prefix + "positions_count", kIntegerUpToOne, scale,
                         &IParamViewerConfig::GetPositionsCount, &IParamViewerConfig::SetPositionsCount);
    // With zoom="2" and max_zoom="20" the parameter runs from 1 to 20 and defaults to 2.
    ok &= ExposeProperty(attributes, prefix + "zoom",
                         {.min = 1, .max = attributes.GetFloat(prefix + "max_zoom", kDefaultMaxZoom)}, scale,
                         &IParamViewerConfig::GetZoom, &IParamViewerConfig::SetZoom, {&scale.GetZoomChangedEvent()});
    // The empty description stands for a float from 0 to 1.
    ok &= ExposeProperty(attributes, prefix + "offset", {}, scale, &IParamViewerConfig::GetZoomOffset,
                         &IParamViewerConfig::SetZoomOffset, {&scale.GetZoomOffsetChangedEvent()});
    return ok;
}

bool CSkinUIElementsHandler::ReadFineRatio(IParamControl& control, const Core::IConstEnable& widget,
                                           const Attributes& attributes, const CCharString& prefix) {
    const bool ok = ReadScaleAttributes(control, attributes, prefix);
    control.SetFineRatio(attributes.GetInt(prefix + "fine_ratio", kDefaultFineRatio));
    m_skinUI.AddCaptureSource(control);
    // The call stands before `ok`, so that a failure in the scale does not skip exposing the
    // value.
    return ReadFineRatioValue(control, widget, attributes, prefix) && ok;
}

// The setter and the gesture callbacks keep references to the control and the widget, so both must
// outlive the exposed property.
bool CSkinUIElementsHandler::ReadFineRatioValue(IParamControl& control, const Core::IConstEnable& widget,
                                                const Attributes& attributes, const CCharString& prefix) {
    // A disabled widget takes no value from the skin, as it takes none from the mouse or the keys.
    const auto setPosition = [&widget](IParamControl& target, float position) {
        // Checked at each change and not once at load, so the property follows the widget as it is
        // enabled and disabled.
        if (widget.IsEnabled()) target.SetNormalizedValue(position);
    };
    // Capture and release let a change that arrives through the property be bracketed as a gesture
    // of the control's parameter.
    return ExposeProperty(attributes, prefix + "value", kIntegerUpToOne, control, &IParamViewer::GetNormalizedValue,
                          setPosition, GetPositionEvents(control),
                          {.capture = [&control] { control.CaptureParamGesture(); },
                           .release = [&control] { control.ReleaseParamGesture(); }});
}

bool CSkinUIElementsHandler::ReadMeterScaleAttributes(IParamViewer& viewer, const Attributes& attributes) {
    const bool ok = ReadScaleAttributes(viewer, attributes);
    // Exposed as const: a skin can follow a meter's value but not set it. Described as a float
    // from 0 to 1, unlike the integer range used for a control's value.
    return ExposeConstProperty(attributes, "value", {}, viewer, &IParamViewer::GetNormalizedValue,
                               GetPositionEvents(viewer)) &&
           ok;
}

bool CSkinUIElementsHandler::ReadOrientation(ICurveViewer& viewer, const Attributes& attributes,
                                             const CCharString& prefix) {
    // The axis follows the caller's prefix: with "a_", the horizontal zoom is read from
    // "a_x_zoom".
    bool ok = ReadScaleAttributes(viewer.GetXConfig(), attributes, prefix + "x_");
    ok &= ReadScaleAttributes(viewer.GetYConfig(), attributes, prefix + "y_");
    viewer.SetVertical(attributes.Is("orientation", "vertical"));
    // The names count up from the minimum, so 0 is "horizontal" and 1 is "vertical", which matches
    // `IsVertical`.
    ok &= ExposeProperty(attributes, prefix + "orientation", SProperty::Switch("horizontal;vertical"), viewer,
                         &ICurveViewer::IsVertical, &ICurveViewer::SetVertical);
    return ok;
}

// The axis prefixes are fixed here, so an element can describe only one surface viewer.
bool CSkinUIElementsHandler::ReadZoomAttributes(ISurfaceViewer& viewer, const Attributes& attributes) {
    bool ok = ReadScaleAttributes(viewer.GetXConfig(), attributes, "x_");
    ok &= ReadScaleAttributes(viewer.GetYConfig(), attributes, "y_");
    ok &= ReadScaleAttributes(viewer.GetZConfig(), attributes, "z_");
    return ok;
}

bool CSkinUIElementsHandler::ReadPushedState(CPushableWidgetState& state, const Attributes& attributes) {
    // State 0 reads "up" and 1 "down"; "Pushed" replaces the property's name in the descriptor.
    return ExposeConstProperty(attributes, "pushed", SProperty::Switch("up;down", "Pushed"), state,
                               &CPushableWidgetState::IsPushed, {&state.GetValueChangedEvent()});
}

}  // namespace Quarn::SkinEngine
