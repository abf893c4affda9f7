/*
 * Shows a system message box with one OK button, holding an activation context for as long as it
 * is open.
 */
#include "Quarn/GUI/Dialogs/MessageBox.h"

#include "Quarn/GUI/Native/Module.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

void ShowMessageBox(HWND owner, const char* text, const char* caption, EMessageBoxIcon icon) {
    const CScopedActivationContext context;
    MessageBoxA(owner, text, caption, MB_OK | static_cast<UINT>(icon));
}

}  // namespace Quarn::GUI
