#pragma once

#include <algorithm>
#include <vector>

#include "Tests/Support/AudioBlock.h"
#include "Tools/Bench/Benchmark.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

namespace Bench {

inline void HandleWaitingMessages() {
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
}

/// An open editor whose curves move: each frame sends noise and handles what the timers then bring. [GUI thread]
class CEditorFrames {
public:
    CEditorFrames(IBaseFilter& filter, TestHost::CAudioRig& rig) : m_page(filter), m_rig(rig) {}

    /// In milliseconds, each frame's.
    std::vector<double> Run(int frames) {
        constexpr DWORD kUntilTimersAreDueMs = 60;
        std::vector<double> times(frames);
        for (double& time : times) {
            m_rig.Send(m_noise);
            Sleep(kUntilTimersAreDueMs);
            time = 1000 * MeasureSeconds(HandleWaitingMessages);
        }
        return times;
    }

    const TestHost::CPageWindow& GetPage() const { return m_page; }

private:
    const TestHost::CPageWindow m_page;
    TestHost::CAudioRig& m_rig;
    const std::string m_noise =
        TestHost::ToBytes<float>(Quarn::Testing::MakeNoise(4 * TestHost::CAudioRig::kBlockFrames));
};

}  // namespace Bench
