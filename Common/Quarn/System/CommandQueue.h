#pragma once

#include <deque>

#include "Quarn/Core/Command.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/System/CriticalSection.h"

namespace Quarn::System {

/// Commands that wait for their turn. Those left at destruction are not run. [any thread]
class CCommandQueue {
public:
    void Push(Core::TOwnership<Core::ICommand> command);
    /// Runs the oldest command, outside the queue's lock; false when there is none.
    bool RunNext();
    int GetCount() const;

private:
    Core::TOwnership<Core::ICommand> Pop();

    mutable CCriticalSection m_lock;
    std::deque<Core::TOwnership<Core::ICommand>> m_commands;
};

}  // namespace Quarn::System
