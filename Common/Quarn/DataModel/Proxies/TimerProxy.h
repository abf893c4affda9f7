#pragma once

#include <atomic>

#include "Quarn/DataModel/CaptureEvents.h"
#include "Quarn/DataModel/CaptureObject.h"
#include "Quarn/DataModel/Proxies/Proxy.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::DataModel {

/// Repeats the events of a source, which may fire on any thread, on the ticks of a timer; all it costs the source's
/// thread is setting a flag. A tick reports the net change since the last one in this order: a gesture that began, a
/// new value, a gesture that ended. The source and the timer provider must outlive the proxy. [the timer's thread]
class CBaseTimerProxy : public CCaptureEvents, public virtual IProxyValueUpdate, public virtual Core::IRefreshTime {
public:
    void UpdateValue() override;

    /// Restarts the timer, even with the period that it has.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    /// What happens during a pause is reported by the first tick after it.
    void SetPaused(bool paused) { m_paused = paused; }
    bool IsPaused() const { return m_paused; }

protected:
    /// Starts listening but not ticking: the derived constructor ends with `StartTimer`, and its destructor begins with
    /// `StopTimer`, so that no tick meets half an object.
    template <class Source>
    CBaseTimerProxy(const Source& source, System::ITimerProvider& timers)
        : m_timer(timers, [this] { OnTimer(); }),
          m_listeners(
              source, [this] { m_valueChanged = true; }, [this](bool captured) { m_sourceCaptured = captured; }) {
        m_sourceCaptured = source.IsCaptured();
        StoreCaptured(m_sourceCaptured);
    }

    void StartTimer() { m_timer.Start(m_refreshTime); }
    void StopTimer() { m_timer.Stop(); }

    /// Called for a changed source before the listeners hear of it.
    virtual void FetchValue() {}
    /// Whether the source has changed since this was last asked.
    bool TakeValueChanged() { return m_valueChanged.exchange(false); }

private:
    void OnTimer();

    std::atomic<bool> m_valueChanged = false;
    std::atomic<bool> m_sourceCaptured = false;
    bool m_paused = false;
    int m_refreshTime = 50;
    System::CScopedTimer m_timer;
    CSourceListeners m_listeners;
};

/// The timer proxy of a curve, surface or string. It shows a copy, which it renews on the tick after a change.
template <class T, class IConstInfo>
class TConstCaptureObjectTimerProxy
    : public CBaseTimerProxy,
      public virtual TIConstCaptureObjectTimerProxy<TIConstCaptureObject<T, IConstInfo>> {
public:
    using Source = TIConstCaptureObjectFactory<T, IConstInfo>;

    /// While the source hands out no value, the proxy shows the empty text or the constant 0.
    TConstCaptureObjectTimerProxy(const Source& source, System::ITimerProvider& timers);
    ~TConstCaptureObjectTimerProxy() override;

    T GetValue() const override;
    const IConstInfo& GetInfo() const override { return m_source.GetInfo(); }

private:
    void FetchValue() override;

    const Source& m_source;
    Core::TValueCopy<T> m_copy;
};

using CCurveTimerProxy = TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
using CSurfaceTimerProxy = TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
using CStringTimerProxy = TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;

extern template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
extern template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
extern template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;

namespace Objects {

/// The timer proxy of a parameter. Reads go straight to the source, which must allow that from the timer's thread.
class CConstCaptureParamTimerProxy : public CBaseTimerProxy,
                                     public virtual TIConstCaptureObjectTimerProxy<IConstParam> {
public:
    CConstCaptureParamTimerProxy(const IConstParam& source, System::ITimerProvider& timers);
    ~CConstCaptureParamTimerProxy() override;

    float GetValue() const override { return m_source.GetValue(); }
    const IConstParamInfo& GetInfo() const override { return m_source.GetInfo(); }

private:
    const IConstParam& m_source;
};

/// Writes and gestures also go straight to the source, and are reported at once instead of on the next tick.
class CCaptureParamTimerProxy : public CConstCaptureParamTimerProxy,
                                public virtual TICaptureObjectTimerProxy<IConstParam, IParam> {
public:
    CCaptureParamTimerProxy(IParam& source, System::ITimerProvider& timers);
    ~CCaptureParamTimerProxy() override;

    void SetValue(float value) override;
    void Capture() override;
    void Release() override;

private:
    void ForwardGesture(void (Core::ICapture::*operation)(), bool captured);

    IParam& m_writableSource;
};

}  // namespace Objects
}  // namespace Quarn::DataModel
