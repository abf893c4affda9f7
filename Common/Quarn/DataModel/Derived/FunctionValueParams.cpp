/*
 * Turns a curve or surface and its input parameters into one live parameter. Each setter stores
 * the borrowed pointer and has Follow listen to it; the function's setter also mirrors its output
 * axis into the descriptor. No result is cached: a change is only passed on, and GetValue
 * evaluates afresh.
 */
#include "Quarn/DataModel/Derived/FunctionValueParams.h"

#include "Quarn/Core/ScopedFlag.h"

namespace Quarn::DataModel::Objects {

float CFunctionValueParam::GetValue() const {
    // Evaluate dereferences its sources unchecked, so this test comes first. A nested read finds
    // the flag set, which ends the recursion.
    if (m_evaluating || !IsConnected()) return GetInfo().GetDefault();
    const Core::CScopedFlag evaluating(m_evaluating);
    return Evaluate();
}

template <class Source>
void CFunctionValueParam::Follow(ESource index, const Source* source) {
    m_listeners[index] = {};
    if (!source) return;
    // One bit per source: with the function and x held the set is 011, and releasing x leaves 001,
    // so the gesture goes on.
    m_listeners[index] = {*source, [this] { NotifyValueChanged(); },
                          [this, index](bool captured) { SetCaptured(m_capturedSources.set(index, captured).any()); }};
}

template <class Function, class FunctionInfo>
void CFunctionValueParam::FollowAxis(const Function* function, const IConstParamInfo& (FunctionInfo::*axis)() const) {
    m_infoListener.Reset();
    if (!function) return;
    const auto copyAxis = [this, function, axis] { EditInfo().CopyFrom((function->GetInfo().*axis)()); };
    // The event reports only later changes, so the axis is copied once at the start.
    copyAxis();
    m_infoListener = {function->GetInfo().GetEventProvider(), copyAxis};
}

CCaptureCurveValueParam::CCaptureCurveValueParam(const IConstCurve* curve, const IConstParam* x) {
    SetCurve(curve);
    SetX(x);
}

void CCaptureCurveValueParam::SetCurve(const IConstCurve* curve) {
    m_curve = curve;
    FollowAxis(curve, &IConstCurveInfo::GetYInfo);
    Follow(kFunction, curve);
}

void CCaptureCurveValueParam::SetX(const IConstParam* x) { Follow(kX, m_x = x); }

void CCaptureCurveValueParam::Disconnect() {
    SetCurve(nullptr);
    SetX(nullptr);
}

float CCaptureCurveValueParam::Evaluate() const {
    const float x = m_x->GetValue();
    return m_curve->GetValue().GetValue(x);
}

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const IConstSurface* surface, const IConstParam* x,
                                                     const IConstParam* y) {
    SetSurface(surface);
    SetX(x);
    SetY(y);
}

void CCaptureSurfaceValueParam::SetSurface(const IConstSurface* surface) {
    m_surface = surface;
    FollowAxis(surface, &IConstSurfaceInfo::GetZInfo);
    Follow(kFunction, surface);
}

void CCaptureSurfaceValueParam::SetX(const IConstParam* x) { Follow(kX, m_x = x); }
void CCaptureSurfaceValueParam::SetY(const IConstParam* y) { Follow(kY, m_y = y); }

// The descriptor keeps the last surface's Z axis, so reads give that axis's default until all
// three sources are set again.
void CCaptureSurfaceValueParam::Disconnect() {
    SetSurface(nullptr);
    SetX(nullptr);
    SetY(nullptr);
}

float CCaptureSurfaceValueParam::Evaluate() const {
    const float x = m_x->GetValue();
    const float y = m_y->GetValue();
    return m_surface->GetValue().GetValue(x, y);
}

}  // namespace Quarn::DataModel::Objects
