#pragma once

#include <memory>
#include <unordered_map>

#include "Quarn/Core/Enable.h"
#include "Quarn/System/MessageLoop.h"

namespace Quarn::System {

/// Timers that tick on one thread and run their commands on another, the target. A tick is handed over only when the
/// previous one has run there, or after 16 have been dropped, so a busy target is never flooded.
/// The provider and the target are borrowed. [the target's thread]
class CTimerWithThreadSynchronization : public virtual ITimerProvider {
public:
    CTimerWithThreadSynchronization(ITimerProvider& provider, IThreadInvoker& target);
    CTimerWithThreadSynchronization(const CTimerWithThreadSynchronization&) = delete;
    CTimerWithThreadSynchronization& operator=(const CTimerWithThreadSynchronization&) = delete;
    ~CTimerWithThreadSynchronization() override;

    void AddTimer(int milliseconds, Core::ICommand* command) override;
    /// A tick that is still on its way to the target comes to nothing, as it does after this object's destruction.
    void RemoveTimer(Core::ICommand*& command, bool destroy) override;

private:
    class CThreadSyncCommandAdapter;

    ITimerProvider& m_provider;
    IThreadInvoker& m_target;
    std::unordered_map<Core::ICommand*, std::shared_ptr<CThreadSyncCommandAdapter>> m_adapters;
};

/// Timers that are timed on a thread of their own and run on the target's. That thread exists only while this is
/// enabled, which at first it is not. The target is borrowed. [the target's thread]
class CThreadedTimer : public virtual ITimerProvider, public Core::CEnable {
public:
    explicit CThreadedTimer(IThreadInvoker& target) : CEnable(false), m_timers(m_loop, target) {}
    ~CThreadedTimer() override { m_loop.Stop(); }

    void AddTimer(int milliseconds, Core::ICommand* command) override { m_timers.AddTimer(milliseconds, command); }
    void RemoveTimer(Core::ICommand*& command, bool destroy) override { m_timers.RemoveTimer(command, destroy); }

private:
    void ApplyEnabledState() override;

    CMessageLoop m_loop;
    CTimerWithThreadSynchronization m_timers;
};

}  // namespace Quarn::System
