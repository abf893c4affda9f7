#pragma once

#include "Quarn/Core/SingletonInstance.h"
#include "Quarn/System/MessageLoop.h"
#include "Quarn/System/TimerSerializer.h"

namespace Quarn::System {

/// A message loop that runs for as long as it lives.
class CMessageLoopThread : public CMessageLoop {
public:
    CMessageLoopThread() { Start(); }
    ~CMessageLoopThread() override { Stop(); }  // before the serializer goes

    /// Serves many timers from one timer of this loop. [the loop's thread]
    CTimerSerializer& GetTimerSerializer() { return m_timerSerializer; }

private:
    CTimerSerializer m_timerSerializer{*this};
};

/// A share in the worker thread that all plug-in instances of the process have in common. Each share belongs to one
/// thread; the shares of all threads meet under the singleton's lock. [any thread]
using CSharedWorkerThread = Core::TSingletonInstance<CMessageLoopThread, CCriticalSection>;

}  // namespace Quarn::System
