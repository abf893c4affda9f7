#pragma once

#include <algorithm>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "Tests/Support/AudioBlock.h"
#include "Tools/Bench/Benchmark.h"
#include "Tools/TestHost/AudioRig.h"
#include "Tools/TestHost/PageWindow.h"

namespace Bench {

inline void HandleWaitingMessages() {
    for (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageA(&message);
}

/// What frames took: each one's wall time, and the processor time that the GUI thread spent on all of them together.
struct SFrameTimes {
    std::vector<double> ms;
    double cpuMsPerFrame = 0;
};

/// An open editor whose curves move: each frame has noise sent, as a host's streaming thread sends it, and then handles
/// what the timers bring. [GUI thread]
class CEditorFrames {
public:
    CEditorFrames(IBaseFilter& filter, TestHost::CAudioRig& rig) : m_page(filter), m_rig(rig) {}
    ~CEditorFrames() {
        {
            const std::scoped_lock lock(m_lock);
            m_isStopping = true;
        }
        m_changed.notify_all();
        m_streaming.join();
    }

    /// The noise goes through the plug-in on a thread of its own, so that the GUI thread's processor time is all the
    /// editor's. `onFrameEnd` runs after each frame.
    SFrameTimes Run(
        int frames, const std::function<void()>& onFrameEnd = [] {}) {
        constexpr DWORD kUntilTimersAreDueMs = 60;
        SFrameTimes times{std::vector<double>(frames)};
        const double cpuBefore = GetThreadSeconds();
        for (double& time : times.ms) {
            SendNoise();
            Sleep(kUntilTimersAreDueMs);
            time = 1000 * MeasureSeconds(HandleWaitingMessages);
            onFrameEnd();
        }
        times.cpuMsPerFrame = 1000 * (GetThreadSeconds() - cpuBefore) / frames;
        return times;
    }

    const TestHost::CPageWindow& GetPage() const { return m_page; }

private:
    /// Until the noise has come out of the plug-in.
    void SendNoise() {
        std::unique_lock lock(m_lock);
        ++m_sent;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_done == m_sent; });
    }

    void Stream() {
        std::unique_lock lock(m_lock);
        for (;;) {
            m_changed.wait(lock, [&] { return m_isStopping || m_done != m_sent; });
            if (m_isStopping) return;
            lock.unlock();
            m_rig.Send(m_noise);
            lock.lock();
            m_done = m_sent;
            m_changed.notify_all();
        }
    }

    const TestHost::CPageWindow m_page;
    TestHost::CAudioRig& m_rig;
    const std::string m_noise =
        TestHost::ToBytes<float>(Quarn::Testing::MakeNoise(4 * TestHost::CAudioRig::kBlockFrames));
    std::mutex m_lock;
    std::condition_variable m_changed;
    int m_sent = 0;  // frames' noise, under m_lock
    int m_done = 0;
    bool m_isStopping = false;
    std::thread m_streaming{[this] { Stream(); }};  // last: it uses the members above
};

}  // namespace Bench
