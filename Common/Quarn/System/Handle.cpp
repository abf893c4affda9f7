/*
 * Closes kernel handles for CHandle and waits on them, passing any negative time-out to the system
 * as INFINITE.
 */
#include "Quarn/System/Handle.h"

#include "Quarn/System/Win32.h"

namespace Quarn::System {

void CHandleCloser::operator()(void* handle) const { CloseHandle(handle); }

unsigned long WaitForHandle(const CHandle& handle, int milliseconds) {
    return WaitForSingleObject(handle.get(), milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds));
}

}  // namespace Quarn::System
