#pragma once

#include <utility>

#include "Quarn/Core/Command.h"

namespace Quarn::System {

/// Runs commands on the thread that it belongs to. With `handOver` the invoker deletes the command, whether or not it
/// got to run; without, the caller keeps it alive until it has run. [any thread]
class IThreadInvoker {
public:
    /// On the invoker's own thread the command runs at once. False when it could not be run.
    virtual bool InvokeAndWait(Core::ICommand* command, bool handOver) = 0;
    /// False when the command could not be queued.
    virtual bool InvokeAsync(Core::ICommand* command, bool handOver) = 0;
    virtual ~IThreadInvoker() = default;

    /// `InvokeAndWait` for a callable.
    template <class F>
    bool Call(F callable) {
        return InvokeAndWait(Core::MakeCommand(std::move(callable)).release(), true);
    }

    /// `InvokeAsync` for a callable.
    template <class F>
    bool Post(F callable) {
        return InvokeAsync(Core::MakeCommand(std::move(callable)).release(), true);
    }
};

/// Calls a member function later, on the invoker's thread. It must outlive every call that it has posted.
template <class T>
class TAsyncCommand : public Core::ICommand {
public:
    TAsyncCommand(T* object, void (T::*member)(), IThreadInvoker& invoker)
        : m_command(object, member), m_invoker(invoker) {}

    void Execute() override { m_invoker.InvokeAsync(&m_command, false); }

private:
    Core::TCommand<T> m_command;
    IThreadInvoker& m_invoker;
};

}  // namespace Quarn::System
