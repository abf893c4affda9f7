#pragma once

#include <atomic>

#include "Quarn/Core/ScopedListener.h"

namespace Quarn::Testing {

/// Counts how often an event fires or, used as a command, how often it is run.
class CEventCounter : public Core::ICommand {
public:
    CEventCounter() = default;
    explicit CEventCounter(Core::IEventProvider& event) : m_registration(event, *this) {}

    void Execute() override { ++m_count; }

    int GetCount() const { return m_count; }
    /// The count, which then starts over.
    int TakeCount() { return m_count.exchange(0); }

private:
    std::atomic<int> m_count = 0;
    Core::CScopedListener m_registration;
};

}  // namespace Quarn::Testing
