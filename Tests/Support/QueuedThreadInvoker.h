#pragma once

#include <deque>

#include "Quarn/Core/Ownership.h"
#include "Quarn/System/CriticalSection.h"
#include "Quarn/System/ThreadInvoker.h"

namespace Quarn::Testing {

/// An invoker without a thread: a command that is waited for runs at once, a posted one when the test says so.
class CQueuedThreadInvoker : public System::IThreadInvoker {
public:
    bool InvokeAndWait(Core::ICommand* command, bool handOver) override {
        Command(command, handOver)->Execute();
        return true;
    }

    bool InvokeAsync(Core::ICommand* command, bool handOver) override {
        const Core::CAutoLock guard(m_lock);
        m_pending.emplace_back(command, handOver);
        return true;
    }

    /// Runs the posted commands, and those that they post, and returns their number.
    int RunPending() {
        int count = 0;
        for (; const Command command = TakeNext(); ++count) command->Execute();
        return count;
    }

    int GetPendingCount() const {
        const Core::CAutoLock guard(m_lock);
        return static_cast<int>(m_pending.size());
    }

private:
    using Command = Core::TOwnership<Core::ICommand>;

    Command TakeNext() {
        const Core::CAutoLock guard(m_lock);
        if (m_pending.empty()) return {};
        Command command = std::move(m_pending.front());
        m_pending.pop_front();
        return command;
    }

    mutable System::CCriticalSection m_lock;
    std::deque<Command> m_pending;
};

}  // namespace Quarn::Testing
