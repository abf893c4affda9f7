#pragma once

#include "Quarn/GUI/Types.h"

namespace Quarn::GUI {

/// The numbers are the system's.
enum class EMessageBoxIcon : unsigned { None = 0, Error = 16, Warning = 48, Information = 64 };

/// Shows the text with an OK button, and dispatches messages until it is closed. The owner may be null. [GUI thread]
void ShowMessageBox(HWND owner, const char* text, const char* caption, EMessageBoxIcon icon);

}  // namespace Quarn::GUI
