#pragma once

#include <atomic>
#include <memory>

#include "Quarn/Core/Command.h"
#include "Quarn/System/Handle.h"

namespace Quarn::System {

/// Runs a routine on a thread of its own. Destruction neither stops nor waits for the thread: the owner does that
/// first. [the owner's thread]
class CThread {
public:
    /// The result becomes the thread's exit code.
    using Routine = bool (*)(void* parameter);

    CThread(Routine routine, void* parameter) : m_routine(routine), m_parameter(parameter) {}
    virtual ~CThread() = default;

    /// False when the system refuses a thread. May be called again once the thread has ended.
    virtual bool Start();
    /// Kills the thread without releasing anything that it holds.
    bool Terminate();
    /// Waits for the thread to end and returns the system's wait result.
    unsigned long Wait(int milliseconds);

    /// False without a thread.
    bool HasEnded();
    /// 0 without a thread.
    unsigned long GetThreadId() const { return m_id; }
    /// [any thread]
    bool IsCurrentThread() const;

private:
    static unsigned long __stdcall Enter(void* thread);

    Routine m_routine;
    void* m_parameter;
    CHandle m_handle;
    std::atomic<unsigned long> m_id = 0;
};

/// A thread that executes a command.
class CCommandThread : public CThread {
public:
    explicit CCommandThread(std::unique_ptr<Core::ICommand> command);

private:
    static bool RunCommand(void* thread);

    std::unique_ptr<Core::ICommand> m_command;
};

}  // namespace Quarn::System
