#pragma once

#include <algorithm>

#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Links/CaptureObjectLink.h"
#include "Quarn/System/PreciseCPUWatch.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::DataModel {

/// A link whose target glides to the source's value. An animation that has begun runs to its end even if the link is
/// disabled meanwhile, and the target stays captured until then. The timers must tick on the thread of the target.
template <class Source, class Target>
class TCaptureObjectTimeLink : public TBaseCaptureObjectLink<Source, Target>, public virtual Core::IRefreshTime {
public:
    static constexpr int kDefaultDuration = 250;

    explicit TCaptureObjectTimeLink(System::ITimerProvider& timers) : m_timer(timers, [this] { Tick(); }) {
        m_timer.Start(m_refreshTime);
    }

    void SetRefreshTime(int milliseconds) override {
        if (std::exchange(m_refreshTime, milliseconds) != milliseconds) m_timer.Start(milliseconds);
    }
    int GetRefreshTime() const override { return m_refreshTime; }

    /// With 0 or less the target jumps.
    void SetDuration(int milliseconds) { m_duration = milliseconds; }

    /// True while the link itself is writing a step, so that a listener of the target can tell other writes apart.
    bool IsApplying() const { return m_applying; }

protected:
    /// Notes where the animation starts and ends; false when there is nothing to animate.
    virtual bool PrepareAnimation() = 0;
    /// Writes the step for a progress from 0 to 1; false ends the animation early.
    virtual bool ApplyProgress(double progress) = 0;

    void TransferValue() override {
        m_watch.Start();
        m_animating = PrepareAnimation();
        if (m_duration <= 0) Tick();
        ReleaseIfIdle();
    }

    void OnSourceCaptured() override {
        TBaseCaptureObjectLink<Source, Target>::OnSourceCaptured();
        m_releasePending = false;
    }

    void OnSourceReleased() override { EndTargetGesture(); }

    void EndTargetGesture() override {
        m_releasePending = true;
        ReleaseIfIdle();
    }

private:
    void Tick() {
        if (!m_animating) return;
        const double progress = m_duration > 0 ? std::min(m_watch.GetElapsedMilliseconds() / m_duration, 1.0) : 1;
        // Cleared before the last write, whose listeners may well start the next animation.
        if (progress == 1) m_animating = false;
        if (const Core::CScopedFlag applying(m_applying); !ApplyProgress(progress)) m_animating = false;
        ReleaseIfIdle();
    }

    void ReleaseIfIdle() {
        if (!m_animating && std::exchange(m_releasePending, false)) this->ReleaseTarget();
    }

    System::CPreciseCPUWatch m_watch;
    bool m_animating = false;
    bool m_applying = false;
    bool m_releasePending = false;
    int m_refreshTime = 50;
    int m_duration = kDefaultDuration;
    System::CScopedTimer m_timer;
};

namespace Objects {

/// Moves a parameter linearly, from wherever it is, to the source's value.
class CCaptureParamTimeLink : public TCaptureObjectTimeLink<IConstParam, IParam> {
public:
    using TCaptureObjectTimeLink::TCaptureObjectTimeLink;

protected:
    bool PrepareAnimation() override;
    bool ApplyProgress(double progress) override;

private:
    float m_startValue = 0;
    float m_endValue = 0;
};

}  // namespace Objects

}  // namespace Quarn::DataModel
