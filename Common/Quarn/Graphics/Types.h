#pragma once

#include "Quarn/Core/Geometry.h"

// GDI's handle types, declared the way Windows declares them, so that our interfaces need none of its headers.
struct HBITMAP__;
struct HDC__;
struct HFONT__;
struct HRGN__;
using HBITMAP = HBITMAP__*;
using HDC = HDC__*;
using HFONT = HFONT__*;
using HRGN = HRGN__*;

namespace Quarn::Graphics {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

}  // namespace Quarn::Graphics
