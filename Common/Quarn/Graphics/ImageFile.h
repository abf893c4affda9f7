#pragma once

#include <cstdint>
#include <memory>
#include <vector>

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

/// Decodes a PNG file held in memory a row at a time, from the top, into the pixels that `LoadPNGFile` gives before it
/// premultiplies them: 0xAARRGGBB, opaque where the file has no alpha. Only a file whose rows follow one another (not
/// interlaced) and that holds at most `kMaxImagePixels` is read; the caller checks the file's soundness first
/// (`IsSoundPngFile`). [one thread at a time]
class CPngRowReader {
public:
    /// The reader shares the bytes, which must not change.
    explicit CPngRowReader(std::shared_ptr<const std::vector<std::uint8_t>> bytes);
    CPngRowReader(const CPngRowReader&) = delete;
    CPngRowReader& operator=(const CPngRowReader&) = delete;
    ~CPngRowReader();

    /// Whether the header was read, and the rows can be: false after any failure.
    bool IsReady() const;
    C2DSize GetSize() const;
    /// Whether the file can have pixels that are not opaque: an alpha channel, or a transparent colour.
    bool HasAlphaChannel() const;
    /// The row that `ReadRows` fills first.
    int GetNextRow() const;
    /// Fills each of the next `count` rows, `rows[0]` first, with a row of `GetSize().width` pixels. False on a failure
    /// and past the last row.
    bool ReadRows(std::uint32_t* const* rows, int count);

private:
    struct CState;
    std::unique_ptr<CState> m_state;
};

}  // namespace Quarn::Graphics
