#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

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

/// The frames of an animated cursor. The system makes three GDI objects of each and takes some 0.3 ms for it, so that
/// this many hold 768 of the 10,000 objects that a process has and load in some 80 ms. Animations that users draw
/// have a few dozen frames, rarely more than a hundred.
inline constexpr std::uint32_t kMaxCursorFrames = 256;
/// The pixels of all the images of all the frames of an animated cursor, which the system decodes at some 50 ns a
/// pixel: 64 frames of 256 x 256, or 256 frames of 128 x 128. Animations that users draw have frames of 32 to 128
/// pixels a side, or of several sizes up to that, some 1,500,000 pixels in all at most.
inline constexpr std::int64_t kMaxCursorPixels = std::int64_t{1} << 22;

/// Where the frames of an animated cursor lie in its file, and what its steps show for how long.
struct CAnimatedCursorLayout {
    struct CFrame {
        std::uint64_t at = 0;  ///< A cursor file of its own, of these bytes.
        std::uint64_t size = 0;
    };
    struct CStep {
        std::uint32_t frame = 0;
        std::uint32_t jiffies = 0;  ///< Sixtieths of a second.
    };

    std::vector<CFrame> frames;
    std::vector<CStep> steps;  ///< As many as its header claims, which may be none.
};

/// A cursor or icon file, and each image that it holds: a PNG file or a bitmap header with its colours and two masks.
/// Or an animated cursor: its chunks, each frame that it claims, each a cursor file, and the frames that its steps
/// show; no more than `kMaxCursorFrames` frames, and no more than `kMaxCursorPixels` in all. The layout, when given,
/// is filled for a sound animated cursor and left empty for any other file.
bool IsSoundCursorFile(const char* path, CAnimatedCursorLayout* animation = nullptr);

}  // namespace Quarn::Graphics
