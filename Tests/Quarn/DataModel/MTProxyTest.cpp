/*
 * Tests proxies that show an object of one thread to another. A change on the worker queues an
 * update on the test's thread, and the proxy keeps its old state until RunPending delivers it;
 * writes through the proxy reach the source directly. This lets a test look at the proxy both
 * before and after an update. Several changes of the source may merge into one update.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Quarn/DataModel/Proxies/MTProxy.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/System/MessageLoopThread.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/QueuedThreadInvoker.h"

namespace Quarn::DataModel {
namespace {

using Testing::CGestureLog;
using CParamProxy = TCaptureValueMTProxy<float, Objects::IConstParamInfo>;
using CStringProxy = TCaptureValueMTProxy<const char*, Objects::IConstStringInfo>;
using CCurveProxy = TObjectMTProxy<const Math::IFunction&, Objects::IConstCurveInfo>;

/// The sources live on a worker thread and the proxies on the test's.
class MTProxy : public testing::Test {
protected:
    // Sources and threads are fixture members, so they outlive the proxies, which are local to the
    // tests.
    Testing::CTestParam param{0, 100};
    Objects::CCaptureCurve curve;
    Testing::CQueuedThreadInvoker here;
    System::CMessageLoopThread worker;
};

TEST_F(MTProxy, ManyChangesGiveOneEventAndTheLastValue) {
    const CParamProxy paramProxy(param, here, worker);
    const CCurveProxy curveProxy(curve, here, worker);
    CGestureLog paramLog(paramProxy);
    CGestureLog curveLog(curveProxy);
    // Call returns after the work is done, so the sources already hold 50 when the proxies are
    // read below.
    worker.Call([this] {
        for (float value = 1; value <= 50; ++value) {
            param.SetValue(value);
            curve.SetValue(Math::CConstantFunction(value));
        }
    });
    EXPECT_EQ(paramProxy.GetValue(), 0);
    EXPECT_EQ(curveProxy.GetValue().GetValue(7), 7);

    // One queued update for each proxy, in spite of fifty changes on either source.
    EXPECT_EQ(here.RunPending(), 2);
    EXPECT_EQ(paramProxy.GetValue(), 50);
    EXPECT_EQ(curveProxy.GetValue().GetValue(7), 50);
    EXPECT_EQ(paramLog.Take(), "v");
    EXPECT_EQ(curveLog.Take(), "v");
}

TEST_F(MTProxy, WhatIsUndoneBeforeTheUpdateIsNotReported) {
    const CParamProxy proxy(param, here, worker);
    CGestureLog log(proxy);
    worker.Call([this] {
        // By the time of the update the source is again free and at 0, which is what the proxy
        // already shows, so there is nothing to report.
        param.Capture();
        param.SetValue(1);
        param.SetValue(0);
        param.Release();
    });
    here.RunPending();
    EXPECT_EQ(log.Take(), "");
}

TEST_F(MTProxy, MirrorsGesturesBothWays) {
    // Captured before the proxy exists, so the proxy has to read the gesture state when it is
    // built.
    param.Capture();
    CParamProxy proxy(param, here, worker);
    CGestureLog log(proxy);
    EXPECT_TRUE(proxy.IsCaptured());
    worker.Call([this] { param.Release(); });
    here.RunPending();
    EXPECT_EQ(log.Take(), "]");

    proxy.Capture();
    EXPECT_TRUE(param.IsCaptured());
    proxy.SetValue(5);
    // The repeated value is equal and gives no second "v".
    proxy.SetValue(5);
    proxy.Release();
    EXPECT_FALSE(param.IsCaptured());
    EXPECT_EQ(param.GetValue(), 5);
    EXPECT_EQ(log.Take(), "[v]");
    // The proxy's own writes must not come back to it as queued updates.
    EXPECT_EQ(here.RunPending(), 0);
}

TEST_F(MTProxy, EndsAtTheValueThatTheSourceMadeOfAWrite) {
    CParamProxy proxy(param, here, worker);
    CGestureLog log(proxy);
    // The second time, the source is left unchanged and says nothing.
    for (const float value : {150.0f, 200.0f}) {
        proxy.SetValue(value);
        EXPECT_EQ(proxy.GetValue(), value);
        here.RunPending();
        EXPECT_EQ(proxy.GetValue(), 100);
        EXPECT_EQ(log.Take(), "vv");
    }
}

TEST_F(MTProxy, KeepsUpWithASourceThatChangesDuringUpdates) {
    const CParamProxy proxy(param, here, worker);
    for (int round = 0; round < 50; ++round) {
        std::atomic<bool> done = false;
        worker.Post([&] {
            // The last step is 40, an even number, so the source ends at 0 and released.
            for (int step = 1; step <= 40; ++step) {
                param.Capture();
                param.SetValue(static_cast<float>(step % 2));
                param.Release();
            }
            // Set after the last change. The loop below must not end earlier, because the posted
            // function refers to this local variable.
            done = true;
        });
        while (!done) here.RunPending();
        // An update may have been queued between the last run and the moment the flag was seen, so
        // one more run is needed.
        here.RunPending();
        ASSERT_EQ(proxy.GetValue(), 0);
        ASSERT_FALSE(proxy.IsCaptured());
    }
}

TEST_F(MTProxy, CanBeSetToItsOwnValue) {
    curve.SetValue(Math::CConstantFunction(3));
    CCurveProxy proxy(curve, here, worker);
    CGestureLog log(proxy);
    // The argument may be the very curve that the proxy stores, so it must stay valid until the
    // source has taken it over.
    proxy.SetValue(proxy.GetValue());
    EXPECT_EQ(log.Take(), "");
    here.RunPending();
    EXPECT_EQ(log.Take(), "v");
    EXPECT_EQ(curve.GetValue().GetValue(0), 3);

    Objects::CCaptureString string;
    string.SetValue("ambient");
    CStringProxy stringProxy(string, here, worker);
    // Points two characters into the proxy's current text, so the write must not overwrite that
    // text before reading it.
    stringProxy.SetValue(stringProxy.GetValue() + 2);
    EXPECT_STREQ(string.GetValue(), "bient");
    // A null text is taken as an empty one.
    stringProxy.SetValue(nullptr);
    EXPECT_STREQ(stringProxy.GetValue(), "");
}

TEST_F(MTProxy, ShowsChangesOfTheDescriptorOnItsOwnThread) {
    const CParamProxy paramProxy(param, here, worker);
    const CCurveProxy curveProxy(curve, here, worker);
    int changes = 0;
    const Core::CScopedListener listener(paramProxy.GetInfo().GetEventProvider(), [&] {
        // The listener must run on the test's thread, although the edits are made on the worker.
        EXPECT_FALSE(worker.IsCurrentThread());
        ++changes;
    });
    worker.Call([this] {
        param.EditInfo().SetMax(1);
        param.EditInfo().SetValueToText(std::make_unique<Objects::CEnumToText>(0, "Off;On"));
        curve.EditInfo().EditYInfo().SetUnit("dB");
    });
    // The proxy shows its own copy of the descriptor, which changes during RunPending and not
    // before.
    EXPECT_EQ(paramProxy.GetInfo().GetMax(), 100);

    EXPECT_EQ(here.RunPending(), 2);
    // The two edits of the parameter's descriptor arrive as one event.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(paramProxy.GetInfo().GetMax(), 1);
    EXPECT_STREQ(paramProxy.GetInfo().GetValueToText().GetText(1).GetString(), "On");
    EXPECT_STREQ(curveProxy.GetInfo().GetYInfo().GetUnit(), "dB");
}

TEST_F(MTProxy, MayBeDestroyedWithUpdatesQueued) {
    auto proxy = std::make_unique<CParamProxy>(param, here, worker);
    worker.Call([this] {
        param.Capture();
        param.SetValue(1);
    });
    // Updates are still queued at this point. They run later without their proxy and so must not
    // touch it.
    proxy.reset();
    worker.Call([this] { param.SetValue(2); });
    EXPECT_EQ(here.RunPending(), 2);
}

}  // namespace
}  // namespace Quarn::DataModel
