/*
 * Reduces the values of all sources to one result and writes that to the targets. The base class
 * decides when an update runs and calls OnSourceValueChanged. Each override does nothing without
 * sources, and otherwise finishes its result before the first write, so a target that is also a
 * source cannot alter the result being written. Setters store their option before ApplyOptions,
 * which may write at once.
 */
#include "Quarn/DataModel/Links/MultipleLinks.h"

#include "Quarn/Math/FunctionsLibrary.h"

namespace Quarn::DataModel::Objects {

namespace Library = Math::FunctionsLibrary;

void CMultipleCaptureParamLink::SetMuxFunction(MuxFunction function) {
    m_mux = function;
    ApplyOptions();
}

void CMultipleCaptureParamLink::SetNormalized(bool normalized) {
    if (std::exchange(m_normalized, normalized) != normalized) ApplyOptions();
}

void CMultipleCaptureParamLink::OnSourceValueChanged(const IConstParam* originator) {
    if ((originator && !Triggers(*originator)) || GetSources().empty() || !m_mux) return;
    const float combined = Combine();
    // Without bounds Triggers holds for every parameter, so one must be set before any target is
    // spared. With a minimum of 0.5, a target at 0.7 then stays and one at 0.3 is written.
    const bool sparesTriggering = !originator && (m_triggerMinimum || m_triggerMaximum);
    ForEachTargetBut(originator, [&](IParam& target) {
        if (sparesTriggering && Triggers(target)) return;
        const IConstParamInfo& info = target.GetInfo();
        target.SetValue(m_normalized ? Library::Interpolate(info.GetMin(), info.GetMax(), combined) : combined);
    });
}

float CMultipleCaptureParamLink::Read(const IConstParam& param) const {
    const IConstParamInfo& info = param.GetInfo();
    return m_normalized ? Library::Normalize(param.GetValue(), info.GetMin(), info.GetMax()) : param.GetValue();
}

// Compares what Read gives, so the bounds are positions while the link is normalized. An unset
// bound excludes nothing.
bool CMultipleCaptureParamLink::Triggers(const IConstParam& param) const {
    const float value = Read(param);
    return !(m_triggerMinimum && value < *m_triggerMinimum) && !(m_triggerMaximum && value > *m_triggerMaximum);
}

float CMultipleCaptureParamLink::Combine() const {
    std::vector<float> values;
    values.reserve(GetSources().size());
    for (const IConstParam* source : GetSources()) values.push_back(Read(*source));
    float combined = m_mux(values);
    // A mux function may leave the unit range, so the clamp precedes the reversal: -0.3 becomes 0,
    // reversed 1. Without normalization nothing is clamped, and 5 reversed gives -4.
    if (m_normalized) combined = std::clamp(combined, 0.f, 1.f);
    return IsReverse() ? 1 - combined : combined;
}

CMultipleCaptureCurveLink::CMultipleCaptureCurveLink()
    : m_operation(std::make_unique<Math::TFunctionsOperation<&Library::Sum>>()) {}

void CMultipleCaptureCurveLink::SetOperation(const Operation& operation) {
    m_operation = operation.CloneAggregate();
    m_operation->SetCount(0);
    ApplyOptions();
}

void CMultipleCaptureCurveLink::OnSourceValueChanged(const IConstCurve* originator) {
    const int count = static_cast<int>(GetSources().size());
    if (count == 0) return;
    // Entries go into a fresh copy, so that m_operation stays without any for the next update.
    const auto combined = m_operation->CloneAggregate();
    combined->SetCount(count);
    for (int i = 0; i < count; ++i) combined->SetFunction(i, GetSources()[i]->GetValue().Clone());
    ForEachTargetBut(originator, [&](ICurve& target) { target.SetValue(*combined); });
}

void CMultipleCaptureStringLink::SetSeparator(const char* separator) {
    if (m_separator.IsEqual(separator)) return;
    m_separator = separator;
    ApplyOptions();
}

void CMultipleCaptureStringLink::OnSourceValueChanged(const IConstString*) {
    if (GetSources().empty()) return;
    Core::CCharString joined;
    const char* separator = "";
    for (const IConstString* source : GetSources()) {
        // The stored separator goes before each string but the first, so none trails the last.
        joined += std::exchange(separator, m_separator.GetString());
        joined += source->GetValue();
    }
    ForEachTargetBut(nullptr, [&](IString& target) { target.SetValue(joined.GetString()); });
}

}  // namespace Quarn::DataModel::Objects
