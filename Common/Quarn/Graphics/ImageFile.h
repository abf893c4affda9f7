#pragma once

#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Types.h"

// Each loader gives a DIB section with premultiplied colours, or null for a file that it cannot open or decode.

namespace Quarn::Graphics {

/// Chooses the loader by the extension: ".png" in any case, or anything else.
TGdiObject<HBITMAP> LoadImageFile(const char* path, bool& hasAlpha);

/// Always 32 bits deep. Has alpha when some pixel is not opaque.
TGdiObject<HBITMAP> LoadPNGFile(const char* path, bool& hasAlpha);

/// A 32-bit file has alpha, a 24-bit file becomes 32 bits deep and opaque, and the others keep their depth.
TGdiObject<HBITMAP> LoadBitmapFile(const char* path, bool& hasAlpha);

}  // namespace Quarn::Graphics
