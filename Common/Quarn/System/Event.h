#pragma once

#include "Quarn/System/Handle.h"

// Signals between threads. Both kinds start unset, and their operations are false only when the system call fails.

namespace Quarn::System {

/// Stays set until it is reset. [any thread]
class CEvent {
public:
    CEvent();

    bool Set();
    bool Reset();
    bool Wait();

private:
    CHandle m_handle;
};

/// Is reset by the wait that it ends. [any thread]
class CWaitableEvent {
public:
    CWaitableEvent();

    bool Set();
    /// Also true after a time-out.
    bool Wait(int milliseconds);

private:
    CHandle m_handle;
};

}  // namespace Quarn::System
