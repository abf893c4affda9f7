/*
 * Holds the requested value itself and lets a time link carry it to the target. SetValue notifies
 * the link, whose source is this object, while a listener on the target takes over changes that
 * neither of them caused.
 */
#include "Quarn/DataModel/Links/ParamAnimation.h"

namespace Quarn::DataModel::Objects {

CCaptureParamAnimation::CCaptureParamAnimation(System::ITimerProvider& timers) : m_link(timers) { m_link.Enable(true); }

CCaptureParamAnimation::~CCaptureParamAnimation() { CCaptureParamAnimation::Disconnect(); }

void CCaptureParamAnimation::SetValue(float value) {
    if (value == m_value) return;
    // The target may be written during the notification; the flag keeps its listener from taking
    // that for an outside change.
    const Core::CScopedFlag setting(m_setting);
    const IConstParamInfo& range = GetInfo();
    m_value = value > range.GetMax() ? range.GetMax() : std::max(value, range.GetMin());
    NotifyValueChanged();
}

void CCaptureParamAnimation::Connect(IParam* target) {
    Disconnect();
    EditInfo().CopyFrom(target->GetInfo());
    m_link.SetTarget(target);
    // Comes after the range is copied, as SetValue clamps to it, and before this becomes the
    // link's source, so that taking over the target's value starts no glide.
    SetValue(target->GetValue());
    m_link.SetSource(this);
    m_targetValueListener = {target->GetValueChangedEvent(), [this, target] {
                                 if (!m_setting && !m_link.IsApplying()) SetValue(target->GetValue());
                             }};
    m_targetInfoListener = {target->GetInfo().GetEventProvider(),
                            [this, target] { EditInfo().CopyFrom(target->GetInfo()); }};
}

void CCaptureParamAnimation::Disconnect() {
    m_targetValueListener.Reset();
    m_targetInfoListener.Reset();
    m_link.Disconnect();
}

void CCaptureParamAnimation::SetDuration(int milliseconds) {
    m_duration = milliseconds;
    ApplyEnabledState();
}

}  // namespace Quarn::DataModel::Objects
