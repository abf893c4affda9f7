#include "QuarnExt/DXPlugin/Base/PrivateWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "Quarn/System/ModuleFileName.h"

namespace QuarnExt::DXPlugin {
namespace {

// Two property pages on two threads open and close their windows of one class at once: one page's closing must not
// take the class from under the other's opening.
TEST(PrivateWindow, IsCreatedWhileAWindowOfItsClassComesAndGoesOnAnotherThread) {
    constexpr int kRounds = 1000;
    const CPrivateWindow::CDescription description{.className = "PrivateWindowTestClass"};
    std::atomic<bool> done = false;
    std::thread other([&] {
        while (!done) CPrivateWindow().Create(description);
    });
    int refused = 0;
    for (int round = 0; round < kRounds; ++round) {
        CPrivateWindow window;
        if (!window.Create(description) || !IsWindow(window.GetHandle())) ++refused;
    }
    done = true;
    other.join();
    EXPECT_EQ(refused, 0);

    CPrivateWindow last;
    ASSERT_TRUE(last.Create(description));
    last.Destroy();
    WNDCLASSA left{};
    EXPECT_FALSE(GetClassInfoA(Quarn::System::GetThisModule(), "PrivateWindowTestClass", &left));
}

}  // namespace
}  // namespace QuarnExt::DXPlugin
