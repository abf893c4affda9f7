#include <gmock/gmock.h>

#include <climits>

#include "Quarn/Graphics/ImageDrawers.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Quarn/Graphics/TextDrawer.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

struct CInvalidations {
    explicit CInvalidations(const I2DGraphics& graphics)
        : listener(graphics.GetInvalidateEvent(), [this](const C2DRectangle& area) { areas.push_back(area); }) {}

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
    EXPECT_THAT(invalidations.areas, ElementsAre(C2DRectangle(word)));
    EXPECT_GT(drawer.GetSize().width, 3 * word.width);
    EXPECT_EQ(drawer.GetSize().height, word.height);

    drawer.SetAutoSize(false, true);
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
    for (const int index : {-1, 1}) {
        catalog.SetImage(index, *image);
        catalog.SetAlphaImage(index, *image);
        EXPECT_EQ(catalog.GetImageSize(index), C2DSize{});
        EXPECT_TRUE(catalog.IsTransparent(index));
        EXPECT_FALSE(catalog.HitTest(index, {}));
        EXPECT_FALSE(catalog.IsSameImage(index, index));
    }
    catalog.SetImage(0, *image);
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
    drawer.UpdateSize();
    EXPECT_THAT(Render(drawer), ElementsAre("R.R", "BBB"));
    EXPECT_FALSE(drawer.IsTransparent());
    drawer.SetImageIndex(1);
    EXPECT_THAT(Render(drawer), ElementsAre("GBB", "BGB"));
    EXPECT_TRUE(drawer.IsTransparent());
    drawer.SetImageIndex(2);
    EXPECT_THAT(Render(drawer), ElementsAre("BBB", "BBB"));
}

class FilmStrip : public testing::Test {
protected:
    FilmStrip() {
        const auto strip = MakeBitmap({"RRGG", "RR.G", "WW.W", "GGRR"});
        m_drawer.GetCatalog().SetCount(3);
        for (const int index : {0, 1}) m_drawer.GetCatalog().SetImage(index, *strip->CreateSharedImage(), strip.get());
        m_drawer.SetFrameCount(2);
        m_drawer.SetFrameIndex(1);
    }

    CMultiFilmStripDrawer m_drawer;
};

TEST_F(FilmStrip, ShowsAndHitsTheCurrentFrameInEitherDirection) {
    m_drawer.UpdateSize();
    EXPECT_THAT(Render(m_drawer), ElementsAre("WW.W", "GGRR"));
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
    const CSimple2DRegion clip({1, 1, 6, 2});
    EXPECT_THAT(Render(graphics, &clip), ElementsAre("BBBBBBBB", "BWRWWRWB", "BG.RG.RB", "BBBBBBBB"));
    EXPECT_TRUE(graphics.HitTest({4, 2}));
    EXPECT_FALSE(graphics.HitTest({5, 2}));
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

    graphics.SetSize({23000, 23000});
    const auto red = RenderPart(graphics, {5000, 5000, 3, 2});
    EXPECT_THAT(red->GetRows(), ElementsAre("RRR", "RRR"));
    EXPECT_EQ(red->GetRawPixel(2, 1), 0xFFFF0000);
    EXPECT_EQ(graphics.GetKeptSize(), (C2DSize{3, 2}));
    EXPECT_THAT(RenderPart(graphics, {17000, 6000, 3, 2})->GetRows(), ElementsAre("GGG", "GGG"));
    EXPECT_THAT(RenderPart(graphics, {22997, 22998, 3, 2})->GetRows(), ElementsAre("WWW", "WWW"));

    // No seam between the tiles, in colour or in alpha.
    graphics.SetAlphaImage(*MakeSolidImage({2, 2}, 0x80800000));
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
