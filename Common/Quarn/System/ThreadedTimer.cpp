/*
 * Carries timer ticks from the provider's thread to the target's. Each command gets one adapter,
 * which is what the provider's timer calls; the adapter posts a delivery that refers to it only
 * weakly. The map owns the adapters, so taking one out also disarms deliveries that are still
 * queued. CThreadedTimer uses a message loop of its own as the provider and starts or stops it
 * with the enabled state.
 */
#include "Quarn/System/ThreadedTimer.h"

#include <atomic>

namespace Quarn::System {

using Core::ICommand;

class CTimerWithThreadSynchronization::CThreadSyncCommandAdapter
    : public ICommand,
      public std::enable_shared_from_this<CThreadSyncCommandAdapter> {
public:
    CThreadSyncCommandAdapter(ICommand& command, IThreadInvoker& target) : m_command(command), m_target(target) {}

    /// [the provider's thread]
    void Execute() override {
        // While a delivery is outstanding, 16 ticks are dropped and the 17th is posted all the
        // same, which starts the count again.
        if (!m_delivered && m_dropped < kMaxDroppedTicks) {
            ++m_dropped;
            return;
        }
        m_delivered = false;
        m_dropped = 0;
        m_target.Post([adapter = weak_from_this()] { Deliver(adapter); });
    }

private:
    static constexpr int kMaxDroppedTicks = 16;

    /// [the target's thread]
    static void Deliver(const std::weak_ptr<CThreadSyncCommandAdapter>& weakAdapter) {
        auto adapter = weakAdapter.lock();
        if (!adapter) return;
        // Marked before the command runs, because the command may remove its timer and with it the
        // adapter.
        adapter->m_delivered = true;
        ICommand& command = adapter->m_command;
        // The command may remove its timer and then pump messages: the ticks among them must find the adapter gone.
        adapter.reset();
        command.Execute();
    }

    ICommand& m_command;
    IThreadInvoker& m_target;
    std::atomic<bool> m_delivered = true;
    int m_dropped = 0;
};

CTimerWithThreadSynchronization::CTimerWithThreadSynchronization(ITimerProvider& provider, IThreadInvoker& target)
    : m_provider(provider), m_target(target) {}

CTimerWithThreadSynchronization::~CTimerWithThreadSynchronization() {
    for (const auto& [command, adapter] : m_adapters) m_provider.StopTimer(*adapter);
}

void CTimerWithThreadSynchronization::AddTimer(int milliseconds, ICommand* command) {
    if (!command) return;
    // A command that is added again keeps its adapter, so the provider sees the same pointer with
    // a new period.
    auto& adapter = m_adapters[command];
    if (!adapter) adapter = std::make_shared<CThreadSyncCommandAdapter>(*command, m_target);
    m_provider.AddTimer(milliseconds, adapter.get());
}

void CTimerWithThreadSynchronization::RemoveTimer(ICommand*& command, bool destroy) {
    // The extracted node keeps the adapter alive until StopTimer has returned.
    if (const auto removed = m_adapters.extract(command)) m_provider.StopTimer(*removed.mapped());
    Core::DestroyIf(destroy, command);
}

void CThreadedTimer::ApplyEnabledState() {
    if (IsEnabled()) {
        m_loop.Start();
    } else {
        m_loop.Stop();
    }
}

}  // namespace Quarn::System
