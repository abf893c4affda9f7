/*
 * Checks cursors made from a known kind, a .cur file or an .ani file, and the cache that shares
 * them. The tests build the files from bytes in a temporary folder, load them with
 * CCursor::CreateFromFile, and judge the result by drawing it on a blue canvas and reading pixels
 * back. Tables pair whole and broken files with whether they load. Lifetimes are judged by
 * comparing handles and by counting GDI objects, so what a test itself creates must be counted out
 * or deleted before the numbers are compared.
 */
#include "Quarn/GUI/Cursor.h"

#include <gtest/gtest.h>

#include "Quarn/GUI/CursorCache.h"
#include "Quarn/System/Win32.h"
#include "Tests/Support/BitmapFile.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/PngFile.h"
#include "Tests/Support/SystemResources.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;

// Fills first, so that pixels the cursor leaves transparent read as blue and nothing of an earlier
// drawing remains. Returns the canvas so that a colour can be read in the same expression.
CCanvas& DrawOnBlue(CCanvas& canvas, const ICursor& cursor) {
    canvas.Fill(kBlue);
    DrawIconEx(canvas.GetSurface().GetDC(), 0, 0, cursor.GetHandle(), 32, 32, 0, nullptr, DI_NORMAL);
    return canvas;
}

TEST(Cursor, ExistsForTheKnownKindsOnly) {
    // The system hands out one shared handle for each of its own cursors, which is why handles can
    // be compared here.
    EXPECT_EQ(CCursor::Create(ECursorKind::SizeVertical)->GetHandle(), LoadCursorA(nullptr, IDC_SIZENS));
    EXPECT_EQ(CCursor::Create(ECursorKind::IBeam)->GetHandle(), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(CCursor::Create(static_cast<ECursorKind>(14)), nullptr);
    EXPECT_EQ(CCursor::Create(static_cast<ECursorKind>(-1)), nullptr);
    EXPECT_EQ(CCursor::CreateFromFile("no such file.cur"), nullptr);
    EXPECT_EQ(CCursor::CreateFromFile(nullptr), nullptr);
}

TEST(Cursor, OpenHandIsOneSharedWhiteHandWithABlackOutline) {
    // The object that gave this handle is gone by the end of the statement, yet the next one must
    // show the same hand, so the handle cannot belong to a single cursor object.
    const HCURSOR first = CCursor::Create(ECursorKind::OpenHand)->GetHandle();
    const auto hand = CCursor::Create(ECursorKind::OpenHand);
    EXPECT_EQ(hand->GetHandle(), first);

    CCanvas canvas(32, 32);
    DrawOnBlue(canvas, *hand);
    EXPECT_EQ(canvas.GetPaintedBounds(kBlue), C2DRectangle(7, 7, 16, 16));
    EXPECT_EQ(canvas.GetColor(15, 15), Graphics::kWhite);
    // The hand spans 7 to 7 + 16 - 1 = 22 both ways, so this point lies in its bottom row, on the
    // outline, and (15, 15) inside it.
    EXPECT_EQ(canvas.GetColor(15, 22), Graphics::kBlack);
}

TEST(Cursor, FromAFileStaysLoadedForItsClones) {
    // One all-black monochrome image of 32 x 32: directory, bitmap header, then zeros for the palette and both masks.
    std::string image("\0\0\2\0\1\0\40\40\0\0\0\0\0\0\60\1\0\0\26\0\0\0\50\0\0\0\40\0\0\0\100\0\0\0\1\0\1\0", 38);
    // 6 bytes of directory, 16 of its entry, 40 of bitmap header, 8 of palette and twice 128 of
    // masks (32 rows of 4 bytes) make 326. The added bytes are zeros.
    image.resize(326);
    const CTempFolder folder;
    const std::string path = folder.Write("black.cur", image);

    auto cursor = CCursor::CreateFromFile(path.c_str());
    ASSERT_NE(cursor, nullptr);
    const auto clone = cursor->Clone();
    // Had the original taken the handle with it, the clone would draw nothing and the pixel below
    // would stay blue.
    cursor.reset();
    CCanvas canvas(32, 32);
    EXPECT_EQ(DrawOnBlue(canvas, *clone).GetColor(3, 3), Graphics::kBlack);
}

/// A PNG file of one colour, whose pixels are 0xAARRGGBB.
std::string MakePngOf(const CTempFolder& folder, const Core::C2DSize& size, std::uint32_t pixel) {
    // The name is the same on each call, so a second picture in one folder replaces the first.
    // Callers work with the returned bytes and not with the file.
    const std::string path = folder.Path("picture.png");
    // The cast comes before the product, so that the pixel count is worked out as std::size_t and
    // not as int.
    const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(size.width) * size.height, pixel);
    EXPECT_TRUE(WritePng(path, size, pixels));
    return ReadWholeFile(path);
}

TEST(Cursor, FromAFileRefusesImagesThatClaimMoreThanTheFileHoldsOrMorePixelsThanAPicture) {
    const CTempFolder folder;
    const std::string red = MakePngOf(folder, {32, 32}, 0xFFFF0000);
    const std::string largest = MakePngOf(folder, {256, 256}, 0xFFFF0000);
    // One colour compresses well, so a short file can claim 4000 x 4000 = 16,000,000 pixels. The
    // length of a file says little about the size of its picture.
    const std::string huge = MakePngOf(folder, {4000, 4000}, 0xFFFF0000);
    // Noise hardly compresses, which makes this the long image of the table: a good one that a
    // check must get past to find the bad one after it.
    EXPECT_TRUE(WritePng(folder.Path("noise.png"), {256, 256}, MakeNoise(256 * 256)));
    const std::string noise = ReadWholeFile(folder.Path("noise.png"));
    // Builds a directory of `count` entries that all point at the same image. An entry takes 16
    // bytes, so the image starts at 6 + 16 * count: at 38 for two entries. The entries together
    // then claim `count` times the bytes that the file has for them.
    const auto repeated = [&](std::uint16_t count) {
        std::string directory = LittleEndian(0, 2) + LittleEndian(2, 2) + LittleEndian(count, 2);
        for (int i = 0; i < count; ++i) {
            directory += std::string{32, 32, 0, 0} + LittleEndian(1, 2) + LittleEndian(1, 2) +
                         LittleEndian(static_cast<std::uint32_t>(red.size())) + LittleEndian(6 + 16 * count);
        }
        return directory + red;
    };
    // Drops the last byte of the file but leaves the entry as it was, so the image it describes
    // ends one byte past the end.
    const std::string withEntryPastTheEnd = MakeCursorFile({red}).substr(0, 6 + 16 + red.size() - 1);
    // A cursor's bitmap header counts the rows of both masks, so {4000, 8000, 1} claims a picture
    // of 4000 x 4000. An image used twice is accepted, but 64 times is refused.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } files[] = {
        {"bitmap", MakeCursorFile({MakeBlackCursorImage(32)}), true},
        {"png", MakeCursorFile({red}), true},
        {"largest png", MakeCursorFile({largest}), true},
        {"both", MakeCursorFile({MakeBlackCursorImage(32), red}), true},
        {"one after a long one", MakeCursorFile({noise, red}), true},
        {"one of too many pixels after a long one", MakeCursorFile({noise, huge}), false},
        {"png of too many pixels", MakeCursorFile({huge}), false},
        {"second png of too many pixels", MakeCursorFile({red, huge}), false},
        {"bitmap of too many pixels", MakeCursorFile({MakeDibHeader({4000, 8000, 1}, 0)}), false},
        {"bitmap without its masks", MakeCursorFile({MakeBlackCursorImage(256, 1)}), false},
        {"icon's bitmap without its masks", MakeCursorFile({MakeBlackCursorImage(256, 1)}, 1), false},
        {"png past the end", withEntryPastTheEnd, false},
        {"png cut short", MakeCursorFile({red.substr(0, red.size() - 20)}), false},
        {"no images", MakeCursorFile({}), false},
        {"one image twice", repeated(2), true},
        {"one image many times", repeated(64), false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const auto cursor = CCursor::CreateFromFile(folder.Write("picture.cur", file.bytes).c_str());
        EXPECT_EQ(cursor != nullptr, file.loads);
    }
    // The table asks whether files load; this asks whether the pixels of a PNG arrive as they were
    // written.
    CCanvas canvas(32, 32);
    EXPECT_EQ(DrawOnBlue(canvas, *CCursor::CreateFromFile(folder.Write("red.cur", MakeCursorFile({red})).c_str()))
                  .GetColor(16, 16),
              (Graphics::CRGBColor{255, 0, 0}));
}

TEST(Cursor, FromAnAnimatedFileShowsItsFirstFrameUnlessItClaimsMoreThanItHolds) {
    const CTempFolder folder;
    const std::string black = MakeCursorFile({MakeBlackCursorImage(32)});
    // Of an odd size, which the chunk pads.
    const std::string red = MakeCursorFile({MakePngOf(folder, {32, 32}, 0xFFFF0000)});
    // An even size would leave nothing to pad and empty the case of an odd frame before the last
    // of its meaning, so the test stops here instead of going on.
    ASSERT_EQ(red.size() % 2, 1u);
    const auto entries = [](std::initializer_list<std::uint32_t> values) {
        std::string bytes;
        for (const std::uint32_t value : values) bytes += LittleEndian(value);
        return bytes;
    };
    const std::string sequence = RiffChunk("seq ", entries({1, 0, 1}));
    // Four rates for three steps: the table accepts a list longer than the steps and refuses a
    // shorter one.
    const std::string rates = RiffChunk("rate", entries({5, 10, 5, 10}));
    const std::string named = RiffChunk("LIST", "INFO" + RiffChunk("INAM", "hand"));
    std::string wider = MakeAnimatedCursorFile({2, 2}, {black, red});
    // The size at offset 4 of a RIFF file leaves out the first 8 bytes. Writing the whole length
    // there claims 8 bytes more than follow.
    wider.replace(4, 4, LittleEndian(static_cast<std::uint32_t>(wider.size())));
    // The numbers in braces are the header's frames, steps and flags. Flag 1 says that frames are
    // whole cursor images and 2 that a sequence is present, so 3 is both. The sequence 1, 0, 1
    // names frame 1, which a file of one frame lacks.
    const struct {
        const char* name;
        std::string bytes;
        bool loads;
    } files[] = {
        {"two frames", MakeAnimatedCursorFile({2, 2}, {black, red}), true},
        {"one frame", MakeAnimatedCursorFile({1, 1}, {black}), true},
        {"named, in a sequence", MakeAnimatedCursorFile({2, 3, 3}, {black, black}, named + sequence + rates), true},
        {"claims 2^31 - 1 frames", MakeAnimatedCursorFile({0x7FFFFFFF, 2}, {black, red}), false},
        {"claims a frame more", MakeAnimatedCursorFile({3, 3}, {black, red}), false},
        {"claims more steps than frames", MakeAnimatedCursorFile({2, 3}, {black, red}), false},
        {"a sequence of a frame it lacks", MakeAnimatedCursorFile({1, 3, 3}, {black}, sequence), false},
        {"a sequence shorter than its steps", MakeAnimatedCursorFile({2, 4, 3}, {black, black}, sequence + rates),
         false},
        {"rates shorter than its steps", MakeAnimatedCursorFile({2, 2}, {black, black}, RiffChunk("rate", "\5\0\0\0")),
         false},
        {"no sequence for its steps", MakeAnimatedCursorFile({2, 2, 3}, {black, black}), false},
        // The system's loader takes the frame after an odd one a byte early.
        {"an odd frame before the last", MakeAnimatedCursorFile({2, 2}, {red, black}), false},
        {"a frame cut short", MakeAnimatedCursorFile({2, 2}, {black, black.substr(0, 300)}), false},
        {"frames of bare pixels", MakeAnimatedCursorFile({2, 2, 0}, {black, black}), false},
        {"a form wider than its file", wider, false},
        {"cut short", MakeAnimatedCursorFile({2, 2}, {black, red}).substr(0, 400), false},
        {"a header cut short", RiffChunk("RIFF", "ACON" + RiffChunk("anih", std::string(20, '\1'))), false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        const auto cursor = CCursor::CreateFromFile(folder.Write("picture.ani", file.bytes).c_str());
        EXPECT_EQ(cursor != nullptr, file.loads);
    }
    CCanvas canvas(32, 32);
    const auto animated = CCursor::CreateFromFile(folder.Write("two.ani", files[0].bytes).c_str());
    ASSERT_NE(animated, nullptr);
    EXPECT_EQ(DrawOnBlue(canvas, *animated).GetColor(3, 3), Graphics::kBlack);
}

TEST(Cursor, FromAnAnimatedFileHoldsAFewGdiObjectsAFrameAndNonePastItsFrames) {
    const CTempFolder folder;
    const std::string black = MakeCursorFile({MakeBlackCursorImage(32)});
    const int before = CountGdiObjects();
    {
        const auto cursor =
            CCursor::CreateFromFile(folder.Write("two.ani", MakeAnimatedCursorFile({2, 2}, {black, black})).c_str());
        ASSERT_NE(cursor, nullptr);
        // At most three objects for each of the two frames.
        EXPECT_LE(CountGdiObjects() - before, 2 * 3);
    }
    EXPECT_EQ(CountGdiObjects(), before);

    // This file holds all the 257 frames it claims, so it is their number that has it refused. The
    // refusal must leave no objects behind either.
    const std::vector<std::string> frames(257, black);
    const auto refused =
        CCursor::CreateFromFile(folder.Write("long.ani", MakeAnimatedCursorFile({257, 257}, frames)).c_str());
    EXPECT_EQ(refused, nullptr);
    EXPECT_EQ(CountGdiObjects(), before);
}

TEST(Cursor, FromAnAnimatedFileMakesEachFrameWhenAStepFirstShowsItAsTheSystemsLoaderWould) {
    const CTempFolder folder;
    // Four frames of their own colours and hot spots, shown in steps of these frames for these jiffies.
    const std::uint32_t colors[] = {0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF00FFFF};
    std::vector<std::string> frames;
    for (std::uint16_t i = 0; i < 4; ++i) {
        std::string frame = MakeCursorFile({MakePngOf(folder, {32, 32}, colors[i])});
        // Bytes 10 to 13 lie in the directory entry and hold the hot spot of a cursor. Frame 3,
        // for example, gets (5, 9), so a frame can be told by its hot spot as well as by its
        // colour.
        frame.replace(10, 4, LittleEndian(i + 2u, 2) + LittleEndian(3u * i, 2));
        // Evens out the length, because an odd frame before the last makes the file one that is
        // refused.
        frames.push_back(frame + std::string(frame.size() % 2, '\0'));
    }
    // Frame 0 comes twice: in step 1, which lasts no time, and in step 3. The rates add up to 17
    // jiffies, sixtieths of a second, for a round.
    const std::vector<std::uint32_t> sequence = {2, 0, 3, 0, 1}, rates = {5, 0, 7, 3, 2};
    std::string sequenceEntries, rateEntries;
    for (std::size_t i = 0; i < sequence.size(); ++i) {
        sequenceEntries += LittleEndian(sequence[i]);
        rateEntries += LittleEndian(rates[i]);
    }
    const std::string path = folder.Write(
        "four.ani",
        MakeAnimatedCursorFile({4, 5, 3}, frames, RiffChunk("seq ", sequenceEntries) + RiffChunk("rate", rateEntries)));

    CCanvas ours(32, 32), systems(32, 32);
    // The system's cursor holds all the steps in one handle, so `step` chooses among them. Ours
    // gives a handle for each frame and is drawn with step 0.
    const auto draw = [](CCanvas& canvas, HCURSOR handle, UINT step) {
        canvas.Fill(kBlue);
        DrawIconEx(canvas.GetSurface().GetDC(), 0, 0, handle, 32, 32, step, nullptr, DI_NORMAL);
        return canvas.GetColor(16, 16);
    };
    // A canvas makes what it draws with once.
    draw(ours, CCursor::Create(ECursorKind::Normal)->GetHandle(), 0);
    draw(systems, CCursor::Create(ECursorKind::Normal)->GetHandle(), 0);
    // Taken after both canvases have drawn once, so that their own objects are not put down to the
    // cursor.
    const int before = CountGdiObjects();
    auto cursor = CCursor::CreateFromFile(path.c_str());
    ASSERT_NE(cursor, nullptr);
    // Room for one frame's objects, although the file has four frames: the others are not made by
    // loading.
    EXPECT_LE(CountGdiObjects() - before, 3);
    const int loaded = CountGdiObjects();
    const auto whole =
        static_cast<HCURSOR>(LoadImageA(nullptr, path.c_str(), IMAGE_CURSOR, 0, 0, LR_DEFAULTSIZE | LR_LOADFROMFILE));
    ASSERT_NE(whole, nullptr);
    // What the system's cursor holds, to be taken off the count when ours is checked further down.
    const int system = CountGdiObjects() - loaded;

    // Each step from its first millisecond to its last, and three rounds on; one of no jiffies is never shown.
    const auto endOf = [&](std::size_t step) {
        std::uint64_t jiffies = 0;
        for (std::size_t i = 0; i <= step; ++i) jiffies += rates[i];
        return (jiffies * 1000 + 59) / 60;
    };
    // A round of 17 jiffies lasts 283.3 ms, but three last exactly 850, so adding them shifts the
    // times without a rounding error.
    constexpr std::uint64_t kThreeRounds = 3 * 17 * 1000 / 60;
    EXPECT_EQ(cursor->GetFrame(0).handle, cursor->GetHandle());
    for (std::size_t step = 0; step < sequence.size(); ++step) {
        SCOPED_TRACE(step);
        if (rates[step] == 0) continue;
        const std::uint64_t start = step == 0 ? 0 : endOf(step - 1);
        for (const std::uint64_t at : {start, endOf(step) - 1, start + kThreeRounds}) {
            const CCursorFrame frame = cursor->GetFrame(at);
            EXPECT_EQ(draw(ours, frame.handle, 0), draw(systems, whole, static_cast<UINT>(step)));
            // The time asked for plus the wait must give the end of the step. At 83 ms the wait is
            // 1, since step 0 ends at 84; at 850 it is 84, up to 934.
            EXPECT_EQ(at + frame.nextInMs, endOf(step) + (at >= kThreeRounds ? kThreeRounds : 0));
            ICONINFO info{};
            ASSERT_TRUE(GetIconInfo(frame.handle, &info));
            // GetIconInfo makes two new bitmaps that belong to the caller. Left alone, they would
            // spoil the counts below.
            DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
            EXPECT_EQ(info.xHotspot, sequence[step] + 2);
            EXPECT_EQ(info.yHotspot, 3 * sequence[step]);
        }
    }
    // GetHandle still gives the frame of step 0, which is frame 2, the yellow one, although later
    // frames have been shown since.
    EXPECT_EQ(draw(ours, cursor->GetHandle(), 0), (Graphics::CRGBColor{255, 255, 0}));
    // Four frames shown, each made once; its clones share them, and the last takes them away.
    EXPECT_LE(CountGdiObjects() - system - before, 4 * 3);
    const HCURSOR second = cursor->GetFrame(endOf(0)).handle;
    auto clone = cursor->Clone();
    cursor.reset();
    EXPECT_EQ(clone->GetFrame(endOf(0)).handle, second);
    clone.reset();
    // LoadImageA was called without LR_SHARED, so this handle is the test's to destroy, and it
    // must go before the final count.
    DestroyCursor(whole);
    EXPECT_EQ(CountGdiObjects(), before);

    // Without rates, each step is shown for the header's ten jiffies; without steps, the first frame stays.
    const auto plain =
        CCursor::CreateFromFile(folder.Write("plain.ani", MakeAnimatedCursorFile({2, 2}, frames)).c_str());
    // Ten jiffies are 166.7 ms, rounded up to 167. The header claims two of the four frames in the
    // file, which is allowed.
    EXPECT_EQ(plain->GetFrame(0).nextInMs, 167u);
    EXPECT_EQ(draw(ours, plain->GetFrame(167).handle, 0), (Graphics::CRGBColor{0, 255, 0}));
    // A frame that was not shown before its file changed is not read from what the file has become.
    const auto changed = CCursor::CreateFromFile(folder.Path("plain.ani").c_str());
    // With frames of equal size the new file has the old one's layout, so reading at the old place
    // would find a whole but wrong frame. The test expects the first frame instead.
    ASSERT_EQ(frames[3].size(), frames[1].size());
    MarkAsRewritten(folder.Write("plain.ani", MakeAnimatedCursorFile({2, 2}, {frames[0], frames[3]})));
    EXPECT_EQ(changed->GetFrame(167).handle, changed->GetHandle());
    const auto still =
        CCursor::CreateFromFile(folder.Write("still.ani", MakeAnimatedCursorFile({2, 0}, frames)).c_str());
    // A wait of 0 means that no other frame follows.
    EXPECT_EQ(still->GetFrame(167).nextInMs, 0u);
    EXPECT_EQ(still->GetFrame(167).handle, still->GetHandle());
}

TEST(CursorCache, LoadsAFileOnceForAsLongAsAWidgetHoldsItOrUntilItChanges) {
    const CTempFolder folder;
    const std::string path = folder.Write("black.cur", MakeCursorFile({MakeBlackCursorImage(32)}));
    CCursorCache cache;
    CCanvas canvas(32, 32);

    auto first = cache.GetCursor(path.c_str());
    ASSERT_NE(first, nullptr);
    const auto second = cache.GetCursor(path.c_str());
    EXPECT_EQ(second->GetHandle(), first->GetHandle());
    EXPECT_EQ(cache.GetFilesReadCount(), 1);
    // Loaded past the cache, so it adds nothing to the cache's count of files read and serves as a
    // picture to compare with.
    const auto direct = CCursor::CreateFromFile(path.c_str());
    EXPECT_EQ(DrawOnBlue(canvas, *second).GetColor(3, 3), DrawOnBlue(canvas, *direct).GetColor(3, 3));

    // Clear(false) keeps what is still held outside the cache. Both `first` and `second` hold the
    // cursor here, and after the reset below `second` alone is enough.
    cache.Clear(false);
    EXPECT_EQ(cache.GetCursor(path.c_str())->GetHandle(), first->GetHandle());
    first.reset();
    cache.Clear(false);
    EXPECT_EQ(cache.GetCursor(path.c_str())->GetHandle(), second->GetHandle());
    EXPECT_EQ(cache.GetFilesReadCount(), 1);

    folder.Write("black.cur", MakeCursorFile({MakePngOf(folder, {32, 32}, 0xFFFF0000)}));
    MarkAsRewritten(path);
    const auto red = cache.GetCursor(path.c_str());
    EXPECT_EQ(cache.GetFilesReadCount(), 2);
    EXPECT_EQ(DrawOnBlue(canvas, *red).GetColor(16, 16),
              DrawOnBlue(canvas, *CCursor::CreateFromFile(path.c_str())).GetColor(16, 16));
    EXPECT_EQ(canvas.GetColor(16, 16), (Graphics::CRGBColor{255, 0, 0}));
    // Whoever holds the old cursor keeps the old picture; the change of the file reaches new
    // requests.
    EXPECT_EQ(DrawOnBlue(canvas, *second).GetColor(3, 3), Graphics::kBlack);

    EXPECT_EQ(cache.GetCursor(folder.Path("missing.cur").c_str()), nullptr);
    EXPECT_EQ(cache.GetCursor(folder.Path("missing.cur").c_str()), nullptr);
    // One read for the black file, one for the red, and one for each request of the missing file:
    // a failure is not remembered.
    EXPECT_EQ(cache.GetFilesReadCount(), 4);
    cache.Clear(true);
    // Clear(true) drops a cursor that is still in use. `red` keeps its handle alive meanwhile, so
    // the system cannot give the same value to the new one.
    EXPECT_NE(cache.GetCursor(path.c_str())->GetHandle(), red->GetHandle());
}

}  // namespace
}  // namespace Quarn::GUI
