#include "Quarn/GUI/Native/TimerProvider.h"

#include <algorithm>

#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

void Win32StartTimer(HWND window, const Core::ICommand* command, int milliseconds) {
    if (window) SetTimer(window, reinterpret_cast<UINT_PTR>(command), std::max(milliseconds, 0), nullptr);
}

void Win32StopTimer(HWND window, const Core::ICommand* command) {
    if (window) KillTimer(window, reinterpret_cast<UINT_PTR>(command));
}

}  // namespace Quarn::GUI
