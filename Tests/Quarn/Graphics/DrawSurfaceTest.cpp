/*
 * Checks drawing surfaces by painting on small bitmaps and reading the pixels back, often against
 * a second canvas drawn another way. The subjects are shapes and fills, the alpha that GDI does
 * not maintain by itself, saved states with their pens, ownership of device contexts, and text
 * drawing and measuring. Canvases of 24 bits serve as the reference for those with an alpha
 * channel. Several tests look past the surface at its device context, to see which objects are
 * really selected or still alive.
 */
#include <gmock/gmock.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Quarn/Graphics/Font.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/GdiSurface.h"
#include "Quarn/Graphics/Offscreen.h"
#include "Tests/Support/BitmapBytes.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

// The negative height asks GDI for a character height of 20 pixels rather than a cell height. The
// escapement is in degrees, so 90 gives text that runs upwards.
CFont MakeFont(float escapement = 0) {
    CFont font;
    font.SetFaceName("Arial");
    font.SetHeight(-20);
    font.SetEscapement(escapement);
    return font;
}

// Asks the device context instead of the surface, so that comparing handles tells whether a pen
// was kept or replaced.
HGDIOBJ GetSelectedPen(const IDrawSurface& surface) { return GetCurrentObject(surface.GetDC(), OBJ_PEN); }

TEST(DrawSurface, OnAnOffscreenLeavesOutTheEndOfALine) {
    CCanvas canvas(6, 5);
    CDDBOffscreen offscreen({6, 5});
    const auto surface = offscreen.CreateDrawSurface();
    EXPECT_EQ(surface->GetBitmap(), nullptr);
    surface->SetFillColor(kBlack);
    surface->FillRectangle({0, 0, 6, 5});
    surface->SetColor(kRed);
    // Paints x from 0 to 3; the end at 4 stays free.
    surface->DrawLine({0, 0}, {4, 0});
    surface->DrawPoint({5, 2});
    surface->SetColor(kGreen);
    // The outline lies inside its size: columns 0 to 3 and rows 2 to 4, with the middle row
    // hollow.
    surface->DrawRectangle({0, 2, 4, 3});
    // The offscreen offers no bitmap to read from, so its content is copied to a canvas first.
    canvas.GetSurface().CopySurface(*surface, {}, {}, offscreen.GetSize());
    EXPECT_THAT(canvas.GetRows(), ElementsAre("RRRR..", "......", "GGGG.R", "G..G..", "GGGG.."));

    EXPECT_EQ(CDDBOffscreen({0, 100}).CreateDrawSurface(), nullptr);
}

TEST(DrawSurface, FillsNothingWithoutAFillColourOrAPositiveSize) {
    CCanvas canvas(4, 4);
    // No fill colour has been set yet, so even a valid rectangle paints nothing.
    canvas.GetSurface().FillRectangle({0, 0, 4, 4});
    canvas.GetSurface().SetFillColor(kRed);
    // Now there is a colour, but a negative size must not be turned into the rectangle on the
    // other side of the corner.
    canvas.GetSurface().FillRectangle({3, 3, -2, -2});
    EXPECT_THAT(canvas.GetPaintedPixels(), IsEmpty());
}

TEST(DrawSurface, WhatFillsStretchesAndCopiesWithoutAlphaCoverIsOpaque) {
    CCanvas canvas(5, 2);
    IDrawSurface& surface = canvas.GetSurface();
    surface.OffsetOrigin({1, 1});
    // In the moved coordinates this leaves columns 1 to 3 of the canvas's second row.
    surface.IntersectClipRect({0, 0, 3, 1});
    surface.SetFillColor(kBlack);
    // Reaches over the clip on all sides, so any alpha written beyond it would show in the
    // neighbouring pixels.
    surface.FillRectangle({-5, -5, 6, 10});
    surface.StretchWholeImage(*MakeImage({"RR", "RR"}), {1, 0, 1, 1});
    // An 8-bit source has no alpha. Copied by GDI alone it would clear the alpha that the fill has
    // set in column 3.
    surface.DrawWholeImage(*CDIBBitmap(8, {9, 9}).CreateSharedImage(), {2, 0});

    // Column 1 shows the fill, column 2 the stretched red and column 3 the copied black, each with
    // full alpha; 0 and 4 lie outside the clip.
    const std::uint32_t expected[] = {0, 0xFF000000, 0xFFFF0000, 0xFF000000, 0};
    for (int x = 0; x < 5; ++x) {
        EXPECT_EQ(canvas.GetRawPixel(x, 0), 0u) << x;
        EXPECT_EQ(canvas.GetRawPixel(x, 1), expected[x]) << x;
    }
}

TEST(DrawSurface, BlitsThePicturesOfAPaintThroughOneContextAsAContextOfTheirOwnWould) {
    // Each blit made a memory context of its own, which took the system some 20 us under Wine.
    const auto red = MakeImage({"RR", "RR"});
    // Five blits of one picture by three different calls: three plain copies, one blend and one
    // stretch.
    const auto draw = [&](IDrawSurface& surface) {
        surface.SetFillColor(kBlack);
        surface.FillRectangle({0, 0, 6, 2});
        for (int x = 0; x < 6; x += 2) surface.DrawWholeImage(*red, {x, 0});
        surface.DrawImageAlpha(*red, {}, {0, 0}, {1, 1}, 0x80);
        surface.StretchImage(*red, {0, 0, 1, 1}, {5, 1, 1, 1});
    };
    CCanvas canvas(6, 2);
    // The counter is shared by all surfaces, so only differences from here on mean anything.
    const int before = CDrawSurface::CountSourceContexts();
    // The saved state marks the paint; the source context is kept until the state is restored.
    canvas.GetSurface().SaveState();
    draw(canvas.GetSurface());
    EXPECT_EQ(CDrawSurface::CountSourceContexts() - before, 1);
    // The picture stays free for another context, during the paint and after it.
    EXPECT_EQ(GetCurrentObject(CMemoryDC(nullptr, red->GetHandle()).Get(), OBJ_BITMAP), red->GetHandle());
    // The end of the paint gives it back; the next paint makes one again.
    canvas.GetSurface().RestoreState();
    draw(canvas.GetSurface());
    EXPECT_EQ(CDrawSurface::CountSourceContexts() - before, 2);

    // The reference makes a memory context for each blit. It leaves out the stretch, which puts
    // red on a pixel that is red already.
    CCanvas fresh(6, 2);
    fresh.GetSurface().SetFillColor(kBlack);
    fresh.GetSurface().FillRectangle({0, 0, 6, 2});
    for (int x = 0; x < 6; x += 2) {
        // The temporary context lives to the end of the full expression, so the picture stays
        // selected until BitBlt returns.
        BitBlt(fresh.GetSurface().GetDC(), x, 0, 2, 2, CMemoryDC(fresh.GetSurface().GetDC(), red->GetHandle()).Get(), 0,
               0, SRCCOPY);
    }
    AlphaBlend(fresh.GetSurface().GetDC(), 0, 0, 1, 1, CMemoryDC(fresh.GetSurface().GetDC(), red->GetHandle()).Get(), 0,
               0, 1, 1, {AC_SRC_OVER, 0, 0x80, AC_SRC_ALPHA});
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 6; ++x) EXPECT_EQ(canvas.GetRawPixel(x, y), fresh.GetRawPixel(x, y)) << x << ", " << y;
    }
}

TEST(DrawSurface, MakesNothingOpaqueOutsideAClipRegionOfSeveralRectangles) {
    const auto red = MakeImage({"R"});
    const auto grey = CDIBBitmap(8, {5, 1}).CreateSharedImage();
    // Each cover starts at -1 and is five wide, which the moved origin turns into the whole
    // canvas.
    const std::function<void(IDrawSurface&)> covers[] = {
        [](IDrawSurface& surface) {
            surface.SetFillColor(kBlack);
            surface.FillRectangle({-1, 0, 5, 1});
        },
        [&](IDrawSurface& surface) {
            surface.StretchWholeImage(*red, {-1, 0, 5, 1});
        },
        [&](IDrawSurface& surface) {
            surface.DrawWholeImage(*grey, {-1, 0});
        },
    };
    for (const auto& cover : covers) {
        CCanvas canvas(5, 1);
        IDrawSurface& surface = canvas.GetSurface();
        surface.OffsetOrigin({1, 0});
        // Cuts canvas column 2 out of the clip and leaves a rectangle on either side. The bounding
        // box still contains that column, so setting alpha by the box would fail here.
        ExcludeClipRect(surface.GetDC(), 1, 0, 2, 1);
        cover(surface);
        for (int x = 0; x < 5; ++x) EXPECT_EQ(canvas.GetRawPixel(x, 0) >> 24, x == 2 ? 0u : 0xFFu) << x;
    }
}

TEST(DrawSurface, RestoresNestedStatesAndDeletesTheirPens) {
    CCanvas canvas(4, 1);
    IDrawSurface& surface = canvas.GetSurface();
    surface.SetColor(kRed);
    const HGDIOBJ redPen = GetSelectedPen(surface);
    surface.SetColor(kRed);
    // Setting the colour that is already set must keep the pen, not make an equal one.
    EXPECT_EQ(GetSelectedPen(surface), redPen);

    HGDIOBJ greenPen = nullptr;
    {
        const CScopedSurfaceState outer(surface);
        surface.SetColor(kGreen);
        greenPen = GetSelectedPen(surface);
        surface.OffsetOrigin({1, 0});
        {
            const CScopedSurfaceState inner(surface);
            surface.SetColor(kBlue);
            // With the origin at 1 this is canvas column 2, so of the line over columns 0 to 2
            // just one blue pixel remains.
            surface.IntersectClipRect({1, 0, 1, 1});
            surface.DrawLine({-1, 0}, {2, 0});
        }
        // The inner state has given back the green pen and the full clip, while the outer origin
        // still holds: this is column 1.
        surface.DrawPoint({0, 0});
    }
    // Both scopes have restored their states already. A restore without a save must change
    // nothing, so the red pen and the old origin serve the next point.
    surface.RestoreState();
    surface.DrawPoint({0, 0});
    EXPECT_THAT(canvas.GetRows(), ElementsAre("RGB."));
    // A type of 0 means that the handle is dead: the green pen was deleted along with its state,
    // while the red one is still in use.
    EXPECT_EQ(GetObjectType(greenPen), 0u);
    EXPECT_EQ(GetObjectType(redPen), DWORD{OBJ_PEN});
}

TEST(DrawSurface, ColourAndStyleOfARestoredStateDoNotComeBack) {
    CCanvas canvas(1, 1);
    IDrawSurface& surface = canvas.GetSurface();
    // Sets colour and style inside a state that ends with the call, so neither may be left behind.
    const auto useOtherPen = [&] {
        const CScopedSurfaceState state(surface);
        surface.SetColor(kBlue);
        surface.SetLineStyle(ELineStyle::Dash);
    };
    LOGPEN pen{};

    useOtherPen();
    // Sets the colour alone, so the new pen has to take its style from the surface. A dash here
    // would be left over from the restored state.
    surface.SetColor(kRed);
    GetObjectA(GetSelectedPen(surface), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnStyle, UINT{PS_SOLID});

    useOtherPen();
    // The other way round: the style alone is set, and the colour must be the red from before, not
    // the restored state's blue.
    surface.SetLineStyle(ELineStyle::Dot);
    GetObjectA(GetSelectedPen(surface), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, RGB(255, 0, 0));
}

/// Sets everything that a surface lets a caller set, and draws with it.
void DrawWithEverythingSet(IDrawSurface& surface, const IFont& font) {
    // Every setting here differs from what the second drawing expects of a new surface, so one
    // that survives the restore shows up there.
    surface.SetColor(kRed);
    surface.SetLineStyle(ELineStyle::Dot);
    surface.SetFillColor(kGreen);
    surface.SetFont(font);
    surface.SetBackgroundMode(true);
    surface.OffsetOrigin({3, 2});
    surface.IntersectClipRect({0, 0, 20, 9});
    surface.FillRectangle({0, 0, 4, 4});
    surface.DrawLine({0, 5}, {20, 5});
    surface.DrawTextAt("Ag", {4, 0});
}

/// Draws and measures with whatever the surface holds, and tells what it found.
std::string DrawWithWhatIsSet(IDrawSurface& surface) {
    // A new surface has no fill colour and paints nothing here; a green left over from before
    // would cover the whole area.
    surface.FillRectangle({0, 0, 40, 24});
    surface.DrawLine({0, 12}, {40, 12});
    surface.DrawAntiAliasedLine({0.5f, 1.5f}, {30.5f, 20.5f});
    surface.DrawRectangle({2, 2, 9, 7});
    surface.DrawPoints(std::array{C2DPoint{35, 3}, C2DPoint{36, 4}});
    surface.DrawTextAt("Ag", {14, 1});
    surface.DrawTextInRect("Ag", {0, 14, 40, 10}, {.singleLine = true, .hAlign = Core::Align::EHAlign::Center});
    // Origin, clip and text size go into the result as numbers, since a difference in them need
    // not show in the pixels.
    std::ostringstream found;
    const C2DPoint origin = surface.GetOrigin();
    const C2DRectangle clip = surface.GetClipRect();
    const C2DSize text = surface.GetTextSize("Ag");
    found << origin.x << ',' << origin.y << ' ' << clip.x << ',' << clip.y << ',' << clip.width << ',' << clip.height
          << ' ' << text.width << 'x' << text.height;
    return found.str();
}

/// What the surface's bitmap holds, as the canvas's raw pixels.
std::vector<std::uint32_t> ReadPixels(const IDrawSurface& surface, const C2DSize& size) {
    CCanvas copy(size.width, size.height);
    copy.GetSurface().CopySurface(surface, {}, {}, size);
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size.height; ++y) {
        // Drops the top byte, which carries no comparable alpha for the 24-bit and device
        // surfaces.
        for (int x = 0; x < size.width; ++x) pixels.push_back(copy.GetRawPixel(x, y) & 0xFFFFFF);
    }
    return pixels;
}

TEST(DrawSurface, BeginsEachSavedStateThatItIsKeptForAsANewSurfaceWould) {
    static constexpr C2DSize kSize{40, 24};
    const CFont font = MakeFont();
    struct CKind {
        const char* name;
        std::function<std::unique_ptr<IDrawSurface>()> make;
    };
    // Returns a maker that also keeps its bitmaps alive for the surfaces drawn on them. The list
    // sits behind a shared pointer because std::function needs a copyable callable, and a vector
    // of unique pointers cannot be copied.
    const auto onNewBitmap = [](int bitsPerPixel) {
        return [bitsPerPixel, bitmaps = std::make_shared<std::vector<std::unique_ptr<IBitmap>>>()] {
            return bitmaps->emplace_back(std::make_unique<CDIBBitmap>(bitsPerPixel, kSize))->CreateDrawSurface();
        };
    };
    // Declared outside the loop so that the offscreens outlive the surfaces made from them.
    std::vector<std::unique_ptr<IOffscreen>> offscreens;
    const CKind kinds[] = {
        {"32-bit", onNewBitmap(32)},
        {"24-bit", onNewBitmap(24)},
        {"device",
         [&] { return offscreens.emplace_back(std::make_unique<CDDBOffscreen>(kSize))->CreateDrawSurface(); }},
    };
    for (const CKind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto kept = kind.make();
        const auto fresh = kind.make();
        {
            // Gives one surface a past: everything is set within a state that is restored at the
            // end of the block.
            const CScopedSurfaceState paint(*kept);
            DrawWithEverythingSet(*kept, font);
        }
        // Blackens the pixels through the device context, so that no setting of either surface is
        // touched.
        for (const auto* surface : {&kept, &fresh}) PatBlt((*surface)->GetDC(), 0, 0, 40, 24, BLACKNESS);

        std::string found[2];
        for (int i = 0; i < 2; ++i) {
            IDrawSurface& surface = i == 0 ? *kept : *fresh;
            // Both surfaces draw within a saved state, as in a paint, so their history is the one
            // difference between them.
            const CScopedSurfaceState paint(surface);
            found[i] = DrawWithWhatIsSet(surface);
        }
        EXPECT_EQ(found[0], found[1]);
        EXPECT_EQ(ReadPixels(*kept, kSize), ReadPixels(*fresh, kSize));
    }
}

TEST(DrawSurface, OwnsItsDeviceContextUntilDetached) {
    EXPECT_EQ(CreateDrawSurface(nullptr), nullptr);

    const HDC plain = CreateCompatibleDC(nullptr);
    // A new memory context holds no bitmap of the caller's, so no surface comes back. The context
    // is not consumed either, as the next statement still uses it.
    EXPECT_EQ(CreateBitmapDrawSurface(plain), nullptr);
    // The temporary surface takes the context over and deletes it at the end of the statement, as
    // the next check shows.
    EXPECT_EQ(CreateDrawSurface(plain)->GetConstBitmap(), nullptr);
    EXPECT_EQ(GetObjectType(plain), 0u);

    CCanvas canvas(30, 30);
    const HDC dc = canvas.GetSurface().GetDC();
    const HGDIOBJ pen = GetSelectedPen(canvas.GetSurface());
    // A second surface on the canvas's own context. It has to be detached before it is destroyed,
    // or it would delete the context that the canvas still uses.
    auto surface = CreateDrawSurface(dc);
    EXPECT_EQ(surface->GetBitmap()->GetHandle(), canvas.GetBitmap().GetHandle());
    surface->SetColor(kRed);
    EXPECT_EQ(surface->Detach(), dc);
    // Once detached, the surface has no context; drawing must be harmless and leave the canvas as
    // it was.
    surface->DrawPoint({0, 0});
    surface->DrawTextInRect("X", {0, 0, 30, 30}, {});
    surface.reset();
    // Detaching has also put back the pen that was selected before the red one.
    EXPECT_EQ(GetSelectedPen(canvas.GetSurface()), pen);
    EXPECT_EQ(canvas.GetRawPixel(0, 0), 0u);
}

TEST(DrawSurface, BlendsWithPixelAlphaOnlyFrom32BitSources) {
    CCanvas canvas(3, 1);
    canvas.Fill(kBlue);
    CDIBBitmap flat(24, {1, 1});
    flat.CreateDIBPixelAccess()->SetPixel({0, 0}, kRed);
    // A 24-bit source has just the constant alpha: red is 255 * 128 / 255 = 128, and 127 of the
    // blue remains.
    canvas.GetSurface().DrawBitmapAlpha(flat, {}, {0, 0}, {1, 1}, 128);
    // Pixel alpha and constant alpha multiply: 128 * 128 / 255 is about 64, so red is 64 and blue
    // 255 - 64 = 191. The size of 9 x 9 is cut to the single source pixel, which leaves column 2
    // blue.
    canvas.GetSurface().DrawImageAlpha(*MakeSolidImage({1, 1}, 0x80800000), {}, {1, 0}, {9, 9}, 128);
    EXPECT_EQ(canvas.GetColor(0, 0), (CRGBColor{128, 0, 127}));
    EXPECT_EQ(canvas.GetColor(1, 0), (CRGBColor{64, 0, 191}));
    EXPECT_EQ(canvas.GetColor(2, 0), kBlue);
}

// Gives the text tests a common font and a way to set up a canvas with it. A test that changes
// m_font has to call Prepare afterwards, since that is where the surface receives it.
class SurfaceText : public testing::Test {
protected:
    IDrawSurface& Prepare(CCanvas& canvas) const {
        IDrawSurface& surface = canvas.GetSurface();
        surface.SetFont(m_font);
        surface.SetColor(kWhite);
        // True means a transparent background: just the glyphs are painted.
        surface.SetBackgroundMode(true);
        return surface;
    }

    CFont m_font = MakeFont();
};

TEST_F(SurfaceText, LandsOnTheSamePixelsWithAndWithoutAnAlphaChannel) {
    CCanvas direct(60, 40, 24);
    CCanvas layered(60, 40, 32);
    for (CCanvas* canvas : {&direct, &layered}) {
        IDrawSurface& surface = Prepare(*canvas);
        // Puts the clip at canvas columns -8 to 91 and rows -7 to 34, so it ends at row 35, above
        // the canvas's edge. The first text begins at (-5, -5) and is cut at the left and the top.
        surface.OffsetOrigin({-8, -7});
        surface.IntersectClipRect({0, 0, 100, 42});
        surface.DrawTextAt("Hello, wide world", {3, 2});
        surface.DrawTextInRect("End", {10, 25, 50, 25}, {.singleLine = true, .hAlign = Core::Align::EHAlign::Right});
        // Null text must draw nothing and not crash.
        surface.DrawTextAt(nullptr, {});
    }
    EXPECT_EQ(direct.GetPaintedBounds(), C2DRectangle(0, 0, 60, 35));
    EXPECT_EQ(layered.GetPaintedPixels(), direct.GetPaintedPixels());
}

/// The pixels whose alpha is that of text: full where opaque text covers its cell, else only above 0.
std::vector<C2DPoint> FindTextAlpha(const CCanvas& canvas, bool transparent) {
    // The predicate accepts every pixel, so this lists the whole canvas in the order that the
    // other pixel lists use; the alpha test below then thins it out.
    std::vector<C2DPoint> pixels = canvas.FindPixels([](const CRGBColor&) { return true; });
    std::erase_if(pixels, [&](const C2DPoint& pixel) {
        const std::uint32_t alpha = canvas.GetRawPixel(pixel.x, pixel.y) >> 24;
        return transparent ? alpha == 0 : alpha != 0xFF;
    });
    return pixels;
}

TEST_F(SurfaceText, KeepsItsBackgroundAndItsTurnsWithAnAlphaChannel) {
    // The system fills no background behind turned text, and may place a turned line a pixel apart elsewhere.
    const std::pair<float, bool> cases[] = {{0, false}, {0, true}, {30, true}, {90, true}, {180, true}, {270, true}};
    for (const auto& [angle, transparent] : cases) {
        SCOPED_TRACE(testing::Message() << angle << (transparent ? " transparent" : " opaque"));
        // Has to come before Prepare, which hands the font to the surface.
        m_font.SetEscapement(angle);
        CCanvas direct(200, 200, 24);
        CCanvas layered(200, 200, 32);
        for (CCanvas* canvas : {&direct, &layered}) {
            IDrawSurface& surface = Prepare(*canvas);
            surface.SetBackgroundMode(transparent);
            surface.SetFillColor(kBlue);
            surface.DrawTextAt("Hi there", {100, 100});
        }
        EXPECT_GT(direct.CountPixels(kWhite), 20);
        // Blue appears just as the background of opaque text.
        EXPECT_EQ(direct.CountPixels(kBlue) > 50, !transparent);
        if (angle == 0) {
            EXPECT_EQ(layered.GetRows(), direct.GetRows());
            // The 24-bit canvas shows which pixels text touches; the alpha channel must mark
            // exactly those.
            EXPECT_EQ(FindTextAlpha(layered, transparent), direct.GetPaintedPixels());
            continue;
        }
        const C2DRectangle turned = direct.GetPaintedBounds();
        const C2DRectangle bounds = layered.GetPaintedBounds();
        EXPECT_EQ(bounds.GetSize(), turned.GetSize());
        // Allows the turned text to be off by one pixel in one direction. Its size and its pixel
        // counts must still match.
        EXPECT_LE(std::abs(bounds.x - turned.x) + std::abs(bounds.y - turned.y), 1);
        EXPECT_EQ(layered.CountPixels(kWhite), direct.CountPixels(kWhite));
        EXPECT_EQ(FindTextAlpha(layered, transparent).size(), direct.GetPaintedPixels().size());
    }
}

TEST_F(SurfaceText, AddsItsCoverageToTheAlphaChannel) {
    CCanvas canvas(40, 30);
    std::ranges::fill(GetPixels32(canvas.GetBitmap().GetHandle()), 0x40000000);
    // A colour that is nearly black but has a value of its own, so that full coverage can be told
    // from the empty ground: 32 is the 0x20 expected below.
    Prepare(canvas).SetColor({0, 0, 32});
    canvas.GetSurface().DrawTextAt("HO", {3, 4});
    const auto pixels = GetPixels32(canvas.GetBitmap().GetHandle());
    // Text may raise the alpha that was there but must not lower it anywhere.
    EXPECT_EQ(std::ranges::min(pixels), 0x40000000u);
    EXPECT_EQ(std::ranges::max(pixels), 0xFF000020u);
    // The corner of the text's cell holds no glyph and the background is transparent, so it stays
    // as filled.
    EXPECT_EQ(canvas.GetRawPixel(3, 4), 0x40000000u);
}

TEST_F(SurfaceText, WritesALargeBoxABandAtATimeOnTheSamePixels) {
    // The reference's box is just small enough to be written whole, and holds the text.
    m_font.SetHeight(-400);
    // Draws the text on a canvas of the given size and returns the canvas with the bitmap bytes
    // that the drawing needed at its peak, beyond those already live.
    const auto draw = [&](const C2DSize& canvasSize, const C2DRectangle& box, bool clipped) {
        auto canvas = std::make_unique<CCanvas>(canvasSize.width, canvasSize.height);
        std::ranges::fill(GetPixels32(canvas->GetBitmap().GetHandle()), 0x80200000);
        IDrawSurface& surface = Prepare(*canvas);
        if (clipped) surface.IntersectClipRect({30, 100, 600, 251});
        // Comes after the canvas is made, so that the canvas's own bytes are part of the starting
        // level and not of the result.
        CBitmapBytes::GetInstance().ResetPeak();
        const std::int64_t before = CBitmapBytes::GetInstance().GetLive();
        surface.DrawTextInRect("Wi", box, {.singleLine = true});
        return std::pair{std::move(canvas), CBitmapBytes::GetInstance().GetPeak() - before};
    };
    for (const bool clipped : {false, true}) {
        SCOPED_TRACE(clipped ? "clipped" : "whole");
        const auto [reference, referenceBytes] = draw({1000, 1000}, {0, 0, 1000, 1000}, clipped);
        // Written whole at four bytes a pixel, this box would take 24 MB, three times what is
        // allowed below; the reference takes about 4 MB.
        const auto [banded, bandedBytes] = draw({3000, 2000}, {0, 0, 3000, 2000}, clipped);
        // Samples rows across the text and on both sides of the clip's edges: it begins at row
        // 100, and 350 is its last row.
        for (const int y : {0, 100, 250, 349, 350, 351, 500, 999}) {
            for (int x = 0; x < 1000; ++x) {
                ASSERT_EQ(banded->GetRawPixel(x, y), reference->GetRawPixel(x, y)) << x << ", " << y;
            }
        }
        // The far corner is inside the box but has no text, so its pixel must come through the
        // bands unchanged.
        EXPECT_EQ(banded->GetRawPixel(2999, 1999), 0x80200000u);
        // Makes sure that the bytes are counted at all; otherwise the limit below would hold
        // trivially.
        EXPECT_GT(referenceBytes, 0);
        EXPECT_LE(bandedBytes, 8 * 1024 * 1024);
    }
}

TEST_F(SurfaceText, StaysInsideItsBoxAtAnyAngle) {
    for (const float angle : {30.0f, 90.0f, 135.0f, 180.0f, 225.0f, 270.0f, -45.0f}) {
        SCOPED_TRACE(angle);
        m_font.SetEscapement(angle);
        CCanvas canvas(240, 240, 24);
        IDrawSurface& surface = Prepare(canvas);
        // Measured with the turned font selected, so the box is as large as the turned text should
        // need.
        const C2DRectangle box({80, 80}, surface.GetTextSize(" Turn "));
        surface.DrawTextInRect(" Turn ", box, {});
        const C2DRectangle painted = canvas.GetPaintedBounds();
        // Without this, text that was not drawn at all would pass the next check.
        EXPECT_FALSE(painted.IsEmpty());
        // The intersection equals the painted area exactly when nothing lies outside the box.
        EXPECT_EQ(IntersectRectangles(painted, box), painted);
    }
}

TEST_F(SurfaceText, IsMeasuredWrappedOrRotated) {
    const char* text = "one two three four five";
    const C2DSize line = MeasureText(text, {.singleLine = true}, 0, &m_font);
    // A width of 0 sets no limit, so word breaking finds nothing to break and the result is that
    // of a single line.
    EXPECT_EQ(MeasureText(text, {.wordBreak = true}, 0, &m_font), line);
    EXPECT_EQ(MeasureText(nullptr, {}, 0, nullptr), C2DSize{});

    const C2DSize wrapped = MeasureText(text, {.wordBreak = true}, 100, &m_font);
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GE(wrapped.height, 2 * line.height);

    const CFont upright = MakeFont(90);
    // Turned text is not wrapped: although the width is 100, the whole line comes back with width
    // and height exchanged.
    const C2DSize turned = MeasureText(text, {.wordBreak = true}, 100, &upright);
    EXPECT_NEAR(turned.width, line.height, 1);
    EXPECT_NEAR(turned.height, line.width, line.width / 20);
}

TEST_F(SurfaceText, IsMeasuredOnOneContextTimeAfterTimeAsOnANewOne) {
    const CFont upright = MakeFont(90);
    // These give the expected sizes and also make this thread's context, which is why the count is
    // taken after them.
    const C2DSize line = MeasureText("Side", {.singleLine = true}, 0, &m_font);
    const C2DSize turned = MeasureText("Side", {.singleLine = true}, 0, &upright);
    const C2DSize plain = MeasureText("Side", {.singleLine = true}, 0, nullptr);
    const std::int64_t before = CountTextMeasuringContexts();
    for (int i = 0; i < 50; ++i) {
        // Each measurement finds the context as new, whatever font the one before it selected.
        EXPECT_EQ(MeasureText("Side", {.singleLine = true}, 0, nullptr), plain);
        EXPECT_EQ(MeasureText("Side", {.singleLine = true}, 0, &upright), turned);
        EXPECT_EQ(MeasureText("Side", {.singleLine = true}, 0, &m_font), line);
    }
    EXPECT_EQ(CountTextMeasuringContexts() - before, 0);

    // Measurements on other threads at once take contexts of their own.
    std::vector<std::thread> threads;
    // The threads count their mismatches here instead of reporting them, and the total is checked
    // once all are done.
    std::atomic<int> wrong{0};
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 50; ++i) {
                if (MeasureText("Side", {.singleLine = true}, 0, &upright) != turned) ++wrong;
                if (MeasureText("Side", {.singleLine = true}, 0, &m_font) != line) ++wrong;
            }
        });
    }
    // The threads refer to local variables, so they must end before the total is read and the test
    // returns.
    for (std::thread& thread : threads) thread.join();
    EXPECT_EQ(wrong, 0);
}

TEST_F(SurfaceText, FollowsAFontSelectedBehindTheSurfacesBack) {
    CCanvas canvas(40, 30);
    IDrawSurface& surface = Prepare(canvas);
    const C2DSize line = surface.GetTextSize("Side");
    const CFont upright = MakeFont(90);
    // Goes around SetFont, so the surface is not told about the change.
    SelectObject(surface.GetDC(), upright.GetConstHandle());
    // The size must come from the font in the context, not from the one that the surface was last
    // given.
    const C2DSize turned = surface.GetTextSize("Side");
    EXPECT_NEAR(turned.width, line.height, 1);
    EXPECT_NEAR(turned.height, line.width, 1);
    EXPECT_EQ(surface.MeasureTextInRect("Side", {}, 100), turned);

    // The same font as in Prepare. The surface must select it again, even though by its own
    // account it never changed.
    surface.SetFont(m_font);
    EXPECT_EQ(surface.GetTextSize("Side"), line);
}

}  // namespace
}  // namespace Quarn::Graphics
