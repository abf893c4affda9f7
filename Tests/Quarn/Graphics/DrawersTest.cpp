/*
 * Paints drawers onto small in-memory canvases and checks their pixels, sizes, hit tests and
 * invalidations. A canvas is read back as text with a letter for each pixel's colour and a dot
 * where nothing visible lies, or as raw 32-bit values where alpha or exact bytes matter. Clips and
 * hit points are given in the drawer's own coordinates. The tiling and stretching tests also watch
 * what CImageGraphics keeps from one draw to the next, and how the kept copies count against an
 * allowance shared by the thread.
 */
#include <gmock/gmock.h>

#include <climits>

#include "Quarn/Graphics/ImageDrawers.h"
#include "Quarn/Graphics/KeptPixels.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Quarn/Graphics/TextDrawer.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

// Records the areas a graphics reports as invalid, in order. The callback captures this object's
// address, so the object has to stay where it was built while it listens.
struct CInvalidations {
    explicit CInvalidations(const I2DGraphics& graphics)
        : listener(graphics.GetInvalidateEvent(), [this](const C2DRectangle& area) { areas.push_back(area); }) {}

    // Has to stand before the listener: members are destroyed in reverse order, so the list is
    // still there for the last callback.
    std::vector<C2DRectangle> areas;
    Core::TScopedArgListener<const C2DRectangle&> listener;
};

/// The picture of the graphics on a blue background.
std::vector<std::string> Render(I2DGraphics& graphics, const ISimple2DRegion* clip = nullptr) {
    CCanvas canvas(graphics.GetSize().width, graphics.GetSize().height);
    canvas.Fill(kBlue);
    graphics.Draw(canvas.GetSurface(), clip);
    return canvas.GetRows();
}

TEST(Graphics, NotifiesOfNewSizesAndStoresNoNegativeOne) {
    CColorDrawer drawer(kRed, true);
    CEventCounter resizes(drawer.GetSizeChangedEvent());
    // The two calls may raise one event between them. Once {0, 10} is stored, asking for it again
    // changes nothing and stays silent.
    drawer.SetSize({-3, 10});
    drawer.SetSize({0, 10});
    EXPECT_EQ(drawer.GetSize(), (C2DSize{0, 10}));
    EXPECT_EQ(resizes.GetCount(), 1);
}

TEST(ColorDrawer, FillsTheClipAndInvalidatesForANewColour) {
    CColorDrawer drawer(kRed, false);
    drawer.SetSize({3, 2});
    const CInvalidations invalidations(drawer);
    drawer.SetColor(kRed);
    drawer.SetColor(kGreen);
    EXPECT_THAT(invalidations.areas, ElementsAre(C2DRectangle(0, 0, 3, 2)));
    EXPECT_THAT(Render(drawer), ElementsAre("GGG", "GGG"));
    const CSimple2DRegion clip({1, 1, 2, 1});
    EXPECT_THAT(Render(drawer, &clip), ElementsAre("BBB", "BGG"));
}

TEST(RectangleGraphics, DrawsOnlyItsOutline) {
    C2DRectangleGraphics outline;
    outline.SetSize({4, 3});
    EXPECT_THAT(Render(outline), ElementsAre("WWWW", "WBBW", "WWWW"));
}

TEST(TextDrawer, FollowsItsTextOnTheAutomaticAxes) {
    Core::TValue<const char*> text("one");
    CTextDrawer drawer(text);
    const C2DSize word = drawer.GetSize();
    const CInvalidations invalidations(drawer);
    text.SetValue("one one one");
    // The reported area is that of the old text. The growth shows in the size, not in a second
    // invalidation.
    EXPECT_THAT(invalidations.areas, ElementsAre(C2DRectangle(word)));
    EXPECT_GT(drawer.GetSize().width, 3 * word.width);
    EXPECT_EQ(drawer.GetSize().height, word.height);

    drawer.SetAutoSize(false, true);
    // The width is fixed now and the height follows the text, which replaces the 0. Two spare
    // pixels cannot hold a second word, so the three words take three lines.
    drawer.SetSize({word.width + 2, 0});
    drawer.SetTextFormat({.wordBreak = true});
    EXPECT_EQ(drawer.GetSize(), (C2DSize{word.width + 2, 3 * word.height}));

    CSharedFont large(drawer.GetFont());
    large.SetHeight(60);
    drawer.SetFont(large);
    EXPECT_GT(drawer.GetSize().height, 150);
}

TEST(TextDrawer, CentresItsTextAndFillsBehindItUnlessTransparent) {
    const Core::TValue<const char*> text("H");
    CTextDrawer drawer(text);
    drawer.SetAutoSize(false, false);
    drawer.SetSize({60, 60});
    drawer.SetColor(kWhite);
    drawer.SetBackgroundColor(kGreen);
    const std::vector<std::string> filled = Render(drawer);

    drawer.SetTransparent(true);
    CCanvas canvas(60, 60);
    drawer.Draw(canvas.GetSurface(), nullptr);
    const C2DRectangle glyph = canvas.GetPaintedBounds();
    // (30, 30) is the centre of the drawer. A width below 20 also shows that no background was
    // painted, as that would make the bounds 60 wide.
    EXPECT_TRUE(glyph.Contains({30, 30}));
    EXPECT_LT(glyph.width, 20);

    // The same glyph over the background colour, or over what lay there.
    const auto glyphOn = [&](char background) {
        std::vector<std::string> rows = canvas.GetRows();
        for (std::string& row : rows) std::ranges::replace(row, '.', background);
        return rows;
    };
    EXPECT_EQ(filled, glyphOn('G'));
    EXPECT_EQ(Render(drawer), glyphOn('B'));
}

TEST(ImageCatalog, TreatsIndexesOutsideItAsEmptyEntries) {
    const auto image = MakeImage({"R"});
    CImageCatalog catalog(1);
    // The neighbours of the one valid index, 0. Setting an image there has no effect, and such an
    // entry does not even count as the same image as itself.
    for (const int index : {-1, 1}) {
        catalog.SetImage(index, *image);
        catalog.SetAlphaImage(index, *image);
        EXPECT_EQ(catalog.GetImageSize(index), C2DSize{});
        EXPECT_TRUE(catalog.IsTransparent(index));
        EXPECT_FALSE(catalog.HitTest(index, {}));
        EXPECT_FALSE(catalog.IsSameImage(index, index));
    }
    catalog.SetImage(0, *image);
    // One share is the test's own, the other the catalog's, which it has to release when the entry
    // is cut off.
    EXPECT_EQ(image->GetShareCount(), 2);
    catalog.SetCount(0);
    EXPECT_EQ(image->GetShareCount(), 1);
}

TEST(ImageCatalog, HitsWhereTheMaskIsBrightEnoughOrElseAnywhereOnTheImage) {
    const auto image = MakeImage({"RRR"});
    CDIBBitmap mask(24, {2, 1});
    mask.CreateDIBPixelAccess()->SetPixel({0, 0}, {51, 51, 51});
    mask.CreateDIBPixelAccess()->SetPixel({1, 0}, {50, 50, 50});
    CImageCatalog catalog(2);
    catalog.SetImage(0, *image, &mask);
    catalog.SetImage(1, *image);
    const auto hits = [&](int index) {
        std::string row;
        // The image lies at (10, 5), so x from 9 to 13 covers its columns -1 to 3. With the mask,
        // column 0 hits at 51, column 1 misses at 50, and column 2 misses because the mask is only
        // 2 wide.
        for (int x = 9; x < 14; ++x) row += catalog.HitTest(index, {x, 5}, {10, 5}) ? 'x' : '-';
        return row;
    };
    EXPECT_EQ(hits(0), "-x---");
    EXPECT_EQ(hits(1), "-xxx-");
}

TEST(MultiImageDrawer, CopiesOrBlendsItsCurrentImage) {
    CMultiImageDrawer drawer;
    drawer.GetCatalog().SetCount(3);
    drawer.GetCatalog().SetImage(0, *MakeImage({"R.R"}));
    drawer.GetCatalog().SetAlphaImage(1, *MakeImage({"G.", ".G"}));
    // Entry 0 is 3 x 1 and entry 1 is 2 x 2. The drawer becomes 3 x 2, the larger of each side, so
    // the size fits whichever entry is current.
    drawer.UpdateSize();
    EXPECT_THAT(Render(drawer), ElementsAre("R.R", "BBB"));
    EXPECT_FALSE(drawer.IsTransparent());
    drawer.SetImageIndex(1);
    EXPECT_THAT(Render(drawer), ElementsAre("GBB", "BGB"));
    EXPECT_TRUE(drawer.IsTransparent());
    drawer.SetImageIndex(2);
    EXPECT_THAT(Render(drawer), ElementsAre("BBB", "BBB"));
}

// A 4 x 4 strip that can be cut either way: two frames of 4 x 2 one above the other, or two of 2 x
// 4 side by side. Entries 0 and 1 share its bitmap and entry 2 stays empty.
class FilmStrip : public testing::Test {
protected:
    FilmStrip() {
        const auto strip = MakeBitmap({"RRGG", "RR.G", "WW.W", "GGRR"});
        m_drawer.GetCatalog().SetCount(3);
        // The strip serves as its own mask, so its dots are not hit. The local bitmap is gone
        // after the constructor, and the tests rely on what the catalog keeps.
        for (const int index : {0, 1}) m_drawer.GetCatalog().SetImage(index, *strip->CreateSharedImage(), strip.get());
        m_drawer.SetFrameCount(2);
        m_drawer.SetFrameIndex(1);
    }

    CMultiFilmStripDrawer m_drawer;
};

TEST_F(FilmStrip, ShowsAndHitsTheCurrentFrameInEitherDirection) {
    m_drawer.UpdateSize();
    EXPECT_THAT(Render(m_drawer), ElementsAre("WW.W", "GGRR"));
    // Frame 1 starts at strip row 2, so (2, 0) reads the dot in row 2, column 2, and (2, 1) reads
    // the red pixel below it.
    EXPECT_FALSE(m_drawer.HitTest({2, 0}));
    EXPECT_TRUE(m_drawer.HitTest({2, 1}));

    m_drawer.SetVertical(false);
    m_drawer.UpdateSize();
    const CSimple2DRegion clip({0, 1, 2, 3});
    EXPECT_THAT(Render(m_drawer, &clip), ElementsAre("BB", ".G", ".W", "RR"));
}

TEST_F(FilmStrip, DrawsAndHitsNothingBeyondTheFrameInALargerDrawer) {
    m_drawer.SetFrameIndex(0);
    m_drawer.UpdateSize();
    EXPECT_FALSE(m_drawer.IsTransparent());
    m_drawer.SetSize({5, 5});
    EXPECT_THAT(Render(m_drawer), ElementsAre("RRGGB", "RR.GB", "BBBBB", "BBBBB", "BBBBB"));
    EXPECT_TRUE(m_drawer.HitTest({0, 1}));
    // The strip does have a white pixel in row 2, but it belongs to frame 1 and must not answer
    // for frame 0.
    EXPECT_FALSE(m_drawer.HitTest({0, 2}));
    EXPECT_TRUE(m_drawer.IsTransparent());

    m_drawer.SetVertical(false);
    m_drawer.SetFrameIndex(1);
    EXPECT_THAT(Render(m_drawer), ElementsAre("GGBBB", ".GBBB", ".WBBB", "RRBBB", "BBBBB"));
    EXPECT_TRUE(m_drawer.HitTest({1, 3}));
    EXPECT_FALSE(m_drawer.HitTest({2, 3}));
}

TEST_F(FilmStrip, SurvivesAbsurdCountsAndFrames) {
    m_drawer.SetFrameCount(0);
    m_drawer.UpdateSize();
    EXPECT_EQ(m_drawer.GetSize(), (C2DSize{4, 4}));
    // An offset of INT_MAX frames of 4 rows each would overflow an int. Such a frame counts as
    // missing and paints nothing.
    m_drawer.SetFrameIndex(INT_MAX);
    EXPECT_THAT(Render(m_drawer), testing::Each("BBBB"));
}

TEST_F(FilmStrip, IsNotInvalidatedByAnotherEntryWithTheSameBitmap) {
    const CInvalidations invalidations(m_drawer);
    m_drawer.SetImageIndex(1);
    EXPECT_THAT(invalidations.areas, IsEmpty());
    m_drawer.SetImageIndex(2);
    EXPECT_EQ(invalidations.areas.size(), 1u);
}

TEST(ImageGraphics, TilesFromItsOriginWhateverPartIsRepainted) {
    const auto tile = MakeBitmap({"RG.", "WWR"});
    CImageGraphics graphics;
    graphics.SetImage(*tile->CreateSharedImage(), tile.get());
    graphics.SetSize({8, 4});
    EXPECT_THAT(Render(graphics), ElementsAre("RG.BBBBB", "WWRBBBBB", "BBBBBBBB", "BBBBBBBB"));
    EXPECT_FALSE(graphics.HitTest({4, 2}));

    graphics.SetDrawMode(EImageDrawMode::Tiled);
    // The clip starts inside a tile. Its first pixel, (1, 1), has to show tile column 1 of row 1,
    // which is W; tiles laid from the clip's corner would start with R.
    const CSimple2DRegion clip({1, 1, 6, 2});
    EXPECT_THAT(Render(graphics, &clip), ElementsAre("BBBBBBBB", "BWRWWRWB", "BG.RG.RB", "BBBBBBBB"));
    EXPECT_TRUE(graphics.HitTest({4, 2}));
    EXPECT_FALSE(graphics.HitTest({5, 2}));
}

/// A premultiplied picture whose every pixel differs from its neighbours, in colour and in alpha.
std::vector<std::uint32_t> MakePattern(const C2DSize& size, const C2DSize& period) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            // Taking positions modulo `period` makes a large picture exact copies of the small
            // one, which the tiling test relies on.
            const std::uint32_t i = (x % period.width) * 7 + (y % period.height) * 13;
            // Ranges from 56 to 255. For x = 1, y = 0, i is 7, alpha 255 - 59 = 196 and red 196 *
            // 77 / 255 = 59, so no colour exceeds its alpha.
            const std::uint32_t alpha = 255 - (i * 37) % 200;
            const std::uint32_t red = alpha * ((i * 11) % 256) / 255;
            const std::uint32_t green = alpha * ((i * 53) % 256) / 255;
            const std::uint32_t blue = alpha * ((i * 97) % 256) / 255;
            pixels.push_back(alpha << 24 | red << 16 | green << 8 | blue);
        }
    }
    return pixels;
}

std::unique_ptr<ISharedImage> MakePatternImage(const C2DSize& size, const C2DSize& period) {
    const CDIBBitmap bitmap(32, size);
    const std::vector<std::uint32_t> pattern = MakePattern(size, period);
    const auto pixels = GetPixels32(bitmap.GetHandle());
    // The bitmap's rows are stored from the bottom up.
    for (int y = 0; y < size.height; ++y) {
        std::ranges::copy_n(pattern.begin() + y * size.width, size.width,
                            pixels.begin() + (size.height - 1 - y) * size.width);
    }
    return bitmap.CreateSharedImage();
}

/// The raw pixels that a tiled drawer of the image paints over `part` of itself, on a canvas of another pattern.
std::vector<std::uint32_t> RenderTiled(CImageGraphics& graphics, const C2DRectangle& part) {
    CCanvas canvas(part.width, part.height);
    std::ranges::copy(MakePattern(part.GetSize(), {5, 3}), GetPixels32(canvas.GetBitmap().GetHandle()).begin());
    // Puts the corner of the part at the corner of the canvas, while the tiles stay aligned to the
    // drawer's origin.
    canvas.GetSurface().OffsetOrigin(-part.GetTopLeft());
    const CSimple2DRegion clip(part);
    graphics.Draw(canvas.GetSurface(), &clip);
    const auto pixels = GetPixels32(canvas.GetBitmap().GetHandle());
    return {pixels.begin(), pixels.end()};
}

// A small picture is first laid into a larger tile to save draws, which must not change a byte.
// `laid` is the expected tile: each side doubles until it covers what is painted, unless that
// would pass 512. For 300 x 200, 3 x 2 grows to 384 x 256. A width of 5 stops at 320, as 640 is
// too much, and 600 stays as it is.
TEST(ImageGraphics, LaysASmallTileAsItsCopiesWithTheSameBytes) {
    // A picture as large as what is painted is laid as it is, a copy at a time.
    constexpr C2DSize kLarge{1200, 1000};
    struct SCase {
        C2DSize tile;
        bool alpha;
        C2DRectangle part;
        C2DSize laid;
    };
    const SCase cases[] = {
        {{1, 1}, false, {0, 0, 700, 400}, {512, 512}},      {{1, 1}, true, {3, 5, 700, 400}, {512, 512}},
        {{3, 2}, true, {17, 9, 300, 200}, {384, 256}},      {{3, 2}, false, {650, 0, 500, 30}, {384, 32}},
        {{5, 7}, true, {1, 2, 1100, 900}, {320, 448}},      {{300, 1}, true, {0, 0, 1000, 3}, {300, 4}},
        {{600, 2}, true, {100, 50, 1000, 200}, {600, 256}}, {{2, 2}, true, {0, 0, 2, 2}, {2, 2}},
    };
    for (const auto& [tile, alpha, part, laid] : cases) {
        CImageGraphics small;
        CImageGraphics large;
        small.SetDrawMode(EImageDrawMode::Tiled);
        large.SetDrawMode(EImageDrawMode::Tiled);
        const auto smallImage = MakePatternImage(tile, tile);
        const auto largeImage = MakePatternImage(kLarge, tile);
        if (alpha) {
            small.SetAlphaImage(*smallImage);
            large.SetAlphaImage(*largeImage);
        } else {
            small.SetImage(*smallImage);
            large.SetImage(*largeImage);
        }
        const std::uint64_t before = CountImageDraws();
        const auto laidSmall = RenderTiled(small, part);
        // Taken before the large picture is drawn, whose draws would otherwise count too.
        const std::uint64_t draws = CountImageDraws() - before;
        EXPECT_TRUE(laidSmall == RenderTiled(large, part)) << tile.width << " x " << tile.height;
        EXPECT_EQ(small.GetLaidTileSize(), laid) << tile.width << " x " << tile.height;
        // The 5 x 7 case needs all 12: four tiles of 320 to reach x 1101 and three of 448 to reach
        // y 902.
        EXPECT_LE(draws, 12u) << tile.width << " x " << tile.height;
    }
}

TEST(ImageGraphics, GrowsItsCopiesOnlyForALargerAreaAndDropsThemWithTheImage) {
    CImageGraphics graphics;
    graphics.SetDrawMode(EImageDrawMode::Tiled);
    graphics.SetImage(*MakePatternImage({3, 2}, {3, 2}));
    RenderTiled(graphics, {0, 0, 40, 10});
    EXPECT_EQ(graphics.GetLaidTileSize(), (C2DSize{48, 16}));
    RenderTiled(graphics, {5, 5, 10, 100});
    // The height grows for the 100 rows, but the width stays at 48 although 10 columns need less.
    EXPECT_EQ(graphics.GetLaidTileSize(), (C2DSize{48, 128}));
    const std::uint64_t before = CountImageDraws();
    RenderTiled(graphics, {0, 0, 2000, 1500});
    EXPECT_EQ(graphics.GetLaidTileSize(), (C2DSize{384, 512}));
    // 2000 / 384 and 1500 / 512 round up to 6 and 3. The exact count leaves no room for image
    // draws spent on growing the copies.
    EXPECT_EQ(CountImageDraws() - before, 6u * 3u);

    graphics.SetImage(*MakeImage({"RG"}));
    EXPECT_EQ(graphics.GetLaidTileSize(), (C2DSize{2, 1}));
    graphics.SetSize({5, 1});
    EXPECT_THAT(Render(graphics), ElementsAre("RGRGR"));
    EXPECT_EQ(graphics.GetLaidTileSize(), (C2DSize{8, 1}));
}

TEST(ImageGraphics, KeepsItsCopiesWithinWhatTheWindowsOfItsThreadKeep) {
    const auto allowance = CPixelAllowance::ForThisThread();
    const std::int64_t before = allowance->GetTaken();
    const auto image = MakePatternImage({3, 2}, {3, 2});
    CImageGraphics grown;
    grown.SetDrawMode(EImageDrawMode::Tiled);
    grown.SetImage(*image);
    const auto picture = RenderTiled(grown, {0, 0, 40, 10});
    EXPECT_EQ(allowance->GetTaken() - before, 48 * 16);

    // Past the allowance the picture is laid as it is, to the same bytes.
    const std::int64_t rest = CPixelAllowance::kMaxPixels - allowance->GetTaken();
    // Uses up the rest, so the next drawer gets no pixels for copies. It has to be given back
    // before the last check, which expects the starting value.
    ASSERT_TRUE(allowance->Take(rest));
    CImageGraphics laid;
    laid.SetDrawMode(EImageDrawMode::Tiled);
    laid.SetImage(*image);
    EXPECT_TRUE(RenderTiled(laid, {0, 0, 40, 10}) == picture);
    EXPECT_EQ(laid.GetLaidTileSize(), (C2DSize{3, 2}));
    allowance->Give(rest);

    // A new image gives the copies' share back.
    grown.SetImage(*image);
    EXPECT_EQ(allowance->GetTaken(), before);
}

TEST(ImageGraphics, StretchesAgainForANewImageOrSize) {
    CImageGraphics graphics;
    graphics.SetDrawMode(EImageDrawMode::Stretched);
    graphics.SetSize({3, 1});
    EXPECT_THAT(Render(graphics), ElementsAre("BBB"));
    graphics.SetImage(*MakeImage({"R"}));
    EXPECT_THAT(Render(graphics), ElementsAre("RRR"));
    graphics.SetSize({2, 2});
    EXPECT_THAT(Render(graphics), ElementsAre("RR", "RR"));
}

TEST(ImageGraphics, KeepsTheAlphaOfAStretchedImage) {
    CImageGraphics graphics;
    graphics.SetDrawMode(EImageDrawMode::Stretched);
    graphics.SetAlphaImage(*MakeImage({"RR..", "RR.."}));
    graphics.SetSize({16, 5});
    // The edge between opaque and clear falls at column 8, where scaling may mix the two, so just
    // the three outer columns on each side are checked.
    EXPECT_THAT(Render(graphics), testing::Each(testing::AllOf(testing::StartsWith("RRR"), testing::EndsWith("BBB"))));

    graphics.SetAlphaImage(*MakeSolidImage({2, 2}, 0x80800000));
    CCanvas canvas(16, 5);
    graphics.Draw(canvas.GetSurface(), nullptr);
    EXPECT_EQ(canvas.GetRawPixel(8, 2), 0x80800000);
}

/// What the drawer paints of a part of itself, on a black canvas of the part's size.
std::unique_ptr<CCanvas> RenderPart(I2DGraphics& graphics, const C2DRectangle& part) {
    auto canvas = std::make_unique<CCanvas>(part.width, part.height);
    canvas->GetSurface().OffsetOrigin(-part.GetTopLeft());
    const CSimple2DRegion clip(part);
    graphics.Draw(canvas->GetSurface(), &clip);
    return canvas;
}

TEST(ImageGraphics, StretchesALargeImageATileAtATimeOverOnlyWhatIsPainted) {
    CImageGraphics graphics;
    graphics.SetDrawMode(EImageDrawMode::Stretched);
    graphics.SetImage(*MakeImage({"RG", "BW"}));
    graphics.SetSize({100, 50});
    RenderPart(graphics, {0, 0, 10, 10});
    EXPECT_EQ(graphics.GetKeptSize(), (C2DSize{100, 50}));

    // The whole would be 529 million pixels, about 2 GB, so what is kept now follows the painted
    // part. Each source pixel covers 11500 x 11500, which puts (5000, 5000) in the red, (17000,
    // 6000) in the green and the lower right corner in the white.
    graphics.SetSize({23000, 23000});
    const auto red = RenderPart(graphics, {5000, 5000, 3, 2});
    EXPECT_THAT(red->GetRows(), ElementsAre("RRR", "RRR"));
    EXPECT_EQ(red->GetRawPixel(2, 1), 0xFFFF0000);
    EXPECT_EQ(graphics.GetKeptSize(), (C2DSize{3, 2}));
    EXPECT_THAT(RenderPart(graphics, {17000, 6000, 3, 2})->GetRows(), ElementsAre("GGG", "GGG"));
    EXPECT_THAT(RenderPart(graphics, {22997, 22998, 3, 2})->GetRows(), ElementsAre("WWW", "WWW"));

    // No seam between the tiles, in colour or in alpha.
    graphics.SetAlphaImage(*MakeSolidImage({2, 2}, 0x80800000));
    // At 1100 columns the band spans more than two tiles of 512. It has one colour throughout, so
    // a pixel that differs betrays a seam.
    const auto band = RenderPart(graphics, {100, 20000, 1100, 3});
    EXPECT_EQ(graphics.GetKeptSize(), (C2DSize{512, 3}));
    int others = 0;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 1100; ++x) others += band->GetRawPixel(x, y) != 0x80800000;
    }
    EXPECT_EQ(others, 0);

    graphics.SetSize({40, 20});
    EXPECT_EQ(RenderPart(graphics, {0, 0, 40, 20})->GetRawPixel(20, 10), 0x80800000);
    EXPECT_EQ(graphics.GetKeptSize(), (C2DSize{40, 20}));
}

}  // namespace
}  // namespace Quarn::Graphics
