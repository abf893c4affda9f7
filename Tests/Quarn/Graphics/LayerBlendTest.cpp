/*
 * Checks the project's own alpha blend of one 32-bit DIB section over another, byte for byte,
 * against GDI's AlphaBlend. A typical test fills a source and two identical targets, blends into
 * one with BlendLayerPixels and into the other with BlendBySystem, and has FindDifference name the
 * first pixel that differs. As a blend changes its target in place, the targets are filled again
 * before another opacity is tried. Further tests cover the inputs that BlendLayerPixels refuses
 * without touching the target, the fallback to the system in BlendLayer, and CLayerBlender, which
 * decides by a comparison with the system whether its own function may be used.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <future>
#include <ranges>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Region.h"

namespace Quarn::Graphics {
namespace {

/// A 32-bit DIB section selected in a device context of its own, with its pixels in the order of memory.
class CPixelBuffer {
public:
    // A positive biHeight makes a bottom-up DIB, whose first row in memory is the lowest of the
    // picture, and a negative one a top-down DIB. Pixel indices in these tests therefore follow
    // memory, not the picture.
    CPixelBuffer(int width, int height, bool topDown = false, int bitsPerPixel = 32) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = topDown ? -height : height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = static_cast<WORD>(bitsPerPixel);
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        m_bitmap.reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        m_dc = std::make_unique<CMemoryDC>(nullptr, m_bitmap.get());
        // The count is in 32-bit words, not pixels, so that buffers of other depths can be filled
        // and compared by the same code. A row of 16 pixels at 24 bits takes 48 bytes, or 12
        // words, which gives 192 words for 16 rows.
        const auto count = static_cast<std::size_t>(GetRowStride(width, bitsPerPixel) / 4 * height);
        m_pixels = {static_cast<std::uint32_t*>(bits), count};
    }

    HDC GetDC() const { return m_dc->Get(); }
    std::span<std::uint32_t> GetPixels() const {
        // GDI may batch its drawing calls, so the memory of a DIB section is up to date only after
        // a flush. Every access from here goes through this method for that reason; reading
        // m_pixels directly could show the state before a blend.
        GdiFlush();
        return m_pixels;
    }
    std::vector<std::uint32_t> Copy() const { return {GetPixels().begin(), GetPixels().end()}; }
    void Assign(std::span<const std::uint32_t> pixels) const {
        // Copies no more than the smaller of both sizes, so noise made for 32-bit pixels can go
        // into a 24-bit buffer without running past its end.
        std::memcpy(GetPixels().data(), pixels.data(), std::min(pixels.size_bytes(), m_pixels.size_bytes()));
    }

private:
    // Declared before the device context, and so destroyed after it: a bitmap must not be deleted
    // while it is still selected in a context. The span below points into this bitmap's memory and
    // owns nothing.
    TGdiObject<HBITMAP> m_bitmap;
    std::unique_ptr<CMemoryDC> m_dc;
    std::span<std::uint32_t> m_pixels;
};

// The reference result. Source and target areas have the same size, so nothing is stretched, and
// AC_SRC_ALPHA makes GDI take the source's colours as already multiplied by their alpha. The
// opacity then scales the whole source once more.
bool BlendBySystem(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity) {
    return AlphaBlend(target, area.x, area.y, area.width, area.height, source, from.x, from.y, area.width, area.height,
                      {AC_SRC_OVER, 0, opacity, AC_SRC_ALPHA}) != FALSE;
}

/// Empty when both are the same; else the first pixel that differs, with what lay there before and, if the source is
/// of the same size, what was blended over it.
std::string FindDifference(std::span<const std::uint32_t> ours, std::span<const std::uint32_t> system,
                           std::span<const std::uint32_t> destinations, std::span<const std::uint32_t> sources = {}) {
    // The quick way out for equal buffers, which is the usual case; the search by pixel runs only
    // after a failure. Both spans must have the same length, since the size of the first decides
    // how much is compared.
    if (std::memcmp(ours.data(), system.data(), ours.size_bytes()) == 0) return {};
    const auto [at, _] = std::ranges::mismatch(ours, system);
    if (at == ours.end()) return {};
    const auto i = static_cast<std::size_t>(at - ours.begin());
    std::ostringstream text;
    text << "pixel " << i << std::hex;
    // The source is left out when no span was given. Callers pass it only where source and target
    // share one layout, as the same index would otherwise name an unrelated pixel.
    if (i < sources.size()) text << ": source " << sources[i];
    text << " over " << destinations[i] << " gave " << ours[i] << ", the system " << system[i];
    return text.str();
}

std::vector<std::uint32_t> MakeNoise(std::size_t count, std::uint32_t seed) {
    std::vector<std::uint32_t> pixels(count);
    // Each value is the seed of the next, wrapping at 32 bits, so a given seed yields the same
    // pixels on every run. Nothing keeps a colour channel at or below its alpha, so the noise also
    // holds pixels that are not properly premultiplied.
    for (std::uint32_t& pixel : pixels) pixel = seed = seed * 1664525u + 1013904223u;
    return pixels;
}

// One row for each source alpha. Each colour channel of a pixel holds one pair of a source channel and a destination
// value, so that the rows hold every pair; the destination's alpha runs through all its values in each row. The last
// row is wholly transparent over noise.
constexpr int kPairsPerPixel = 3;
// Rounded up, so that the 65,536 pairs fit at three to a pixel: 65,538 / 3 = 21,846 columns. The
// last pixel has two channels to spare, which GetPair wraps round to pairs 0 and 1.
constexpr int kWidth = (256 * 256 + kPairsPerPixel - 1) / kPairsPerPixel;
constexpr int kTransparentRow = 256;

// The upper byte of a pair is the source channel and the lower byte the destination channel. Pixel
// 100, channel 1 gives 301, or 0x12D: source 1 over destination 45.
std::uint32_t GetPair(int pixel, int channel) {
    return static_cast<std::uint32_t>(pixel * kPairsPerPixel + channel) % (256 * 256);
}

void FillEveryCase(std::span<std::uint32_t> sources, std::span<std::uint32_t> destinations) {
    for (int alpha = 0; alpha < 256; ++alpha) {
        for (int x = 0; x < kWidth; ++x) {
            std::uint32_t source = static_cast<std::uint32_t>(alpha) << 24;
            // The remainder is taken before the shift. As a row is far wider than 256 pixels, the
            // destination's alpha passes through all its values, and adding the source alpha
            // shifts the pairing from row to row.
            std::uint32_t destination = static_cast<std::uint32_t>(x + alpha) % 256 << 24;
            for (int channel = 0; channel < kPairsPerPixel; ++channel) {
                // The shifts work from left to right: the pair's upper byte is brought down first
                // and then moved up to its channel. Source channels run to 255 whatever the row's
                // alpha is, so sums that exceed a byte are compared with the system too.
                source |= GetPair(x, channel) >> 8 << 8 * channel;
                destination |= (GetPair(x, channel) & 0xFF) << 8 * channel;
            }
            const auto i = static_cast<std::size_t>(alpha * kWidth + x);
            sources[i] = source;
            destinations[i] = destination;
        }
    }
    const auto noise = MakeNoise(kWidth, 7);
    // This overwrites the row after the 256 alpha rows. It is the one row in which the source is
    // zero throughout, so that long stretches with nothing to blend are met as well.
    std::ranges::copy(noise, destinations.subspan(kTransparentRow * std::size_t{kWidth}).begin());
    std::ranges::fill(sources.subspan(kTransparentRow * std::size_t{kWidth}), 0u);
}

// 115 is the skin's opacity of 45 %, as the widgets round it.
constexpr std::array kConstantAlphas{0,   1,   2,   3,   16,  31,  47,  64,  85,  100, 114, 115, 116,
                                     127, 128, 141, 160, 175, 191, 200, 223, 240, 250, 253, 254, 255};

TEST(LayerBlend, GivesTheSystemsBytesForEverySourceDestinationAndOpacity) {
    const CPixelBuffer source(kWidth, kTransparentRow + 1);
    const CPixelBuffer ours(kWidth, kTransparentRow + 1);
    const CPixelBuffer system(kWidth, kTransparentRow + 1);
    FillEveryCase(source.GetPixels(), ours.GetPixels());
    const auto destinations = ours.Copy();
    const C2DRectangle all(0, 0, kWidth, kTransparentRow + 1);

    for (const int opacity : kConstantAlphas) {
        SCOPED_TRACE(opacity);
        // Both targets go back to the same start for each opacity; otherwise the second round
        // would blend over the result of the first and no longer hold the chosen pairs.
        ours.Assign(destinations);
        system.Assign(destinations);
        ASSERT_TRUE(BlendLayerPixels(ours.GetDC(), all, source.GetDC(), {}, static_cast<std::uint8_t>(opacity)));
        ASSERT_TRUE(BlendBySystem(system.GetDC(), all, source.GetDC(), {}, static_cast<std::uint8_t>(opacity)));
        ASSERT_EQ(FindDifference(ours.GetPixels(), system.GetPixels(), destinations, source.GetPixels()), "");
    }
}

TEST(LayerBlend, GivesTheSystemsBytesWhereOneOpaquePixelRepeatsAsAFilledShapeGives) {
    // Runs of one opaque colour of several lengths, so that a run begins and ends anywhere in a group of four, between
    // translucent and transparent pixels; the columns start at 1, so that no run lines up with the rows.
    constexpr int kWidth = 515, kHeight = 6;
    const CPixelBuffer source(kWidth, kHeight);
    const CPixelBuffer ours(kWidth, kHeight);
    const CPixelBuffer system(kWidth, kHeight);
    std::vector<std::uint32_t> sources(source.GetPixels().size());
    auto colors = MakeNoise(sources.size(), 11);
    // Lengths cycle through 1 to 13 and kinds through 5, so a combination comes back only after 65
    // runs. Each run fills at least one pixel, which keeps the index into colors within its size.
    for (std::size_t i = 0, run = 0; i < sources.size(); ++run) {
        const std::size_t length = run % 13 + 1;
        const std::uint32_t color = colors[run];
        // Of five runs, three are opaque, the fourth is fully transparent and the fifth keeps the
        // random alpha of its noise.
        const std::uint32_t pixel = run % 5 == 4 ? color : run % 5 == 3 ? 0 : color | 0xFF000000;
        for (std::size_t j = 0; j < length && i < sources.size(); ++j) sources[i++] = pixel;
    }
    source.Assign(sources);
    const auto destinations = MakeNoise(ours.GetPixels().size(), 12);
    const C2DRectangle area(1, 0, kWidth - 1, kHeight);

    for (const int opacity : kConstantAlphas) {
        SCOPED_TRACE(opacity);
        ours.Assign(destinations);
        system.Assign(destinations);
        ASSERT_TRUE(BlendLayerPixels(ours.GetDC(), area, source.GetDC(), {1, 0}, static_cast<std::uint8_t>(opacity)));
        ASSERT_TRUE(BlendBySystem(system.GetDC(), area, source.GetDC(), {1, 0}, static_cast<std::uint8_t>(opacity)));
        ASSERT_EQ(FindDifference(ours.GetPixels(), system.GetPixels(), destinations, source.GetPixels()), "");
    }
}

/// Clips to three rectangles, then moves the origin and clips again, as a painter and a surface do.
void ClipAndMove(HDC dc) {
    // The region is given in device coordinates, which the later move of the origin leaves alone.
    // IntersectClipRect takes logical ones: after the shift by (5, -3) its right edge 27 lies at
    // device column 32. That cuts the second and third rectangles, and 180 + 144 + 63 = 387 pixels
    // remain.
    CSimple2DRegion clip({2, 1, 20, 9});
    CombineRgn(clip.GetHandle(), clip.GetHandle(), CSimple2DRegion({8, 14, 30, 6}).GetHandle(), RGN_OR);
    CombineRgn(clip.GetHandle(), clip.GetHandle(), CSimple2DRegion({25, 3, 9, 9}).GetHandle(), RGN_OR);
    ExtSelectClipRgn(dc, clip.GetHandle(), RGN_COPY);
    OffsetViewportOrgEx(dc, 5, -3, nullptr);
    IntersectClipRect(dc, -10, 0, 27, 40);
}

TEST(LayerBlend, KeepsToTheClipRegionAndTheOriginOfEitherKindOfDIB) {
    constexpr C2DRectangle kArea{-6, 2, 34, 24};
    constexpr C2DPoint kFrom{3, 1};
    for (const bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        // The source runs the other way from the target, so a blend that walked both in the same
        // direction through memory would fail in either round.
        const CPixelBuffer source(40, 30, !topDown);
        const CPixelBuffer ours(36, 24, topDown);
        const CPixelBuffer system(36, 24, topDown);
        source.Assign(MakeNoise(source.GetPixels().size(), 3));
        // Some wholly transparent source pixels, over which the destination stays.
        for (std::size_t i = 0; i < source.GetPixels().size(); i += 5) source.GetPixels()[i] = 0;
        ours.Assign(MakeNoise(ours.GetPixels().size(), 5));
        system.Assign(ours.Copy());
        const auto before = ours.Copy();
        // With this origin the point (3, 1) means device pixel (5, 0) of the source. The 34 x 24
        // pixels from there still fit its 40 x 30, so the blend has no reason to refuse.
        SetWindowOrgEx(source.GetDC(), -2, 1, nullptr);
        ClipAndMove(ours.GetDC());
        ClipAndMove(system.GetDC());

        ASSERT_TRUE(BlendLayerPixels(ours.GetDC(), kArea, source.GetDC(), kFrom, 115));
        ASSERT_TRUE(BlendBySystem(system.GetDC(), kArea, source.GetDC(), kFrom, 115));
        EXPECT_EQ(FindDifference(ours.GetPixels(), system.GetPixels(), before), "");
        // Equal buffers would also result if neither blend drew anything. The count shows that
        // pixels did change, and that they stayed within about the size of the clip.
        const auto changed = std::ranges::count_if(std::views::iota(std::size_t{0}, before.size()),
                                                   [&](std::size_t i) { return ours.GetPixels()[i] != before[i]; });
        // The clip leaves 387 of the 36 x 24 pixels, and a fifth of the source is transparent.
        EXPECT_GT(changed, 250);
        EXPECT_LT(changed, 400);
    }
}

TEST(LayerBlend, LeavesToTheSystemWhatItCannotMatch) {
    const auto noise = MakeNoise(16 * 16, 9);
    struct CCase {
        const char* name;
        int bitsPerPixel;
        C2DPoint from;
        std::function<void(HDC)> prepare;
    };
    // Each entry spoils one condition for an otherwise plain blend of 16 x 16 pixels. Starting at
    // source column 1, for example, the area would need a 17th column that the bitmap lacks.
    const CCase cases[] = {
        {"a 24-bit target", 24, {}, [](HDC) {}},
        {"a source beyond its bitmap", 32, {1, 0}, [](HDC) {}},
        {"a scaling transform",
         32,
         {},
         [](HDC dc) {
             // SetWorldTransform fails unless the context is in advanced mode, so the mode has to
             // be set first.
             SetGraphicsMode(dc, GM_ADVANCED);
             const XFORM scale{2, 0, 0, 2, 0, 0};
             SetWorldTransform(dc, &scale);
         }},
        {"another mapping mode", 32, {}, [](HDC dc) { SetMapMode(dc, MM_TWIPS); }},
        {"a mirrored layout", 32, {}, [](HDC dc) { SetLayout(dc, LAYOUT_RTL); }},
    };
    const CPixelBuffer source(16, 16);
    source.Assign(noise);
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CPixelBuffer target(16, 16, false, test.bitsPerPixel);
        target.Assign(MakeNoise(target.GetPixels().size(), 1));
        const auto before = target.Copy();
        test.prepare(target.GetDC());
        EXPECT_FALSE(BlendLayerPixels(target.GetDC(), {0, 0, 16, 16}, source.GetDC(), test.from, 115));
        // A refusal has to come before the first write. Otherwise a caller that turns to the
        // system afterwards would blend over pixels already changed.
        EXPECT_EQ(target.Copy(), before);
    }

    // A bitmap of the device, not a DIB section.
    const TGdiObject<HBITMAP> device(CreateBitmap(16, 16, 1, 32, nullptr));
    const CMemoryDC deviceDC(source.GetDC(), device.get());
    EXPECT_FALSE(BlendLayerPixels(deviceDC.Get(), {0, 0, 16, 16}, source.GetDC(), {}, 115));
}

TEST(LayerBlend, BlendsThroughTheSystemWhereItCannotItself) {
    const CPixelBuffer source(16, 16);
    source.Assign(MakeNoise(source.GetPixels().size(), 2));
    const CPixelBuffer ours(16, 16, false, 24);
    const CPixelBuffer system(16, 16, false, 24);
    ours.Assign(MakeNoise(ours.GetPixels().size(), 4));
    system.Assign(ours.Copy());
    const auto before = ours.Copy();

    BlendLayer(ours.GetDC(), {2, 3, 10, 10}, source.GetDC(), {1, 1}, 115);
    ASSERT_TRUE(BlendBySystem(system.GetDC(), {2, 3, 10, 10}, source.GetDC(), {1, 1}, 115));
    // Shows that the fallback has drawn at all; agreement with the system is checked separately
    // below.
    EXPECT_NE(ours.Copy(), before);
    EXPECT_EQ(ours.Copy(), system.Copy());
}

/// Our blend with one colour of the area's first pixel off by one, as a formula that rounds otherwise might be.
bool BlendOffByOne(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity) {
    if (!BlendLayerPixels(target, area, source, from, opacity)) return false;
    // In a COLORREF the lowest bit belongs to red, so red 57 becomes 56 and 0 becomes 1. Flipping
    // the bit instead of adding one cannot carry into another channel.
    SetPixel(target, area.x, area.y, GetPixel(target, area.x, area.y) ^ 1);
    return true;
}

TEST(LayerBlend, ProvesItselfOnceAgainstTheSystemAndElseLeavesEveryBlendToIt) {
    EXPECT_TRUE(GetLayerBlender().UsesOwnBlend());
    EXPECT_TRUE(MatchesSystemBlend(BlendLayerPixels));

    const CLayerBlender exact(BlendLayerPixels);
    const CLayerBlender offByOne(BlendOffByOne);
    // Both are asked first from several threads at once, which all get the one answer.
    std::vector<std::future<bool>> answers;
    for (int i = 0; i < 4; ++i) {
        for (const CLayerBlender* blender : {&exact, &offByOne}) {
            // The async policy gives each question a thread of its own; the default policy could
            // put the call off until get() and so ask one after another.
            answers.push_back(std::async(std::launch::async, [blender] { return blender->UsesOwnBlend(); }));
        }
    }
    // The answers alternate in the order of the inner loop: even indices come from the exact
    // blender, which must say yes, odd ones from the other, which must say no.
    for (std::size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(answers[i].get(), i % 2 == 0);

    const CPixelBuffer source(16, 16, true);
    source.Assign(MakeNoise(source.GetPixels().size(), 6));
    for (const CLayerBlender* blender : {&exact, &offByOne}) {
        const CPixelBuffer ours(16, 16);
        const CPixelBuffer system(16, 16);
        ours.Assign(MakeNoise(ours.GetPixels().size(), 8));
        system.Assign(ours.Copy());
        const auto before = ours.Copy();
        // Either blender has to produce the system's bytes, the exact one by its own function and
        // the other by leaving the work to the system. An error of one in a single channel would
        // show here.
        blender->Blend(ours.GetDC(), {2, 3, 10, 10}, source.GetDC(), {1, 1}, 115);
        ASSERT_TRUE(BlendBySystem(system.GetDC(), {2, 3, 10, 10}, source.GetDC(), {1, 1}, 115));
        EXPECT_EQ(FindDifference(ours.GetPixels(), system.GetPixels(), before), "");
    }
}

}  // namespace
}  // namespace Quarn::Graphics
