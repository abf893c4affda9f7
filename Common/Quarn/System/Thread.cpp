/*
 * Starts a platform thread whose entry function receives the object itself and calls the stored
 * routine with its parameter. A command thread passes itself as that parameter and executes its
 * command from there.
 */
#include "Quarn/System/Thread.h"

#include "Quarn/System/Win32.h"

namespace Quarn::System {

bool CThread::Start() {
    // Suspended, so that the routine finds its id in place when it asks whether it is on this thread.
    DWORD id = 0;
    CHandle handle(CreateThread(nullptr, 0, &Enter, this, CREATE_SUSPENDED, &id));
    // A refused thread leaves 0, which is no thread's id, so IsCurrentThread is then false
    // everywhere.
    m_id = handle ? id : 0;
    m_handle = std::move(handle);
    if (!m_handle) return false;
    ResumeThread(m_handle.get());
    return true;
}

bool CThread::Terminate() { return TerminateThread(m_handle.get(), 0); }

unsigned long CThread::Wait(int milliseconds) { return WaitForHandle(m_handle, milliseconds); }

// A wait of zero only polls.
bool CThread::HasEnded() { return Wait(0) == WAIT_OBJECT_0; }

bool CThread::IsCurrentThread() const { return m_id == GetCurrentThreadId(); }

unsigned long __stdcall CThread::Enter(void* thread) {
    const auto* self = static_cast<const CThread*>(thread);
    return self->m_routine && self->m_routine(self->m_parameter);
}

// The base merely stores the pointer, so it can be passed before m_command is constructed.
CCommandThread::CCommandThread(std::unique_ptr<Core::ICommand> command)
    : CThread(&RunCommand, this), m_command(std::move(command)) {}

bool CCommandThread::RunCommand(void* thread) {
    static_cast<CCommandThread*>(thread)->m_command->Execute();
    return false;
}

}  // namespace Quarn::System
