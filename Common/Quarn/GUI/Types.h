#pragma once

#include "Quarn/Core/Geometry.h"

// The window system's handle types, declared the way Windows declares them, so that our interfaces need none of its
// headers.
struct HICON__;
struct HINSTANCE__;
struct HWND__;
using HCURSOR = HICON__*;
using HINSTANCE = HINSTANCE__*;
using HWND = HWND__*;

namespace Quarn::GUI {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

}  // namespace Quarn::GUI
