#pragma once

#include <atomic>

#include "Quarn/Core/Lifecycle.h"
#include "Quarn/System/CommandQueue.h"
#include "Quarn/System/ThreadInvoker.h"
#include "Quarn/System/TimerProvider.h"

namespace Quarn::System {

/// Collects asynchronous commands and runs them, in order, on the next tick of a timer. Commands that are waited for go
/// straight to the direct invoker. That invoker and the timer provider are borrowed.
class CThreadInvokerSerializer : public virtual IThreadInvoker,
                                 public virtual Core::ICommand,
                                 public virtual Core::IRefreshTime {
public:
    CThreadInvokerSerializer(IThreadInvoker& directInvoker, ITimerProvider& timerProvider);
    /// Pending commands are not run.
    ~CThreadInvokerSerializer() override;

    bool InvokeAndWait(Core::ICommand* command, bool handOver) override;
    bool InvokeAsync(Core::ICommand* command, bool handOver) override;

    /// Ticks run commands only between these two. [the timer provider's thread, like all that follows]
    void Start();
    void Stop();
    /// Runs the pending commands now, even after `Stop`.
    void RunPending();

    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

    /// The tick.
    void Execute() override;

private:
    static constexpr int kDefaultRefreshTime = 50;

    IThreadInvoker& m_directInvoker;
    ITimerProvider& m_timerProvider;
    CCommandQueue m_pending;
    CCriticalSection m_runLock;
    int m_refreshTime = kDefaultRefreshTime;
    std::atomic<bool> m_registered = false;
};

}  // namespace Quarn::System
