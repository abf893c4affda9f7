#pragma once

#include <span>
#include <vector>

#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Controls/ParamViewerConfig.h"

// Curves and surfaces as drawers see them: in positions along their axes, with the gesture of the model object. That
// object is borrowed, never null, and must outlive whatever is bound to it. [GUI thread]

namespace Quarn::DataModel::Controls {

/// What curve and surface viewers have in common.
class IFunctionViewer : public virtual Core::IConstCapture {
public:
    virtual IParamViewerConfig& GetXConfig() = 0;
    virtual const IParamViewerConfig& GetConstXConfig() const = 0;
    virtual IParamViewerConfig& GetYConfig() = 0;
    virtual const IParamViewerConfig& GetConstYConfig() const = 0;
    /// Of every axis.
    virtual void ResetPositionsCounts() = 0;

    /// Fires for every change of an axis, ahead of the event that reports a changed picture.
    virtual Core::IEventProvider& GetAxesChangedEvent() const = 0;
    /// Fires for the zoom of any axis.
    virtual Core::IEventProvider& GetZoomChangedEvent() const = 0;
};

class ICurveViewer : public virtual IFunctionViewer {
public:
    /// Tells drawers to run X from top to bottom and Y to the right. It counts as a change of the axes, but leaves the
    /// positions as they are.
    virtual void SetVertical(bool vertical) = 0;
    virtual bool IsVertical() const = 0;

    virtual const IConstCurve& GetCurve() const = 0;
    /// The curve's position on Y at a position on X. Without `clamp` it may be an infinity or NaN.
    virtual float GetCurvePosition(float x, bool clamp) const = 0;
    /// `GetCurvePosition` at each of `x`, bit for bit, into `positions`: as long as `x`, or `x` itself. Graphs read
    /// their curves so, in one call a paint.
    virtual void GetCurvePositions(std::span<const float> x, std::span<float> positions, bool clamp) const = 0;
    /// Fires when the curve or an axis changes.
    virtual Core::IEventProvider& GetChangedEvent() const = 0;
};

class ISurfaceViewer : public virtual IFunctionViewer {
public:
    /// The axis of the surface's values.
    virtual IParamViewerConfig& GetZConfig() = 0;
    virtual const IParamViewerConfig& GetConstZConfig() const = 0;

    virtual const IConstSurface& GetSurface() const = 0;
    /// The surface's position on Z at positions on X and Y. Without `clamp` it may be an infinity or NaN.
    virtual float GetNormalizedSurfaceValue(float x, float y, bool clamp) const = 0;
    /// Fires when the surface or an axis changes.
    virtual Core::IEventProvider& GetSurfaceChangedEvent() const = 0;
};

class CBaseFunctionViewer : public CCaptureEvents, public virtual IFunctionViewer, public virtual Core::IUpdate {
public:
    IParamViewerConfig& GetXConfig() override { return m_x; }
    const IParamViewerConfig& GetConstXConfig() const override { return m_x; }
    IParamViewerConfig& GetYConfig() override { return m_y; }
    const IParamViewerConfig& GetConstYConfig() const override { return m_y; }
    void ResetPositionsCounts() override;
    Core::IEventProvider& GetAxesChangedEvent() const override { return m_axesChanged; }
    Core::IEventProvider& GetZoomChangedEvent() const override { return m_zoomChanged; }

    void Update() override { NotifyValueChanged(); }

protected:
    CBaseFunctionViewer(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo);

    void ListenToAxis(const IParamViewerConfig& axis);
    void NotifyAxesChanged();

    /// Passes on the events of this curve or surface instead of the previous one's, and gives X and Y its ranges.
    template <class Source>
    void Follow(const Source& source) {
        m_sourceListeners = {source, [this] { Update(); }, [this](bool captured) { NotifyGesture(captured); }};
        m_x.SetParamInfo(source.GetInfo().GetXInfo());
        m_y.SetParamInfo(source.GetInfo().GetYInfo());
    }

    CParamViewerConfig m_x;
    CParamViewerConfig m_y;

private:
    mutable Core::CEventProvider m_axesChanged;
    mutable Core::CEventProvider m_zoomChanged;
    std::vector<Core::CScopedListener> m_axisListeners;
    CSourceListeners m_sourceListeners;
};

class CCurveViewer final : public CBaseFunctionViewer,
                           public virtual ICurveViewer,
                           public virtual Core::TIConnect<const IConstCurve> {
public:
    explicit CCurveViewer(const IConstCurve& curve);

    void Connect(const IConstCurve* curve) override { SetCurve(*curve); }
    bool IsCaptured() const override { return m_curve->IsCaptured(); }

    void SetVertical(bool vertical) override;
    bool IsVertical() const override { return m_vertical; }
    const IConstCurve& GetCurve() const override { return *m_curve; }
    float GetCurvePosition(float x, bool clamp) const override;
    void GetCurvePositions(std::span<const float> x, std::span<float> positions, bool clamp) const override;
    Core::IEventProvider& GetChangedEvent() const override { return GetValueChangedEvent(); }

private:
    void SetCurve(const IConstCurve& curve);

    const IConstCurve* m_curve = nullptr;
    bool m_vertical = false;
};

class CSurfaceViewer final : public CBaseFunctionViewer,
                             public virtual ISurfaceViewer,
                             public virtual Core::TIConnect<const IConstSurface> {
public:
    explicit CSurfaceViewer(const IConstSurface& surface);

    void Connect(const IConstSurface* surface) override { SetSurface(*surface); }
    bool IsCaptured() const override { return m_surface->IsCaptured(); }

    IParamViewerConfig& GetZConfig() override { return m_z; }
    const IParamViewerConfig& GetConstZConfig() const override { return m_z; }
    void ResetPositionsCounts() override;
    const IConstSurface& GetSurface() const override { return *m_surface; }
    float GetNormalizedSurfaceValue(float x, float y, bool clamp) const override;
    Core::IEventProvider& GetSurfaceChangedEvent() const override { return GetValueChangedEvent(); }

private:
    void SetSurface(const IConstSurface& surface);

    const IConstSurface* m_surface = nullptr;
    CParamViewerConfig m_z;
};

}  // namespace Quarn::DataModel::Controls
