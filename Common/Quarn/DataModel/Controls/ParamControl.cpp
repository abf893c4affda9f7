#include "Quarn/DataModel/Controls/ParamControl.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace Quarn::DataModel::Controls {

CBaseParamViewer::CBaseParamViewer(const IConstParam& param)
    : CParamViewerConfig(param.GetInfo()),
      m_configListener(GetConfigChangedEvent(), [this] { UpdateNormalizedValue(); }) {
    SetParam(param);
}

void CBaseParamViewer::SetParam(const IConstParam& param) {
    m_param = &param;
    m_paramListeners = {param, [this] { Update(); }, [this](bool captured) { ShowParamGesture(captured); }};
    SetParamInfo(param.GetInfo());
    ShowParamGesture(param.IsCaptured());
}

void CBaseParamViewer::ShowParamGesture(bool captured) {
    if (captured) {
        m_paramGesture.Capture();
    } else {
        m_paramGesture.Release();
    }
}

void CBaseParamViewer::UpdateNormalizedValue() { m_position.SetValue(ValueToNormalized(m_param->GetValue(), true)); }

CParamControl::CParamControl(IParam& param) : CBaseParamViewer(param), m_writableParam(&param) {
    m_gesture.SetTarget(param);
}

void CParamControl::Connect(IParam* param) {
    m_writableParam = param;
    m_gesture.SetTarget(*param);
    SetParam(*param);
}

void CParamControl::SetNormalizedValue(float position) {
    if (!IsEnabled()) return;
    const float value = NormalizedToValue(ClampPosition(position));
    // A zoom or an offset that is not finite gives no value, and no parameter could clamp that.
    if (!std::isnan(value)) m_writableParam->SetValue(value);
}

void CParamControl::ResetToDefault() {
    if (IsEnabled()) m_writableParam->SetValue(GetParamInfo().GetDefault());
}

void CParamControl::SetFineMode(bool fine) {
    if (std::exchange(m_fineMode, fine) == fine || GetStoredPositionsCount() == kContinuous) return;
    if (fine) {
        m_fineMode = MultiplyPositions();
    } else {
        // Without an event, the position stays between the coarse steps, where the fine edit left it.
        SetPositionsCountInternal((GetStoredPositionsCount() - 1) / m_fineRatio + 1);
    }
}

bool CParamControl::MultiplyPositions() {
    const int coarseCount = GetStoredPositionsCount();
    const std::int64_t fineCount = std::int64_t{coarseCount - 1} * m_fineRatio + 1;
    if (fineCount > INT_MAX) return false;
    SetPositionsCount(static_cast<int>(fineCount));
    if (GetStoredPositionsCount() == fineCount) return true;
    SetPositionsCount(coarseCount);
    return false;
}

void CParamControl::SetFineRatio(int ratio) {
    ratio = std::max(ratio, 1);
    if (ratio == m_fineRatio) return;
    const bool fine = m_fineMode;
    SetFineMode(false);
    m_fineRatio = ratio;
    SetFineMode(fine);
}

}  // namespace Quarn::DataModel::Controls
