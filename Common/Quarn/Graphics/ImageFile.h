#pragma once

#include <cstdint>

#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Types.h"

// Each loader gives a DIB section with premultiplied colours, or null for a file that it cannot open or decode, that
// claims more than it holds, or whose picture has more than `kMaxImagePixels`.

namespace Quarn::Graphics {

/// A little more than the pixels of a 4K display, four times those of a full-HD window, and 32 MB at 32 bits: a skin's
/// picture, even a long strip of frames, needs no more. An image, its mask and the two merged stay within 100 MB.
inline constexpr std::int64_t kMaxImagePixels = std::int64_t{1} << 23;

/// Chooses the loader by the extension: ".png" in any case, or anything else.
TGdiObject<HBITMAP> LoadImageFile(const char* path, bool& hasAlpha);

/// Always 32 bits deep. Has alpha when some pixel is not opaque.
TGdiObject<HBITMAP> LoadPNGFile(const char* path, bool& hasAlpha);

/// A 32-bit file has alpha, unless every pixel's alpha is 0: such a file, and a 24-bit one, is 32 bits deep and opaque.
/// The others keep their depth.
TGdiObject<HBITMAP> LoadBitmapFile(const char* path, bool& hasAlpha);

}  // namespace Quarn::Graphics
