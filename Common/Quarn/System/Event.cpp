/*
 * Wraps two kinds of Windows event: a manual-reset one that lets every waiter through until Reset,
 * and an auto-reset one.
 */
#include "Quarn/System/Event.h"

#include "Quarn/System/Win32.h"

namespace Quarn::System {

CEvent::CEvent() : m_handle(CreateEventA(nullptr, /*bManualReset=*/TRUE, FALSE, nullptr)) {}

bool CEvent::Set() { return SetEvent(m_handle.get()); }

bool CEvent::Reset() { return ResetEvent(m_handle.get()); }

bool CEvent::Wait() { return WaitForHandle(m_handle, kWaitForever) != WAIT_FAILED; }

// Setting it several times before a wait still ends only one wait.
CWaitableEvent::CWaitableEvent() : m_handle(CreateEventA(nullptr, /*bManualReset=*/FALSE, FALSE, nullptr)) {}

bool CWaitableEvent::Set() { return SetEvent(m_handle.get()); }

bool CWaitableEvent::Wait(int milliseconds) { return WaitForHandle(m_handle, milliseconds) != WAIT_FAILED; }

}  // namespace Quarn::System
