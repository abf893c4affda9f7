#pragma once

#include <span>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/Info/ParamInfo.h"
#include "Quarn/DataModel/Reverse.h"
#include "Quarn/Math/Function.h"

namespace Quarn::DataModel::Controls {

/// The positions count of something that has no steps.
inline constexpr int kContinuous = -1;

/// Limits a position to [0, 1]. What is not a number becomes 1.
constexpr float ClampPosition(float position) { return position < 0.0f ? 0.0f : position < 1.0f ? position : 1.0f; }

/// Maps between the values of a parameter and positions: 0 at the start of a widget's travel or of an axis, 1 at its
/// end. [GUI thread]
class IParamViewerConfig : public virtual IReverse {
public:
    virtual const Objects::IConstParamInfo& GetParamInfo() const = 0;

    /// Both are borrowed and not null. The first bends a position on its way to a value, the second undoes that.
    virtual void SetResponseCurves(const Math::IFunction* curve, const Math::IFunction* inverse) = 0;
    /// Takes a `Math::EParamValueCurve`.
    virtual void SetResponseCurve(int kind) = 0;
    /// A range that touches or spans 0 has no such scale: every position is then the value 0, and the other way round.
    virtual void SetLogarithmic(bool logarithmic) = 0;

    /// The magnification; at least 1.
    virtual void SetZoom(float zoom) = 0;
    virtual float GetZoom() const = 0;
    /// The position that stays where it is while the zoom changes.
    virtual void SetZoomOffset(float offset) = 0;
    virtual float GetZoomOffset() const = 0;
    /// Whether the steps spread with the zoom, as they do at first, or else grow in number.
    virtual void SetZoomPositions(bool zoomPositions) = 0;
    virtual bool GetZoomPositions() const = 0;

    /// Over the whole range: at least 1, or negative for `kContinuous`. A discrete parameter never gets more positions
    /// than it has values, and gets as many for a negative count.
    virtual void SetPositionsCount(int count) = 0;
    /// Includes those that the zoom adds.
    virtual int GetPositionsCount() const = 0;
    /// How many lie in the zoomed window, or `kContinuous`.
    virtual float GetVisiblePositionsCount() const = 0;
    /// Goes back to one position for each value of the parameter.
    virtual void ResetPositionsCount() = 0;

    virtual float GetNormalizedDefault(bool clamp) const = 0;
    /// Where the whole range starts and ends, which under zoom is outside [0, 1].
    virtual float GetNormalizedRangeStart(bool clamp) const = 0;
    virtual float GetNormalizedRangeEnd(bool clamp) const = 0;
    /// Without `clamp`, a value outside the range may give an infinity or NaN.
    virtual float ValueToNormalized(float value, bool clamp) const = 0;
    virtual float NormalizedToValue(float position) const = 0;

    /// Fires after every change of the mapping, and after the more specific event if there is one.
    virtual Core::IEventProvider& GetConfigChangedEvent() const = 0;
    virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
    virtual Core::IEventProvider& GetZoomOffsetChangedEvent() const = 0;
    /// Fires when another descriptor is followed, not when the same one changes.
    virtual Core::IEventProvider& GetParamInfoChangedEvent() const = 0;
};

class CParamViewerConfig : public CReverse, public virtual IParamViewerConfig {
public:
    /// The descriptor is borrowed, here and in `SetParamInfo`.
    explicit CParamViewerConfig(const Objects::IConstParamInfo& info);
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;

    void SetParamInfo(const Objects::IConstParamInfo& info);
    /// Reads the descriptor again. Its changes do so by themselves.
    void UpdateRange();

    void SetReverse(bool reverse) override;
    const Objects::IConstParamInfo& GetParamInfo() const override { return *m_info; }
    void SetResponseCurves(const Math::IFunction* curve, const Math::IFunction* inverse) override;
    void SetResponseCurve(int kind) override;
    void SetLogarithmic(bool logarithmic) override { ChangeSetting(m_logarithmic, logarithmic); }

    void SetZoom(float zoom) override;
    float GetZoom() const override { return m_zoom; }
    void SetZoomOffset(float offset) override;
    float GetZoomOffset() const override { return m_zoomOffset; }
    void SetZoomPositions(bool zoomPositions) override { ChangeSetting(m_zoomPositions, zoomPositions); }
    bool GetZoomPositions() const override { return m_zoomPositions; }

    void SetPositionsCount(int count) override;
    int GetPositionsCount() const override;
    float GetVisiblePositionsCount() const override;
    void ResetPositionsCount() override;

    float GetNormalizedDefault(bool clamp) const override;
    float GetNormalizedRangeStart(bool clamp) const override;
    float GetNormalizedRangeEnd(bool clamp) const override;
    float ValueToNormalized(float value, bool clamp) const override;
    float NormalizedToValue(float position) const override;
    /// These give what the functions above give for each of the inputs, bit for bit, into `outputs`: as long as
    /// `inputs`, or `inputs` itself. What the mapping looks up it looks up once, for graphs that map every pixel.
    void ValuesToNormalized(std::span<const float> inputs, std::span<float> outputs, bool clamp) const;
    void NormalizedToValues(std::span<const float> inputs, std::span<float> outputs) const;

    Core::IEventProvider& GetConfigChangedEvent() const override { return m_configChanged; }
    Core::IEventProvider& GetZoomChangedEvent() const override { return m_zoomChanged; }
    Core::IEventProvider& GetZoomOffsetChangedEvent() const override { return m_zoomOffsetChanged; }
    Core::IEventProvider& GetParamInfoChangedEvent() const override { return m_paramInfoChanged; }

protected:
    /// `SetPositionsCount` without the event.
    void SetPositionsCountInternal(int count);
    /// Without those that the zoom adds.
    int GetStoredPositionsCount() const { return m_positionsCount; }

private:
    void ChangeSetting(bool& setting, bool value);
    float GetZoomShift() const { return (m_zoom - 1) * m_zoomOffset; }
    static float SnapToPositions(float position, int count);
    /// Between a value and how far up the range it lies, from 0 to 1, on the linear or logarithmic scale.
    float ValueToFraction(float value) const;
    float FractionToValue(float fraction) const;
    float RoundToType(float value, Objects::EParamType type) const;

    const Objects::IConstParamInfo* m_info = nullptr;
    const Math::IFunction* m_responseCurve = nullptr;
    const Math::IFunction* m_inverseResponseCurve = nullptr;
    int m_positionsCount = kContinuous;
    bool m_logarithmic = false;
    bool m_zoomPositions = true;
    float m_zoom = 1;
    float m_zoomOffset = 0;

    // Derived from the descriptor, since graphs map a value for every pixel.
    float m_min = 0;
    float m_max = 0;
    float m_inverseRange = 0;
    float m_ratio = 0;  // max / min; 0 when the range has no logarithmic scale
    float m_inverseLogRatio = 0;

    mutable Core::CEventProvider m_configChanged;
    mutable Core::CEventProvider m_zoomChanged;
    mutable Core::CEventProvider m_zoomOffsetChanged;
    mutable Core::CEventProvider m_paramInfoChanged;
    Core::CScopedListener m_infoListener;
};

}  // namespace Quarn::DataModel::Controls
