#include "Quarn/GUI/Cursor.h"

#include <gtest/gtest.h>

#include "Quarn/System/Win32.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/TempFolder.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;

CCanvas& DrawOnBlue(CCanvas& canvas, const ICursor& cursor) {
    canvas.Fill(kBlue);
    DrawIconEx(canvas.GetSurface().GetDC(), 0, 0, cursor.GetHandle(), 32, 32, 0, nullptr, DI_NORMAL);
    return canvas;
}

TEST(Cursor, ExistsForTheKnownKindsOnly) {
    EXPECT_EQ(CCursor::Create(ECursorKind::SizeVertical)->GetHandle(), LoadCursorA(nullptr, IDC_SIZENS));
    EXPECT_EQ(CCursor::Create(ECursorKind::IBeam)->GetHandle(), LoadCursorA(nullptr, IDC_IBEAM));
    EXPECT_EQ(CCursor::Create(static_cast<ECursorKind>(14)), nullptr);
    EXPECT_EQ(CCursor::Create(static_cast<ECursorKind>(-1)), nullptr);
    EXPECT_EQ(CCursor::CreateFromFile("no such file.cur"), nullptr);
    EXPECT_EQ(CCursor::CreateFromFile(nullptr), nullptr);
}

TEST(Cursor, OpenHandIsOneSharedWhiteHandWithABlackOutline) {
    const HCURSOR first = CCursor::Create(ECursorKind::OpenHand)->GetHandle();
    const auto hand = CCursor::Create(ECursorKind::OpenHand);
    EXPECT_EQ(hand->GetHandle(), first);

    CCanvas canvas(32, 32);
    DrawOnBlue(canvas, *hand);
    EXPECT_EQ(canvas.GetPaintedBounds(kBlue), C2DRectangle(7, 7, 16, 16));
    EXPECT_EQ(canvas.GetColor(15, 15), Graphics::kWhite);
    EXPECT_EQ(canvas.GetColor(15, 22), Graphics::kBlack);
}

TEST(Cursor, FromAFileStaysLoadedForItsClones) {
    // One all-black monochrome image of 32 x 32: directory, bitmap header, then zeros for the palette and both masks.
    std::string image("\0\0\2\0\1\0\40\40\0\0\0\0\0\0\60\1\0\0\26\0\0\0\50\0\0\0\40\0\0\0\100\0\0\0\1\0\1\0", 38);
    image.resize(326);
    const CTempFolder folder;
    const std::string path = folder.Write("black.cur", image);

    auto cursor = CCursor::CreateFromFile(path.c_str());
    ASSERT_NE(cursor, nullptr);
    const auto clone = cursor->Clone();
    cursor.reset();
    CCanvas canvas(32, 32);
    EXPECT_EQ(DrawOnBlue(canvas, *clone).GetColor(3, 3), Graphics::kBlack);
}

}  // namespace
}  // namespace Quarn::GUI
