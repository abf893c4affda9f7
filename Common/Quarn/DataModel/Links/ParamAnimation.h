#pragma once

#include "Quarn/Core/Enable.h"
#include "Quarn/DataModel/CaptureObjectBase.h"
#include "Quarn/DataModel/Links/TimeLink.h"

namespace Quarn::DataModel::Objects {

/// A parameter that stands in front of another and shows its descriptor. Writing it makes that target glide to the new
/// value, or jump while it is disabled; a change that reaches the target some other way is taken over at once.
class CCaptureParamAnimation : public TWritable<CParamBase, IParamWrapper>,
                               public Core::TIConnect<IParam>,
                               public Core::CEnable,
                               public virtual IDisconnectAndPause,
                               public virtual Core::IRefreshTime {
public:
    explicit CCaptureParamAnimation(System::ITimerProvider& timers);
    ~CCaptureParamAnimation() override;

    float GetValue() const override { return m_value; }
    void SetValue(float value) override;

    /// The target must not be null.
    void Connect(IParam* target) override;
    void Disconnect() override;
    void SetPaused(bool paused) override { m_link.SetPaused(paused); }

    void SetRefreshTime(int milliseconds) override { m_link.SetRefreshTime(milliseconds); }
    int GetRefreshTime() const override { return m_link.GetRefreshTime(); }
    void SetDuration(int milliseconds);

protected:
    void ApplyEnabledState() override { m_link.SetDuration(IsEnabled() ? m_duration : 0); }

private:
    float m_value = 0;
    int m_duration = CCaptureParamTimeLink::kDefaultDuration;
    bool m_setting = false;
    CCaptureParamTimeLink m_link;
    Core::CScopedListener m_targetValueListener;
    Core::CScopedListener m_targetInfoListener;
};

}  // namespace Quarn::DataModel::Objects
