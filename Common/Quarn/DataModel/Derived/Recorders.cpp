#include "Quarn/DataModel/Derived/Recorders.h"

#include <algorithm>
#include <type_traits>

#include "Quarn/Core/Numeric.h"
#include "Quarn/Math/Constants.h"

namespace Quarn::DataModel::Objects {

namespace {

constexpr int kInitialDuration = 10000;
constexpr int kParamPeriod = 50;
constexpr int kCurvePeriod = 100;
// A display draws a history across at most a few thousand pixels. A value takes 8 bytes a point, which gives 16
// points a pixel of a 4096-pixel-wide display for half a megabyte; a curve is a whole function a point, so a surface
// keeps 4, and no more than its bytes allow.
constexpr int kMaxParamPoints = 1 << 16;
constexpr int kMaxCurvePoints = 1 << 14;
// What a skin may hold: the goal of its load. The longest past of the analyser's curves, 241 bins each at some 1.1 KB
// a point, takes 18 MB, and ten minutes of the past of another recorder that keeps a minute of a parameter take 99 MB.
// A curve that holds more, such as a longer past of another recorder, keeps fewer points.
constexpr std::size_t kMaxCurveBytes = 100'000'000;
// What a recorder of curves leaves free in a shared account, so that the recorders of values that it records, whose
// rings are far smaller, go on taking their points when the curves fill it.
constexpr std::size_t kRoomForValues = 1 << 20;

}  // namespace

template <class Base, class History, class Source>
TRecorder<Base, History, Source>::TRecorder(System::ITimerProvider& timers, int period, int maxPoints)
    : m_maxPoints(maxPoints), m_timer(timers, [this] { Tick(); }) {
    TRecorder::SetRefreshTime(period);
    TRecorder::SetDuration(kInitialDuration);
    m_watch.Start();
}

template <class Base, class History, class Source>
void TRecorder<Base, History, Source>::SetRefreshTime(int milliseconds) {
    m_period = std::max(milliseconds, 1);
    m_timer.Start(m_period);
    ResizeHistory(GetDuration() / m_period);
}

template <class Base, class History, class Source>
void TRecorder<Base, History, Source>::SetDuration(int milliseconds) {
    const float seconds = static_cast<float>(std::max(milliseconds, 0) * 0.001);
    m_history.SetDuration(seconds);
    ResizeHistory(Core::SaturateToInt(seconds / static_cast<float>(m_period) * 1000));
    this->EditInfo().EditXInfo().CopyFrom(CParamInfo("time", -seconds, EParamType::Float, 0, 0, "s"));
}

template <class Base, class History, class Source>
int TRecorder<Base, History, Source>::GetDuration() const {
    return Core::SaturateToInt(m_history.GetDuration() * 1000);
}

template <class Base, class History, class Source>
void TRecorder<Base, History, Source>::ResizeHistory(int points) {
    m_history.SetPointsCount(std::min(points, m_maxPoints));
}

template <class Base, class History, class Source>
void TRecorder<Base, History, Source>::SetHeldBytesAccount(std::shared_ptr<Math::CHeldBytesAccount> account) {
    m_account = account;
    m_history.SetAccount(std::move(account));
}

template <class Base, class History, class Source>
bool TRecorder<Base, History, Source>::MakeRoom() {
    if (!m_account) return true;
    if constexpr (std::is_same_v<History, Math::CSweptCurvesFunction>) {
        const std::size_t bytes =
            Math::GetUnsharedBytes(m_source->GetValue()) + m_history.GetGrowthBytes() + kRoomForValues;
        while (!m_account->HasRoomFor(bytes)) {
            if (!m_history.ForgetOldest()) return false;
        }
        return true;
    } else {
        const std::size_t bytes = m_history.GetGrowthBytes();
        return bytes == 0 || m_account->HasRoomFor(bytes);
    }
}

template <class Base, class History, class Source>
void TRecorder<Base, History, Source>::Tick() {
    if (m_paused || !m_source) return;
    if (MakeRoom()) m_history.AddPoint(static_cast<float>(m_watch.GetElapsedSeconds()), m_source->GetValue());
    if constexpr (std::is_same_v<History, Math::CSweptCurvesFunction>) m_history.ForgetOldestBeyond(kMaxCurveBytes);
    this->NotifyValueChanged();
}

template class TRecorder<CCurveBase, Math::CSweptValues, IConstParam>;
template class TRecorder<CSurfaceBase, Math::CSweptCurvesFunction, IConstCurve>;

CCurveFromParamOverTime::CCurveFromParamOverTime(const IConstParam* source, System::ITimerProvider& timers)
    : TRecorder(timers, kParamPeriod, kMaxParamPoints) {
    if (source) SetSource(source);
}

void CCurveFromParamOverTime::SetSource(const IConstParam* source) {
    m_source = source;
    m_history.SetDefaultValue(source->GetInfo().GetDefault());
    EditInfo().EditYInfo().CopyFrom(source->GetInfo());
}

void CCurveFromParamOverTime::Disconnect() {
    m_source = nullptr;
    m_history.SetDefaultValue(0);
}

CCaptureSurfaceFromCurveOverTime::CCaptureSurfaceFromCurveOverTime(const IConstCurve* source,
                                                                   System::ITimerProvider& timers)
    : TRecorder(timers, kCurvePeriod, kMaxCurvePoints) {
    if (source) SetSource(source);
}

void CCaptureSurfaceFromCurveOverTime::SetSource(const IConstCurve* source) {
    Disconnect();
    m_source = source;
    const IConstCurveInfo& info = source->GetInfo();
    m_history.SetDefaultCurve(Math::CConstantFunction(info.GetYInfo().GetDefault()));
    EditInfo().EditYInfo().CopyFrom(info.GetXInfo());
    EditInfo().EditZInfo().CopyFrom(info.GetYInfo());
}

void CCaptureSurfaceFromCurveOverTime::Disconnect() {
    m_source = nullptr;
    m_history.SetDefaultCurve(Math::CConstantFunction(0));
    NotifyValueChanged();
}

void CCaptureSurfaceFromCurveOverTime::SetDuration(int milliseconds) {
    TRecorder::SetDuration(milliseconds);
    NotifyValueChanged();
}

}  // namespace Quarn::DataModel::Objects
