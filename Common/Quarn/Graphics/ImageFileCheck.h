#pragma once

#include <cstdio>

// The decoders of the system read what a file's headers claim, wherever the file ends, and allocate the whole picture
// before they read a pixel. So a picture file is read here first, header by header: it is sound when it holds every
// byte that its headers claim, in formats that its decoder knows, and no more pixels than `kMaxImagePixels`. Nothing
// is decoded here, and no more is read than the headers, the run-length codes and the steps of an animation.
// [any thread]

namespace Quarn::Graphics {

/// A BMP file of any header (core, info, v4, v5) and coding (plain, masks, run-length).
bool IsSoundBitmapFile(const char* path);

/// A PNG file, whose chunks must be whole, and whose image data must be enough to unpack to all its rows. Leaves the
/// file at its start, for the decoder.
bool IsSoundPngFile(std::FILE* file);

/// A cursor or icon file, and each image that it holds: a PNG file or a bitmap header with its colours and two masks.
/// Or an animated cursor: its chunks, each frame that it claims, each a cursor file, and the frames that its steps
/// show.
bool IsSoundCursorFile(const char* path);

}  // namespace Quarn::Graphics
