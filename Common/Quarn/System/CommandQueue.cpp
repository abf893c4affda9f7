/*
 * A first-in, first-out queue whose lock covers the list but not the running of a command, so a
 * slow command does not hold up Push.
 */
#include "Quarn/System/CommandQueue.h"

namespace Quarn::System {

void CCommandQueue::Push(Core::TOwnership<Core::ICommand> command) {
    const Core::CAutoLock guard(m_lock);
    // Null is dropped here, so an empty result from Pop means an empty queue.
    if (command) m_commands.push_back(std::move(command));
}

bool CCommandQueue::RunNext() {
    const auto command = Pop();
    if (!command) return false;
    command->Execute();
    return true;
}

int CCommandQueue::GetCount() const {
    const Core::CAutoLock guard(m_lock);
    return static_cast<int>(m_commands.size());
}

Core::TOwnership<Core::ICommand> CCommandQueue::Pop() {
    const Core::CAutoLock guard(m_lock);
    if (m_commands.empty()) return {};
    auto command = std::move(m_commands.front());
    m_commands.pop_front();
    return command;
}

}  // namespace Quarn::System
