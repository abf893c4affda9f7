/*
 * Turns normalized positions into axis values, evaluates a curve or surface there, and normalizes
 * the result on the last axis. Listeners on each axis turn its changes into the viewer's events.
 * The curve or surface is held by pointer and must outlive its use here.
 */
#include "Quarn/DataModel/Controls/FunctionViewers.h"

namespace Quarn::DataModel::Controls {

CBaseFunctionViewer::CBaseFunctionViewer(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
    : m_x(xInfo), m_y(yInfo) {
    ListenToAxis(m_x);
    ListenToAxis(m_y);
}

void CBaseFunctionViewer::ListenToAxis(const IParamViewerConfig& axis) {
    m_axisListeners.emplace_back(axis.GetConfigChangedEvent(), [this] { NotifyAxesChanged(); });
    m_axisListeners.emplace_back(axis.GetZoomChangedEvent(), [this] { m_zoomChanged.Notify(); });
}

// New axes move the positions of an unchanged function, so a value change follows. A zoom change
// takes neither step.
void CBaseFunctionViewer::NotifyAxesChanged() {
    m_axesChanged.Notify();
    NotifyValueChanged();
}

void CBaseFunctionViewer::ResetPositionsCounts() {
    m_x.ResetPositionsCount();
    m_y.ResetPositionsCount();
}

CCurveViewer::CCurveViewer(const IConstCurve& curve)
    : CBaseFunctionViewer(curve.GetInfo().GetXInfo(), curve.GetInfo().GetYInfo()) {
    SetCurve(curve);
}

void CCurveViewer::SetCurve(const IConstCurve& curve) {
    m_curve = &curve;
    Follow(curve);
}

void CCurveViewer::SetVertical(bool vertical) {
    // Setting the same orientation twice notifies once.
    if (std::exchange(m_vertical, vertical) != vertical) NotifyAxesChanged();
}

float CCurveViewer::GetCurvePosition(float x, bool clamp) const {
    return m_y.ValueToNormalized(m_curve->GetValue().GetValue(m_x.NormalizedToValue(x)), clamp);
}

void CCurveViewer::GetCurvePositions(std::span<const float> x, std::span<float> positions, bool clamp) const {
    // The output doubles as the work buffer: axis values, function values and positions overwrite
    // each other in turn. It must hold at least as many elements as x; any extra ones stay
    // untouched.
    const std::span<float> values = positions.first(x.size());
    m_x.NormalizedToValues(x, values);
    m_curve->GetValue().GetValues(values, values);
    m_y.ValuesToNormalized(values, values, clamp);
}

CSurfaceViewer::CSurfaceViewer(const IConstSurface& surface)
    : CBaseFunctionViewer(surface.GetInfo().GetXInfo(), surface.GetInfo().GetYInfo()),
      m_z(surface.GetInfo().GetZInfo()) {
    // The base constructor has hooked up x and y only, since m_z did not exist yet.
    ListenToAxis(m_z);
    SetSurface(surface);
}

void CSurfaceViewer::SetSurface(const IConstSurface& surface) {
    m_surface = &surface;
    Follow(surface);
    m_z.SetParamInfo(surface.GetInfo().GetZInfo());
}

void CSurfaceViewer::ResetPositionsCounts() {
    CBaseFunctionViewer::ResetPositionsCounts();
    m_z.ResetPositionsCount();
}

// The clamp flag applies to the resulting z position, not to x and y.
float CSurfaceViewer::GetNormalizedSurfaceValue(float x, float y, bool clamp) const {
    const float z = m_surface->GetValue().GetValue(m_x.NormalizedToValue(x), m_y.NormalizedToValue(y));
    return m_z.ValueToNormalized(z, clamp);
}

}  // namespace Quarn::DataModel::Controls
