/*
 * Checks bitmaps down to the raw pixel: shared lifetime, alpha set within an area, resizing, low
 * colour depths and masks. Most tests write through one route, such as GDI or pixel access, and
 * read back through another, so that both have to agree on the layout.
 */
#include <gmock/gmock.h>

#include <climits>

#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/Gdi.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Graphics {
namespace {

using namespace Testing;
using testing::ElementsAre;

TEST(Bitmap, LivesAsLongAsItsLastShare) {
    auto bitmap = MakeBitmap({"R"});
    const HBITMAP handle = bitmap->GetHandle();
    auto image = bitmap->Clone()->CreateSharedImage();
    // The bitmap and the image hold the two shares; the temporary clone is gone at the end of its
    // statement.
    EXPECT_EQ(bitmap->GetShareCount(), 2);
    bitmap.reset();
    EXPECT_EQ(image->GetSize(), (C2DSize{1, 1}));
    image.reset();
    EXPECT_EQ(GetObjectType(handle), 0u);
}

TEST(Bitmap, BecomesOpaqueExactlyInsideAnArea) {
    // Rows of eleven pixels, so that the area ends neither on a group of four nor at the edge.
    CCanvas canvas(11, 3);
    std::ranges::fill(GetPixels32(canvas.GetBitmap().GetHandle()), 0x00123456);
    // The area runs past the last row, from row 1 for five rows, and must be cut to the three that
    // exist.
    MakeOpaque(canvas.GetBitmap().GetHandle(), {1, 1, 9, 5});
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 11; ++x) {
            const bool inside = y >= 1 && x >= 1 && x < 10;
            EXPECT_EQ(canvas.GetRawPixel(x, y), inside ? 0xFF123456u : 0x00123456u) << x << "," << y;
        }
    }
}

TEST(Bitmap, KeepsItsDepthThroughResizesAndItsPixelsForTheSameSize) {
    CDIBBitmap bitmap(16);
    EXPECT_EQ(bitmap.GetBitsPerPixel(), 16);
    EXPECT_EQ(bitmap.CreateDrawSurface(), nullptr);
    EXPECT_EQ(bitmap.CreateDIBPixelAccess(), nullptr);

    bitmap.Resize({9, 5});
    bitmap.CreateDIBPixelAccess()->SetPixel({8, 4}, {255, 128, 0});
    bitmap.Resize({9, 5});
    // Red keeps five bits at this depth: 255 >> 3 is 31, and 31 << 3 is 248. 128 is a multiple of
    // 8 and survives.
    EXPECT_EQ(GetBitmapPixel(bitmap, {8, 4}), (CRGBColor{248, 128, 0}));
    EXPECT_EQ(GetBitmapPixel(bitmap, {9, 4}), kBlack);

    // An empty size, one of 2^31 pixels, which is one more than an int holds, and one whose
    // product is far larger. Each leaves no bitmap, not even the previous one.
    for (const C2DSize& impossible : {C2DSize{0, 5}, C2DSize{65536, 32768}, C2DSize{INT_MAX, INT_MAX}}) {
        bitmap.Resize(impossible);
        EXPECT_EQ(bitmap.GetHandle(), nullptr);
    }
}

TEST(Bitmap, GdiDrawsGreysAtEightBitsAndBlackAndWhiteAtOne) {
    CCanvas grey(1, 1, 8);
    grey.Fill({128, 128, 128});
    EXPECT_EQ(grey.GetRawPixel(0, 0), 128u);

    CDIBBitmap mono(1, {3, 1});
    {
        const auto surface = mono.CreateDrawSurface();
        EXPECT_EQ(surface->GetConstBitmap()->GetBitsPerPixel(), 1);
        surface->SetColor(kWhite);
        // The end point is left out, so pixels 0 and 1 turn white and pixel 2 stays black.
        surface->DrawLine({0, 0}, {2, 0});
    }
    EXPECT_EQ(GetBitmapPixel(mono, {1, 0}), kWhite);
    EXPECT_EQ(GetBitmapPixel(mono, {2, 0}), kBlack);
}

TEST(Bitmap, AMasksLuminanceBecomesPremultipliedAlpha) {
    const auto combined = CombineImageAndMask(*MakeSolidImage({4, 1}, 0xFFC86432), *MakeImage({"WG."}));
    // Green counts as 127 of 255, and the colours are scaled by it and cut: 200 * 127 / 255 gives
    // 99, or 0x63. The fourth pixel lies beyond the three-pixel mask and becomes 0.
    EXPECT_THAT(GetPixels32(combined->GetHandle()), ElementsAre(0xFFC86432, 0x7F633118, 0, 0));
}

}  // namespace
}  // namespace Quarn::Graphics
