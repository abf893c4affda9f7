#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Quarn/System/Win32.h"

// Picture files of the system's own formats, written byte by byte.

namespace Quarn::Testing {

inline std::string LittleEndian(std::uint32_t value, int bytes = 4) {
    std::string text;
    for (int i = 0; i < bytes; ++i, value >>= 8) text += static_cast<char>(value & 0xFF);
    return text;
}

struct CBmpLayout {
    enum class EHeader { Core = 12, Info = 40, V4 = 108, V5 = 124 };

    std::int32_t width;
    std::int32_t height;
    std::uint16_t bitsPerPixel;
    EHeader header = EHeader::Info;
    std::uint32_t compression = BI_RGB;
    /// What the header claims of run-length data; the size of the pixels given when negative.
    std::int64_t imageSize = -1;
};

/// The bytes of a bitmap header, without the file header: the depth's grey colour table follows it, and the three
/// masks of 5-6-5 bits when the compression is BI_BITFIELDS and the header has no room for them.
inline std::string MakeDibHeader(const CBmpLayout& layout, std::uint32_t imageSize) {
    std::string bytes;
    const bool isCore = layout.header == CBmpLayout::EHeader::Core;
    if (isCore) {
        bytes = LittleEndian(12) + LittleEndian(static_cast<std::uint32_t>(layout.width), 2) +
                LittleEndian(static_cast<std::uint32_t>(layout.height), 2) + LittleEndian(1, 2) +
                LittleEndian(layout.bitsPerPixel, 2);
    } else {
        const std::uint32_t headerSize = static_cast<std::uint32_t>(layout.header);
        bytes = LittleEndian(headerSize) + LittleEndian(static_cast<std::uint32_t>(layout.width)) +
                LittleEndian(static_cast<std::uint32_t>(layout.height)) + LittleEndian(1, 2) +
                LittleEndian(layout.bitsPerPixel, 2) + LittleEndian(layout.compression) + LittleEndian(imageSize);
        bytes.resize(headerSize, '\0');
    }
    const std::string masks = LittleEndian(0xF800) + LittleEndian(0x07E0) + LittleEndian(0x001F);
    if (layout.compression == BI_BITFIELDS) {
        if (layout.header == CBmpLayout::EHeader::Info) {
            bytes += masks;
        } else {
            bytes.replace(40, masks.size(), masks);
        }
    }
    if (layout.bitsPerPixel <= 8) {
        const int count = 1 << layout.bitsPerPixel;
        for (int i = 0; i < count; ++i) {
            const char grey = static_cast<char>(i * 255 / (count - 1));
            bytes += std::string(3, grey);
            if (!isCore) bytes += '\0';
        }
    }
    return bytes;
}

/// A BMP file of these pixels, as they are.
inline std::string MakeBmpFile(const CBmpLayout& layout, const std::string& pixels) {
    const auto imageSize = static_cast<std::uint32_t>(layout.imageSize < 0 ? pixels.size() : layout.imageSize);
    const std::string header = MakeDibHeader(layout, layout.compression == BI_RGB ? 0 : imageSize);
    const auto pixelsAt = static_cast<std::uint32_t>(14 + header.size());
    return "BM" + LittleEndian(pixelsAt + static_cast<std::uint32_t>(pixels.size())) + LittleEndian(0) +
           LittleEndian(pixelsAt) + header + pixels;
}

/// The bytes of a row of pixels of that depth, each of them set to `value`, padded to four bytes.
inline std::string MakeBmpRow(std::int32_t width, int bitsPerPixel, const std::string& pixel) {
    std::string row;
    if (bitsPerPixel >= 8) {
        for (std::int32_t x = 0; x < width; ++x) row += pixel;
    } else {
        row.assign((static_cast<std::size_t>(width) * bitsPerPixel + 7) / 8, pixel.at(0));
    }
    row.resize((row.size() + 3) / 4 * 4, '\0');
    return row;
}

/// The image of a black cursor: a bitmap header of twice the height, its two colours, and both masks, all zero.
inline std::string MakeBlackCursorImage(std::int32_t side, std::size_t bytesLess = 0) {
    std::string image = MakeDibHeader({side, 2 * side, 1}, 0);
    image.resize(image.size() + 2 * MakeBmpRow(side, 1, std::string(1, '\0')).size() * side - bytesLess, '\0');
    return image;
}

/// A cursor file of these images, each a PNG file or a bitmap header with its colours and its two masks.
inline std::string MakeCursorFile(const std::vector<std::string>& images, std::uint16_t type = 2) {
    std::string directory = LittleEndian(0, 2) + LittleEndian(type, 2) + LittleEndian(images.size(), 2);
    std::uint32_t at = static_cast<std::uint32_t>(6 + 16 * images.size());
    std::string data;
    for (const std::string& image : images) {
        directory += std::string{32, 32, 0, 0} + LittleEndian(1, 2) + LittleEndian(1, 2) +
                     LittleEndian(static_cast<std::uint32_t>(image.size())) + LittleEndian(at);
        at += static_cast<std::uint32_t>(image.size());
        data += image;
    }
    return directory + data;
}

/// A RIFF chunk: its four-letter type, its size, its bytes, and a byte of padding after an odd size.
inline std::string RiffChunk(const std::string& type, const std::string& bytes) {
    std::string chunk = type + LittleEndian(static_cast<std::uint32_t>(bytes.size())) + bytes;
    if (bytes.size() % 2 != 0) chunk += '\0';
    return chunk;
}

/// What the header of an animated cursor claims.
struct CAnimatedCursorLayout {
    std::uint32_t frames;
    std::uint32_t steps;
    std::uint32_t flags = 1;  ///< Its frames are cursor files.
};

/// An animated cursor of these frames, each a cursor file; `chunks` come between its header and its frames.
inline std::string MakeAnimatedCursorFile(const CAnimatedCursorLayout& layout, const std::vector<std::string>& frames,
                                          const std::string& chunks = "") {
    const std::string header = LittleEndian(36) + LittleEndian(layout.frames) + LittleEndian(layout.steps) +
                               std::string(16, '\0') + LittleEndian(10) + LittleEndian(layout.flags);
    std::string icons = "fram";
    for (const std::string& frame : frames) icons += RiffChunk("icon", frame);
    return RiffChunk("RIFF", "ACON" + RiffChunk("anih", header) + chunks + RiffChunk("LIST", icons));
}

}  // namespace Quarn::Testing
