#pragma once

#include <utility>

#include "Quarn/Core/Enable.h"
#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/DisconnectAndPause.h"
#include "Quarn/DataModel/Links/EchoLimit.h"

namespace Quarn::DataModel {

/// Makes a target follow the value and the gestures of a source, both borrowed. A new link is inactive; enabling it and
/// connecting its two ends may come in any order. [the thread of its source and target]
template <class Source, class Target>
class TBaseCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    TBaseCaptureObjectLink(const TBaseCaptureObjectLink&) = delete;
    TBaseCaptureObjectLink& operator=(const TBaseCaptureObjectLink&) = delete;
    ~TBaseCaptureObjectLink() override {
        Listen(nullptr);  // the release may change the source, and the derived part is gone
        ReleaseTarget();
    }

    /// An active link is disabled for the length of the change, so that it starts afresh with the new source.
    void SetSource(const Source* source) {
        const bool active = m_active;
        Enable(false);
        Listen(source);
        OnSourceChanged();
        Enable(active);
    }

    void SetTarget(Target* target) {
        if (target != m_target) ReleaseTarget();
        m_target = target;
        OnTargetChanged();
        if (target && !m_triggerOnModify) OnSourceValueChanged();
    }

    const Source* GetSource() const { return m_source; }
    Target* GetTarget() const { return m_target; }

    /// With this set, only a change of the source writes the target: enabling, connecting and options do not.
    void SetTriggerOnModify(bool triggerOnModify) { m_triggerOnModify = triggerOnModify; }
    bool IsTriggerOnModify() const { return m_triggerOnModify; }

    bool IsEnabled() const override { return m_active; }
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }

    void Enable(bool enable) override {
        if (enable == m_active) return;
        SetActive(enable);
        m_enableChanged.Notify();
    }

    void Disconnect() override {
        SetTarget(nullptr);
        SetSource(nullptr);
    }

    void SetPaused(bool paused) override {
        if (std::exchange(m_paused, paused) == paused || paused || !m_active) return;
        SetActive(false);
        SetActive(true);
    }

protected:
    explicit TBaseCaptureObjectLink(const Source* source = nullptr) { Listen(source); }

    /// Writes the value derived from the source into the target; either may be missing.
    virtual void TransferValue() = 0;
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    virtual void OnSourceChanged() {}
    virtual void OnTargetChanged() {}

    /// A target that a user or another link already holds stays theirs to release.
    virtual void OnSourceCaptured() {
        if (!IsFollowing() || !m_target || m_target->IsCaptured()) return;
        m_targetCaptured = true;
        m_target->Capture();
    }

    virtual void OnSourceValueChanged() {
        if (IsFollowing()) Transfer();
    }

    virtual void OnSourceReleased() {
        if (IsFollowing()) EndTargetGesture();
    }

    /// The link has no more reason to hold its target.
    virtual void EndTargetGesture() { ReleaseTarget(); }

    void ReleaseTarget() {
        if (std::exchange(m_targetCaptured, false)) m_target->Release();
    }

    /// Shows a changed option on the target at once, even while the link is inactive or paused.
    void ApplyOptions() {
        if (!m_triggerOnModify) Transfer();
    }

private:
    bool IsFollowing() const { return m_active && !m_paused; }

    /// What it writes can come back as a change of the source, or of one of the link's own options.
    void Transfer() {
        m_echoLimit.Run([this] { TransferValue(); });
    }

    void Listen(const Source* source) {
        m_source = source;
        m_listeners = {};
        if (!source) return;
        m_listeners = {*source, [this] { OnSourceValueChanged(); },
                       [this](bool captured) { captured ? OnSourceCaptured() : OnSourceReleased(); }};
    }

    void SetActive(bool active) {
        if (!m_source) {
            m_active = active;
        } else if (active) {
            m_active = true;
            if (m_source->IsCaptured()) OnSourceCaptured();
            OnActivated();
            if (!m_triggerOnModify) OnSourceValueChanged();
        } else {
            if (m_targetCaptured) EndTargetGesture();
            m_active = false;
            OnDeactivated();
        }
    }

    const Source* m_source = nullptr;
    Target* m_target = nullptr;
    bool m_triggerOnModify = false;
    bool m_targetCaptured = false;  // on the source's behalf
    bool m_active = false;
    bool m_paused = false;
    CEchoLimit m_echoLimit;
    mutable Core::CEventProvider m_enableChanged;
    CSourceListeners m_listeners;
};

/// A link that copies the value unchanged.
template <class Source, class Target>
class TCaptureObjectLink : public TBaseCaptureObjectLink<Source, Target> {
public:
    explicit TCaptureObjectLink(const Source* source = nullptr) : TBaseCaptureObjectLink<Source, Target>(source) {}

protected:
    void TransferValue() override {
        if (this->GetSource() && this->GetTarget()) this->GetTarget()->SetValue(this->GetSource()->GetValue());
    }
};

}  // namespace Quarn::DataModel
