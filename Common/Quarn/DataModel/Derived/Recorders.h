#pragma once

#include "Quarn/DataModel/CaptureObjectBase.h"
#include "Quarn/Math/SweptFunctions.h"
#include "Quarn/System/PreciseCPUWatch.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::DataModel::Objects {

/// Samples a borrowed source on a timer and shows its recent past as a function whose first argument is the time in
/// seconds: 0 is the newest sample, and the past is negative. The timers must tick on the thread of the source.
template <class Base, class History, class Source>
class TRecorder : public Base,
                  public virtual TIConstCaptureObjectWrapper<typename Base::Value, typename Base::Info>,
                  public virtual Core::IRefreshTime {
public:
    typename Base::Value GetValue() const override { return m_history; }

    /// At least 1 ms. Every call empties the history, which holds a point for each period of the duration, up to the
    /// recorder's limit of points; past it, the oldest part of the duration reads as before the first point. A history
    /// of curves also forgets its oldest points for as long as it holds more than its limit of bytes.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_period; }

    /// Ten seconds at first; a negative one is 0. Every call empties the history.
    virtual void SetDuration(int milliseconds);
    int GetDuration() const;

    /// Where the recorder and every copy of its past count what they hold, shared with the other recorders of an editor
    /// so that all of them together hold no more than its limit; none at first. A recorder of curves forgets its
    /// oldest points to make room for a new one, down to its two newest, and takes no point while there is still no
    /// room; a recorder of values takes no point while the account has no room for the block that the point would
    /// begin. It empties the history.
    void SetHeldBytesAccount(std::shared_ptr<Math::CHeldBytesAccount> account);

    /// Time goes on during a pause, so the history bridges it with a straight line.
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }

protected:
    TRecorder(System::ITimerProvider& timers, int period, int maxPoints);

    const Source* m_source = nullptr;
    History m_history;

private:
    void Tick();
    bool MakeRoom();
    void ResizeHistory(int points);

    int m_maxPoints;
    std::shared_ptr<Math::CHeldBytesAccount> m_account;
    int m_period = 1;
    bool m_paused = false;
    System::CPreciseCPUWatch m_watch;
    System::CScopedTimer m_timer;
};

extern template class TRecorder<CCurveBase, Math::CSweptValues, IConstParam>;
extern template class TRecorder<CSurfaceBase, Math::CSweptCurvesFunction, IConstCurve>;

/// The past of a parameter, sampled every 50 ms at first. Before the oldest sample it is the parameter's default.
class CCurveFromParamOverTime : public TRecorder<CCurveBase, Math::CSweptValues, IConstParam> {
public:
    /// The source may be null until `SetSource`.
    CCurveFromParamOverTime(const IConstParam* source, System::ITimerProvider& timers);

    /// The source must not be null. The history stays.
    void SetSource(const IConstParam* source);
    void Disconnect() override;
};

/// The past of a curve, sampled every 100 ms at first; the second argument is the curve's own.
class CCaptureSurfaceFromCurveOverTime : public TRecorder<CSurfaceBase, Math::CSweptCurvesFunction, IConstCurve> {
public:
    /// The source may be null until `SetSource`.
    CCaptureSurfaceFromCurveOverTime(const IConstCurve* source, System::ITimerProvider& timers);

    /// The source must not be null. The history stays.
    void SetSource(const IConstCurve* source);
    void Disconnect() override;
    void SetDuration(int milliseconds) override;
};

}  // namespace Quarn::DataModel::Objects
