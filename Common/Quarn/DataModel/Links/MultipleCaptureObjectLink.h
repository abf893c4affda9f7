#pragma once

#include <algorithm>
#include <utility>
#include <vector>

#include "Quarn/Core/Enable.h"
#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/DisconnectAndPause.h"
#include "Quarn/DataModel/Links/EchoLimit.h"

namespace Quarn::DataModel {

/// Writes a combination of its sources into all of its targets and mirrors the sources' gestures on them, ending only
/// those that it began itself. All are borrowed, and an object may be on both lists. A new link is inactive. [the
/// thread of its sources and targets]
template <class Source, class Target>
class TMultipleCaptureObjectLink : public virtual Core::IEnable, public virtual IDisconnectAndPause {
public:
    TMultipleCaptureObjectLink(const TMultipleCaptureObjectLink&) = delete;
    TMultipleCaptureObjectLink& operator=(const TMultipleCaptureObjectLink&) = delete;
    ~TMultipleCaptureObjectLink() override {
        DisconnectAll();  // the release may change a source, and the derived part is gone
        EndGesture();
    }

    /// Null is ignored.
    void AddSource(const Source* source) {
        if (!source) return;
        m_listeners.emplace_back(
            *source, [this, source] { Update(source); },
            [this, source](bool captured) { captured ? OnSourceCaptured(source) : OnSourceReleased(source); });
        m_sources.push_back(source);
        if (!m_triggerOnModify) Update(source);
    }

    /// Null is ignored.
    void AddTarget(Target* target) {
        if (!target) return;
        m_targets.push_back(target);
        if (!m_triggerOnModify) Update(nullptr);
    }

    /// With this set, only a change of a source writes the targets: enabling, adding and options do not.
    void SetTriggerOnModify(bool triggerOnModify) { m_triggerOnModify = triggerOnModify; }

    bool IsEnabled() const override { return m_active; }
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }

    void Enable(bool enable) override {
        if (enable == m_active) return;
        if (enable) {
            m_active = true;
            if (std::ranges::any_of(m_sources, [](const Source* source) { return source->IsCaptured(); }))
                OnSourceCaptured(nullptr);
            if (!m_triggerOnModify) Update(nullptr);
        } else {
            EndGesture();
            m_active = false;
        }
        m_enableChanged.Notify();
    }

    void SetPaused(bool paused) override {
        if (std::exchange(m_paused, paused) == paused || paused || !m_active) return;
        Enable(false);
        Enable(true);
    }

    void Disconnect() override {
        EndGesture();
        m_targets.clear();
        DisconnectAll();
    }

    /// Drops every source.
    void DisconnectAll() {
        m_listeners.clear();
        m_sources.clear();
    }

protected:
    TMultipleCaptureObjectLink() = default;

    /// Combines the sources and writes the targets. The originator is null when no source caused the update.
    virtual void OnSourceValueChanged(const Source* originator) = 0;

    const std::vector<const Source*>& GetSources() const { return m_sources; }

    template <class F>
    void ForEachTargetBut(const Source* originator, F visit) {
        // By index: what a target's listeners do may add targets, or disconnect this link.
        for (std::size_t i = 0; i < m_targets.size(); ++i) {
            if (static_cast<const Source*>(m_targets[i]) != originator) visit(*m_targets[i]);
        }
    }

    /// Shows a changed option on the targets of an active link at once, even while it is paused.
    void ApplyOptions() {
        if (m_active && !m_triggerOnModify) m_optionEchoes.Run([this] { OnSourceValueChanged(nullptr); });
    }

private:
    bool IsFollowing() const { return m_active && !m_paused; }

    void Update(const Source* originator) {
        if (!IsFollowing() || m_updating) return;
        const Core::CScopedFlag updating(m_updating);
        OnSourceValueChanged(originator);
    }

    void OnSourceCaptured(const Source* originator) {
        if (!IsFollowing() || m_capturing) return;
        const Core::CScopedFlag capturing(m_capturing);
        ForEachTargetBut(originator, [this](Target& target) {
            if (target.IsCaptured()) return;
            m_heldTargets.push_back(&target);
            target.Capture();
        });
    }

    void OnSourceReleased(const Source* originator) {
        if (IsFollowing()) ReleaseTargets(originator);
    }

    void EndGesture() { ReleaseTargets(nullptr); }

    /// A target that a user or another link holds stays theirs to release.
    void ReleaseTargets(const Source* originator) {
        if (m_releasing) return;
        const Core::CScopedFlag releasing(m_releasing);
        // Taken first: the releases may start another gesture on the link.
        for (Target* target : std::exchange(m_heldTargets, {})) {
            if (static_cast<const Source*>(target) != originator && target->IsCaptured()) target->Release();
        }
    }

    std::vector<const Source*> m_sources;
    std::vector<Target*> m_targets;
    std::vector<Target*> m_heldTargets;  // captured on the sources' behalf
    bool m_active = false;
    bool m_paused = false;
    bool m_triggerOnModify = false;
    bool m_updating = false;
    bool m_capturing = false;
    bool m_releasing = false;
    CEchoLimit m_optionEchoes;  // a target may be one of the link's own options
    mutable Core::CEventProvider m_enableChanged;
    std::vector<CSourceListeners> m_listeners;
};

}  // namespace Quarn::DataModel
