#pragma once

#include <emmintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "Quarn/Graphics/Color.h"
#include "Quarn/Graphics/Gdi.h"

// How each depth of DIB stores a colour. A pixel's value is the little-endian number of its bytes.

namespace Quarn::Graphics {

/// Moves one channel of a pixel towards the colour's by weight/256, so even 255 stops just short of it.
template <int kShift, std::uint32_t kMask>
constexpr std::uint32_t BlendChannel(std::uint32_t color, std::uint32_t pixel, std::uint8_t weight) {
    const int source = static_cast<int>(color >> kShift & kMask);
    const int destination = static_cast<int>(pixel >> kShift & kMask);
    return static_cast<std::uint32_t>(destination + ((source - destination) * weight >> 8)) << kShift;
}

/// `BlendChannel` of each of the three channels of 8 bits, worked out side by side: d + ((c - d) * w >> 8), with the
/// shift rounding down, is (d * (256 - w) + c * w) >> 8, which stays below 2^16 for every channel, so that red and blue
/// share one product without a carry between them. The weight is a byte's value, 0 to 255. Inlined: an anti-aliased
/// line blends two pixels a column, and the call cost more than the blend.
[[gnu::always_inline]] constexpr std::uint32_t AlphaBlendColor24(std::uint32_t color, std::uint32_t pixel,
                                                                 std::uint32_t weight) {
    const std::uint32_t kept = 256 - weight;
    const std::uint32_t redBlue = ((pixel & 0xFF00FF) * kept + (color & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
    const std::uint32_t green = ((pixel & 0xFF00) * kept + (color & 0xFF00) * weight) >> 8 & 0xFF00;
    return redBlue | green;
}

/// The weight becomes the pixel's alpha. Inlined too.
[[gnu::always_inline]] constexpr std::uint32_t AlphaBlendColor32(std::uint32_t color, std::uint32_t pixel,
                                                                 std::uint32_t weight) {
    return weight << 24 | AlphaBlendColor24(color, pixel, weight);
}

constexpr std::uint32_t AlphaBlendColor555(std::uint32_t color, std::uint32_t pixel, std::uint8_t weight) {
    return BlendChannel<10, 0x1F>(color, pixel, weight) | BlendChannel<5, 0x1F>(color, pixel, weight) |
           BlendChannel<0, 0x1F>(color, pixel, weight);
}

struct CDIB24BGRIterator {
    static constexpr int kBytes = 3;
    static constexpr auto Blend = AlphaBlendColor24;

    static constexpr std::uint32_t FromColor(const CRGBColor& color) {
        return static_cast<std::uint32_t>(color.red << 16 | color.green << 8 | color.blue);
    }
    static constexpr CRGBColor ToColor(std::uint32_t pixel) {
        return {static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
                static_cast<std::uint8_t>(pixel)};
    }
};

struct CDIB32BGRIterator {
    static constexpr int kBytes = 4;
    static constexpr auto Blend = AlphaBlendColor32;
    static constexpr auto ToColor = CDIB24BGRIterator::ToColor;

    static constexpr std::uint32_t FromColor(const CRGBColor& color, std::uint8_t alpha = 255) {
        return std::uint32_t{alpha} << 24 | CDIB24BGRIterator::FromColor(color);
    }
    static constexpr std::uint8_t GetAlpha(std::uint32_t pixel) { return static_cast<std::uint8_t>(pixel >> 24); }
};

struct CDIB16BGRIterator {
    static constexpr int kBytes = 2;
    static constexpr auto Blend = AlphaBlendColor555;

    static constexpr std::uint32_t FromColor(const CRGBColor& color) {
        return static_cast<std::uint32_t>((color.red & 0xF8) << 7 | (color.green & 0xF8) << 2 | color.blue >> 3);
    }
    static constexpr CRGBColor ToColor(std::uint32_t pixel) {
        return {static_cast<std::uint8_t>(pixel >> 7 & 0xF8), static_cast<std::uint8_t>(pixel >> 2 & 0xF8),
                static_cast<std::uint8_t>(pixel << 3 & 0xF8)};
    }
};

struct CDIB8MonoIterator {
    static constexpr int kBytes = 1;
    static constexpr auto Blend = BlendChannel<0, 0xFF>;

    static constexpr std::uint32_t FromColor(const CRGBColor& color) { return color.GetLuminance(); }
    static constexpr CRGBColor ToColor(std::uint32_t pixel) {
        const auto grey = static_cast<std::uint8_t>(pixel);
        return {grey, grey, grey};
    }
};

/// The result of `visit(Iterator{})` for the format of that depth, or of `otherwise()` when there is none.
template <class Visit, class Otherwise>
std::invoke_result_t<Otherwise> WithPixelFormat(int bitsPerPixel, Visit visit, Otherwise otherwise) {
    switch (bitsPerPixel) {
        case 8: return visit(CDIB8MonoIterator{});
        case 16: return visit(CDIB16BGRIterator{});
        case 24: return visit(CDIB24BGRIterator{});
        case 32: return visit(CDIB32BGRIterator{});
        default: return otherwise();
    }
}

/// A view of the bits of a DIB section, addressed from its top-left corner. Positions are not checked.
template <class Iterator>
class TDIBPixels : public Iterator {
public:
    /// The bitmap is bottom-up, as the header alone cannot tell.
    explicit TDIBPixels(const BITMAP& header) : TDIBPixels(header, false) {}
    explicit TDIBPixels(const DIBSECTION& section) : TDIBPixels(section.dsBm, section.dsBmih.biHeight < 0) {}

    C2DSize GetSize() const { return m_size; }

    std::uint32_t Read(int x, int y) const {
        std::uint32_t pixel = 0;
        std::memcpy(&pixel, GetAddress(x, y), Iterator::kBytes);
        return pixel;
    }
    void Write(int x, int y, std::uint32_t pixel) const { std::memcpy(GetAddress(x, y), &pixel, Iterator::kBytes); }
    /// From `top` down to `bottom`, both included; nothing when `bottom` is above `top`.
    void WriteColumn(int x, int top, int bottom, std::uint32_t pixel) const {
        if (bottom < top) return;
        // The loop keeps its own copies of what the writes could otherwise change.
        std::byte* const first = GetAddress(x, top);
        const std::ptrdiff_t stride = m_stride;
        for (std::ptrdiff_t row = 0; row <= std::ptrdiff_t{bottom} - top; ++row) {
            std::memcpy(first + row * stride, &pixel, Iterator::kBytes);
        }
    }

    /// `count` pixels from (x, y) rightwards.
    void WriteRow(int x, int y, int count, std::uint32_t pixel) const {
        if (count <= 0) return;
        std::byte* const first = GetAddress(x, y);
        if constexpr (Iterator::kBytes == 4) {
            // Rows hold pixels of 32 bits aligned, and a fill of them is a fill of words, four to a store.
            auto* const pixels = reinterpret_cast<std::uint32_t*>(first);
            const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
            int i = 0;
            for (; i + 4 <= count; i += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels + i), four);
            for (; i < count; ++i) pixels[i] = pixel;
        } else {
            for (int i = 0; i < count; ++i) std::memcpy(first + i * Iterator::kBytes, &pixel, Iterator::kBytes);
        }
    }

    /// Where the pixel's bytes lie; those to its right in the row follow it.
    std::byte* GetAddress(int x, int y) const { return m_topRow + y * m_stride + x * Iterator::kBytes; }

private:
    TDIBPixels(const BITMAP& header, bool topDown)
        : m_topRow(static_cast<std::byte*>(header.bmBits)),
          m_stride(static_cast<std::ptrdiff_t>(GetRowStride(header.bmWidth, 8 * Iterator::kBytes))),
          m_size{header.bmWidth, header.bmHeight} {
        if (topDown || !m_topRow) return;
        m_topRow += (m_size.height - 1) * m_stride;
        m_stride = -m_stride;
    }

    std::byte* m_topRow;
    std::ptrdiff_t m_stride;  // from one row to the one below it
    C2DSize m_size;
};

/// The same view of a device context, in its logical coordinates: slow, but good for any device.
class CDCPixels {
public:
    static constexpr auto Blend = AlphaBlendColor24;
    static constexpr auto ToColor = CRGBColor::FromColorRef;
    static constexpr std::uint32_t FromColor(const CRGBColor& color) { return color.ToColorRef(); }

    explicit CDCPixels(HDC dc) : m_dc(dc) {}

    std::uint32_t Read(int x, int y) const { return ::GetPixel(m_dc, x, y); }
    void Write(int x, int y, std::uint32_t pixel) const { ::SetPixel(m_dc, x, y, pixel); }
    void WriteColumn(int x, int top, int bottom, std::uint32_t pixel) const {
        for (int y = top; y <= bottom; ++y) Write(x, y, pixel);
    }

private:
    HDC m_dc;
};

}  // namespace Quarn::Graphics
