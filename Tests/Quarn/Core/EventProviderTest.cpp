/*
 * Tests event delivery and the lifetime of registrations. A provider calls its listeners in the
 * order of registration, and listeners may add, remove, fire again or destroy the provider while
 * it is notifying. Scoped listeners tie a registration and its callable to an object, and the
 * threaded provider takes registrations while another thread notifies.
 */
#include "Quarn/Core/EventProvider.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Quarn/Core/ConnectablePointer.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/System/MTEventProvider.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::Core {
namespace {

using Testing::CEventCounter;

// Records calls as letters, so that a test can compare the order as one text. Tests put the action
// to perform in the middle of a notification into insideA.
class EventProvider : public testing::Test {
protected:
    EventProvider() {
        // The constructor body runs after all member initialisers, so the listeners declared
        // further down already exist here.
        for (const auto& listener : {a.get(), b.get(), c.get()}) event->AddListener(listener);
    }

    std::string Fire() {
        event->Notify();
        // Taking the text and clearing it in one step lets each firing report only its own calls.
        return std::exchange(calls, {});
    }

    std::unique_ptr<CEventProvider> event = std::make_unique<CEventProvider>();
    std::string calls;
    std::function<void()> insideA = [] {};
    std::unique_ptr<ICommand> a = MakeCommand([this] {
        calls += 'A';
        insideA();
    });
    std::unique_ptr<ICommand> b = MakeCommand([this] { calls += 'B'; });
    std::unique_ptr<ICommand> c = MakeCommand([this] { calls += 'C'; });
};

TEST_F(EventProvider, CallsEveryRegistrationInOrderAndRemovesThemTogether) {
    EXPECT_EQ(Fire(), "ABC");
    event->RemoveListener(b.get());
    // The same listener is now registered twice and is called twice, but one removal takes out
    // both registrations.
    event->AddListener(*a);
    EXPECT_EQ(Fire(), "ACA");
    event->RemoveListener(a.get());
    EXPECT_EQ(Fire(), "C");
}

TEST_F(EventProvider, SkipsTheRunningListenerWhenFiredAgain) {
    // The inner notification skips A, which is still running, and calls B and C; then the outer
    // one goes on with B and C. Without the skip this would recurse without end.
    insideA = [&] { event->Notify(); };
    EXPECT_EQ(Fire(), "ABCBC");
}

TEST_F(EventProvider, ReachesAListenerAddedDuringTheNotification) {
    // The new registration goes to the end of the list, which the running notification has not
    // reached yet.
    insideA = [&] { event->AddListener(*b); };
    EXPECT_EQ(Fire(), "ABCB");
}

TEST_F(EventProvider, GoesOnAfterAListenerRemovesItselfAndAnother) {
    // The running registration and the next one both disappear, so the notification has to find
    // its way to C without using either.
    insideA = [&] {
        event->RemoveListener(a.get());
        event->RemoveListener(b.get());
    };
    EXPECT_EQ(Fire(), "AC");
    EXPECT_EQ(Fire(), "C");
}

TEST_F(EventProvider, StopsWhenAListenerDestroysIt) {
    // Once A returns, the notification may not touch the provider again, and B and C are not
    // called.
    insideA = [&] { event.reset(); };
    EXPECT_EQ(Fire(), "A");
}

TEST_F(EventProvider, DeletesARemovedListenerOnlyOnRequest) {
    // The fixture gives up ownership because the removal with true deletes the listener and clears
    // the pointer passed in; a unique_ptr still holding it would delete it again.
    ICommand* listener = b.release();
    event->RemoveListener(listener, false);
    ASSERT_NE(listener, nullptr);
    event->AddListener(listener);
    event->RemoveListener(listener, true);
    EXPECT_EQ(listener, nullptr);
    EXPECT_EQ(Fire(), "AC");
}

TEST_F(EventProvider, KeepsItsListenersOutOfCopies) {
    const CEventProvider copy = *event;
    // A copy that had taken the listeners along would add letters here, and an assignment that
    // copied the list would change what the original calls below.
    copy.Notify();
    *event = copy;
    EXPECT_EQ(Fire(), "ABC");
}

TEST(ScopedListener, ListensUntilItIsReplacedOrDestroyed) {
    TArgEventProvider<const std::string&> event;
    std::string heard;
    {
        TScopedArgListener<const std::string&> listener(event, [&](const std::string& text) { heard += text; });
        event.Notify("a");
        listener = {event, [&](const std::string& text) { heard += "(" + text + ")"; }};
        // Moving takes the registration along, so \"b\" is heard once, and the end of the scope
        // ends it before \"c\".
        const auto moved = std::move(listener);
        event.Notify("b");
    }
    event.Notify("c");
    EXPECT_EQ(heard, "a(b)");
}

TEST(ScopedListener, MayOutliveItsEvent) {
    auto event = std::make_unique<CEventProvider>();
    const CScopedListener listener(*event, [] {});
    EXPECT_TRUE(listener.IsConnected());
    // The listener is destroyed after the event and must not reach for it then.
    event.reset();
    EXPECT_FALSE(listener.IsConnected());
}

TEST(ScopedListener, KeepsItsCallableAliveWhenThatEndsTheRegistration) {
    CEventProvider event;
    CScopedListener listener;
    auto capture = std::make_shared<int>();
    const std::weak_ptr<int> watched = capture;
    // The callable holds the last reference to the captured number. Reset drops the registration
    // from inside the call, yet the callable may be destroyed only after it returns, or its
    // captures would dangle.
    listener = {event, [&, capture = std::move(capture)] {
                    listener.Reset();
                    EXPECT_FALSE(watched.expired());
                }};
    event.Notify();
    EXPECT_TRUE(watched.expired());
}

TEST(ScopedListener, LeavesItsListWithoutReadingTheOtherRegistrations) {
    CEventProvider event;
    std::string heard;
    std::vector<CScopedListener> listeners;
    // The growing vector moves its listeners to new storage, so registrations have to survive
    // moves.
    for (int i = 0; i < 2000; ++i) listeners.emplace_back(event, [&heard, i] { heard += std::to_string(i) + ' '; });
    const auto list = event.GetListenerList().lock();
    const std::size_t read = list->CountNodesRead();

    // As an editor closes: from the first registration on, and from the last back.
    for (int i = 0; i < 1000; ++i) listeners[i].Reset();
    // Together the loops remove 1,998 registrations and leave 1000 and 1001, so the limit below
    // allows about one node read for each removal.
    for (int i = 1999; i >= 1002; --i) listeners[i].Reset();
    // Scanning the list at each removal read 2,000,997 nodes.
    EXPECT_LE(list->CountNodesRead() - read, 2000u);

    listeners.emplace_back(event, [&heard] { heard += "new "; });
    event.Notify();
    EXPECT_EQ(heard, "1000 1001 new ");
}

TEST(MTEventProvider, TakesRegistrationsWhileAnotherThreadNotifies) {
    System::CMTEventProvider event;
    // This counter stays registered throughout and must miss no call, while the main thread keeps
    // adding and removing short-lived ones until all 20,000 notifications have arrived.
    const CEventCounter steady(event);
    std::thread notifier([&] {
        for (int i = 0; i < 20000; ++i) event.Notify();
    });
    while (steady.GetCount() < 20000) const CEventCounter passing(event);
    notifier.join();
    EXPECT_EQ(steady.GetCount(), 20000);
}

// Connecting the same object again is announced too. The first event still sees the old target and
// the second the new one, hence x then y, and y twice for the repeated call.
TEST(ConnectablePointer, AnnouncesEveryConnectionBeforeAndAfter) {
    char first = 'x';
    char second = 'y';
    TConnectablePointer<char> pointer(&first);
    std::string seen;
    const CScopedListener before(pointer.GetChangingEvent(), [&] { seen += {'<', *pointer}; });
    const CScopedListener after(pointer.GetChangedEvent(), [&] { seen += {'>', *pointer}; });
    pointer.Connect(&second);
    pointer.Connect(&second);
    EXPECT_EQ(seen, "<x>y<y>y");
}

}  // namespace
}  // namespace Quarn::Core
