/*
 * Maps the value of one source to one target, as a number or as text. CParamMapping does the
 * arithmetic and keeps no state; CCaptureParamLink adds the last source value, from which
 * difference mode and the trigger-on-modify test measure change.
 */
#include "Quarn/DataModel/Links/SingleLinks.h"

#include "Quarn/Math/FunctionsLibrary.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/Math/ResponseCurves.h"

namespace Quarn::DataModel::Objects {

// Applies the curve first and mirrors its result. Without normalization, a target range of 0 to 10
// turns a curve result of 3 into 7 when reversed, and 12 into -2, as nothing is clamped here.
float CParamMapping::MapValue(float value) const {
    if (!normalized) {
        const float mapped = curve.GetValue(value);
        return reverse ? to.GetMin() + to.GetMax() - mapped : mapped;
    }
    const float position = curve.GetValue(Math::FunctionsLibrary::Normalize(value, from.GetMin(), from.GetMax()));
    return Math::FunctionsLibrary::Interpolate(to.GetMin(), to.GetMax(), reverse ? 1 - position : position);
}

CCaptureParamLink::CCaptureParamLink(const IConstParam* source)
    : TCaptureObjectLink(source), m_curve(Math::CIdentityFunction::GetInstance()) {}

void CCaptureParamLink::SetResponseCurve(std::unique_ptr<Math::IFunction> curve) {
    m_curve = std::move(curve);
    ApplyOptions();
}

void CCaptureParamLink::SetResponseCurveType(int type) {
    m_curve.Reset(&Math::GetResponseCurveFunctions(type).forward);
    ApplyOptions();
}

void CCaptureParamLink::SetNormalized(bool normalized) {
    if (std::exchange(m_normalized, normalized) != normalized) ApplyOptions();
}

void CCaptureParamLink::SetDiffMode(bool diffMode) {
    if (std::exchange(m_diffMode, diffMode) && !diffMode) ApplyOptions();
}

void CCaptureParamLink::TransferValue() {
    if (!GetSource()) return;
    const float value = GetSource()->GetValue();
    if (IParam* target = GetTarget(); target && !(IsTriggerOnModify() && value == m_lastSourceValue)) {
        const CParamMapping mapping{GetSource()->GetInfo(), target->GetInfo(), *m_curve, m_normalized, IsReverse()};
        const float mapped = mapping.MapValue(value);
        // With the identity curve and no normalization, a source going from 2 to 5 moves a target
        // at 10 to 13, or to 7 when reversed.
        target->SetValue(m_diffMode ? target->GetValue() + mapped - mapping.MapValue(m_lastSourceValue) : mapped);
    }
    // Kept even when there is no target or the write was skipped, so that a later difference
    // counts only from this value.
    m_lastSourceValue = value;
}

// Starts from the present value, so that changes made before activation do not count as a
// difference.
void CCaptureParamLink::OnActivated() {
    if (GetSource()) m_lastSourceValue = GetSource()->GetValue();
}

CCaptureParamToStringLink::CCaptureParamToStringLink()
    : m_converterListener(m_converter.GetEventProvider(), [this] { ApplyOptions(); }) {}

void CCaptureParamToStringLink::TransferValue() {
    if (GetSource() && GetTarget()) GetTarget()->SetValue(m_converter.GetText(GetSource()->GetValue()).GetString());
}

// Gives the converter the new source's descriptor, or a default one when there is none, so that
// the previous parameter's no longer shapes the text.
void CCaptureParamToStringLink::OnSourceChanged() {
    if (GetSource()) {
        m_converter.SetParamInfo(GetSource()->GetInfo());
    } else {
        m_converter.SetParamInfo(CParamInfo());
    }
}

}  // namespace Quarn::DataModel::Objects
