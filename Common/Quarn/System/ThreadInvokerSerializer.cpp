/*
 * Queues asynchronous commands and drains the queue under a run lock, either on a timer tick or on
 * demand through RunPending. An atomic flag records whether the timer is registered, so that
 * repeated calls of Start or Stop have no further effect.
 */
#include "Quarn/System/ThreadInvokerSerializer.h"

namespace Quarn::System {

CThreadInvokerSerializer::CThreadInvokerSerializer(IThreadInvoker& directInvoker, ITimerProvider& timerProvider)
    : m_directInvoker(directInvoker), m_timerProvider(timerProvider) {}

CThreadInvokerSerializer::~CThreadInvokerSerializer() {
    Stop();
    // A tick that is running on another thread holds this lock; with the flag already cleared it
    // leaves its loop after the current command.
    const Core::CAutoLock waitForRunningCommand(m_runLock);
}

bool CThreadInvokerSerializer::InvokeAndWait(Core::ICommand* command, bool handOver) {
    return m_directInvoker.InvokeAndWait(command, handOver);
}

bool CThreadInvokerSerializer::InvokeAsync(Core::ICommand* command, bool handOver) {
    m_pending.Push({command, handOver});
    return true;
}

void CThreadInvokerSerializer::Start() {
    if (!m_registered.exchange(true)) m_timerProvider.AddTimer(m_refreshTime, this);
}

void CThreadInvokerSerializer::Stop() {
    if (m_registered.exchange(false)) m_timerProvider.StopTimer(*this);
}

void CThreadInvokerSerializer::RunPending() {
    const Core::CAutoLock guard(m_runLock);
    while (m_pending.RunNext()) continue;
}

void CThreadInvokerSerializer::SetRefreshTime(int milliseconds) {
    // The new period is stored even while no timer is registered, and the next Start uses it.
    if (std::exchange(m_refreshTime, milliseconds) == milliseconds || !m_registered) return;
    Stop();
    Start();
}

void CThreadInvokerSerializer::Execute() {
    // The flag is read before each command, so a command that calls Stop leaves the rest queued.
    const Core::CAutoLock guard(m_runLock);
    while (m_registered && m_pending.RunNext()) continue;
}

}  // namespace Quarn::System
