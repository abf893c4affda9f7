#include "Quarn/Graphics/ImageFileCheck.h"

#include <io.h>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "Quarn/Graphics/ImageFile.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {
namespace {

/// Bytes [at, at + size) of a file.
struct SPart {
    std::uint64_t at = 0;
    std::uint64_t size = 0;

    std::uint64_t End() const { return at + size; }
};

/// A file kept open, of which parts are read, never past its end. Its start is read once, in one block: every header
/// of a small file lies there, and each seek of the C library's file costs a call to the system.
class CFileBytes {
public:
    explicit CFileBytes(const char* path) : m_owned(path ? std::fopen(path, "rb") : nullptr), m_file(m_owned.get()) {
        ReadStart();
    }
    /// The file stays open when this object dies.
    explicit CFileBytes(std::FILE* file) : m_file(file) { ReadStart(); }

    SPart Whole() const { return {0, m_size}; }

    /// False when the file does not reach that far.
    bool Read(std::uint64_t at, std::span<std::uint8_t> bytes) const {
        if (!m_file || at > m_size || bytes.size() > m_size - at) return false;
        if (at + bytes.size() <= m_start.size()) {
            std::copy_n(m_start.begin() + static_cast<std::ptrdiff_t>(at), bytes.size(), bytes.begin());
            return true;
        }
        return _fseeki64(m_file, static_cast<std::int64_t>(at), SEEK_SET) == 0 &&
               std::fread(bytes.data(), 1, bytes.size(), m_file) == bytes.size();
    }

private:
    struct CCloser {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    static constexpr std::size_t kStartSize = 64 * 1024;

    void ReadStart() {
        if (!m_file) return;
        m_size = static_cast<std::uint64_t>(std::max<std::int64_t>(0, _filelengthi64(_fileno(m_file))));
        m_start.resize(static_cast<std::size_t>(std::min<std::uint64_t>(m_size, kStartSize)));
        if (_fseeki64(m_file, 0, SEEK_SET) != 0 ||
            std::fread(m_start.data(), 1, m_start.size(), m_file) != m_start.size()) {
            m_start.clear();
        }
    }

    std::unique_ptr<std::FILE, CCloser> m_owned;
    std::FILE* m_file;
    std::uint64_t m_size = 0;
    std::vector<std::uint8_t> m_start;
};

std::uint32_t ReadLittle(const std::uint8_t* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = count; i-- > 0;) value = value << 8 | bytes[i];
    return value;
}

std::uint32_t ReadBig32(const std::uint8_t* bytes) {
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

std::int64_t GetRowBytes(std::int64_t width, int bitsPerPixel) { return (width * bitsPerPixel + 31) / 32 * 4; }

constexpr std::uint32_t kCoreHeaderSize = 12;
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint64_t kFileHeaderSize = 14;
/// The system's decoders read no more colours than this, whatever the header says.
constexpr std::uint32_t kMaxColors = 256;

/// What a bitmap header claims.
struct SDibLayout {
    std::int64_t width = 0;
    std::int64_t height = 0;  ///< Positive, whichever way the rows go.
    int bitsPerPixel = 0;
    std::uint32_t compression = BI_RGB;
    std::uint32_t imageSize = 0;
    std::uint64_t ownSize = 0;     ///< Of the header alone.
    std::uint64_t headerSize = 0;  ///< With the masks and the colour table.

    bool IsRunLength() const { return compression == BI_RLE8 || compression == BI_RLE4; }
    /// What the pixels take in the file.
    std::uint64_t GetPixelBytes() const {
        return IsRunLength() ? imageSize : static_cast<std::uint64_t>(GetRowBytes(width, bitsPerPixel) * height);
    }
};

bool HasKnownCoding(const SDibLayout& layout, bool isBottomUp) {
    switch (layout.compression) {
        case BI_RGB: {
            constexpr std::array kDepths = {1, 4, 8, 16, 24, 32};
            return std::ranges::find(kDepths, layout.bitsPerPixel) != kDepths.end();
        }
        case BI_RLE8: return layout.bitsPerPixel == 8 && isBottomUp;
        case BI_RLE4: return layout.bitsPerPixel == 4 && isBottomUp;
        case BI_BITFIELDS: return layout.bitsPerPixel == 16 || layout.bitsPerPixel == 32;
        default: return false;
    }
}

/// The header at the start of the part with its masks and colours, when the part holds them all and they describe a
/// picture of a known coding. The header of an icon's image gives twice its height, for its two masks.
std::optional<SDibLayout> ReadDibLayout(const CFileBytes& file, SPart part, bool isIconImage = false) {
    std::array<std::uint8_t, kInfoHeaderSize> header{};
    if (part.size < kCoreHeaderSize || !file.Read(part.at, std::span(header).first(kCoreHeaderSize))) return {};
    const std::uint32_t size = ReadLittle(header.data(), 4);
    SDibLayout layout;
    std::uint64_t colors = 0;
    std::uint64_t colorBytes = sizeof(RGBQUAD);
    bool isBottomUp = true;
    if (size == kCoreHeaderSize) {
        layout.width = ReadLittle(&header[4], 2);
        layout.height = ReadLittle(&header[6], 2);
        layout.bitsPerPixel = static_cast<int>(ReadLittle(&header[10], 2));
        layout.headerSize = size;
        colorBytes = sizeof(RGBTRIPLE);
    } else {
        if (size < kInfoHeaderSize || size > part.size || !file.Read(part.at, header)) return {};
        layout.width = static_cast<std::int32_t>(ReadLittle(&header[4], 4));
        const std::int64_t height = static_cast<std::int32_t>(ReadLittle(&header[8], 4));
        isBottomUp = height > 0;
        layout.height = isBottomUp ? height : -height;
        layout.bitsPerPixel = static_cast<int>(ReadLittle(&header[14], 2));
        layout.compression = ReadLittle(&header[16], 4);
        layout.imageSize = ReadLittle(&header[20], 4);
        colors = std::min(ReadLittle(&header[32], 4), kMaxColors);
        const std::uint64_t masks = layout.compression == BI_BITFIELDS ? 3 * sizeof(DWORD) : 0;
        layout.headerSize = std::max<std::uint64_t>(size, kInfoHeaderSize + masks);
    }
    layout.ownSize = size;
    if (isIconImage) layout.height = (layout.height + 1) / 2;
    if (colors == 0 && layout.bitsPerPixel <= 8) colors = std::uint64_t{1} << std::max(layout.bitsPerPixel, 0);
    layout.headerSize += colors * colorBytes;

    if (layout.width <= 0 || layout.height <= 0 || layout.width * layout.height > kMaxImagePixels) return {};
    if (!HasKnownCoding(layout, isBottomUp) || layout.headerSize > part.size) return {};
    return layout;
}

/// Reads a part of a file byte by byte, a block at a time, so that a long part takes no more memory than a short one.
class CByteReader {
public:
    CByteReader(const CFileBytes& file, SPart part) : m_file(file), m_next(part.at), m_left(part.size) {}

    std::uint64_t GetLeft() const { return m_left; }
    bool HasFailed() const { return m_failed; }

    /// One of the bytes that are left; 0 when the file could not be read.
    std::uint8_t Next() {
        if (m_at == m_filled) Fill();
        --m_left;
        return m_at < m_filled ? m_block[m_at++] : 0;
    }

    template <std::size_t Count>
    std::array<std::uint8_t, Count> Next() {
        std::array<std::uint8_t, Count> bytes{};
        for (std::uint8_t& byte : bytes) byte = Next();
        return bytes;
    }

    /// Passes over bytes that are left, reading none of those that it has not read yet.
    void Skip(std::uint64_t count) {
        count = std::min(count, m_left);
        const auto buffered = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_filled - m_at));
        m_at += buffered;
        m_next += count - buffered;
        m_left -= count;
    }

private:
    void Fill() {
        m_at = 0;
        m_filled = static_cast<std::size_t>(std::min<std::uint64_t>(m_left, m_block.size()));
        if (!m_file.Read(m_next, std::span(m_block).first(m_filled))) {
            m_failed = true;
            m_filled = 0;
        }
        m_next += m_filled;
    }

    const CFileBytes& m_file;
    std::uint64_t m_next;
    std::uint64_t m_left;
    std::array<std::uint8_t, 4096> m_block{};
    std::size_t m_at = 0;
    std::size_t m_filled = 0;
    bool m_failed = false;
};

/// Whether run-length codes keep within their bytes: a decoder that stops at their end, or at their end-of-picture
/// code, reads nothing past them.
bool HasWholeRuns(CByteReader codes, int bitsPerPixel) {
    while (codes.GetLeft() > 0 && !codes.HasFailed()) {
        if (codes.GetLeft() < 2) return false;
        const std::uint8_t count = codes.Next();
        const std::uint8_t code = codes.Next();
        if (count != 0 || code == 0) continue;  // A run of one colour, or the end of a row.
        if (code == 1) break;                   // The end of the picture.
        // A move, or so many pixels one by one, padded to two bytes.
        const std::uint64_t bytes = code == 2 ? 2 : (std::uint64_t{code} * bitsPerPixel + 7) / 8;
        if (codes.GetLeft() < bytes) return false;
        for (std::uint64_t i = std::min(codes.GetLeft(), bytes + (bytes & 1)); i > 0; --i) codes.Next();
    }
    return !codes.HasFailed();
}

constexpr std::array<std::uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr std::uint32_t kMaxPngLength = 0x7FFFFFFF;
/// Deflate codes at best 258 bytes in 2 bits: a 1-bit code of the longest match and a 1-bit code of its distance.
constexpr std::uint64_t kMaxDeflateRatio = 1032;
/// For the headers and ends of deflate's blocks and of the zlib stream, which only add bytes.
constexpr std::uint64_t kDeflateSlack = 16;

int GetPngChannels(std::uint8_t colorType) {
    switch (colorType) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

/// Also gives the picture's pixels.
bool IsSoundPng(const CFileBytes& file, SPart part, std::int64_t* pixels = nullptr) {
    std::array<std::uint8_t, 8 + 8 + 13> head{};
    if (part.size < head.size() || !file.Read(part.at, head)) return false;
    if (!std::ranges::equal(std::span(head).first(8), kPngSignature)) return false;
    if (ReadBig32(&head[8]) != 13 || std::memcmp(&head[12], "IHDR", 4) != 0) return false;
    const std::int64_t width = ReadBig32(&head[16]);
    const std::int64_t height = ReadBig32(&head[20]);
    const int bitsPerPixel = head[24] * GetPngChannels(head[25]);
    if (width == 0 || height == 0 || width > kMaxPngLength || height > kMaxPngLength || bitsPerPixel == 0 ||
        width * height > kMaxImagePixels) {
        return false;
    }
    if (pixels) *pixels = width * height;

    std::uint64_t imageData = 0;
    for (std::uint64_t at = part.at + 8; at < part.End();) {
        std::array<std::uint8_t, 8> chunk{};
        if (part.End() - at < 12 || !file.Read(at, chunk)) return false;
        const std::uint32_t length = ReadBig32(chunk.data());
        if (length > kMaxPngLength || part.End() - at - 12 < length) return false;
        const std::string_view type(reinterpret_cast<const char*>(&chunk[4]), 4);
        if (type == "IDAT") imageData += length;
        at += 12 + std::uint64_t{length};
        if (type == "IEND") break;
    }
    // Without interlacing, which only adds bytes to unpack: each row has a filter byte.
    const std::uint64_t unpacked = static_cast<std::uint64_t>(height * (1 + (width * bitsPerPixel + 7) / 8));
    return unpacked / kMaxDeflateRatio <= imageData + kDeflateSlack;
}

/// An image of an icon or cursor file: a PNG file, or a bitmap header of twice the image's height, its colours, the
/// colour pixels and a mask of one bit per pixel. Also gives the image's pixels.
bool IsSoundIconImage(const CFileBytes& file, SPart part, std::int64_t& pixels) {
    std::array<std::uint8_t, kPngSignature.size()> signature{};
    if (file.Read(part.at, signature) && signature == kPngSignature) return IsSoundPng(file, part, &pixels);

    const auto layout = ReadDibLayout(file, part, true);
    if (!layout || (layout->compression != BI_RGB && layout->compression != BI_BITFIELDS)) return false;
    pixels = layout->width * layout->height;
    const std::uint64_t bytes = layout->headerSize + layout->GetPixelBytes() +
                                static_cast<std::uint64_t>(GetRowBytes(layout->width, 1) * layout->height);
    return bytes <= part.size;
}

constexpr std::size_t kIconDirectorySize = 6;
constexpr std::size_t kIconEntrySize = 16;
/// How many times the images of a cursor file may read its bytes in all.
constexpr std::uint64_t kMaxImageReadings = 4;

/// The images of a cursor file, or of a frame of an animated one, which count what they read against the whole file.
class CIconImages {
public:
    explicit CIconImages(const CFileBytes& file) : m_file(file), m_maxBytes(kMaxImageReadings * file.Whole().size) {}

    /// An icon directory at the start of the part and each image that it lists, all within the part.
    bool AreSound(SPart part) {
        std::array<std::uint8_t, kIconDirectorySize> directory{};
        if (part.size < directory.size() || !m_file.Read(part.at, directory)) return false;
        const std::uint32_t type = ReadLittle(&directory[2], 2);
        const std::uint32_t count = ReadLittle(&directory[4], 2);
        if (ReadLittle(directory.data(), 2) != 0 || (type != 1 && type != 2) || count == 0) return false;
        if (count * kIconEntrySize > part.size - kIconDirectorySize) return false;

        // Images do not overlap in a file that a program wrote; some may be one image, but not many, as each is read.
        for (std::uint32_t i = 0; i < count; ++i) {
            std::array<std::uint8_t, kIconEntrySize> entry{};
            if (!m_file.Read(part.at + kIconDirectorySize + i * kIconEntrySize, entry)) return false;
            const SPart image{ReadLittle(&entry[12], 4), ReadLittle(&entry[8], 4)};
            m_bytes += image.size;
            std::int64_t pixels = 0;
            if (image.at > part.size || image.size > part.size - image.at || m_bytes > m_maxBytes ||
                !IsSoundIconImage(m_file, {part.at + image.at, image.size}, pixels)) {
                return false;
            }
            m_pixels += pixels;
        }
        return true;
    }

    /// Of all the images found sound so far.
    std::int64_t GetPixels() const { return m_pixels; }

private:
    const CFileBytes& m_file;
    std::uint64_t m_maxBytes;
    std::uint64_t m_bytes = 0;
    std::int64_t m_pixels = 0;
};

using SFourCC = std::array<std::uint8_t, 4>;

constexpr SFourCC FourCC(const char (&text)[5]) {
    return {static_cast<std::uint8_t>(text[0]), static_cast<std::uint8_t>(text[1]), static_cast<std::uint8_t>(text[2]),
            static_cast<std::uint8_t>(text[3])};
}

constexpr std::uint64_t kChunkHeaderSize = 8;
constexpr std::uint64_t kAnimationHeaderSize = 36;
/// The animation's frames are cursor files, rather than bare pixels, which the system's loader does not read.
constexpr std::uint32_t kFramesAreIcons = 1;
/// The steps show the frames in the order of a "seq " chunk, rather than one after the other.
constexpr std::uint32_t kHasSequence = 2;

/// The chunks of an animated cursor that its loader reads, each the first of its kind.
struct SAnimationChunks {
    std::optional<SPart> header;
    std::optional<SPart> frames;  ///< After the list's own type.
    std::optional<SPart> sequence;
    std::optional<SPart> rates;
};

/// The chunks of a RIFF form, each whole within it: a chunk's bytes are padded to an even count. They are read in
/// order, a block at a time, so that a form of many small chunks takes no more reads of the file than a few large ones.
std::optional<SAnimationChunks> ReadAnimationChunks(const CFileBytes& file, SPart form) {
    SAnimationChunks chunks;
    const auto keepFirst = [](std::optional<SPart>& chunk, SPart data) {
        if (!chunk) chunk = data;
    };
    CByteReader bytes(file, form);
    while (bytes.GetLeft() > 0 && !bytes.HasFailed()) {
        if (bytes.GetLeft() < kChunkHeaderSize) return {};
        const SFourCC type = bytes.Next<4>();
        const std::uint32_t size = ReadLittle(bytes.Next<4>().data(), 4);
        const SPart data{form.End() - bytes.GetLeft(), size};
        if (data.size > bytes.GetLeft()) return {};
        std::uint64_t unread = data.size;
        if (type == FourCC("anih")) {
            keepFirst(chunks.header, data);
        } else if (type == FourCC("seq ")) {
            keepFirst(chunks.sequence, data);
        } else if (type == FourCC("rate")) {
            keepFirst(chunks.rates, data);
        } else if (type == FourCC("LIST") && data.size >= 4) {
            unread -= 4;
            if (bytes.Next<4>() == FourCC("fram")) keepFirst(chunks.frames, {data.at + 4, data.size - 4});
        }
        bytes.Skip(unread + (data.size & 1));
    }
    if (bytes.HasFailed()) return {};
    return chunks;
}

/// Whether each of these entries of 4 bytes is below the limit.
bool AreAllBelow(CByteReader entries, std::uint32_t limit) {
    while (entries.GetLeft() >= 4 && !entries.HasFailed()) {
        if (ReadLittle(entries.Next<4>().data(), 4) >= limit) return false;
    }
    return !entries.HasFailed();
}

/// An animated cursor: a RIFF form "ACON" of a header, the frames that it claims, each a cursor file, and the steps
/// that show them. Its loader reads as many frames and steps as the header claims, wherever the chunks end, and takes
/// each frame right after the one before, without the padding of an odd one.
bool IsSoundAnimatedCursor(const CFileBytes& file, CAnimatedCursorLayout& layout) {
    std::array<std::uint8_t, kChunkHeaderSize + 4> riff{};
    if (!file.Read(0, riff) || !std::ranges::equal(std::span(riff).first(4), FourCC("RIFF")) ||
        !std::ranges::equal(std::span(riff).last(4), FourCC("ACON"))) {
        return false;
    }
    // The form's size counts its type, "ACON", which the chunks follow.
    const SPart form{kChunkHeaderSize, ReadLittle(&riff[4], 4)};
    if (form.size < 4 || form.End() > file.Whole().End()) return false;
    const auto chunks = ReadAnimationChunks(file, {form.at + 4, form.size - 4});
    if (!chunks || !chunks->header || !chunks->frames || chunks->header->size < kAnimationHeaderSize) return false;

    std::array<std::uint8_t, kAnimationHeaderSize> header{};
    if (!file.Read(chunks->header->at, header)) return false;
    const std::uint32_t frameCount = ReadLittle(&header[4], 4);
    const std::uint64_t stepBytes = std::uint64_t{ReadLittle(&header[8], 4)} * 4;
    const std::uint32_t flags = ReadLittle(&header[32], 4);
    if ((flags & kFramesAreIcons) == 0 || frameCount == 0 || frameCount > kMaxCursorFrames) return false;

    // A file that claims more frames than its list holds ends the walk at the list's end.
    CIconImages images(file);
    const SPart frames = *chunks->frames;
    std::uint64_t at = frames.at;
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        std::array<std::uint8_t, kChunkHeaderSize> chunk{};
        if (frames.End() - at < kChunkHeaderSize || !file.Read(at, chunk)) return false;
        const SPart frame{at + kChunkHeaderSize, ReadLittle(&chunk[4], 4)};
        if (frame.size > frames.End() - frame.at || !images.AreSound(frame)) return false;
        if (images.GetPixels() > kMaxCursorPixels) return false;
        if (frame.size % 2 != 0 && i + 1 < frameCount) return false;
        layout.frames.push_back({frame.at, frame.size});
        at = frame.End();
    }

    if (chunks->rates && chunks->rates->size < stepBytes) return false;
    if ((flags & kHasSequence) == 0 && stepBytes / 4 > frameCount) return false;
    if ((flags & kHasSequence) != 0 &&
        (!chunks->sequence || chunks->sequence->size < stepBytes ||
         !AreAllBelow(CByteReader(file, {chunks->sequence->at, stepBytes}), frameCount))) {
        return false;
    }

    // Each step shows the frame of its entry in the sequence, or else the next frame, for its entry in the rates, or
    // else for the header's rate.
    layout.steps.resize(static_cast<std::size_t>(stepBytes / 4));
    const std::uint32_t headerRate = ReadLittle(&header[28], 4);
    std::optional<CByteReader> sequence, rates;
    if ((flags & kHasSequence) != 0) sequence.emplace(file, SPart{chunks->sequence->at, stepBytes});
    if (chunks->rates) rates.emplace(file, SPart{chunks->rates->at, stepBytes});
    for (std::size_t i = 0; i < layout.steps.size(); ++i) {
        auto& step = layout.steps[i];
        step.frame = sequence ? ReadLittle(sequence->Next<4>().data(), 4) : static_cast<std::uint32_t>(i);
        step.jiffies = rates ? ReadLittle(rates->Next<4>().data(), 4) : headerRate;
    }
    return !(sequence && sequence->HasFailed()) && !(rates && rates->HasFailed());
}

}  // namespace

bool IsSoundBitmapFile(const char* path) {
    const CFileBytes file(path);
    std::array<std::uint8_t, kFileHeaderSize> header{};
    if (!file.Read(0, header) || header[0] != 'B' || header[1] != 'M') return false;
    const SPart whole = file.Whole();
    const auto layout = ReadDibLayout(file, {kFileHeaderSize, whole.size - kFileHeaderSize});
    if (!layout) return false;

    // The decoder reads the masks and colours that the header claims right after it, which the layout found within
    // the file, and the pixels at the offset that the file gives, or else right after the colours. It takes an offset
    // as a distance from the end of the file header, so one inside that header lies some 4 GB further on. Pixels may
    // start among the colours, as in a file that stores fewer colours than its depth has, but not inside the headers.
    const std::uint64_t offset = ReadLittle(&header[10], 4);
    if (offset != 0 && offset < kFileHeaderSize + layout->ownSize) return false;
    const SPart pixels{offset != 0 ? offset : kFileHeaderSize + layout->headerSize, layout->GetPixelBytes()};
    if (pixels.at > whole.End() || pixels.size > whole.End() - pixels.at) return false;
    return !layout->IsRunLength() || HasWholeRuns(CByteReader(file, pixels), layout->bitsPerPixel);
}

bool IsSoundPngFile(std::FILE* file) {
    const CFileBytes bytes(file);
    return IsSoundPng(bytes, bytes.Whole()) && std::fseek(file, 0, SEEK_SET) == 0;
}

bool IsSoundCursorFile(const char* path, CAnimatedCursorLayout* animation) {
    const CFileBytes file(path);
    CAnimatedCursorLayout layout;
    if (IsSoundAnimatedCursor(file, layout)) {
        if (animation) *animation = std::move(layout);
        return true;
    }
    if (animation) *animation = {};
    return CIconImages(file).AreSound(file.Whole());
}

}  // namespace Quarn::Graphics
