/*
 * Stores a float clamped to its descriptor's range and tells listeners about it.
 */
#include "Quarn/DataModel/Objects/CaptureParam.h"

namespace Quarn::DataModel::Objects {

CCaptureParam::CCaptureParam() = default;

CCaptureParam::CCaptureParam(const IConstParamInfo& info) {
    EditInfo().CopyFrom(info);
    // Needs the range copied above: against the initial range of 0 to 0, a default of 5 would be
    // stored as 0.
    CCaptureParam::SetValue(info.GetDefault());
}

CCaptureParam::~CCaptureParam() = default;

void CCaptureParam::SetValue(float value) {
    const IConstParamInfo& info = GetInfo();
    if (value < info.GetMin()) value = info.GetMin();
    if (value > info.GetMax()) value = info.GetMax();
    if (value != m_value) {
        m_value = value;
        NotifyValueChanged();
    }
    m_valueSet.Notify();
}

}  // namespace Quarn::DataModel::Objects
