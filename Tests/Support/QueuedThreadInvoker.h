#pragma once

#include "Quarn/System/CommandQueue.h"
#include "Quarn/System/ThreadInvoker.h"

namespace Quarn::Testing {

/// An invoker without a thread: a command that is waited for runs at once, a posted one when the test says so.
class CQueuedThreadInvoker : public System::IThreadInvoker {
public:
    bool InvokeAndWait(Core::ICommand* command, bool handOver) override {
        const Core::TOwnership<Core::ICommand> held(command, handOver);
        held->Execute();
        return true;
    }

    bool InvokeAsync(Core::ICommand* command, bool handOver) override {
        m_pending.Push({command, handOver});
        return true;
    }

    /// Runs the posted commands, and those that they post, and returns their number.
    int RunPending() {
        int count = 0;
        while (m_pending.RunNext()) ++count;
        return count;
    }

    int GetPendingCount() const { return m_pending.GetCount(); }

private:
    System::CCommandQueue m_pending;
};

}  // namespace Quarn::Testing
