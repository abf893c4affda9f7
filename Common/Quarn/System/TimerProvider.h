#pragma once

#include <memory>
#include <utility>

#include "Quarn/Core/Command.h"

namespace Quarn::System {

/// Runs commands periodically on its thread. A timer is identified by its command, which the provider borrows.
class ITimerProvider {
public:
    virtual void AddTimer(int milliseconds, Core::ICommand* command) = 0;
    /// With `destroy` it also deletes the command, registered or not, and clears the pointer.
    virtual void RemoveTimer(Core::ICommand*& command, bool destroy) = 0;
    virtual ~ITimerProvider() = default;

    /// `RemoveTimer` for a command that the caller keeps.
    void StopTimer(Core::ICommand& command) {
        Core::ICommand* pointer = &command;
        RemoveTimer(pointer, false);
    }
};

/// A timer that calls a callable between `Start` and `Stop` or its own destruction, any of which the callable may
/// cause. The provider must outlive it while it runs.
class CScopedTimer {
public:
    template <class F>
    CScopedTimer(ITimerProvider& provider, F tick)
        : m_provider(provider), m_tick(Core::MakeCommand(Core::KeepAliveWhileRunning(std::move(tick)))) {}
    ~CScopedTimer() { Stop(); }

    /// A running timer starts over with the new period.
    void Start(int milliseconds) {
        Stop();
        m_running = true;
        m_provider.AddTimer(milliseconds, m_tick.get());
    }

    void Stop() {
        if (std::exchange(m_running, false)) m_provider.StopTimer(*m_tick);
    }

    bool IsRunning() const { return m_running; }

private:
    ITimerProvider& m_provider;
    std::unique_ptr<Core::ICommand> m_tick;
    bool m_running = false;
};

}  // namespace Quarn::System
