/*
 * Checks that a PNG strip decoded as its frames are drawn looks the same as the file read whole,
 * and measures what it decodes and holds on the way. The tests write pictures to a temporary
 * folder, get them through CGraphicResourcesManager and compare what they paint with a reference
 * from LoadImageFile. The cost depends on the order of drawing, since a strip is decoded from the
 * top down and rows passed earlier may have to be decoded again. Further tests cover a file
 * rewritten while in use, the limit on pixels and two threads that share one manager.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <thread>

#include "Quarn/Graphics/FilmStrip.h"
#include "Quarn/Graphics/GraphicResourcesManager.h"
#include "Quarn/Graphics/ImageCatalog.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Tests/Support/BitmapFile.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;

/// Pixels that differ along both sides, of alphas from 0 to 255 unless `opaque`, not premultiplied, top row first.
std::vector<std::uint32_t> MakeStripPixels(const C2DSize& size, bool opaque) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Wraps at 256: in row 0, alpha climbs by 5 a pixel to 255 at x = 51 and goes on with
            // 4 at x = 52.
            const std::uint32_t alpha = opaque ? 0xFF : (x * 5 + y * 3) & 0xFF;
            pixels.push_back(alpha << 24 | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 |
                             static_cast<std::uint32_t>((y * 11) & 0xFF) << 8 | ((x + y) & 0xFF));
        }
    }
    return pixels;
}

/// A BMP file of the pixels, of 24 bits or of 32 with their alpha.
std::string MakeStripBmp(const C2DSize& size, const std::vector<std::uint32_t>& pixels, std::uint16_t bits) {
    std::string rows;
    // BMP files store the bottom row first, so the rows are walked upwards.
    for (int y = size.height; y-- > 0;) {
        std::string row;
        for (int x = 0; x < size.width; ++x) row += LittleEndian(pixels[std::size_t{1} * y * size.width + x], bits / 8);
        // Each row is padded to a multiple of 4 bytes, as the format demands: 3 pixels of 24 bits
        // take 9 bytes and become 12.
        row.resize((row.size() + 3) & ~std::size_t{3}, '\0');
        rows += row;
    }
    return MakeBmpFile({size.width, size.height, bits}, rows);
}

/// What the image draws of `part` over a background of many colours, where a blend shows.
std::vector<std::uint32_t> DrawPart(const ISharedImage& image, bool hasAlpha, const C2DRectangle& part) {
    CImageCatalog catalog(1);
    if (hasAlpha) {
        catalog.SetAlphaImage(0, image);
    } else {
        catalog.SetImage(0, image);
    }
    // Two pixels wider than the part on every side, with the part drawn at (2, 2), so that paint
    // outside its bounds shows in the comparison too.
    CCanvas canvas(part.width + 4, part.height + 4);
    // Every call starts from the same value, so two images are drawn over identical backgrounds
    // and their results can be compared. The unsigned arithmetic simply wraps.
    std::uint32_t state = 7;
    for (std::uint32_t& pixel : GetPixels32(canvas.GetBitmap().GetHandle()))
        pixel = state = state * 1664525 + 1013904223;
    catalog.Draw(0, canvas.GetSurface(), part, {2, 2});
    return canvas.GetRawPixels();
}

std::vector<std::uint8_t> GetMaskBits(const ISharedBitmap& mask) {
    const C2DSize size = mask.GetSize();
    const auto* bits = static_cast<const std::uint8_t*>(mask.GetConstBits());
    // One bit a pixel, with rows padded to 32 bits: a width of 100 gives 131 / 32 = 4 words, or 16
    // bytes a row.
    return {bits, bits + (static_cast<std::size_t>(size.width) + 31) / 32 * 4 * size.height};
}

class LazyFilmStrip : public testing::Test {
protected:
    /// 20 frames of 100 x 50.
    static constexpr C2DSize kSize{100, 50 * 20};
    static constexpr int kFrameHeight = 50;
    static constexpr int kFrames = 20;

    CTempFolder m_folder;
    CGraphicResourcesManager m_cache;
};

TEST_F(LazyFilmStrip, DrawsEveryFrameAndPartAsTheWholePictureDoesAndHitsWhereItDoes) {
    const auto alpha = MakeStripPixels(kSize, false);
    const auto opaque = MakeStripPixels(kSize, true);
    std::vector<std::uint8_t> rgb;
    // Blue, green, red, lowest byte first, to match PNG_FORMAT_BGR below.
    for (const std::uint32_t pixel : opaque)
        rgb.insert(rgb.end(), {std::uint8_t(pixel), std::uint8_t(pixel >> 8), std::uint8_t(pixel >> 16)});
    WritePng(m_folder.Path("alpha.png"), kSize, alpha);
    WritePng(m_folder.Path("opaque.png"), kSize, opaque);
    WritePng(m_folder.Path("rgb.png"), kSize, PNG_FORMAT_BGR, rgb.data());
    m_folder.Write("rgb.bmp", MakeStripBmp(kSize, opaque, 24));
    m_folder.Write("alpha.bmp", MakeStripBmp(kSize, alpha, 32));

    // `isStrip` tells whether the manager should return a CFilmStripImage, which it does for the
    // PNG files here and not for the BMP ones. `hasAlpha` goes by the pixels: opaque.png is
    // written with an alpha channel, but all its values are 255.
    const struct {
        const char* name;
        bool isStrip;
        bool hasAlpha;
    } files[] = {{"alpha.png", true, true},
                 {"opaque.png", true, false},
                 {"rgb.png", true, false},
                 {"rgb.bmp", false, false},
                 {"alpha.bmp", false, true}};
    // Frames up, down and out of order; parts of frames, and parts that reach past the picture.
    std::vector<C2DRectangle> parts;
    for (int frame = 0; frame < 20; ++frame) parts.push_back({0, frame * kFrameHeight, 100, kFrameHeight});
    for (int frame = 20; frame-- > 0;) parts.push_back({0, frame * kFrameHeight, 100, kFrameHeight});
    for (const int frame : {7, 3, 19, 0, 12}) parts.push_back({3, frame * kFrameHeight + 5, 90, kFrameHeight - 9});
    parts.push_back({-3, -4, 50, 200});
    // Reaches 10 columns and 20 rows past the lower right corner, as the part above does past the
    // upper left one.
    parts.push_back({10, kSize.height - 20, 100, 40});

    // Read as 20 frames, each a band; as 30, whose bands end inside the frames drawn; as one frame of 400 KB, which is
    // two bands.
    for (const auto& file : files) {
        for (const int frames : {20, 30, 1}) {
            // A bitmap is read whole, whatever its frames.
            if (!file.isStrip && frames != 20) continue;
            SCOPED_TRACE(file.name + (" as " + std::to_string(frames)));
            const std::string path = m_folder.Path(file.name);
            // Both flags start out wrong, so the checks below fail if a loader leaves its flag
            // unset.
            bool stripHasAlpha = !file.hasAlpha;
            bool wholeHasAlpha = !file.hasAlpha;
            const auto strip = m_cache.GetFilmStrip(path.c_str(), frames, &stripHasAlpha);
            const auto whole = CSharedImage(LoadImageFile(path.c_str(), wholeHasAlpha)).Clone();
            ASSERT_NE(strip, nullptr);
            EXPECT_EQ(dynamic_cast<const CFilmStripImage*>(strip.get()) != nullptr, file.isStrip);
            EXPECT_EQ(stripHasAlpha, file.hasAlpha);
            EXPECT_EQ(wholeHasAlpha, file.hasAlpha);
            EXPECT_EQ(strip->GetSize(), kSize);
            for (const C2DRectangle& part : parts) {
                SCOPED_TRACE(testing::PrintToString(part));
                ASSERT_EQ(DrawPart(*strip, file.hasAlpha, part), DrawPart(*whole, file.hasAlpha, part));
            }
            if (file.hasAlpha) {
                const auto mask = m_cache.GetFilmStripAlphaMask(path.c_str(), frames);
                ASSERT_NE(mask, nullptr);
                // The mask is compared byte by byte with one made from the whole picture. For an
                // opaque picture there is none to compare, and the manager returns null.
                EXPECT_EQ(GetMaskBits(*mask), GetMaskBits(*MakeAlphaMask(*whole)));
            } else {
                EXPECT_EQ(m_cache.GetFilmStripAlphaMask(path.c_str(), frames), nullptr);
            }
            // Whatever asks for the bitmap itself is given the whole picture.
            EXPECT_THAT(GetPixels32(strip->GetHandle()), testing::ElementsAreArray(GetPixels32(whole->GetHandle())));
        }
    }
}

TEST_F(LazyFilmStrip, HoldsItsFileAndTheBandsDrawnAndDecodesEachRowOnceAsAKnobTurnsUp) {
    // 128 frames of 128 x 128, 8 MB decoded, each band a frame.
    constexpr C2DSize size{128, 128 * 128};
    const std::string path = m_folder.Path("knob.png");
    WritePng(path, size, MakeStripPixels(size, false));
    const auto strip = m_cache.GetFilmStrip(path.c_str(), 128);
    const auto* lazy = dynamic_cast<const CFilmStripImage*>(strip.get());
    ASSERT_NE(lazy, nullptr);
    EXPECT_EQ(lazy->GetSource().bandRows, 128);
    EXPECT_LT(lazy->GetSource().file->size(), lazy->GetDecodedBytes() / 8);
    EXPECT_EQ(m_cache.GetHeldStripBytes(), 0u);

    // Draws the frames from `first` up to but not including `end` and returns how many rows that
    // decoded. `end` is -1 when counting down to frame 0.
    const auto drawFrames = [&](int first, int end, int step) {
        const std::uint64_t before = CountDecodedStripRows();
        CCanvas canvas(128, 128);
        CAlphaImageElement element(*strip, nullptr);
        for (int frame = first; frame != end; frame += step)
            element.Draw(canvas.GetSurface(), {0, frame * 128, 128, 128}, {});
        return CountDecodedStripRows() - before;
    };
    EXPECT_EQ(drawFrames(0, 1, 1), 128u);
    EXPECT_EQ(m_cache.GetHeldStripBytes(), 128u * 128 * 4);
    // Frame 0 comes from its band and the reader goes on from row 128, so 127 frames are left to
    // decode. On the way back down all 128 are held, and nothing is decoded.
    EXPECT_EQ(drawFrames(0, 128, 1), 127u * 128);
    EXPECT_EQ(drawFrames(127, -1, -1), 0u);
    EXPECT_EQ(m_cache.GetHeldStripBytes(), std::size_t{8} << 20);

    // Turned down first, on a thread whose bands are empty, the strip is decoded anew from the top at every
    // `kKeptBeforeBytes`, 64 frames.
    std::uint64_t down = 0;
    std::size_t held = 0;
    std::thread([&] {
        CGraphicResourcesManager cache;
        const auto other = cache.GetFilmStrip(path.c_str(), 128);
        const std::uint64_t before = CountDecodedStripRows();
        CCanvas canvas(128, 128);
        CAlphaImageElement element(*other, nullptr);
        for (int frame = 128; frame-- > 0;) element.Draw(canvas.GetSurface(), {0, frame * 128, 128, 128}, {});
        down = CountDecodedStripRows() - before;
        held = cache.GetHeldStripBytes();
    }).join();
    // Drawing frame 127 first decodes all 128 frames and keeps about the last 64. Frame 63 then
    // takes a second run over the first 64, which makes about 192 frames or 24,576 rows, between
    // one pass and two.
    EXPECT_GT(down, 128u * 128);
    EXPECT_LT(down, 2u * 128 * 128);
    EXPECT_LE(held, CStripBands::kMaxBytes);
}

TEST_F(LazyFilmStrip, KeepsWholeTheStripsOfKnobsMovedBackAndForthOverMoreThanItsBandsHold) {
    // 11 knob styles of 128 frames of 128 x 128, 88 MB decoded, each moved a frame a tick and turned where a sine of
    // its own phase changes sign, as automation moves them: each frame above a reader would decode from the top.
    constexpr int kStyles = 11;
    constexpr C2DSize size{128, 128 * 128};
    const auto pixels = MakeStripPixels(size, false);
    std::vector<std::string> paths{m_folder.Path("style0.png")};
    WritePng(paths[0], size, pixels);
    for (int style = 1; style < kStyles; ++style) {
        paths.push_back(m_folder.Path("style" + std::to_string(style) + ".png"));
        // The same bytes under another path make a separate strip, without the cost of encoding
        // each one.
        std::filesystem::copy_file(paths[0], paths.back());
    }
    std::vector<std::unique_ptr<ISharedImage>> strips;
    std::vector<int> frames;
    for (int style = 0; style < kStyles; ++style) {
        strips.push_back(m_cache.GetFilmStrip(paths[style].c_str(), 128));
        // Spreads the knobs over the strip, so that they do not ask for the same frame at once:
        // style 3 starts at 159 % 128 = 31.
        frames.push_back(style * 53 % 128);
    }
    const std::uint64_t before = CountDecodedStripRows();
    CCanvas canvas(128, 128);
    for (int tick = 0; tick < 100; ++tick) {
        for (int style = 0; style < kStyles; ++style) {
            // The sine has a period of 40 ticks, so a knob goes about 20 frames one way and 20
            // back. The clamp holds it at either end of the strip.
            frames[style] =
                std::clamp(frames[style] + (std::sin(2 * std::numbers::pi * tick / 40 + style) >= 0 ? 1 : -1), 0, 127);
            // The element lives for a single draw, so it carries nothing over to the next tick.
            CAlphaImageElement(*strips[style], nullptr)
                .Draw(canvas.GetSurface(), {0, frames[style] * 128, 128, 128}, {});
        }
    }
    // Fewer than 4 times each strip's rows in all, where 2 readers and 4 MB of passed bands decoded each some 9 times.
    EXPECT_LT(CountDecodedStripRows() - before, std::uint64_t{4} * kStyles * size.height);
    EXPECT_LE(m_cache.GetHeldStripBytes(),
              CStripBands::kMaxWholeBytes + CStripBands::kMaxBytes + CStripBands::kKeptBeforeBytes);

    bool hasAlpha = false;
    // One reference does for all styles, because their files are copies of the first.
    const auto whole = CSharedImage(LoadImageFile(paths[0].c_str(), hasAlpha)).Clone();
    for (int style = 0; style < kStyles; style += 5) {
        for (const int frame : {frames[style], 0, 127}) {
            const C2DRectangle part{0, frame * 128, 128, 128};
            EXPECT_EQ(DrawPart(*strips[style], true, part), DrawPart(*whole, true, part)) << style << " " << frame;
        }
    }
}

TEST_F(LazyFilmStrip, ShowsWhatItsFileHeldWhenReadAndARewrittenFileOnceNoWidgetShowsIt) {
    const std::string path = m_folder.Path("strip.png");
    const auto first = MakeStripPixels(kSize, false);
    WritePng(path, kSize, first);
    auto held = m_cache.GetFilmStrip(path.c_str(), kFrames);
    const C2DRectangle last{0, kSize.height - kFrameHeight, 100, kFrameHeight};
    bool hadAlpha = false;
    // Has to be drawn before the file is rewritten, since the reference is loaded from disk.
    const auto shown = DrawPart(*CSharedImage(LoadImageFile(path.c_str(), hadAlpha)).Clone(), true, last);

    WritePng(path, kSize, MakeStripPixels(kSize, true));
    MarkAsRewritten(path);
    auto again = m_cache.GetFilmStrip(path.c_str(), kFrames);
    EXPECT_EQ(again->GetIdentity(), held->GetIdentity());
    // Frames that were never drawn come from the file as it was read.
    EXPECT_EQ(DrawPart(*again, true, last), shown);

    const auto serialOf = [](const ISharedImage& image) {
        return dynamic_cast<const CFilmStripImage&>(image).GetSource().serial;
    };
    const std::uint64_t old = serialOf(*held);
    held.reset();
    // Releasing `held` is not enough: `again` still holds the strip, so the manager hands out the
    // old one. After `again` goes too, the next request reads the new file.
    EXPECT_EQ(serialOf(*m_cache.GetFilmStrip(path.c_str(), kFrames)), old);
    again.reset();
    const auto renewed = m_cache.GetFilmStrip(path.c_str(), kFrames);
    EXPECT_NE(serialOf(*renewed), old);
    bool hasAlpha = true;
    const auto now = CSharedImage(LoadImageFile(path.c_str(), hasAlpha)).Clone();
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(DrawPart(*renewed, false, last), DrawPart(*now, false, last));
}

// 2048 x 4097 is 8,390,656 pixels, one row over the largest strip accepted here, 2048 x 4096 with
// 8,388,608. The refusal must not stick to the path: once the file is rewritten to fit, the same
// path has to load.
TEST_F(LazyFilmStrip, RefusesAStripOfMorePixelsThanAnyPictureUntilItsFileHoldsFewer) {
    // Grey, which the simplified writer makes quickly at a byte a pixel.
    const std::string path = m_folder.Path("long.png");
    WritePng(path, {2048, 4097}, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(std::size_t{2048} * 4097, 0x40).data());
    EXPECT_EQ(m_cache.GetFilmStrip(path.c_str(), 4097), nullptr);
    WritePng(path, {2048, 4096}, PNG_FORMAT_GRAY, std::vector<std::uint8_t>(std::size_t{2048} * 4096, 0x40).data());
    MarkAsRewritten(path);
    const auto strip = m_cache.GetFilmStrip(path.c_str(), 4096);
    ASSERT_NE(dynamic_cast<const CFilmStripImage*>(strip.get()), nullptr);
    EXPECT_EQ(strip->GetSize(), (C2DSize{2048, 4096}));
}

TEST_F(LazyFilmStrip, GivesEachThreadItsOwnStripAndBandsSoThatTwoThreadsDrawItAtOnce) {
    const std::string path = m_folder.Path("strip.png");
    WritePng(path, kSize, MakeStripPixels(kSize, false));
    bool hasAlpha = false;
    const auto whole = CSharedImage(LoadImageFile(path.c_str(), hasAlpha)).Clone();
    std::vector<std::vector<std::uint32_t>> expected;
    for (int frame = 0; frame < 20; ++frame)
        expected.push_back(DrawPart(*whole, true, {0, frame * kFrameHeight, 100, kFrameHeight}));

    // Runs on both threads at once. Each call writes to its own `identity` and `wrong`, and the
    // expected pictures are finished beforehand and just read, so the test's own data needs no
    // lock.
    const auto drawOften = [&](const void*& identity, int& wrong) {
        const auto strip = m_cache.GetFilmStrip(path.c_str(), kFrames);
        identity = strip->GetIdentity();
        for (int round = 0; round < 10; ++round) {
            for (int frame = 0; frame < 20; ++frame) {
                // 7 and 20 share no factor, so each round visits all 20 frames, out of order: 0,
                // 7, 14, 1 and so on in round 0.
                const int shown = (frame * 7 + round) % 20;
                wrong += DrawPart(*strip, true, {0, shown * kFrameHeight, 100, kFrameHeight}) != expected[shown];
            }
        }
    };
    const void* identities[2] = {};
    int wrong[2] = {};
    // std::thread copies its arguments, so std::ref is needed for the results to reach these
    // arrays. They are read after the join.
    std::thread other(drawOften, std::ref(identities[0]), std::ref(wrong[0]));
    drawOften(identities[1], wrong[1]);
    other.join();
    EXPECT_THAT(wrong, testing::ElementsAre(0, 0));
    EXPECT_NE(identities[0], identities[1]);
}

}  // namespace
}  // namespace Quarn::Graphics
