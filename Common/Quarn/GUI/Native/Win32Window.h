#pragma once

#include <cstdint>
#include <string>

#include "Quarn/GUI/Types.h"

// Operations on a bare window handle, ours or the host's. With a handle that is no window they do nothing, or answer
// false or zeros. [the window's thread]

namespace Quarn::GUI {

enum class EStyleKind { Plain, Extended };

/// Whether any of the flags is set.
bool Win32HasStyle(HWND window, unsigned long flags, EStyleKind kind = EStyleKind::Plain);
void Win32SetStyle(HWND window, unsigned long flags, bool set, EStyleKind kind = EStyleKind::Plain);
bool Win32IsChildWindow(HWND window);

/// The window itself or its first ancestor that is not a child window.
HWND Win32GetTopLevelWindow(HWND window);

/// On the screen, frame included.
C2DRectangle Win32GetWindowRect(HWND window);
/// The client area, relative to the window's outer top left corner.
C2DRectangle Win32GetClientArea(HWND window);
C2DSize Win32GetClientSize(HWND window);
/// The outer top left corner in the parent's client area; on the screen for a top-level window.
C2DPoint Win32GetPositionInParent(HWND window);
/// Carries a point from one window's client area to another's. Null stands for the screen.
C2DPoint Win32MapPoint(const C2DPoint& point, HWND from, HWND to);

/// `position` is in the coordinates of Win32GetPositionInParent.
void Win32MoveWindowTo(HWND window, const C2DPoint& position);
void Win32MoveWindowBy(HWND window, const C2DPoint& delta);
/// Leaves a top-level window where it is.
void Win32MoveChildWindowBy(HWND window, const C2DPoint& delta);
/// Sets the outer size.
void Win32ResizeWindow(HWND window, const C2DSize& size);
/// `after` is the window to lie just below, or one of the system's HWND_TOP and HWND_TOPMOST.
void Win32SetZOrder(HWND window, HWND after);

/// Makes a top-level window layered with that opacity, or, for an opacity of 1, no longer layered.
void Win32SetWindowOpacity(HWND window, float opacity);

std::string Win32GetWindowText(HWND window);

/// For WM_CREATE, the last argument of CreateWindowEx; null for every other message.
void* Win32GetCreationParameter(unsigned message, std::intptr_t lParam);

/// The window's answer to WM_NCHITTEST for a point of its client area.
int Win32HitTest(HWND window, const C2DPoint& point);

/// Only its own thread can destroy a window. From another, the window is cut loose from our code, which may be
/// unloaded before that thread gets to it, and asked to close. [any thread]
void Win32DestroyWindow(HWND window);

/// The pointer that SetObjectProperty stored under that name. Null when there is none, and for the windows of other
/// processes, whose pointers mean nothing here.
void* GetObjectProperty(HWND window, const char* name);
/// A null object removes the property.
void SetObjectProperty(void* object, HWND window, const char* name);

/// What SetObjectProperty stored, as far as this module knows without asking the system's server: null for the windows
/// of others, such as another copy of the framework in the process, and for some of ours. [any thread]
void* FindKnownObjectProperty(HWND window, const char* name);
/// Whether this module's SetObjectProperty has given a window under `parent`, other than `except`, a property that it
/// still has; true also when that can no longer be known. [any thread]
bool HasObjectPropertyChild(HWND parent, HWND except);

bool Win32IsWindowOfThisProcess(HWND window);
bool Win32IsWindowOfThisThread(HWND window);

}  // namespace Quarn::GUI
