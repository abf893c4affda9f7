/*
 * Changes parameters and output objects by hand and checks what the proxies that poll them on a
 * timer report. A test changes `source`, ticks the manual timer and reads a CGestureLog, which
 * writes a capture as "[", a value as "v" and a release as "]". Take hands over the log and
 * empties it, so a check covers what came since the one before.
 */
#include <gmock/gmock.h>

#include "Quarn/DataModel/Proxies/TimerProxy.h"
#include "Quarn/Math/Constants.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel {
namespace {

using Objects::CCaptureParamTimerProxy;
using Testing::CGestureLog;

// A bare source for the proxies that need more than a test parameter. CInfo is the class stored
// and must derive from IConstInfo, which GetInfo returns.
template <class T, class IConstInfo, class CInfo>
class TOutput : public Core::TValueFactory<T>,
                public Core::CCapture,
                public virtual TICaptureObjectFactory<T, IConstInfo> {
public:
    const IConstInfo& GetInfo() const override { return m_info; }

private:
    CInfo m_info;
};

class TimerProxy : public testing::Test {
protected:
    Testing::CManualTimerProvider timers;
    Testing::CTestParam source;
};

TEST_F(TimerProxy, ATickReportsTheNetChangeWithTheValueInsideTheGesture) {
    const CCaptureParamTimerProxy proxy(source, timers);
    CGestureLog log(proxy);
    source.SetValue(0.25f);
    source.SetValue(0.5f);
    // The capture comes last but is logged first, and the two writes before the tick make one "v".
    source.Capture();
    EXPECT_EQ(proxy.GetValue(), 0.5f);
    EXPECT_EQ(log.Take(), "");
    timers.Tick();
    timers.Tick();
    EXPECT_EQ(log.Take(), "[v");

    source.Release();
    // Written after the release, yet logged before it, so that listeners see the value while the
    // gesture is still open.
    source.SetValue(1);
    timers.Tick();
    EXPECT_EQ(log.Take(), "v]");

    source.Capture();
    source.Release();
    timers.Tick();
    EXPECT_EQ(log.Take(), "");
}

TEST_F(TimerProxy, APauseLosesNothing) {
    source.Capture();
    CCaptureParamTimerProxy proxy(source, timers);
    CGestureLog log(proxy);
    timers.Tick();
    proxy.SetPaused(true);
    source.SetValue(1);
    source.Release();
    timers.Tick();
    EXPECT_EQ(log.Take(), "");
    EXPECT_TRUE(proxy.IsCaptured());

    proxy.SetPaused(false);
    timers.Tick();
    EXPECT_EQ(log.Take(), "v]");
}

TEST_F(TimerProxy, WritesAreReportedAtOnceAndOnlyOnce) {
    CCaptureParamTimerProxy proxy(source, timers);
    CGestureLog log(proxy);
    proxy.Capture();
    proxy.SetValue(0);
    proxy.SetValue(1);
    EXPECT_EQ(log.Take(), "[v");
    EXPECT_TRUE(source.IsCaptured());
    timers.Tick();
    EXPECT_EQ(log.Take(), "");

    // The source already holds 0.5 when the proxy writes it, but the listeners have not heard of
    // it, so the write still logs a "v".
    source.SetValue(0.5f);
    proxy.SetValue(0.5f);
    proxy.Release();
    EXPECT_EQ(log.Take(), "v]");
    timers.Tick();
    EXPECT_EQ(log.Take(), "");
}

TEST_F(TimerProxy, HoldsOneTimerWhileItLives) {
    {
        Objects::CConstCaptureParamTimerProxy proxy(source, timers);
        EXPECT_THAT(timers.GetPeriods(), testing::ElementsAre(50));
        proxy.SetRefreshTime(20);
        // Setting the same period again still replaces the timer: one addition by the constructor
        // and two here make 3, while a single timer remains.
        proxy.SetRefreshTime(20);
        EXPECT_THAT(timers.GetPeriods(), testing::ElementsAre(20));
        EXPECT_EQ(timers.GetAdditionCount(), 3);
    }
    EXPECT_EQ(timers.GetTimerCount(), 0);
}

TEST_F(TimerProxy, ShowsACopyOfACurveUntilTheNextTick) {
    TOutput<const Math::IFunction&, Objects::IConstCurveInfo, Objects::CCurveInfo> output;
    output.SetValue(Math::CConstantFunction(1));
    const CCurveTimerProxy proxy(output, timers);
    CGestureLog log(proxy);
    output.SetValue(Math::CConstantFunction(2));
    // A number is read through at once, as the first test shows; a curve is copied, so the old 1
    // stays until the tick.
    EXPECT_EQ(proxy.GetValue().GetValue(0), 1);
    timers.Tick();
    timers.Tick();
    EXPECT_EQ(proxy.GetValue().GetValue(0), 2);
    EXPECT_EQ(log.Take(), "v");
}

TEST_F(TimerProxy, StandsInForAValueThatTheSourceLacks) {
    TOutput<const char*, Objects::IConstStringInfo, Objects::CStringInfo> text;
    TOutput<const Math::IBinaryFunction&, Objects::IConstSurfaceInfo, Objects::CSurfaceInfo> surface;
    EXPECT_STREQ(CStringTimerProxy(text, timers).GetValue(), "");
    EXPECT_EQ(CSurfaceTimerProxy(surface, timers).GetValue().GetValue(1, 2), 0);
}

}  // namespace
}  // namespace Quarn::DataModel
