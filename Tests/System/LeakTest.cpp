#include <gtest/gtest.h>

#include "Tests/Support/AudioBlock.h"
#include "Tests/Support/InstalledPlugin.h"
#include "Tests/Support/StateChunk.h"
#include "Tests/Support/SystemResources.h"
#include "Tests/Support/Windows.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

namespace {

using namespace Quarn::Testing;
using namespace QuarnExt::DXPlugin;
using namespace TestHost;

/// The 32-bit programs run emulated, and the checked ones slowly.
#ifdef AMBREL_CHECKED
constexpr int kOpenings = 20;
#else
constexpr int kOpenings = sizeof(void*) == 4 ? 8 : 200;
#endif
constexpr int kInstances = sizeof(void*) == 4 ? 4 : 10;

struct CResources {
    CHeapUse heap = MeasureHeap();
    int gdiObjects = CountGdiObjects();
    int windows = CountWindows();
    int menus = CountMenus();
    int kernelObjects = CountKernelObjects();
    int threads = CountThreads();
};

/// What a run leaks shows once for each run; what is merely in flight stays below half of that.
void ExpectNoGrowth(int runs, const std::function<void()>& work) {
    const auto measureAfter = [&](int count) {
        for (int run = 0; run < count; ++run) work();
        PumpMessages();
        return CResources();
    };
    constexpr int kRunsThatFillTheCaches = 2;
    const CResources before = measureAfter(kRunsThatFillTheCaches);
    const CResources after = measureAfter(runs);

    const int slack = runs / 2;
    EXPECT_LT(after.heap.blocks, before.heap.blocks + slack);
    EXPECT_LT(after.gdiObjects, before.gdiObjects + slack);
    EXPECT_LT(after.windows, before.windows + slack);
    EXPECT_LT(after.menus, before.menus + slack);
    EXPECT_LT(after.kernelObjects, before.kernelObjects + slack);
    EXPECT_LT(after.threads, before.threads + slack);
#ifndef AMBREL_CHECKED  // whose heap holds back a fixed number of freed blocks, of whatever size
    EXPECT_LT(after.heap.bytes, before.heap.bytes + 16 * 1024);
#endif
}

class Leaks : public CInstalledPlugin {};

TEST_F(Leaks, NoneFromOpeningTheEditor) {
    const auto filter = CreatePlugin();
    ExpectNoGrowth(kOpenings, [&] {
        const CPageWindow page(*filter.Get());
        PumpMessages();
    });
}

TEST_F(Leaks, NoneFromInstancesThatComeAndGo) {
    const std::string noise = ToBytes<float>(MakeNoise(4096));
    ExpectNoGrowth(kInstances, [&] {
        const auto filter = CreatePlugin();
        CAudioRig rig(filter);
        rig.Run();
        rig.Process(noise);
        const CPageWindow page(*filter.Get());
        LoadChunk(*filter.Get(), SaveChunk(*filter.Get()));
        PumpMessages();
    });
}

TEST_F(Leaks, NoneFromAnHourOfAudioUnderAnOpenEditor) {
    // It is blocks that allocate, not samples, so a low rate hides nothing.
    constexpr int kRate = 1000;
    const auto filter = CreatePlugin();
    const CPageWindow page(*filter.Get());
    CAudioRig rig(filter, MakeWaveFormat(32, 2, kRate));
    rig.SetSink([](std::string_view) { return S_OK; });
    rig.Run();
    const std::string minute = ToBytes<float>(MakeNoise(60 * 2 * kRate));
    ExpectNoGrowth(60, [&] {
        EXPECT_EQ(rig.Send(minute), S_OK);
        PumpMessages();
    });
}

}  // namespace
