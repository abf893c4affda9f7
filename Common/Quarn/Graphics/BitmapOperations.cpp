#include "Quarn/Graphics/BitmapOperations.h"

#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Region.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"

namespace Quarn::Graphics {
namespace {

using Format = CDIB32BGRIterator;

std::uint32_t WithAlpha(std::uint32_t pixel, std::uint8_t alpha) {
    return Format::FromColor(Format::ToColor(pixel), alpha);
}

std::uint32_t Premultiplied(std::uint32_t pixel, std::uint8_t alpha) {
    const auto scaled = [alpha](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * alpha / 255); };
    const CRGBColor color = Format::ToColor(pixel);
    return Format::FromColor({scaled(color.red), scaled(color.green), scaled(color.blue)}, alpha);
}

/// Sets each pixel of `target` to `combine(pixel of colors, luminance of mask)`.
template <class Combine>
void ApplyMask(IBitmap& target, const IBitmap& colors, const IBitmap& mask, Combine combine) {
    const auto targetPixels = GetPixels32(target.GetHandle());
    const auto colorPixels = GetPixels32(colors.GetHandle());
    const auto maskPixels = GetPixels32(mask.GetHandle());
    const std::size_t count = std::min({targetPixels.size(), colorPixels.size(), maskPixels.size()});
    for (std::size_t i = 0; i < count; ++i) {
        targetPixels[i] = combine(colorPixels[i], Format::ToColor(maskPixels[i]).GetLuminance());
    }
}

void StretchColors(IBitmap& target, const IImage& source) {
    if (const auto surface = target.CreateDrawSurface()) {
        surface->StretchWholeImage(source, C2DRectangle(target.GetSize()));
    }
}

C2DRectangle ClipToImage(const C2DRectangle& part, const IImage& image) {
    return IntersectRectangles(part, C2DRectangle(image.GetSize()));
}

/// The 32-bit DIB section selected in the device context, with the usual order of its channels.
std::optional<DIBSECTION> GetSelected32BitDIB(HDC dc) {
    const DIBSECTION section = ReadDIBSection(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)));
    if (!section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32 || section.dsBmih.biCompression != BI_RGB) {
        return std::nullopt;
    }
    return section;
}

/// The parts of the device rectangle that the clip region and the meta region leave; nothing for an unreadable clip.
std::optional<std::vector<C2DRectangle>> GetUnclippedParts(HDC dc, const C2DRectangle& rectangle) {
    // The intersection of the clip and the meta region, in device coordinates.
    constexpr int kApplicationRegion = 3;
    CSimple2DRegion clip;
    switch (GetRandomRgn(dc, clip.GetHandle(), kApplicationRegion)) {
        case 0: return std::vector{rectangle};
        case 1: clip.IntersectRect(rectangle); return GetRegionRectangles(clip.GetHandle());
        default: return std::nullopt;
    }
}

/// `AlphaBlend`'s source-over with a constant alpha, byte for byte as the system does it on 32-bit pixels, for the two
/// pixels whose channels are in 16-bit lanes; the opacity is in every lane. The source, premultiplied or not, is scaled
/// by the opacity and laid over the destination. Channels are not clamped: a sum above 255 keeps its low byte and sets
/// the lowest bit of the next channel. A wholly transparent source (all four bytes 0) leaves the destination as it is.
/// Inlined, as a call would pass the vectors through memory.
[[gnu::always_inline]] inline __m128i BlendSourceOver(__m128i source, __m128i destination, __m128i opacity) {
    // value × weight / 255, rounded, for products of two bytes: (y + 1 + y / 256) / 256 is y / 255 for such y, with y
    // the product plus 127, and for every such product that is (y + 1) × 257 / 65536, the high half of one multiply.
    const auto scale = [](__m128i value, __m128i weight) {
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(value, weight), _mm_set1_epi16(128));
        return _mm_mulhi_epu16(product, _mm_set1_epi16(257));
    };
    const __m128i scaled = scale(source, opacity);
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(scaled, 0xFF), 0xFF);
    const __m128i sum = _mm_add_epi16(scaled, scale(destination, _mm_sub_epi16(_mm_set1_epi16(255), alpha)));
    const __m128i carries = _mm_slli_epi64(_mm_srli_epi16(sum, 8), 16);
    return _mm_or_si128(_mm_and_si128(sum, _mm_set1_epi16(0xFF)), carries);
}

/// `BlendSourceOver`'s result for one opaque source pixel, which is the same wherever it lies: the pixel scaled by the
/// opacity, whose alpha is then the opacity itself, and the weight of what lies under it. No sum of the two carries,
/// since neither part of a channel exceeds its share of 255.
class COpaqueSource {
public:
    explicit COpaqueSource(std::uint8_t opacity)
        : m_opacity(_mm_set1_epi16(opacity)), m_rest(_mm_set1_epi16(255 - opacity)) {}

    /// Whether the four pixels are all the opaque pixel last given to `Set`.
    [[gnu::always_inline]] bool IsSameFour(__m128i four) const {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(four, m_four)) == 0xFFFF;
    }
    /// Learns the four pixels' first, if all four are that pixel and it is opaque.
    [[gnu::always_inline]] bool Set(__m128i four) {
        const __m128i first = _mm_shuffle_epi32(four, 0);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, first)) != 0xFFFF) return false;
        if (static_cast<std::uint32_t>(_mm_cvtsi128_si32(first)) < 0xFF000000u) return false;
        m_four = first;
        const __m128i pixel = _mm_unpacklo_epi8(first, _mm_setzero_si128());
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(pixel, m_opacity), _mm_set1_epi16(128));
        m_scaled = _mm_mulhi_epu16(product, _mm_set1_epi16(257));
        return true;
    }
    /// Two pixels of the destination, in 16-bit lanes, with the pixel laid over them.
    [[gnu::always_inline]] __m128i Over(__m128i destination) const {
        const __m128i product = _mm_add_epi16(_mm_mullo_epi16(destination, m_rest), _mm_set1_epi16(128));
        return _mm_add_epi16(m_scaled, _mm_mulhi_epu16(product, _mm_set1_epi16(257)));
    }

private:
    __m128i m_opacity;
    __m128i m_rest;
    // A pixel that no opaque one equals, until `Set` is given one.
    __m128i m_four = _mm_setzero_si128();
    __m128i m_scaled = _mm_setzero_si128();
};

/// Four pixels, unaligned; where all four are wholly transparent, nothing is written. Four of one opaque pixel, as a
/// filled shape gives, take the shorter way of `COpaqueSource`, which gives the same bytes.
[[gnu::always_inline]] inline void BlendFourPixels(std::byte* target, const std::byte* source, __m128i opacity,
                                                   COpaqueSource& opaque) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i from = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(from, zero)) == 0xFFFF) return;
    const __m128i to = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target));
    if (opaque.IsSameFour(from) || opaque.Set(from)) {
        const __m128i low = opaque.Over(_mm_unpacklo_epi8(to, zero));
        const __m128i high = opaque.Over(_mm_unpackhi_epi8(to, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(low, high));
        return;
    }
    const __m128i low = BlendSourceOver(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(to, zero), opacity);
    const __m128i high = BlendSourceOver(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(to, zero), opacity);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(low, high));
}

void BlendRow(std::byte* target, const std::byte* source, int count, std::uint8_t opacity) {
    constexpr int kPixelBytes = Format::kBytes;
    constexpr int kGroup = 4;
    const __m128i weight = _mm_set1_epi16(opacity);
    COpaqueSource opaque(opacity);
    const int whole = count / kGroup * kGroup;
    for (int i = 0; i < whole; i += kGroup) {
        BlendFourPixels(target + i * kPixelBytes, source + i * kPixelBytes, weight, opaque);
    }
    if (whole == count) return;

    // The last few go through a copy, so that nothing past the row is read or written.
    const auto rest = static_cast<std::size_t>((count - whole) * kPixelBytes);
    std::byte targetRest[kGroup * kPixelBytes]{};
    std::byte sourceRest[kGroup * kPixelBytes]{};
    std::memcpy(targetRest, target + whole * kPixelBytes, rest);
    std::memcpy(sourceRest, source + whole * kPixelBytes, rest);
    BlendFourPixels(targetRest, sourceRest, weight, opaque);
    std::memcpy(target + whole * kPixelBytes, targetRest, rest);
}

void BlendPixels(const TDIBPixels<Format>& target, const C2DRectangle& part, const TDIBPixels<Format>& source,
                 const C2DPoint& shift, std::uint8_t opacity) {
    if (part.IsEmpty()) return;
    for (int y = part.y; y < part.GetBottom(); ++y) {
        BlendRow(target.GetAddress(part.x, y), source.GetAddress(part.x + shift.x, y + shift.y), part.width, opacity);
    }
}

void BlendBySystem(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity) {
    AlphaBlend(target, area.x, area.y, area.width, area.height, source, from.x, from.y, area.width, area.height,
               {AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA});
}

/// A 32-bit DIB section of its own device context, whose row order is known because it was asked for.
class CKnownDIB {
public:
    CKnownDIB(const C2DSize& size, bool topDown) : m_size(size), m_topDown(topDown) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.width;
        info.bmiHeader.biHeight = topDown ? -size.height : size.height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_bits = m_bitmap ? static_cast<std::uint32_t*>(bits) : nullptr;
        m_dc.emplace(nullptr, m_bitmap.get());
    }

    bool IsMade() const { return m_bits && m_dc->Get(); }
    HDC GetDC() const { return m_dc->Get(); }
    HBITMAP GetHandle() const { return m_bitmap.get(); }
    bool IsTopDown() const { return m_topDown; }

    /// Pixel (x, y) of the picture, counted from its top-left corner.
    std::uint32_t& At(int x, int y) const {
        const int row = m_topDown ? y : m_size.height - 1 - y;
        return m_bits[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_size.width) + x];
    }

private:
    C2DSize m_size;
    bool m_topDown;
    TGdiObject<HBITMAP> m_bitmap;
    std::uint32_t* m_bits = nullptr;
    std::optional<CMemoryDC> m_dc;
};

/// Pictures on which a blend of our own is compared with the system's. Each row has one source alpha, so that rows
/// in the wrong order show; along a row, the source's channels take turns through a set of values, some above the
/// alpha as GDI leaves them, over a set of destinations. A last row holds opaque pixels that each repeat for eight
/// columns, as a filled shape gives them.
class CBlendCheck {
public:
    static constexpr std::array<std::uint8_t, 8> kSourceAlphas{0, 1, 2, 127, 128, 129, 254, 255};
    static constexpr std::array<std::uint8_t, 8> kChannels{0, 1, 64, 127, 128, 200, 254, 255};
    static constexpr std::array<std::uint32_t, 5> kDestinations{0x00000000, 0xFFFFFFFF, 0x80808080, 0x7F01FE40,
                                                                0xFF7F8081};
    // 115 is the skin's opacity of 45 %, as the widgets round it.
    static constexpr std::array<std::uint8_t, 7> kOpacities{0, 1, 115, 127, 128, 254, 255};
    static constexpr int kRepeats = 8;
    static constexpr C2DSize kSize{static_cast<int>(kChannels.size() * kDestinations.size()),
                                   static_cast<int>(kSourceAlphas.size()) + 1};

    CBlendCheck() {
        for (const CKnownDIB& source : m_sources) {
            if (!source.IsMade()) continue;
            for (int y = 0; y < kSize.height; ++y) {
                for (int x = 0; x < kSize.width; ++x) source.At(x, y) = GetSource(x, y);
            }
        }
    }

    /// Whether `ReadDIBSection` tells each order of rows as it was made.
    bool IsRowOrderRead() const {
        return std::ranges::all_of(m_targets, [](const CKnownDIB& dib) {
            return dib.IsMade() && (ReadDIBSection(dib.GetHandle()).dsBmih.biHeight < 0) == dib.IsTopDown();
        });
    }

    bool Matches(TLayerBlend blend) const {
        for (const std::uint8_t opacity : kOpacities) {
            for (std::size_t way = 0; way < 2; ++way) {
                const CKnownDIB& target = m_targets[way];
                const CKnownDIB& source = m_sources[way];
                const CKnownDIB& system = m_system[way];
                if (!target.IsMade() || !source.IsMade() || !system.IsMade()) return false;
                FillDestinations(target);
                FillDestinations(system);
                const C2DRectangle all(kSize);
                if (!blend(target.GetDC(), all, source.GetDC(), {}, opacity)) return false;
                BlendBySystem(system.GetDC(), all, source.GetDC(), {}, opacity);
                GdiFlush();
                if (!IsSamePicture(target, system)) return false;
            }
        }
        return true;
    }

private:
    static std::uint32_t GetSource(int x, int y) {
        const auto row = static_cast<std::size_t>(y);
        const auto turns = static_cast<std::size_t>(row < kSourceAlphas.size() ? x : x / kRepeats);
        const auto channel = [turns](std::size_t turn) {
            return std::uint32_t{kChannels[(turns + turn) % kChannels.size()]};
        };
        const std::uint32_t alpha = row < kSourceAlphas.size() ? kSourceAlphas[row] : 255;
        return alpha << 24 | channel(0) << 16 | channel(3) << 8 | channel(5);
    }

    static void FillDestinations(const CKnownDIB& dib) {
        for (int y = 0; y < kSize.height; ++y) {
            for (int x = 0; x < kSize.width; ++x) {
                dib.At(x, y) = kDestinations[static_cast<std::size_t>(x + y) % kDestinations.size()];
            }
        }
    }

    static bool IsSamePicture(const CKnownDIB& one, const CKnownDIB& other) {
        for (int y = 0; y < kSize.height; ++y) {
            for (int x = 0; x < kSize.width; ++x) {
                if (one.At(x, y) != other.At(x, y)) return false;
            }
        }
        return true;
    }

    // Each way round: a top-down target with a bottom-up source, and the other way.
    CKnownDIB m_targets[2]{{kSize, true}, {kSize, false}};
    CKnownDIB m_sources[2]{{kSize, false}, {kSize, true}};
    CKnownDIB m_system[2]{{kSize, true}, {kSize, false}};
};

}  // namespace

std::span<std::uint32_t> GetPixels32(HBITMAP bitmap) {
    const BITMAP header = ReadBitmapHeader(bitmap);
    if (!header.bmBits || header.bmBitsPixel != 32) return {};
    return {static_cast<std::uint32_t*>(header.bmBits),
            static_cast<std::size_t>(header.bmWidth) * static_cast<std::size_t>(header.bmHeight)};
}

void BlendLayer(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity) {
    GetLayerBlender().Blend(target, area, source, from, opacity);
}

bool MatchesSystemBlend(TLayerBlend blend) {
    const CBlendCheck check;
    return check.IsRowOrderRead() && check.Matches(blend);
}

void CLayerBlender::Blend(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from,
                          std::uint8_t opacity) const {
    if (UsesOwnBlend() && m_blend(target, area, source, from, opacity)) return;
    BlendBySystem(target, area, source, from, opacity);
}

bool CLayerBlender::UsesOwnBlend() const {
    std::call_once(m_checked, [this] { m_matches = MatchesSystemBlend(m_blend); });
    return m_matches;
}

const CLayerBlender& GetLayerBlender() {
    static const CLayerBlender blender(BlendLayerPixels);
    return blender;
}

bool BlendLayerPixels(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity) {
    const auto targetOffset = GetPlainDeviceOffset(target);
    const auto sourceOffset = GetPlainDeviceOffset(source);
    const auto targetBitmap = GetSelected32BitDIB(target);
    const auto sourceBitmap = GetSelected32BitDIB(source);
    if (!targetOffset || !sourceOffset || !targetBitmap || !sourceBitmap || area.IsEmpty() ||
        targetBitmap->dsBm.bmBits == sourceBitmap->dsBm.bmBits) {
        return false;
    }
    const TDIBPixels<Format> sourcePixels(*sourceBitmap);
    const C2DRectangle read(from + *sourceOffset, area.GetSize());
    // The system refuses the whole blend in that case.
    if (IntersectRectangles(read, C2DRectangle(sourcePixels.GetSize())) != read) return false;

    const TDIBPixels<Format> targetPixels(*targetBitmap);
    const C2DRectangle destination = area.MovedBy(*targetOffset);
    const auto parts =
        GetUnclippedParts(target, IntersectRectangles(destination, C2DRectangle(targetPixels.GetSize())));
    if (!parts) return false;
    const C2DPoint shift = read.GetTopLeft() - destination.GetTopLeft();
    for (const C2DRectangle& part : *parts) BlendPixels(targetPixels, part, sourcePixels, shift, opacity);
    return true;
}

void MakeOpaque(HBITMAP bitmap) { MakeOpaque(bitmap, C2DRectangle(GetBitmapSize(bitmap))); }

void MakeOpaque(HBITMAP bitmap, const C2DRectangle& area) {
    const auto pixels = GetPixels32(bitmap);
    const C2DSize size = GetBitmapSize(bitmap);
    const C2DRectangle part = IntersectRectangles(area, C2DRectangle(size));
    if (pixels.empty() || part.IsEmpty()) return;
    constexpr std::uint32_t kAlpha = Format::FromColor(kBlack);
    constexpr std::size_t kGroup = 4;
    for (int y = part.y; y < part.GetBottom(); ++y) {
        const auto row = pixels.subspan((size.height - 1 - y) * size.width + part.x, part.width);
        // In groups of a fixed size, which the compiler turns into vector operations.
        std::size_t i = 0;
        for (; i + kGroup <= row.size(); i += kGroup) {
            for (std::size_t j = 0; j < kGroup; ++j) row[i + j] |= kAlpha;
        }
        for (; i < row.size(); ++i) row[i] |= kAlpha;
    }
}

void PremultiplyAlpha(HBITMAP bitmap) {
    for (std::uint32_t& pixel : GetPixels32(bitmap)) pixel = Premultiplied(pixel, Format::GetAlpha(pixel));
}

TGdiObject<HBITMAP> ConvertTo32BitDIB(TGdiObject<HBITMAP> bitmap) {
    if (ReadBitmapHeader(bitmap.get()).bmBitsPixel != 24) return bitmap;
    const C2DSize size = GetBitmapSize(bitmap.get());
    auto converted = CreateDIBSectionBitmap(size, 32);
    if (!converted) return bitmap;

    BitBlt(CMemoryDC(nullptr, converted.get()).Get(), 0, 0, size.width, size.height,
           CMemoryDC(nullptr, bitmap.get()).Get(), 0, 0, SRCCOPY);
    MakeOpaque(converted.get());
    return converted;
}

CRGBColor GetBitmapPixel(const IBitmap& bitmap, const C2DPoint& point) {
    if (!C2DRectangle(bitmap.GetSize()).Contains(point)) return kBlack;
    const auto access = bitmap.CreateConstDIBPixelAccess();
    return access ? access->GetPixel(point) : kBlack;
}

void DrawImagePart(const IImage& image, IDrawSurface& surface, const C2DRectangle& part, const C2DPoint& destination) {
    const C2DRectangle source = ClipToImage(part, image);
    surface.DrawImage(image, source.GetTopLeft(), destination, source.GetSize());
}

void DrawImagePartAlpha(const IImage& image, IDrawSurface& surface, const C2DRectangle& part,
                        const C2DPoint& destination, std::uint8_t opacity) {
    const C2DRectangle source = ClipToImage(part, image);
    surface.DrawImageAlpha(image, source.GetTopLeft(), destination, source.GetSize(), opacity);
}

void DrawImageAndDiscardSurface(const IImage& image, std::unique_ptr<IDrawSurface> surface,
                                const C2DPoint& destination) {
    if (surface) surface->DrawWholeImage(image, destination);
}

void DrawImageOnBitmap(IBitmap& target, const IImage& source, const C2DPoint& destination) {
    if (const auto surface = target.CreateDrawSurface()) surface->DrawWholeImageAlpha(source, destination, kOpaque);
}

void StretchImageOnBitmap(IBitmap& target, const IImage& source, bool hasAlpha) {
    StretchColors(target, source);
    if (!hasAlpha) return;

    // GDI's filter drops the alpha channel, so that goes through the same filter as a grey picture.
    CDIBBitmap alpha(32, target.GetSize());
    StretchColors(alpha, *ExtractAlpha(source));
    ApplyMask(target, target, alpha, WithAlpha);
}

std::unique_ptr<ISharedImage> ExtractAlpha(const IImage& source) {
    CDIBBitmap grey(32, source.GetSize());
    DrawImageOnBitmap(grey, source, {});
    for (std::uint32_t& pixel : GetPixels32(grey.GetHandle())) {
        const std::uint8_t alpha = Format::GetAlpha(pixel);
        pixel = Format::FromColor({alpha, alpha, alpha});
    }
    return grey.CreateSharedImage();
}

namespace {

/// Takes the nearest pixel: the system's filter, given a destination that reaches past the bitmap, may squeeze the
/// whole picture into the part that it can see.
void StretchNearest(IBitmap& target, const IImage& source, const C2DRectangle& destination) {
    const CMemoryDC targetDC(nullptr, target.GetHandle());
    const CMemoryDC sourceDC(targetDC.Get(), source.GetHandle());
    const C2DSize size = source.GetSize();
    SetStretchBltMode(targetDC.Get(), COLORONCOLOR);
    StretchBlt(targetDC.Get(), destination.x, destination.y, destination.width, destination.height, sourceDC.Get(), 0,
               0, size.width, size.height, SRCCOPY);
}

}  // namespace

void StretchImagePartOnBitmap(IBitmap& target, const IImage& source, const IImage* alpha,
                              const C2DRectangle& destination) {
    StretchNearest(target, source, destination);
    if (!alpha) {
        // As a surface's own stretch leaves it.
        for (std::uint32_t& pixel : GetPixels32(target.GetHandle())) pixel |= Format::FromColor({}, kOpaque);
        return;
    }
    CDIBBitmap stretchedAlpha(32, target.GetSize());
    StretchNearest(stretchedAlpha, *alpha, destination);
    ApplyMask(target, target, stretchedAlpha, WithAlpha);
}

std::unique_ptr<ISharedBitmap> CopyImageToDIB(const IImage& source, int bitsPerPixel, const C2DSize& size) {
    auto copy = std::make_unique<CDIBBitmap>(bitsPerPixel, size);
    DrawImageAndDiscardSurface(source, copy->CreateDrawSurface(), {});
    return copy;
}

std::unique_ptr<ISharedBitmap> MakeAlphaMask(const IImage& source) {
    return CopyImageToDIB(*ExtractAlpha(source), 1, source.GetSize());
}

std::unique_ptr<IBitmap> MergeImageAndMask(const IBitmap& mask, const IBitmap& image) {
    auto merged = std::make_unique<CDIBBitmap>(32, image.GetSize());
    ApplyMask(*merged, image, mask, Premultiplied);
    return merged;
}

std::unique_ptr<ISharedImage> CombineImageAndMask(const IImage& image, const IImage& mask) {
    const C2DSize size = image.GetSize();
    return MergeImageAndMask(*CopyImageToDIB(mask, 32, size), *CopyImageToDIB(image, 32, size))->CreateSharedImage();
}

}  // namespace Quarn::Graphics
