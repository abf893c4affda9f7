#pragma once

#include <atomic>
#include <deque>
#include <optional>

#include "Quarn/Core/Ownership.h"
#include "Quarn/System/CriticalSection.h"
#include "Quarn/System/Event.h"
#include "Quarn/System/Thread.h"
#include "Quarn/System/ThreadInvoker.h"
#include "Quarn/System/TimerProvider.h"
#include "Quarn/System/TimerSchedule.h"

namespace Quarn::System {

/// A worker thread that runs queued commands and timers, one at a time. Any thread may hand it work, which waits while
/// the loop is stopped. It must not be destroyed on its own thread.
class CMessageLoop : public virtual IThreadInvoker, public virtual ITimerProvider {
public:
    CMessageLoop();
    /// Drops the commands that have not run; whoever waits for one gets false.
    ~CMessageLoop() override;

    /// Returns once the loop runs. If no thread can be had the result is false, and commands are dropped and refused
    /// until a start succeeds. [the owner's thread]
    bool Start();
    /// Waits until the thread has ended, unless called on it: then the loop ends after its current pass.
    void Stop();
    bool IsRunning() const { return m_running; }
    bool IsCurrentThread() const { return m_thread.IsCurrentThread(); }

    bool InvokeAndWait(Core::ICommand* command, bool handOver) override;
    bool InvokeAsync(Core::ICommand* command, bool handOver) override;

    /// A command that has a timer already starts over with the new period.
    void AddTimer(int milliseconds, Core::ICommand* command) override;
    /// Waits for a tick of this timer that is running on another thread.
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

protected:
    virtual bool StartThread() { return m_thread.Start(); }

private:
    struct Completion {
        CEvent done;
        bool ran = false;
    };

    struct QueuedCommand {
        Core::TOwnership<Core::ICommand> command;
        Completion* completion;  // on the stack of the thread that waits; null when none does

        void Finish(bool ran);
    };

    /// An exiting process kills its threads before it detaches its modules, which may only then release a plug-in.
    bool WasKilled();
    void Run();
    bool RunNextCommand();
    bool Enqueue(QueuedCommand item);
    std::optional<QueuedCommand> Dequeue();
    void SetRefusing(bool refusing);
    void RefuseCommands();

    CCriticalSection m_queueLock;
    std::deque<QueuedCommand> m_queue;
    bool m_refusing = false;  // under the queue lock
    CTimerSchedule m_timers;
    std::atomic<bool> m_keepRunning = false;
    std::atomic<bool> m_running = false;
    CWaitableEvent m_wake;
    CWaitableEvent m_started;
    CCommandThread m_thread;
};

}  // namespace Quarn::System
