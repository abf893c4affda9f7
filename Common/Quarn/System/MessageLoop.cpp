/*
 * Runs commands and timers on one worker thread. Callers append to a locked queue and set the wake
 * event; Run tries one command and one timer per pass and sleeps only when it found neither.
 * InvokeAndWait keeps a completion on its own stack and blocks until Finish reports whether the
 * command ran. Stop ends the thread but keeps the queue, whereas destruction or a failed start
 * empties it and refuses more.
 */
#include "Quarn/System/MessageLoop.h"
#include "Quarn/System/AllocationGuard.h"

namespace Quarn::System {

using Core::CAutoLock;
using Core::ICommand;

CMessageLoop::CMessageLoop() : m_thread(Core::MakeCommand([this] { Run(); })) {}

CMessageLoop::~CMessageLoop() {
    Stop();
    RefuseCommands();
}

bool CMessageLoop::Start() {
    // On the loop's own thread raising the flag again is enough, as Run is still going and checks
    // it before its next pass.
    if (m_keepRunning || IsCurrentThread()) {
        m_keepRunning = true;
        return true;
    }

    // A loop that has stopped itself may still be in its last pass.
    Stop();
    SetRefusing(false);
    m_keepRunning = true;
    if (StartThread()) return m_started.Wait(kWaitForever);

    m_keepRunning = false;
    RefuseCommands();
    return false;
}

void CMessageLoop::Stop() {
    m_keepRunning = false;
    m_wake.Set();
    // A wait on the loop's own thread would never end.
    if (m_thread.GetThreadId() != 0 && !IsCurrentThread()) m_thread.Wait(kWaitForever);
}

bool CMessageLoop::InvokeAndWait(ICommand* command, bool handOver) {
    Core::TOwnership<ICommand> held(command, handOver);
    // Queued from here, the command would need the very thread that is blocked waiting for it.
    if (IsCurrentThread()) {
        held->Execute();
        return true;
    }

    if (WasKilled()) return false;

    Completion completion;
    if (!Enqueue({std::move(held), &completion})) return false;
    completion.done.Wait();
    return completion.ran;
}

bool CMessageLoop::InvokeAsync(ICommand* command, bool handOver) { return Enqueue({{command, handOver}, nullptr}); }

void CMessageLoop::AddTimer(int milliseconds, ICommand* command) {
    if (!command) return;
    m_timers.Add(milliseconds, *command);
    m_wake.Set();
}

void CMessageLoop::RemoveTimer(ICommand*& command, bool destroy) {
    m_timers.Remove(command);
    Core::DestroyIf(destroy, command);
}

void CMessageLoop::QueuedCommand::Finish(bool ran) {
    // First, because an owned command may refer to the stack of the thread that waits.
    command.Reset();
    if (!completion) return;
    completion->ran = ran;
    // Must be last: once this is set, the waiting thread may return and its stack, with the
    // completion, is gone.
    completion->done.Set();
}

bool CMessageLoop::WasKilled() {
    // The flag is read again because a loop that ends by itself clears it before its thread ends.
    return m_running && m_thread.HasEnded() && m_running;
}

void CMessageLoop::Run() {
    m_running = true;
    m_started.Set();
    while (m_keepRunning) {
        const bool ranCommand = RunNextCommand();
        const bool ranTimer = m_timers.RunNextDueTimer();
        // A wake set after the two checks is not lost, because the event stays set until a wait
        // takes it.
        if (!ranCommand && !ranTimer) m_wake.Wait(m_timers.CollectDueTimers());
    }
    m_running = false;
}

bool CMessageLoop::RunNextCommand() {
    auto item = Dequeue();
    if (!item) return false;
    // Running out of memory gives false, which Finish passes on to whoever waits, and the loop
    // goes on.
    const bool ran = GuardAllocation("running a command on a worker thread", [&] { item->command->Execute(); });
    item->Finish(ran);
    return true;
}

bool CMessageLoop::Enqueue(QueuedCommand item) {
    const CAutoLock guard(m_queueLock);
    if (m_refusing) return false;
    m_queue.push_back(std::move(item));
    m_wake.Set();
    return true;
}

std::optional<CMessageLoop::QueuedCommand> CMessageLoop::Dequeue() {
    const CAutoLock guard(m_queueLock);
    if (m_queue.empty()) return std::nullopt;
    QueuedCommand item = std::move(m_queue.front());
    m_queue.pop_front();
    return item;
}

void CMessageLoop::SetRefusing(bool refusing) {
    const CAutoLock guard(m_queueLock);
    m_refusing = refusing;
}

void CMessageLoop::RefuseCommands() {
    // Refusing comes before the draining, so no command can slip in behind it and leave its caller
    // waiting.
    SetRefusing(true);
    while (auto item = Dequeue()) item->Finish(false);
}

}  // namespace Quarn::System
