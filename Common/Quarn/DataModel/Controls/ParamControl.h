#pragma once

#include "Quarn/Core/Enable.h"
#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Controls/ControlGesture.h"
#include "Quarn/DataModel/Controls/ParamViewerConfig.h"

// A parameter as widgets see it: a position. The parameter is borrowed, never null, and must outlive whatever is bound
// to it. [GUI thread]

namespace Quarn::DataModel::Controls {

/// Its own gesture is that of the widget that holds it, and so stays closed in a mere viewer.
class IParamViewer : public virtual Core::IConstCapture, public virtual IParamViewerConfig {
public:
    virtual const IConstParam& GetConstParam() const = 0;
    /// The position of the parameter's value, within [0, 1].
    virtual float GetNormalizedValue() const = 0;
    /// Captured while anybody holds the parameter.
    virtual const Core::IConstCapture& GetParamCapture() const = 0;
    virtual Core::IEventProvider& GetNormalizedValueChangedEvent() const = 0;
};

/// An edit is `Capture`, the writes, then `Release`. A disabled control ignores the writes but not the gesture.
class IParamControl : public virtual IParamViewer, public virtual Core::ICapture, public virtual Core::IEnable {
public:
    /// Limited by `ClampPosition`, and snapped to the steps.
    virtual void SetNormalizedValue(float position) = 0;
    /// Writes the default as it is, even between two steps.
    virtual void ResetToDefault() = 0;

    /// These show a gesture in `GetParamCapture` alone: neither the control nor the parameter takes part.
    virtual void CaptureParamGesture() = 0;
    virtual void ReleaseParamGesture() = 0;

    /// Divides each step by the fine ratio. Stays off when the parameter has too few values for that.
    virtual void SetFineMode(bool fine) = 0;
    virtual bool IsFineMode() const = 0;
    /// At least 1; 10 at first.
    virtual void SetFineRatio(int ratio) = 0;
    virtual int GetFineRatio() const = 0;

    virtual IParam* GetParam() const = 0;
    /// How many steps make a page.
    virtual float GetCoarseRatio() const = 0;
};

class CBaseParamViewer : public CParamViewerConfig, public virtual IParamViewer, public virtual Core::IUpdate {
public:
    Core::IEventProvider& GetCaptureEvent() const override { return m_gesture.GetCaptureEvent(); }
    Core::IEventProvider& GetReleaseEvent() const override { return m_gesture.GetReleaseEvent(); }
    bool IsCaptured() const override { return m_gesture.IsCaptured(); }

    const IConstParam& GetConstParam() const override { return *m_param; }
    float GetNormalizedValue() const override { return m_position.GetValue(); }
    const Core::IConstCapture& GetParamCapture() const override { return m_paramGesture; }
    Core::IEventProvider& GetNormalizedValueChangedEvent() const override { return m_position.GetValueChangedEvent(); }

    void Update() override { UpdateNormalizedValue(); }

protected:
    explicit CBaseParamViewer(const IConstParam& param);

    void SetParam(const IConstParam& param);
    void ShowParamGesture(bool captured);

    CControlGesture m_gesture;  // before the listeners: they must not hear it end with this object

private:
    void UpdateNormalizedValue();

    const IConstParam* m_param = nullptr;
    Core::TValue<float> m_position;
    Core::CCapture m_paramGesture;
    CSourceListeners m_paramListeners;
    Core::CScopedListener m_configListener;
};

class CParamViewer : public CBaseParamViewer, public virtual Core::TIConnect<const IConstParam> {
public:
    explicit CParamViewer(const IConstParam& param) : CBaseParamViewer(param) {}

    void Connect(const IConstParam* param) override { SetParam(*param); }
};

class CParamControl : public CBaseParamViewer,
                      public Core::CEnable,
                      public virtual IParamControl,
                      public virtual Core::TIConnect<IParam> {
public:
    explicit CParamControl(IParam& param);

    void Connect(IParam* param) override;
    void Capture() override { m_gesture.Capture(); }
    void Release() override { m_gesture.Release(); }

    void SetNormalizedValue(float position) override;
    void ResetToDefault() override;
    void CaptureParamGesture() override { ShowParamGesture(true); }
    void ReleaseParamGesture() override { ShowParamGesture(false); }

    void SetFineMode(bool fine) override;
    bool IsFineMode() const override { return m_fineMode; }
    void SetFineRatio(int ratio) override;
    int GetFineRatio() const override { return m_fineRatio; }

    IParam* GetParam() const override { return m_writableParam; }
    float GetCoarseRatio() const override { return 5; }

private:
    /// False, with the count as it was, when there cannot be that many.
    bool MultiplyPositions();

    IParam* m_writableParam;
    int m_fineRatio = 10;
    bool m_fineMode = false;
};

}  // namespace Quarn::DataModel::Controls
