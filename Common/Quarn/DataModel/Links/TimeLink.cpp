/*
 * Moves a parameter towards another's value in steps: PrepareAnimation fixes both ends, then each
 * ApplyProgress call writes one interpolated value.
 */
#include "Quarn/DataModel/Links/TimeLink.h"

#include "Quarn/Math/FunctionsLibrary.h"

namespace Quarn::DataModel::Objects {

bool CCaptureParamTimeLink::PrepareAnimation() {
    if (!GetSource() || !GetTarget()) return false;
    const IConstParamInfo& range = GetTarget()->GetInfo();
    m_startValue = GetTarget()->GetValue();
    // Clamped to the target's own range, because ApplyProgress compares the target with this end
    // exactly: in a range from 0 to 1, a source at 3 gives an end of 1.
    m_endValue = std::max(std::min(GetSource()->GetValue(), range.GetMax()), range.GetMin());
    return m_startValue != m_endValue;
}

bool CCaptureParamTimeLink::ApplyProgress(double progress) {
    IParam* target = GetTarget();
    if (!target) return true;
    if (target->GetValue() == m_endValue) return false;
    // Interpolating all the way can miss the end by a rounding error.
    target->SetValue(progress == 1
                         ? m_endValue
                         : Math::FunctionsLibrary::Interpolate(m_startValue, m_endValue, static_cast<float>(progress)));
    return true;
}

}  // namespace Quarn::DataModel::Objects
