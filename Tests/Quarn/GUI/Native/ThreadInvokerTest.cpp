/*
 * Checks that commands given to a window's thread invoker run on the window's own thread and are
 * dropped once the window is gone. A call answers after its command has run or failed, while a
 * post waits for the message loop, so tests pump messages before they look at posted effects. The
 * last two tests do without the fixture, for an invoker made from a bare window handle and for a
 * widget's timers.
 */
#include "Quarn/GUI/Native/ThreadInvoker.h"

#include <gtest/gtest.h>

#include <future>
#include <string>

#include "Quarn/GUI/Native/Widget.h"
#include "Quarn/System/AllocationGuard.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;

class WindowInvoker : public testing::Test {
protected:
    WindowInvoker() { m_widget->Create(m_host.GetHandle()); }

    template <class T>
    static bool IsReady(const std::future<T>& result) {
        // A wait of zero only polls, so the thread can go on pumping the messages that the result
        // depends on.
        return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    }

    CHostWindow m_host;
    std::unique_ptr<CIsolationWidget> m_widget = std::make_unique<CIsolationWidget>();
    // Bound before the constructor's body creates the window; the same reference then serves each
    // later window of the widget.
    System::IThreadInvoker& m_invoker = m_widget->GetThreadInvoker();
};

TEST_F(WindowInvoker, RunsCallsAtOnceAndPostsInOrder) {
    std::string order;
    EXPECT_TRUE(m_invoker.Post([&] { order += 'b'; }));
    EXPECT_TRUE(m_invoker.Post([&] { order += 'c'; }));
    EXPECT_TRUE(m_invoker.Call([&] { order += 'a'; }));
    SendMessageA(m_widget->GetHandle(), WM_APP + 1, 42, 1234567);
    PumpMessages();
    EXPECT_EQ(order, "abc");
}

TEST_F(WindowInvoker, DropsACallThatRunsOutOfMemoryAndRunsTheNext) {
    const std::size_t stopped = System::CountStoppedAllocationFailures();
    std::string order;
    EXPECT_TRUE(m_invoker.Post([&] {
        order += 'a';
        throw std::bad_alloc();
    }));
    EXPECT_TRUE(m_invoker.Post([&] { order += 'b'; }));
    EXPECT_FALSE(m_invoker.Call([] { throw std::bad_alloc(); }));
    PumpMessages();
    EXPECT_EQ(order, "ab");
    // One failure comes from the post and one from the call, hence two more than at the start.
    EXPECT_EQ(System::CountStoppedAllocationFailures(), stopped + 2);
}

TEST_F(WindowInvoker, RunsAnotherThreadsCallOnTheWindowsThread) {
    DWORD ranOn = 0;
    auto result = std::async(std::launch::async, [&] { return m_invoker.Call([&] { ranOn = GetCurrentThreadId(); }); });
    // The worker is blocked until this thread pumps, so getting the result first would deadlock.
    ASSERT_TRUE(PumpUntil([&] { return IsReady(result); }));
    EXPECT_TRUE(result.get());
    EXPECT_EQ(ranOn, GetCurrentThreadId());
}

TEST_F(WindowInvoker, DeletesButNeverRunsWhatOutlastsTheWindow) {
    const auto runs = std::make_shared<int>(0);
    EXPECT_TRUE(m_invoker.Post([runs] { ++*runs; }));
    m_widget->Destroy();
    EXPECT_FALSE(m_invoker.Post([runs] { ++*runs; }));
    EXPECT_FALSE(m_invoker.Call([runs] { ++*runs; }));
    m_widget->Create(m_host.GetHandle());
    PumpMessages();
    EXPECT_EQ(*runs, 0);
    // Each command held a copy of the pointer, so a count of 1 proves that all three were deleted.
    EXPECT_EQ(runs.use_count(), 1);
}

TEST_F(WindowInvoker, TellsAWaitingThreadWhenTheWindowDiedFirst) {
    bool ran = false;
    // The loop below only reads the queue's status and dispatches nothing, so the call is still
    // pending when the widget dies.
    auto result = std::async(std::launch::async, [&] { return m_invoker.Call([&] { ran = true; }); });
    while (!(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE)) Sleep(1);
    m_widget.reset();
    ASSERT_TRUE(PumpUntil([&] { return IsReady(result); }));
    EXPECT_FALSE(result.get());
    EXPECT_FALSE(ran);
}

TEST_F(WindowInvoker, SurvivesACommandThatReplacesTheWindowOrDeletesTheWidget) {
    const HWND first = m_widget->GetHandle();
    EXPECT_TRUE(m_invoker.Call([&] { m_widget->Create(m_host.GetHandle()); }));
    const HWND second = m_widget->GetHandle();
    EXPECT_FALSE(IsWindow(first));
    EXPECT_EQ(FindWidget(second), m_widget.get());

    EXPECT_TRUE(m_invoker.Call([&] { m_widget.reset(); }));
    EXPECT_FALSE(IsWindow(second));
}

TEST(HiddenWindowInvoker, WorksUntilItsOwnerIsDestroyed) {
    auto host = std::make_unique<CHostWindow>();
    CWin32ThreadInvoker invoker(host->GetHandle());
    CEventCounter command;
    EXPECT_TRUE(invoker.InvokeAndWait(&command, false));
    EXPECT_TRUE(invoker.InvokeAsync(&command, false));
    host.reset();
    EXPECT_FALSE(invoker.InvokeAndWait(&command, false));
    // Only the first command ran: the second was still unpumped when the host died, and the third
    // was refused.
    EXPECT_EQ(command.GetCount(), 1);
}

TEST(WindowTimers, RunWithEveryWindowUntilRemoved) {
    const CHostWindow host;
    CIsolationWidget widget;
    CEventCounter tick;
    widget.GetTimerProvider().AddTimer(10, &tick);
    for (int window = 0; window < 2; ++window) {
        widget.Create(host.GetHandle());
        // Clears earlier ticks, so that the two awaited come from the new window.
        tick.TakeCount();
        EXPECT_TRUE(PumpUntil([&] { return tick.GetCount() >= 2; }));
    }

    widget.GetTimerProvider().StopTimer(tick);
    tick.TakeCount();
    // Imitates a timer message that was already queued when the timer stopped.
    SendMessageA(widget.GetHandle(), WM_TIMER, reinterpret_cast<WPARAM>(static_cast<Core::ICommand*>(&tick)), 0);
    EXPECT_EQ(tick.GetCount(), 0);
}

}  // namespace
}  // namespace Quarn::GUI
