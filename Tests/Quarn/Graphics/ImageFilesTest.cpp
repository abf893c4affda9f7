/*
 * Tests the loading of PNG, BMP and cursor files and the cache that shares the loaded pictures.
 * The first half builds files byte by byte, writes them to a temporary folder and compares the
 * loaded pixels, size and alpha flag with a table. Refused files must give null, above all those
 * that claim more pixels than they hold or than the loader accepts. The second half works on a
 * fixture whose image and mask files appear, change or stay missing between calls. Handles, share
 * counts and the number of files read show whether the cache reused a picture or made it anew.
 */
#include <gmock/gmock.h>
#include <zlib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/GraphicResourcesManager.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Quarn/Graphics/ImageFileCheck.h"
#include "Tests/Support/BitmapFile.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;
using namespace std::string_literals;
using testing::ElementsAre;

// PNG stores its numbers with the highest byte first, unlike BMP.
std::string BigEndian(std::uint32_t value) {
    return {static_cast<char>(value >> 24), static_cast<char>(value >> 16), static_cast<char>(value >> 8),
            static_cast<char>(value)};
}

// Takes the four letters of the type and the data as one string, since the check sum covers both.
// The length field counts the data alone, hence the - 4: "IEND" by itself has length 0.
std::string Chunk(const std::string& typeAndData) {
    const auto length = static_cast<std::uint32_t>(typeAndData.size());
    return BigEndian(length - 4) + typeAndData +
           BigEndian(crc32(0, reinterpret_cast<const Bytef*>(typeAndData.data()), length));
}

// Holds the fields of the IHDR chunk that the tests vary, in the order in which the file stores
// them.
struct CPngLayout {
    std::uint32_t width;
    std::uint32_t height;
    char depth;
    char colorType;
    char interlace = PNG_INTERLACE_NONE;
};

/// A PNG file, byte by byte. Each of the rows starts with its filter type.
std::string MakePng(const CPngLayout& layout, const std::string& rows, const std::string& extraChunks = "") {
    // Enough for the few bytes of rows that the tests pass, even where the header claims a huge
    // picture.
    Bytef packed[128];
    uLongf packedSize = sizeof packed;
    compress(packed, &packedSize, reinterpret_cast<const Bytef*>(rows.data()), static_cast<uLong>(rows.size()));
    // The two zeros are the compression and filter methods, for which PNG defines no other value.
    const std::string format{layout.depth, layout.colorType, 0, 0, layout.interlace};
    return "\x89PNG\r\n\x1A\n" + Chunk("IHDR" + BigEndian(layout.width) + BigEndian(layout.height) + format) +
           extraChunks + Chunk("IDAT" + std::string(packed, packed + packedSize)) + Chunk("IEND");
}

/// A BMP file of one pixel, whose pixels start where it says.
std::string MakeBmp(WORD bitsPerPixel, std::uint32_t pixel, DWORD pixelsAt = 54) {
#pragma pack(push, 1)
    // Without the packing, two bytes of padding would follow the 14-byte file header and shift
    // everything after it. Packed, the struct has 14 + 40 + 4 = 58 bytes, the size written into
    // it.
    struct {
        BITMAPFILEHEADER file;
        BITMAPINFOHEADER info;
        // Four bytes suit both depths in use: a 32-bit pixel, or a 24-bit one with the byte that
        // pads its row.
        std::uint32_t pixel;
    } bmp{{0x4D42, 58, 0, 0, pixelsAt}, {40, 1, 1, 1, bitsPerPixel, BI_RGB, 0, 0, 0, 0, 0}, pixel};
#pragma pack(pop)
    return {reinterpret_cast<const char*>(&bmp), sizeof bmp};
}

/// A BMP file of a row of 32-bit pixels, with its colours in the low three bytes: as the plain format has them, or as
/// bit fields that say so.
std::string MakeBmp32(const std::vector<std::uint32_t>& row, DWORD compression = BI_RGB) {
    const auto width = static_cast<std::int32_t>(row.size());
    std::string pixels;
    for (const std::uint32_t pixel : row) pixels += LittleEndian(pixel);
    std::string header = MakeDibHeader({width, 1, 32}, 0);
    if (compression == BI_BITFIELDS) {
        // Offset 16 of the info header is its compression field. The value has to be exchanged in
        // place, because the header's other fields must keep their positions.
        header.replace(16, 4, LittleEndian(BI_BITFIELDS));
        // The masks for red, green and blue stand between the header and the pixels, so they must
        // be added before pixelsAt is computed from the header's size.
        header += LittleEndian(0xFF0000) + LittleEndian(0xFF00) + LittleEndian(0xFF);
    }
    const auto pixelsAt = static_cast<std::uint32_t>(14 + header.size());
    return "BM" + LittleEndian(pixelsAt + static_cast<std::uint32_t>(pixels.size())) + LittleEndian(0) +
           LittleEndian(pixelsAt) + header + pixels;
}

TEST(ImageFile, LoadsEveryKindAsPremultipliedPixels) {
    const struct {
        const char* name;
        std::string bytes;
        // The bottom row comes first, so the second row of "rgba.PNG" leads here. Its other pixel
        // has red 0xFF, blue 0x40 and alpha 0x80: 0x40 * 0x80 / 255 gives 0x20, hence 0x80800020.
        // Fractions are dropped: 0xC8 at alpha 1 becomes 0.
        std::vector<std::uint32_t> bottomUp;
        // In a 32-bit BMP the fourth byte counts as alpha once some pixel has it above 0.
        // "plain32.bmp" has none and loads opaque, while in "clear.bmp" the second pixel turns the
        // first one, with 0, fully clear.
        bool hasAlpha;
    } files[] = {{"rgba.PNG",
                  MakePng({1, 2, 8, PNG_COLOR_TYPE_RGBA}, "\0\xFF\0\x40\x80\0\1\2\3\xFF"s),
                  {0xFF010203, 0x80800020},
                  true},
                 {"opaque.png", MakePng({1, 1, 8, PNG_COLOR_TYPE_RGBA}, "\0\1\2\3\xFF"s), {0xFF010203}, false},
                 {"deep.png", MakePng({1, 1, 16, PNG_COLOR_TYPE_RGB}, "\0\1\7\2\7\3\7"s), {0xFF010203}, false},
                 {"bits.png", MakePng({2, 1, 1, PNG_COLOR_TYPE_GRAY}, "\0\x80"s), {0xFFFFFFFF, 0xFF000000}, false},
                 {"grey.png", MakePng({1, 1, 8, PNG_COLOR_TYPE_GA}, "\0\xFF\xFE"s), {0xFEFEFEFE}, true},
                 {"interlaced.png",
                  MakePng({2, 1, 8, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_ADAM7}, "\0\1\0\2"s),
                  {0xFF010101, 0xFF020202},
                  false},
                 {"palette.png",
                  MakePng({2, 1, 4, PNG_COLOR_TYPE_PALETTE}, "\0\x01"s, Chunk("PLTE\7\7\7\1\2\3") + Chunk("tRNS\0"s)),
                  {0, 0xFF010203},
                  true},
                 {"alpha.bmp", MakeBmp(32, 0x80C86432), {0x80643219}, true},
                 // Many tools write a fourth byte of 0 to every pixel that has no alpha.
                 {"plain32.bmp", MakeBmp32({0x00C86432, 0x00010203}), {0xFFC86432, 0xFF010203}, false},
                 {"fields32.bmp", MakeBmp32({0x00C86432}, BI_BITFIELDS), {0xFFC86432}, false},
                 {"clear.bmp", MakeBmp32({0x00C86432, 0x80C86432}), {0, 0x80643219}, true},
                 {"fieldsclear.bmp", MakeBmp32({0x00C86432, 0x01C86432}, BI_BITFIELDS), {0, 0x01000000}, true},
                 {"folder.png/flat", MakeBmp(24, 0xC86432), {0xFFC86432}, false}};

    const CTempFolder folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // Starting from the opposite value shows that the loader sets the flag itself.
        bool hasAlpha = !file.hasAlpha;
        const auto bitmap = LoadImageFile(folder.Write(file.name, file.bytes).c_str(), hasAlpha);
        EXPECT_THAT(GetPixels32(bitmap.get()), testing::ElementsAreArray(file.bottomUp));
        EXPECT_EQ(hasAlpha, file.hasAlpha);
    }
}

TEST(ImageFile, GivesNullForDamagedOrAbsurdFilesAndClosesThem) {
    const std::string good = MakePng({1, 1, 8, PNG_COLOR_TYPE_GRAY}, "\0\1"s);
    // The cut at 45 falls after the signature (8 bytes), the IHDR chunk (25) and the length and
    // type of IDAT (8), so 4 bytes of packed data remain. 65536 x 16384 is 2^30 pixels, and the
    // last size would overflow 32 bits when multiplied.
    const std::string files[] = {
        "", "not a picture", good.substr(0, 45), MakePng({9, 9, 8, PNG_COLOR_TYPE_GRAY}, "\0\1"s),
        MakePng({65536, 16384, 8, PNG_COLOR_TYPE_GRAY}, "\0\1"s),
        // Far too little image data for its rows, and a chunk that reaches past the file.
        MakePng({4096, 2048, 8, PNG_COLOR_TYPE_GRAY}, "\0\1"s), good.substr(0, good.size() - 1),
        MakePng({0x7FFFFFFF, 0x7FFFFFFF, 8, PNG_COLOR_TYPE_GRAY}, "\0\1"s)};
    const CTempFolder folder;
    // Starts as true, so the first refusal has to clear it.
    bool hasAlpha = true;
    for (const std::string& bytes : files) {
        const std::string path = folder.Write("bad.png", bytes);
        EXPECT_EQ(LoadImageFile(path.c_str(), hasAlpha), nullptr);
        EXPECT_FALSE(hasAlpha);
        // Windows does not delete a file that is still open without delete sharing, so this fails
        // if the loader kept its handle.
        EXPECT_EQ(std::remove(path.c_str()), 0);
    }
    // Sound PNG data under a BMP name is refused: the name, not the content, decides how a file is
    // read.
    EXPECT_EQ(LoadImageFile(folder.Write("bad.bmp", good).c_str(), hasAlpha), nullptr);
    EXPECT_EQ(LoadImageFile(nullptr, hasAlpha), nullptr);
}

/// A BMP file whose run-length pixels end at once, which a loader fills with the first colour.
std::string MakeEmptyRleBmp(LONG width, LONG height) {
#pragma pack(push, 1)
    // All colours stay zero, so the picture is black. The pixel data is the two bytes 0 and 1, the
    // run-length mark for the end of the bitmap. The file therefore has 1080 bytes whatever size
    // it claims, and its pixels start at 1078.
    struct {
        BITMAPFILEHEADER file;
        BITMAPINFOHEADER info;
        RGBQUAD colors[256];
        BYTE end[2];
    } bmp{{0x4D42, sizeof bmp, 0, 0, sizeof bmp - 2}, {40, width, height, 1, 8, BI_RLE8, 2, 0, 0, 0, 0}, {}, {0, 1}};
#pragma pack(pop)
    return {reinterpret_cast<const char*>(&bmp), sizeof bmp};
}

TEST(ImageFile, RefusesAPictureOfMorePixelsThanA4KDisplayBeforeAllocatingIt) {
    const CTempFolder folder;
    const auto writeGrey = [&](const char* name, const Core::C2DSize& size) {
        // The file truly holds all its pixels, so a refusal can come from the size alone.
        const std::vector<std::uint8_t> pixels(static_cast<std::size_t>(size.width) * size.height, 0x80);
        EXPECT_TRUE(WritePng(folder.Path(name), size, PNG_FORMAT_GRAY, pixels.data()));
        return folder.Path(name);
    };
    // Far longer than the block in which the checks read a file's start, in chunks of libpng's size.
    const auto writeNoise = [&](const char* name) {
        // Noise hardly shrinks when packed, and the next check makes sure of it: if the file came
        // out small, the test would no longer reach past the first block.
        EXPECT_TRUE(WritePng(folder.Path(name), {256, 256}, MakeNoise(256 * 256)));
        EXPECT_GT(std::filesystem::file_size(folder.Path(name)), 128 * 1024u);
        return folder.Path(name);
    };
    const struct {
        std::string path;
        // A size of 0 x 0 stands for a refused file. 4096 x 2048 = 8,388,608 pixels still load,
        // while 4000 x 4000 = 16,000,000 do not, although neither side is longer than 4096. The
        // wide bitmap has a negative height, so the bound must hold for top-down files too.
        Core::C2DSize loaded;
    } files[] = {{writeGrey("largest.png", {4096, 2048}), {4096, 2048}},
                 {writeNoise("noise.png"), {256, 256}},
                 {writeGrey("square.png", {4000, 4000}), {0, 0}},
                 {folder.Write("small.bmp", MakeEmptyRleBmp(64, 32)), {64, 32}},
                 {folder.Write("wide.bmp", MakeEmptyRleBmp(8192, -4096)), {0, 0}}};
    for (const auto& [path, loaded] : files) {
        bool hasAlpha = true;
        const auto bitmap = LoadImageFile(path.c_str(), hasAlpha);
        // For a refused file the bitmap is null and the header must come out as zeros, which lets
        // one comparison serve both outcomes.
        const BITMAP header = ReadBitmapHeader(bitmap.get());
        EXPECT_EQ((Core::C2DSize{header.bmWidth, header.bmHeight}), loaded) << path;
        EXPECT_FALSE(hasAlpha) << path;
    }
}

TEST(ImageFile, LoadsEveryBitmapFileThatHoldsWhatItsHeaderClaims) {
    using EHeader = CBmpLayout::EHeader;
    // BMP stores blue, green, red: the bytes 30 20 10 are the pixel 0xFF102030 expected at the
    // end.
    const std::string blue = MakeBmpRow(64, 24, "\x30\x20\x10"), white = MakeBmpRow(64, 1, "\xFF");
    // A run is a count and a value: 0x40 pixels fill one row of 64, and the two zeros end the row.
    // With four bits the value 0xFF holds two pixels of colour 15.
    const std::string greyRuns = "\x40\x80\0\0"s, whiteRuns = "\x40\xFF"s + "\0\0"s;
    const auto rows = [](const std::string& row, int count) {
        std::string rows;
        for (int i = 0; i < count; ++i) rows += row;
        return rows;
    };
    // A file of 24 bits loads with 32, while the lower depths stay as they are. Run-length data
    // may lack its end mark but must not break off inside a code: "\0\x40\x80" announces 64
    // literal pixels and brings one byte, and "\0\2\1" is a move with one of its two distances.
    const struct {
        const char* name;
        std::string bytes;
        Core::C2DSize loaded;
        int bitsPerPixel;
    } files[] = {
        {"info", MakeBmpFile({64, 64, 24}, rows(blue, 64)), {64, 64}, 32},
        {"top-down", MakeBmpFile({64, -64, 24}, rows(blue, 64)), {64, 64}, 32},
        {"core", MakeBmpFile({64, 64, 24, EHeader::Core}, rows(blue, 64)), {64, 64}, 32},
        {"v4", MakeBmpFile({64, 64, 24, EHeader::V4}, rows(blue, 64)), {64, 64}, 32},
        {"v5", MakeBmpFile({64, 64, 24, EHeader::V5}, rows(blue, 64)), {64, 64}, 32},
        {"one bit", MakeBmpFile({64, 64, 1}, rows(white, 64)), {64, 64}, 1},
        {"core of one bit", MakeBmpFile({64, 64, 1, EHeader::Core}, rows(white, 64)), {64, 64}, 1},
        {"masks",
         MakeBmpFile({64, 64, 16, EHeader::Info, BI_BITFIELDS}, rows(MakeBmpRow(64, 16, "\xFF\xFF"), 64)),
         {64, 64},
         16},
        {"run-length", MakeBmpFile({64, 64, 8, EHeader::Info, BI_RLE8}, rows(greyRuns, 64) + "\0\1"s), {64, 64}, 8},
        {"run-length of four bits",
         MakeBmpFile({64, 64, 4, EHeader::Info, BI_RLE4}, rows(whiteRuns, 64) + "\0\1"s),
         {64, 64},
         4},
        {"run-length without its end",
         MakeBmpFile({64, 64, 8, EHeader::Info, BI_RLE8}, rows(greyRuns, 64)),
         {64, 64},
         8},
        {"largest core",
         MakeBmpFile({4096, 2048, 1, EHeader::Core}, rows(MakeBmpRow(4096, 1, "\xFF"), 2048)),
         {4096, 2048},
         1},
        // Each of these claims more than the file holds.
        {"no pixels", MakeBmpFile({64, 64, 24}, ""), {0, 0}, 0},
        {"one byte short", MakeBmpFile({64, 64, 24}, rows(blue, 64)).substr(1), {0, 0}, 0},
        {"large without pixels", MakeBmpFile({2048, 2048, 24}, ""), {0, 0}, 0},
        {"large of one bit without pixels", MakeBmpFile({2048, 2048, 1}, ""), {0, 0}, 0},
        {"core without pixels", MakeBmpFile({2048, 2048, 24, EHeader::Core}, ""), {0, 0}, 0},
        {"v5 cut short", MakeBmpFile({64, 64, 32, EHeader::V5}, rows(blue, 63)), {0, 0}, 0},
        {"colours cut short", MakeBmpFile({64, 64, 8}, "").substr(0, 200), {0, 0}, 0},
        {"run-length past its file",
         MakeBmpFile({64, 64, 8, EHeader::Info, BI_RLE8, 100000}, rows(greyRuns, 64) + "\0\1"s),
         {0, 0},
         0},
        {"run cut short", MakeBmpFile({64, 64, 8, EHeader::Info, BI_RLE8}, "\0\x40\x80"s), {0, 0}, 0},
        {"delta cut short", MakeBmpFile({64, 64, 4, EHeader::Info, BI_RLE4}, "\0\2\1"s), {0, 0}, 0},
        // And these claim more pixels than the bound, though they hold them.
        {"core past the bound",
         MakeBmpFile({4096, 4096, 1, EHeader::Core}, rows(MakeBmpRow(4096, 1, "\xFF"), 4096)),
         {0, 0},
         0},
        {"core of the largest size", MakeBmpFile({32768, 32768, 1, EHeader::Core}, ""), {0, 0}, 0},
        {"info past the bound", MakeBmpFile({4096, 4096, 1}, rows(MakeBmpRow(4096, 1, "\xFF"), 4096)), {0, 0}, 0},
        {"run-length past the bound", MakeBmpFile({32768, 32768, 8, EHeader::Info, BI_RLE8}, "\0\1"s), {0, 0}, 0},
    };
    const CTempFolder folder;
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        // None of these files has alpha, so the flag must fall to false for loaded and refused
        // files alike.
        bool hasAlpha = true;
        const auto bitmap = LoadImageFile(folder.Write("picture.bmp", file.bytes).c_str(), hasAlpha);
        const BITMAP header = ReadBitmapHeader(bitmap.get());
        EXPECT_EQ((Core::C2DSize{header.bmWidth, header.bmHeight}), file.loaded);
        EXPECT_EQ(header.bmBitsPixel, file.bitsPerPixel);
        EXPECT_FALSE(hasAlpha);
        // The system's loader gives a top-down file as black.
        if (file.bitsPerPixel == 32 && std::string_view(file.name) != "top-down") {
            // Each also accepts an empty list; the size checked above is what shows that there was
            // a picture to compare.
            EXPECT_THAT(GetPixels32(bitmap.get()), testing::Each(0xFF102030u));
        }
    }
}

TEST(ImageFile, RefusesABitmapWhosePixelsWouldStartInsideItsHeaders) {
    // The system's loader takes an offset inside the file header for one some 4 GB further on.
    const struct {
        // The two headers take 14 + 40 = 54 bytes, so 54 is the first offset past them and 53 the
        // last one inside. 0 is an exception that loads.
        DWORD pixelsAt;
        bool loads;
    } files[] = {{1, false}, {13, false}, {14, false}, {53, false}, {0, true}, {54, true}};
    const CTempFolder folder;
    for (const auto& [pixelsAt, loads] : files) {
        SCOPED_TRACE(pixelsAt);
        bool hasAlpha = true;
        const auto bitmap =
            LoadImageFile(folder.Write("inside.bmp", MakeBmp(24, 0xC86432, pixelsAt)).c_str(), hasAlpha);
        // A refused file is expected to give no pixels at all. Comparing the colour of a loaded
        // one proves that the pixel was read from the right place, for offset 0 as well.
        EXPECT_THAT(GetPixels32(bitmap.get()), testing::ElementsAreArray(std::vector(loads ? 1 : 0, 0xFFC86432u)));
        EXPECT_FALSE(hasAlpha);
    }
}

TEST(ImageFile, TakesAnAnimatedCursorOfAtMost256FramesAnd4MiPixelsInAll) {
    const CTempFolder folder;
    // Of an even size, as the frames before the last must be.
    const auto cursorOf = [&](const Core::C2DSize& size) {
        const std::string path = folder.Path("frame.png");
        EXPECT_TRUE(WritePng(path, size, std::vector<std::uint32_t>(std::size_t(size.width) * size.height, ~0u)));
        std::string png = ReadWholeFile(path);
        // The added byte stands behind the closing IEND chunk, where it is no part of the picture.
        if (png.size() % 2 != 0) png += '\0';
        return MakeCursorFile({png});
    };
    const std::string dot = cursorOf({1, 1});
    const std::string large = cursorOf({1024, 2048});
    const auto animation = [](std::vector<std::string> frames) {
        const auto count = static_cast<std::uint32_t>(frames.size());
        return MakeAnimatedCursorFile({count, count}, frames);
    };
    // 1024 x 2048 is 2,097,152 pixels, so two large frames reach 4 Mi exactly and one dot exceeds
    // it. The dot comes once last and once first, because the sum has to cover the frames in
    // whatever order they stand.
    const struct {
        const char* name;
        std::string bytes;
        bool isSound;
    } files[] = {
        {"256 frames", animation(std::vector(256, dot)), true},
        {"257 frames", animation(std::vector(257, dot)), false},
        {"two frames of 1024 x 2048", animation({large, large}), true},
        {"and a pixel more", animation({large, large, dot}), false},
        {"a pixel more first", animation({dot, large, large}), false},
    };
    for (const auto& [name, bytes, isSound] : files) {
        EXPECT_EQ(IsSoundCursorFile(folder.Write("moving.ani", bytes).c_str()), isSound) << name;
    }
}

TEST(ImageFile, ReadsABitmapThatStoresFewerColoursThanItsDepthWithItsPixelsRightAfterThem) {
    // The loader reads a whole table of 256 colours, the last of them from the pixels; the file must hold that much.
    const auto sixteenColours = [](std::int32_t side) {
        // Keeps the 40 bytes of the header and 16 colours of 4 bytes, so the pixels start at 14 +
        // 104 = 118 instead of after a full table.
        const std::string header = MakeDibHeader({side, side, 8}, 0).substr(0, 40 + 16 * 4);
        // Value 9 lies within the 16 colours kept, so its colour does not depend on the pixels
        // read as colours. Both sides used are multiples of 4, so the rows need no padding.
        const std::string pixels(static_cast<std::size_t>(side) * side, '\x09');
        return "BM"s + LittleEndian(static_cast<std::uint32_t>(14 + header.size() + pixels.size())) + LittleEndian(0) +
               LittleEndian(static_cast<std::uint32_t>(14 + header.size())) + header + pixels;
    };
    const CTempFolder folder;
    bool hasAlpha = true;
    // A full table would end at 54 + 1024 = 1078. With a side of 32 the file has 118 + 1024 = 1142
    // bytes and reaches that far; with a side of 4 it has 134 and is refused below.
    const auto bitmap = LoadImageFile(folder.Write("sixteen.bmp", sixteenColours(32)).c_str(), hasAlpha);
    EXPECT_EQ(ReadBitmapHeader(bitmap.get()).bmWidth, 32);
    EXPECT_THAT(GetPixels32(bitmap.get()), testing::Each(0xFF090909u));
    EXPECT_FALSE(hasAlpha);
    EXPECT_EQ(LoadImageFile(folder.Write("short.bmp", sixteenColours(4)).c_str(), hasAlpha), nullptr);
}

// Gives every test an empty folder and a cache of its own. Neither file exists until a test writes
// it, so a test can also ask for a picture before it is there.
class ImageCache : public testing::Test {
protected:
    // Both pixels have one colour, so a mask's effect shows as a difference between them.
    void WriteImage(std::uint32_t color = 0xFFC86432) const { WritePng(m_image, {2, 1}, {color, color}); }
    // In a row, W keeps the image's pixel and a dot clears it.
    void WriteMask(const char* row = "W.") const { SavePng(m_mask, *MakeBitmap({row})); }

    // Both flags are members, so a test can read them after the call or set them before it to see
    // whether they are written.
    std::unique_ptr<ISharedImage> GetMasked() {
        return m_cache.GetImageWithMask(CMaskPath(m_mask.c_str()), m_image.c_str(), &m_hasAlpha, &m_maskFailed);
    }

    // Must stay ahead of the two paths, whose initialisers call it. Members are destroyed in
    // reverse order, so the cache lets go of its pictures before the folder goes.
    CTempFolder m_folder;
    std::string m_image = m_folder.Path("image.png");
    std::string m_mask = m_folder.Path("mask.png");
    CGraphicResourcesManager m_cache;
    bool m_hasAlpha = false;
    bool m_maskFailed = false;
};

TEST_F(ImageCache, SharesOneBitmapPerPathAndDropsItOnceUnused) {
    // A file that is missing now must not be remembered as missing for good: the same call
    // succeeds once the image is written.
    EXPECT_EQ(m_cache.GetImage(m_image.c_str()), nullptr);
    WriteImage();
    auto image = m_cache.GetImage(m_image.c_str());
    const HBITMAP handle = image->GetHandle();
    m_cache.Clear(false);
    // An empty mask path means no mask, and the caller gets the very bitmap that GetImage shares.
    EXPECT_EQ(m_cache.GetImageWithMask(CMaskPath(""), m_image.c_str())->GetHandle(), handle);
    // Paths are compared with their case, so this spelling has its own entry although Windows
    // opens the same file.
    EXPECT_NE(m_cache.GetImage(m_folder.Path("image.PNG").c_str())->GetHandle(), handle);

    // Once the last user is gone the cache itself still owns the bitmap, until Clear deletes what
    // nobody uses.
    image.reset();
    EXPECT_EQ(GetObjectType(handle), DWORD{OBJ_BITMAP});
    m_cache.Clear(false);
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST_F(ImageCache, GivesThePlainImageUntilItsMaskAppears) {
    WriteImage();
    // Without its mask the picture is still given, opaque and unmasked, and the failure is
    // reported in the flag alone.
    EXPECT_THAT(GetPixels32(GetMasked()->GetHandle()), ElementsAre(0xFFC86432, 0xFFC86432));
    EXPECT_FALSE(m_hasAlpha);
    EXPECT_TRUE(m_maskFailed);
    WriteMask();
    const auto masked = GetMasked();
    EXPECT_THAT(GetPixels32(masked->GetHandle()), ElementsAre(0xFFC86432, 0));
    EXPECT_TRUE(m_hasAlpha);
    EXPECT_FALSE(m_maskFailed);
    // Set by hand to show that the flag is written even when the masked picture comes from the
    // cache.
    m_maskFailed = true;
    EXPECT_EQ(GetMasked()->GetHandle(), masked->GetHandle());
    EXPECT_FALSE(m_maskFailed);
}

TEST_F(ImageCache, RemembersAMissingMaskedImageOnlyUntilItsFileAppears) {
    WriteMask();
    EXPECT_EQ(GetMasked(), nullptr);
    // It is the image that is missing here, so the mask is not to blame.
    EXPECT_FALSE(m_maskFailed);
    const int reads = m_cache.GetFilesReadCount();
    // Clear(false) must not forget the failure either; otherwise the next call would read files
    // again for nothing.
    m_cache.Clear(false);
    EXPECT_EQ(GetMasked(), nullptr);
    EXPECT_EQ(m_cache.GetFilesReadCount(), reads);

    WriteImage();
    const auto masked = GetMasked();
    ASSERT_NE(masked, nullptr);
    EXPECT_THAT(GetPixels32(masked->GetHandle()), ElementsAre(0xFFC86432, 0));
    EXPECT_TRUE(m_hasAlpha);
    // The two reads stand for the whole second attempt, which must notice the new file without
    // being told.
    EXPECT_EQ(m_cache.GetFilesReadCount(), reads + 2);
}

TEST_F(ImageCache, ReadsAFileAgainOnlyWhenItWasRewrittenWhileNobodyHeldItsPicture) {
    WriteImage();
    auto held = m_cache.GetImage(m_image.c_str());
    const int reads = m_cache.GetFilesReadCount();
    // The result is dropped at once, but the count must not move while the picture is held.
    m_cache.GetImage(m_image.c_str());
    EXPECT_EQ(m_cache.GetFilesReadCount(), reads);

    WriteImage(0xFF000000);
    MarkAsRewritten(m_image);
    // As long as someone holds the old picture, all users of the path share it, even though the
    // file has changed.
    EXPECT_EQ(m_cache.GetImage(m_image.c_str())->GetHandle(), held->GetHandle());
    held.reset();
    EXPECT_THAT(GetPixels32(m_cache.GetImage(m_image.c_str())->GetHandle()), ElementsAre(0xFF000000, 0xFF000000));
    // One share belongs to the cache and one to the temporary result. This call comes from the
    // cache again, so the count below rises by one and not by two.
    EXPECT_EQ(m_cache.GetImage(m_image.c_str())->GetShareCount(), 2);
    EXPECT_EQ(m_cache.GetFilesReadCount(), reads + 1);
}

TEST_F(ImageCache, MakesMasksAndMergedPicturesAnewFromRewrittenFiles) {
    const std::string alphaImage = m_folder.Path("alpha.png");
    const auto writeAlphaImage = [&](std::uint32_t left, std::uint32_t right) {
        WritePng(alphaImage, {2, 1}, {left, right});
    };
    WriteImage();
    WriteMask("W.");
    // Alpha and brightness run against each other: the left pixel is black but nearly opaque, the
    // right one white but nearly clear. A hit mask made from the colours would come out reversed.
    writeAlphaImage(0xE0000000, 0x10FFFFFF);
    // None of the three results is kept beyond its line, so nobody holds the old pictures when the
    // files are rewritten.
    EXPECT_THAT(GetPixels32(GetMasked()->GetHandle()), ElementsAre(0xFFC86432, 0));
    EXPECT_EQ(GetBitmapPixel(*m_cache.GetMonochromeMask(m_mask.c_str()), {0, 0}), kWhite);
    EXPECT_EQ(GetBitmapPixel(*m_cache.GetAlphaImage(alphaImage.c_str()), {0, 0}), kWhite);

    WriteMask(".W");
    writeAlphaImage(0x10FFFFFF, 0xE0000000);
    // The rewrites follow so closely that the files might otherwise look unchanged to the cache.
    for (const std::string& path : {m_mask, alphaImage}) MarkAsRewritten(path);
    EXPECT_THAT(GetPixels32(GetMasked()->GetHandle()), ElementsAre(0, 0xFFC86432));
    EXPECT_EQ(GetBitmapPixel(*m_cache.GetMonochromeMask(m_mask.c_str()), {0, 0}), kBlack);
    EXPECT_EQ(GetBitmapPixel(*m_cache.GetAlphaImage(alphaImage.c_str()), {0, 0}), kBlack);
}

TEST_F(ImageCache, MakesOneBitHitMasksFromAlphaOrColour) {
    WritePng(m_image, {2, 1}, {0xE0000000, 0x10FFFFFF});
    WriteMask();
    // The mask file has no alpha to make a hit mask from, so the result is null rather than a mask
    // that is white throughout.
    EXPECT_EQ(m_cache.GetAlphaImage(m_mask.c_str()), nullptr);
    EXPECT_EQ(m_cache.GetMonochromeMask(nullptr), nullptr);

    for (const auto& mask : {m_cache.GetAlphaImage(m_image.c_str()), m_cache.GetMonochromeMask(m_mask.c_str())}) {
        EXPECT_EQ(mask->GetBitsPerPixel(), 1);
        EXPECT_EQ(GetBitmapPixel(*mask, {0, 0}), kWhite);
        EXPECT_EQ(GetBitmapPixel(*mask, {1, 0}), kBlack);
        // The cache and the list that the loop runs over hold one share each, so Clear(false) must
        // leave the mask alone.
        EXPECT_EQ(mask->GetShareCount(), 2);
        m_cache.Clear(false);
        EXPECT_EQ(mask->GetShareCount(), 2);
    }
}

TEST_F(ImageCache, GivesEachThreadItsOwnBitmapsSoThatTwoThreadsDrawTheSamePictureAtOnce) {
    WriteImage(0xFF0000FF);
    // The handle outlives the temporary image because the cache keeps the bitmap and nothing here
    // clears it.
    const HBITMAP mine = m_cache.GetImage(m_image.c_str())->GetHandle();
    const auto drawOften = [this](HBITMAP& shown, int& lost) {
        const auto image = m_cache.GetImage(m_image.c_str());
        shown = image->GetHandle();
        CCanvas canvas(2, 1, 24);
        for (int i = 0; i < 3000; ++i) {
            // Painting green first makes a draw that fails show up; without it the blue of the
            // round before would hide the loss.
            canvas.Fill(kGreen);
            canvas.GetSurface().DrawWholeImage(*image, {0, 0});
            lost += canvas.GetColor(1, 0) != kBlue;
        }
    };
    HBITMAP shown[2] = {};
    int lost[2] = {};
    // std::thread copies its arguments, so the references need std::ref to reach the arrays. Each
    // thread writes to its own element, and they are read after the join.
    std::thread first(drawOften, std::ref(shown[0]), std::ref(lost[0]));
    drawOften(shown[1], lost[1]);
    first.join();

    EXPECT_THAT(lost, ElementsAre(0, 0));
    EXPECT_EQ(shown[1], mine);
    // GDI lets a bitmap be selected into one device context at a time, so a shared handle would
    // make draws on two threads fail.
    EXPECT_NE(shown[0], mine);
}

TEST_F(ImageCache, ForgetsWhatAThreadLoadedOnceItHasEnded) {
    WriteImage();
    const std::string missing = m_folder.Path("missing.png");
    const auto loadOnAThread = [&] {
        std::thread([&] {
            // Loads one picture and fails to load another, so that both a kept bitmap and a
            // remembered failure are left behind by the thread.
            m_cache.GetImage(m_image.c_str());
            EXPECT_EQ(m_cache.GetImageWithMask(CMaskPath(m_mask.c_str()), missing.c_str()), nullptr);
        }).join();
        // Runs after the join, on a thread other than the one that loaded. What the ended thread
        // left must be gone after this, or its blocks count as leaked.
        m_cache.Clear(false);
    };
    EXPECT_EQ(CountLeakedBlocks(loadOnAThread), 0);
}

}  // namespace
}  // namespace Quarn::Graphics
