/*
 * Feeds the PNG loader thousands of damaged files and demands either null or a bitmap whose size,
 * depth and alpha flag agree with its pixels. Small good files are the seeds. They are damaged as
 * a whole, with and without repaired check sums, or inside their unpacked image data. After each
 * mutant the same good file must load unchanged, and at the end the counts of heap blocks and GDI
 * objects must be where they began.
 */
#include <gmock/gmock.h>
#include <zlib.h>

#include <algorithm>

#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/Mutations.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/SystemResources.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;

std::uint32_t ReadBigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    // Without the cast a byte of 0x80 or more could be negative and would set all the higher bits
    // of the value.
    for (std::size_t i = at; i < at + 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[i]);
    return value;
}

void WriteBigEndian(std::string& bytes, std::size_t at, std::uint32_t value) {
    // Goes from the last byte to the first, as each shift brings the next higher byte down.
    for (int i = 3; i >= 0; --i, value >>= 8) bytes[at + i] = static_cast<char>(value);
}

/// Gives every whole chunk the check sum of what it now holds, so that the damage reaches past libpng's checks.
std::string RepairChecksums(std::string bytes) {
    // Chunks begin after the 8-byte signature. Each has 12 bytes besides its data: length, type
    // and check sum.
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        const std::uint32_t length = ReadBigEndian(bytes, at);
        // A mutated length can be close to 2^32, so it is compared with the bytes left; adding it
        // to the position could wrap around. The loop condition keeps the subtraction from going
        // below zero.
        if (length > bytes.size() - at - 12) break;
        const auto* typeAndData = reinterpret_cast<const Bytef*>(&bytes[at + 4]);
        WriteBigEndian(bytes, at + 8 + length, crc32(0, typeAndData, length + 4));
        at += 12 + length;
    }
    return bytes;
}

/// The file with its image data unpacked, mutated and packed again; empty when it has no single IDAT chunk to unpack.
std::string MutateImageData(const std::string& bytes, unsigned seed) {
    const std::size_t chunk = bytes.find("IDAT");
    // The length stands in the four bytes before the type, so a match nearer to the start has
    // none.
    if (chunk == std::string::npos || chunk < 4) return {};
    const std::uint32_t length = ReadBigEndian(bytes, chunk - 4);
    // Ample for the seeds: the largest has 8 rows of 1 + 64 bytes, 520 in all. Data that does not
    // fit makes uncompress fail.
    std::string rows(4096, '\0');
    uLongf rowsSize = static_cast<uLongf>(rows.size());
    if (uncompress(reinterpret_cast<Bytef*>(rows.data()), &rowsSize, reinterpret_cast<const Bytef*>(&bytes[chunk + 4]),
                   length) != Z_OK) {
        return {};
    }
    rows.resize(rowsSize);
    const std::string mutated = Mutate(rows, 1, seed).front();
    std::string packed(compressBound(static_cast<uLong>(mutated.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(mutated.data()),
             static_cast<uLong>(mutated.size()));
    packed.resize(packedSize);

    // The zeros hold the places of the length and the check sum. The length must be written before
    // RepairChecksums runs, since that walks from chunk to chunk by it.
    std::string result = bytes.substr(0, chunk - 4) + std::string(4, '\0') + "IDAT" + packed + std::string(4, '\0') +
                         bytes.substr(chunk + 8 + length);
    WriteBigEndian(result, chunk - 4, static_cast<std::uint32_t>(packed.size()));
    return RepairChecksums(result);
}

TEST(ImageMutants, GiveNullOrASaneBitmapAndTheNextGoodFileLoads) {
    const CTempFolder folder;
    // Opaque and clear pixels, whose premultiplied form is exact.
    const std::vector<std::uint32_t> pixels = {0xFF102030, 0x00000000, 0xFFFFFFFF, 0xFF000000, 0xFF405060, 0x00FFFFFF};
    const std::vector<std::uint32_t> bottomUp = {0xFF000000, 0xFF405060, 0, 0xFF102030, 0, 0xFFFFFFFF};
    const std::string goodPath = folder.Path("good.png");
    ASSERT_TRUE(WritePng(goodPath, {3, 2}, pixels));

    std::vector<std::string> seeds = {ReadWholeFile(goodPath)};
    const png_uint_32 formats[] = {PNG_FORMAT_GRAY, PNG_FORMAT_GA, PNG_FORMAT_RGB, PNG_FORMAT_LINEAR_RGB_ALPHA};
    for (const png_uint_32 format : formats) {
        const std::string path = folder.Path("seed.png");
        // The widest format takes 64 pixels of 4 samples, 256 in all, so these 512 are enough for
        // whichever format reads them.
        const std::vector<std::uint16_t> samples(64 * 8, 0x7F40);
        ASSERT_TRUE(WritePng(path, {8, 8}, format, samples.data()));
        seeds.push_back(ReadWholeFile(path));
    }

    const int count = AffordableMutants(400);
    // A fixed start makes every run produce the same mutants, and counting up gives each call
    // different ones.
    unsigned seed = 18;
    std::vector<std::string> mutants;
    for (const std::string& good : seeds) {
        for (std::string& mutant : Mutate(good, count / 2, seed++)) {
            // The repaired copy has to be made before the mutant itself is moved away. With a
            // count of 400, a seed gives 200 mutants in both forms and 100 with damaged image
            // data.
            mutants.push_back(RepairChecksums(mutant));
            mutants.push_back(std::move(mutant));
        }
        for (int i = 0; i < count / 4; ++i) mutants.push_back(MutateImageData(good, seed++));
    }

    const auto loadGood = [&] {
        bool hasAlpha = false;
        const auto bitmap = LoadPNGFile(goodPath.c_str(), hasAlpha);
        ASSERT_THAT(GetPixels32(bitmap.get()), testing::ElementsAreArray(bottomUp));
        ASSERT_TRUE(hasAlpha);
    };
    // Runs once before the counting, so that blocks allocated at first use and kept are not taken
    // for leaks.
    loadGood();
    const std::ptrdiff_t blocks = CountLiveBlocks();
    const int gdiObjects = CountGdiObjects();
    int decoded = 0;
    for (const std::string& bytes : mutants) {
        bool hasAlpha = true;
        const auto bitmap = LoadPNGFile(folder.Write("mutant.png", bytes).c_str(), hasAlpha);
        if (bitmap) {
            ++decoded;
            const BITMAP header = ReadBitmapHeader(bitmap.get());
            ASSERT_EQ(header.bmBitsPixel, 32);
            ASSERT_GT(header.bmWidth, 0);
            ASSERT_GT(header.bmHeight, 0);
            // Multiplied in 64 bits, as a damaged header could claim sides whose product overflows
            // an int.
            ASSERT_LE(std::int64_t{header.bmWidth} * header.bmHeight, 1 << 20);
            const auto pixels32 = GetPixels32(bitmap.get());
            // The flag must match the pixels even in a damaged picture: true exactly when some
            // alpha is below 0xFF.
            EXPECT_EQ(hasAlpha, std::ranges::any_of(pixels32, [](std::uint32_t pixel) { return pixel >> 24 < 0xFF; }));
        } else {
            ASSERT_FALSE(hasAlpha);
        }
        loadGood();
        // A failed ASSERT in the lambda leaves just the lambda, so the test has to stop here
        // itself. It prints the bytes of the mutant that came before.
        if (testing::Test::HasFatalFailure()) return ADD_FAILURE() << testing::PrintToString(bytes);
    }
    EXPECT_EQ(CountLiveBlocks(), blocks);
    EXPECT_EQ(CountGdiObjects(), gdiObjects);
    // Had every mutant loaded, or none, one of the two branches above would never have run.
    EXPECT_GT(decoded, 0);
    EXPECT_LT(decoded, static_cast<int>(mutants.size()));
}

}  // namespace
}  // namespace Quarn::Graphics
