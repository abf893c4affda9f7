#pragma once

#include "Quarn/GUI/WidgetInterfaces.h"

// From window handles to widgets. [the window's thread]

namespace Quarn::GUI {

/// The widget that the window has already, or null.
IWidget* FindWidget(HWND window);

/// The window's widget. A window that is not ours is subclassed by an adapter, which lives until the window is
/// destroyed or this module unloaded. Null when the handle is no window of this process.
IWidget* WidgetFromHandle(HWND window);

HWND GetTopLevelHandle(const IWidget& widget);
/// Whether the widget lies in the active window.
bool IsActiveTopLevel(const IWidget& widget);

/// Moves a child window, ours or not, under another parent.
void ReparentNativeWindow(HWND child, HWND parent);

}  // namespace Quarn::GUI
