/*
 * Draws text twice onto canvases with the same kind of background and compares the pixels and the
 * cache's restored count, to show when a kept picture is put back and when the text has to be
 * written again. A CScene describes one drawing, and the fixture's Draw turns it into a font, a
 * background, one text call and a copy of the pixels. DrawAfresh empties the cache first and so
 * yields the reference picture. The cache is one shared instance that carries its state from one
 * Draw to the next.
 */
#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <vector>

#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/Surfaces/TextLayerCache.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;

constexpr C2DSize kCanvasSize{120, 48};
constexpr C2DRectangle kTextBox{6, 4, 96, 24};

/// One text on a background of many colours and alphas, as a widget draws it.
struct CScene {
    std::string text = "Opposite phase";
    bool inRect = true;
    CTextFormat format{.singleLine = true, .hAlign = Core::Align::EHAlign::Center};
    CRGBColor color{250, 240, 10};
    std::optional<CRGBColor> background{};  // an opaque background of that colour
    int fontHeight = -16;
    bool italic = false;
    int escapement = 0;
    /// Make the font anew until it has the handle of the last scene's font, which is deleted by then.
    bool reuseFontHandle = false;
    std::vector<C2DRectangle> clip{};  // the pieces of a clip region
    C2DPoint origin{};
    /// A pixel of the background set to another value.
    std::optional<std::pair<C2DPoint, std::uint32_t>> changedPixel{};
};

class TextLayerCache : public testing::Test {
protected:
    // The instance outlives each test, so entries left by one could be restored in another and
    // upset its counts.
    void SetUp() override { CTextLayerCache::GetInstance().Clear(); }
    void TearDown() override { CTextLayerCache::GetInstance().Clear(); }

    static int GetRestoredCount() { return CTextLayerCache::GetInstance().GetRestoredCount(); }

    /// The picture's 0xAARRGGBB pixels.
    std::vector<std::uint32_t> Draw(const CScene& scene) {
        // Made first and deleted last, so that the next scene's font may get its handle.
        const TGdiObject<HFONT> font = MakeFont(scene);
        if (!font) return {};
        // Kept only to be compared: the font is deleted when this call returns, and the handle
        // must not be used after that.
        m_lastFont = font.get();
        CCanvas canvas(kCanvasSize.width, kCanvasSize.height);
        PaintBackground(canvas, scene);
        IDrawSurface& surface = canvas.GetSurface();
        {
            // The inner scope ends the selection before the font is destroyed, because GDI does
            // not delete a font that is still selected into a device context.
            const CScopedSelection selection(surface.GetDC(), font.get());
            surface.SetColor(scene.color);
            surface.SetBackgroundMode(!scene.background);
            if (scene.background) surface.SetFillColor(*scene.background);
            SelectClip(surface.GetDC(), scene.clip);
            surface.OffsetOrigin(scene.origin);
            if (scene.inRect) {
                surface.DrawTextInRect(scene.text.c_str(), kTextBox, scene.format);
            } else {
                surface.DrawTextAt(scene.text.c_str(), kTextBox.GetTopLeft());
            }
        }
        const auto pixels = GetPixels32(canvas.GetBitmap().GetHandle());
        return {pixels.begin(), pixels.end()};
    }

    /// What the system writes, with nothing kept from before.
    std::vector<std::uint32_t> DrawAfresh(const CScene& scene) {
        CTextLayerCache::GetInstance().Clear();
        return Draw(scene);
    }

private:
    static void PaintBackground(CCanvas& canvas, const CScene& scene) {
        const auto pixels = GetPixels32(canvas.GetBitmap().GetHandle());
        for (int y = 0; y < kCanvasSize.height; ++y) {
            for (int x = 0; x < kCanvasSize.width; ++x) {
                // Alpha runs from 96 to 255 and each colour stays below it, as premultiplied
                // pixels require. At x = 10, y = 3 the sum 83 gives alpha 179, red 179 * 3 / 7 =
                // 76, green 179 * 3 / 5 = 107 and blue 179 / 3 = 59.
                const std::uint32_t alpha = 96 + (x * 5 + y * 11) % 160;
                const std::uint32_t red = alpha * (x % 7) / 7;
                const std::uint32_t green = alpha * (y % 5) / 5;
                const std::uint32_t blue = alpha * ((x + y) % 3) / 3;
                // Rows are stored from the bottom up: y = 0 is row 47 of the buffer.
                const auto fromBottom = static_cast<std::size_t>(kCanvasSize.height - 1 - y);
                pixels[fromBottom * kCanvasSize.width + static_cast<std::size_t>(x)] =
                    alpha << 24 | red << 16 | green << 8 | blue;
            }
        }
        if (!scene.changedPixel) return;
        const auto& [point, value] = *scene.changedPixel;
        pixels[static_cast<std::size_t>(kCanvasSize.height - 1 - point.y) * kCanvasSize.width +
               static_cast<std::size_t>(point.x)] = value;
    }

    static void SelectClip(HDC dc, const std::vector<C2DRectangle>& pieces) {
        // No pieces means no clipping, whereas selecting an empty region would hide everything.
        if (pieces.empty()) return;
        // CombineRgn needs an existing region to write into, so the union starts empty.
        // SelectClipRgn copies it, which lets this one be deleted on return.
        const TGdiObject<HRGN> region(CreateRectRgn(0, 0, 0, 0));
        for (const C2DRectangle& piece : pieces) {
            const TGdiObject<HRGN> rectangle(CreateRectRgn(piece.x, piece.y, piece.GetRight(), piece.GetBottom()));
            CombineRgn(region.get(), region.get(), rectangle.get(), RGN_OR);
        }
        SelectClipRgn(dc, region.get());
    }

    // When the old handle is wanted, each font that misses it is destroyed at the end of its pass,
    // which frees a handle for the next attempt. After 4096 misses the test is marked as failed
    // and the result is empty.
    TGdiObject<HFONT> MakeFont(const CScene& scene) const {
        LOGFONTA attributes{};
        attributes.lfHeight = scene.fontHeight;
        attributes.lfItalic = scene.italic;
        attributes.lfEscapement = scene.escapement;
        attributes.lfOrientation = scene.escapement;
        lstrcpyA(attributes.lfFaceName, "Arial");
        // The system hands out the last freed handle again, a little changed each time, and so comes back to a value.
        for (int attempt = 0; attempt < 4096; ++attempt) {
            TGdiObject<HFONT> font(CreateFontIndirectA(&attributes));
            if (!scene.reuseFontHandle || font.get() == m_lastFont) return font;
        }
        ADD_FAILURE() << "no font got the handle of the last one";
        return {};
    }

    HFONT m_lastFont = nullptr;
};

// The second drawing starts from a new canvas with the same background and makes its own font,
// whose handle may differ from the first one's. It must still count as exactly one restore.
TEST_F(TextLayerCache, PutsBackWhatTheSystemWroteOverTheSamePixels) {
    const CScene opaque{.background = CRGBColor{20, 40, 200}};
    const CScene clipped{.clip = {{0, 0, 40, 48}, {50, 10, 70, 8}}};
    const CScene turned{.inRect = false, .escapement = 900};
    const CScene moved{.inRect = false, .origin = {7, -3}};
    const CScene overTheEdge{.origin = {-10, -8}};
    const CScene wrapped{.text = "Opposite phase, far out", .format = {.wordBreak = true}};
    for (const CScene& scene : {CScene{}, opaque, clipped, turned, moved, overTheEdge, wrapped}) {
        SCOPED_TRACE(scene.text + (scene.inRect ? " in a rectangle" : " at a point"));
        const std::vector<std::uint32_t> written = DrawAfresh(scene);
        ASSERT_FALSE(written.empty());
        const int restored = GetRestoredCount();
        EXPECT_EQ(Draw(scene), written);
        EXPECT_EQ(GetRestoredCount(), restored + 1);
    }
}

// Draws the second scene while the cache still holds the first. The unchanged count shows that
// nothing was put back, and the fresh reference shows that the drawing is right. The last check
// proves that the two scenes look different, without which a case would show nothing.
TEST_F(TextLayerCache, WritesAnewWhenAnythingThatDecidesThePictureChanged) {
    const CScene plain;
    struct CCase {
        const char* what;
        CScene before;
        CScene after;
    };
    // The changed pixel at (101, 27) is the last one inside the text box. Both clip regions have
    // the same bounds, (0, 0) to (120, 48), and differ only in the second piece, so comparing
    // bounds alone would miss the change.
    const CCase cases[] = {
        {"a pixel beneath",
         plain,
         {.changedPixel = {{{kTextBox.GetRight() - 1, kTextBox.GetBottom() - 1}, 0xFF102030}}}},
        {"the alpha of a pixel beneath", plain, {.changedPixel = {{kTextBox.GetTopLeft(), 0x60000000}}}},
        {"the text", plain, {.text = "Opposite phasE"}},
        {"the text's colour", plain, {.color = {250, 240, 11}}},
        {"the background's colour", {.background = CRGBColor{20, 40, 200}}, {.background = CRGBColor{20, 40, 201}}},
        {"the background mode", {.color = {}, .background = CRGBColor{20, 40, 200}}, {.color = {}}},
        {"another font with the same handle", plain, {.italic = true, .reuseFontHandle = true}},
        {"the angle", {.inRect = false}, {.inRect = false, .escapement = 1800}},
        {"the layout", plain, {.format = {.singleLine = true, .hAlign = Core::Align::EHAlign::Right}}},
        {"the clip region", {.clip = {{0, 0, 40, 48}, {50, 10, 70, 8}}}, {.clip = {{0, 0, 40, 48}, {50, 11, 70, 8}}}},
    };
    for (const CCase& change : cases) {
        SCOPED_TRACE(change.what);
        CTextLayerCache::GetInstance().Clear();
        const std::vector<std::uint32_t> unchanged = Draw(change.before);
        const int restored = GetRestoredCount();
        const std::vector<std::uint32_t> drawn = Draw(change.after);
        EXPECT_EQ(GetRestoredCount(), restored);
        const std::vector<std::uint32_t> written = DrawAfresh(change.after);
        ASSERT_FALSE(written.empty());
        EXPECT_EQ(drawn, written);
        EXPECT_NE(written, unchanged);
    }
}

TEST_F(TextLayerCache, KeepsOnlyTheLastFewTexts) {
    std::vector<CScene> scenes;
    // One text more than the cache holds: if kEntries were 4, writing "4" would push out "0".
    for (std::size_t i = 0; i <= CTextLayerCache::kEntries; ++i) scenes.push_back({.text = std::to_string(i)});
    for (const CScene& scene : scenes) Draw(scene);
    const int restored = GetRestoredCount();
    Draw(scenes.back());
    EXPECT_EQ(GetRestoredCount(), restored + 1);
    // This text was pushed out, so it is written again and the count stays put.
    Draw(scenes.front());
    EXPECT_EQ(GetRestoredCount(), restored + 1);
}

}  // namespace
}  // namespace Quarn::Graphics
