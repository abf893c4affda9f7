/*
 * Turns a source's changes into notifications on timer ticks. The source's signals only set flags;
 * on a tick `OnTimer` compares the gesture state and calls `UpdateValue`, which fetches and then
 * notifies. Curves, surfaces and strings are read from a copy that this fetch renews, while
 * parameters read their source directly, and the writable one reports its own writes without
 * waiting for a tick.
 */
#include "Quarn/DataModel/Proxies/TimerProxy.h"

#include "Quarn/Math/Constants.h"

namespace Quarn::DataModel {
namespace {

const char* ValueOf(const std::unique_ptr<char[]>& text) { return text ? text.get() : ""; }

// The fallback is static because the caller gets a reference, which must outlive the call.
const Math::IFunction& ValueOf(const std::unique_ptr<Math::IFunction>& curve) {
    static const Math::CConstantFunction kZero(0);
    if (!curve) return kZero;
    return *curve;
}

const Math::IBinaryFunction& ValueOf(const std::unique_ptr<Math::IBinaryFunction>& surface) {
    static const Math::CConstantBinaryFunction kZero(0);
    if (!surface) return kZero;
    return *surface;
}

}  // namespace

void CBaseTimerProxy::UpdateValue() {
    // The flag is cleared before the fetch, so a change that arrives during it is left for the next tick.
    if (!TakeValueChanged()) return;
    // Fetched first, so that a listener that reads the proxy while being notified gets the new
    // value.
    FetchValue();
    NotifyValueChanged();
}

void CBaseTimerProxy::SetRefreshTime(int milliseconds) {
    m_refreshTime = milliseconds;
    StartTimer();
}

void CBaseTimerProxy::OnTimer() {
    if (m_paused) return;
    // Only the states at two ticks are compared: a gesture that begins and ends between them goes
    // unreported, though a value it changed is still reported.
    const bool gestureChanged = StoreCaptured(m_sourceCaptured);
    if (gestureChanged && IsCaptured()) NotifyGesture(true);
    UpdateValue();
    if (gestureChanged && !IsCaptured()) NotifyGesture(false);
}

template <class T, class IConstInfo>
TConstCaptureObjectTimerProxy<T, IConstInfo>::TConstCaptureObjectTimerProxy(const Source& source,
                                                                            System::ITimerProvider& timers)
    : CBaseTimerProxy(source, timers), m_source(source), m_copy(source.CreateValue()) {
    StartTimer();
}

template <class T, class IConstInfo>
TConstCaptureObjectTimerProxy<T, IConstInfo>::~TConstCaptureObjectTimerProxy() {
    StopTimer();
}

template <class T, class IConstInfo>
T TConstCaptureObjectTimerProxy<T, IConstInfo>::GetValue() const {
    return ValueOf(m_copy);
}

template <class T, class IConstInfo>
void TConstCaptureObjectTimerProxy<T, IConstInfo>::FetchValue() {
    // This frees the old copy, so what `GetValue` returned earlier is valid only until this point.
    m_copy = m_source.CreateValue();
}

// The members are defined in this file alone, so another value type needs its own line here and a
// `ValueOf` for its copy.
template class TConstCaptureObjectTimerProxy<const Math::IFunction&, Objects::IConstCurveInfo>;
template class TConstCaptureObjectTimerProxy<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo>;
template class TConstCaptureObjectTimerProxy<const char*, Objects::IConstStringInfo>;

namespace Objects {

CConstCaptureParamTimerProxy::CConstCaptureParamTimerProxy(const IConstParam& source, System::ITimerProvider& timers)
    : CBaseTimerProxy(source, timers), m_source(source) {
    StartTimer();
}

CConstCaptureParamTimerProxy::~CConstCaptureParamTimerProxy() { StopTimer(); }

CCaptureParamTimerProxy::CCaptureParamTimerProxy(IParam& source, System::ITimerProvider& timers)
    : CConstCaptureParamTimerProxy(source, timers), m_writableSource(source) {}

CCaptureParamTimerProxy::~CCaptureParamTimerProxy() { StopTimer(); }

void CCaptureParamTimerProxy::SetValue(float value) {
    // A change still pending from the source counts as well, because taking the flag here hides it
    // from the next tick.
    const bool changed = TakeValueChanged() || value != GetValue();
    m_writableSource.SetValue(value);
    // What the source has just signalled is reported here, and so not again by the next tick.
    const bool signalled = TakeValueChanged();
    // With 0.5 in the source and nothing pending, writing 0.5 stays silent even if the source
    // signals, unless it then reads as something else.
    if (changed || (signalled && value != GetValue())) NotifyValueChanged();
}

void CCaptureParamTimerProxy::Capture() { ForwardGesture(&Core::ICapture::Capture, true); }

void CCaptureParamTimerProxy::Release() { ForwardGesture(&Core::ICapture::Release, false); }

void CCaptureParamTimerProxy::ForwardGesture(void (Core::ICapture::*operation)(), bool captured) {
    // Stored before the source is called, so that its own signal gives the next tick no difference
    // to report again.
    const bool changed = StoreCaptured(captured);
    (m_writableSource.*operation)();
    if (changed) NotifyGesture(captured);
}

}  // namespace Objects
}  // namespace Quarn::DataModel
