#include "Quarn/DataModel/Controls/ParamViewerConfig.h"

#include <cmath>

#include "Quarn/Core/Numeric.h"
#include "Quarn/Math/ResponseCurves.h"

namespace Quarn::DataModel::Controls {
namespace {

using Objects::EParamType;

bool HasTwoStates(EParamType type) { return type == EParamType::Boolean || type == EParamType::Trigger; }

/// One position for each value that the parameter can take; too many to count make it continuous.
int GetNaturalPositionsCount(const Objects::IConstParamInfo& info) {
    if (HasTwoStates(info.GetType())) return 2;
    if (info.GetType() != EParamType::Integer) return kContinuous;
    const int count = Core::SaturateToInt(info.GetMax() - info.GetMin() + 1);
    return count < 0 || count == INT_MAX ? kContinuous : count;
}

}  // namespace

CParamViewerConfig::CParamViewerConfig(const Objects::IConstParamInfo& info) {
    CParamViewerConfig::SetResponseCurve(Math::kResponseLinear);
    SetParamInfo(info);
}

void CParamViewerConfig::SetParamInfo(const Objects::IConstParamInfo& info) {
    m_info = &info;
    m_infoListener = {info.GetEventProvider(), [this] { UpdateRange(); }};
    UpdateRange();
    m_paramInfoChanged.Notify();
}

void CParamViewerConfig::UpdateRange() {
    SetPositionsCountInternal(m_positionsCount);
    m_min = m_info->GetMin();
    m_max = m_info->GetMax();
    m_inverseRange = m_max != m_min ? 1 / (m_max - m_min) : 0;
    m_ratio = m_min != 0 && m_max / m_min > 0 ? m_max / m_min : 0;
    m_inverseLogRatio = m_ratio != 0 && m_ratio != 1 ? 1 / std::log(m_ratio) : 0;
    m_configChanged.Notify();
}

void CParamViewerConfig::ChangeSetting(bool& setting, bool value) {
    if (std::exchange(setting, value) != value) m_configChanged.Notify();
}

void CParamViewerConfig::SetReverse(bool reverse) {
    if (reverse == IsReverse()) return;
    CReverse::SetReverse(reverse);
    m_configChanged.Notify();
}

void CParamViewerConfig::SetResponseCurves(const Math::IFunction* curve, const Math::IFunction* inverse) {
    m_responseCurve = curve;
    m_inverseResponseCurve = inverse;
    m_configChanged.Notify();
}

void CParamViewerConfig::SetResponseCurve(int kind) {
    const Math::CResponseCurveFunctions functions = Math::GetResponseCurveFunctions(kind);
    SetResponseCurves(&functions.forward, &functions.inverse);
}

void CParamViewerConfig::SetZoom(float zoom) {
    if (zoom == m_zoom) return;
    m_zoom = zoom > 1 ? zoom : 1;
    m_zoomChanged.Notify();
    m_configChanged.Notify();
}

void CParamViewerConfig::SetZoomOffset(float offset) {
    if (offset == m_zoomOffset) return;
    m_zoomOffset = offset;
    m_zoomOffsetChanged.Notify();
    m_configChanged.Notify();
}

void CParamViewerConfig::SetPositionsCountInternal(int count) {
    if (m_info->GetType() != EParamType::Float) {
        const int natural = GetNaturalPositionsCount(*m_info);
        if (count < 0 || count > natural) count = natural;
    }
    m_positionsCount = count < 0 ? kContinuous : count == 0 ? 1 : count;
}

void CParamViewerConfig::SetPositionsCount(int count) {
    const int previous = m_positionsCount;
    SetPositionsCountInternal(count);
    if (m_positionsCount != previous) m_configChanged.Notify();
}

void CParamViewerConfig::ResetPositionsCount() { SetPositionsCount(GetNaturalPositionsCount(*m_info)); }

int CParamViewerConfig::GetPositionsCount() const {
    if (m_zoomPositions || m_positionsCount <= 1) return m_positionsCount;
    return Core::SaturateToInt(static_cast<float>(m_positionsCount - 1) * m_zoom + 1);
}

float CParamViewerConfig::GetVisiblePositionsCount() const {
    if (m_positionsCount == kContinuous) return kContinuous;
    return static_cast<float>(GetPositionsCount() - 1) * (1 / m_zoom) + 1;
}

float CParamViewerConfig::GetNormalizedDefault(bool clamp) const {
    return ValueToNormalized(m_info->GetDefault(), clamp);
}

float CParamViewerConfig::GetNormalizedRangeStart(bool clamp) const {
    return ValueToNormalized(IsReverse() ? m_max : m_min, clamp);
}

float CParamViewerConfig::GetNormalizedRangeEnd(bool clamp) const {
    return ValueToNormalized(IsReverse() ? m_min : m_max, clamp);
}

float CParamViewerConfig::ValueToNormalized(float value, bool clamp) const {
    const float bent = m_inverseResponseCurve->GetValue(ValueToFraction(value));
    const float position =
        m_zoom * SnapToPositions(IsReverse() ? 1 - bent : bent, GetPositionsCount()) - GetZoomShift();
    return clamp ? ClampPosition(position) : position;
}

float CParamViewerConfig::NormalizedToValue(float position) const {
    const float unzoomed = SnapToPositions((position + GetZoomShift()) * (1 / m_zoom), GetPositionsCount());
    const float bent = m_responseCurve->GetValue(IsReverse() ? 1 - unzoomed : unzoomed);
    return RoundToType(FractionToValue(bent), m_info->GetType());
}

void CParamViewerConfig::ValuesToNormalized(std::span<const float> inputs, std::span<float> outputs, bool clamp) const {
    const std::span<float> bent = outputs.first(inputs.size());
    for (std::size_t i = 0; i < inputs.size(); ++i) bent[i] = ValueToFraction(inputs[i]);
    m_inverseResponseCurve->GetValues(bent, bent);
    const int count = GetPositionsCount();
    const bool reverse = IsReverse();
    const float shift = GetZoomShift();
    for (float& output : bent) {
        const float position = m_zoom * SnapToPositions(reverse ? 1 - output : output, count) - shift;
        output = clamp ? ClampPosition(position) : position;
    }
}

void CParamViewerConfig::NormalizedToValues(std::span<const float> inputs, std::span<float> outputs) const {
    const std::span<float> bent = outputs.first(inputs.size());
    const int count = GetPositionsCount();
    const bool reverse = IsReverse();
    const float shift = GetZoomShift();
    const float inverseZoom = 1 / m_zoom;
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        const float unzoomed = SnapToPositions((inputs[i] + shift) * inverseZoom, count);
        bent[i] = reverse ? 1 - unzoomed : unzoomed;
    }
    m_responseCurve->GetValues(bent, bent);
    const EParamType type = m_info->GetType();
    for (float& output : bent) output = RoundToType(FractionToValue(output), type);
}

float CParamViewerConfig::SnapToPositions(float position, int count) {
    if (count == kContinuous) return position;
    if (count == 1) return 0;
    const auto steps = static_cast<float>(count - 1);
    return std::trunc(steps * position + 0.5f) / steps;
}

float CParamViewerConfig::ValueToFraction(float value) const {
    if (!m_logarithmic) return (value - m_min) * m_inverseRange;
    return m_inverseLogRatio != 0 ? std::log(value / m_min) * m_inverseLogRatio : 0;
}

float CParamViewerConfig::FractionToValue(float fraction) const {
    if (!m_logarithmic) return m_min + (m_max - m_min) * fraction;
    return m_ratio != 0 ? m_min * std::pow(m_ratio, fraction) : 0;
}

float CParamViewerConfig::RoundToType(float value, EParamType type) const {
    if (type == EParamType::Float) return value;
    if (HasTwoStates(type)) return value > (m_min + m_max) * 0.5f ? m_max : m_min;
    // The addition turns a negative zero, which would be shown as "-0", into a plain one.
    return std::trunc(value > 0 ? value + 0.5f : value - 0.5f) + 0.0f;
}

}  // namespace Quarn::DataModel::Controls
