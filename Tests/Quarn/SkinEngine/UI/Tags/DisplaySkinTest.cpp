#include <array>
#include <cstring>

#include "Quarn/GUI/FrameTimes.h"
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"

// Skins as large as a 4K display, as a host shows them: several editors on one thread.

namespace Quarn::Testing {
namespace {

using Core::C2DRectangle;
using Core::C2DSize;

constexpr C2DSize kDisplay{3840, 2160};

/// Where the pictures lie in the skins of `MakeSkin`.
constexpr C2DRectangle kPictures{0, 0, 1500, 400};

/// Over a backdrop stretched across the window, a row of pictures in the corner: a logo stretched, a translucent
/// picture stretched, one stretched in a buffered widget, and one in a widget of half opacity.
std::string MakeSkin(const C2DSize& size, const char* backdrop) {
    const auto stretched = [](const char* image, const C2DSize& place, const char* more = "") {
        return std::string("<IMAGE image='") + image + "' stretch='true' width='" + std::to_string(place.width) +
               "' height='" + std::to_string(place.height) + "' v_align='top' " + more + "/>";
    };
    return "<SKIN width='" + std::to_string(size.width) + "' height='" + std::to_string(size.height) +
           "'><LAYER_STACK>" + stretched(backdrop, size) + "<ROW h_align='left' v_align='top'>" +
           stretched("noise.png", {600, 400}) + stretched("fade.png", {300, 250}) +
           stretched("noise.png", {300, 250}, "buffered='true'") + stretched("noise.png", {300, 250}, "opacity='0.5'") +
           "</ROW></LAYER_STACK></SKIN>";
}

/// A skin's window with the pictures of `MakeSkin` beside it.
class CPictureHost : public CSkinHost {
public:
    explicit CPictureHost(const C2DSize& size) : CSkinHost(size) {
        WriteImage("flat.png", {10, 10}, 0xFF336699);
        WritePng(folder.Path("noise.png"), {257, 173}, MakeNoise(257 * 173));
        std::vector<std::uint32_t> fade = MakeNoise(211 * 139);
        for (std::size_t i = 0; i < fade.size(); ++i) fade[i] = (fade[i] & 0xFFFFFF) | (i * 37 % 256) << 24;
        WritePng(folder.Path("fade.png"), {211, 139}, fade);
    }

    /// What the window shows, all of it. The screen is smaller than a 4K window, so the host is moved, above the other
    /// windows, to bring one part after the other onto it, and the window paints what each move uncovers.
    std::unique_ptr<CCanvas> CaptureWhole() const {
        const HWND handle = window.GetHandle();
        const C2DSize size = GUI::Win32GetClientArea(handle).GetSize();
        const C2DSize screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        auto canvas = std::make_unique<CCanvas>(size.width, size.height, 24);
        for (int y = 0; y < size.height; y += screen.height) {
            for (int x = 0; x < size.width; x += screen.width) {
                BringOntoScreen({x, y});
                const HDC dc = GetDCEx(handle, nullptr, DCX_CACHE);
                BitBlt(canvas->GetSurface().GetDC(), x, y, std::min(screen.width, size.width - x),
                       std::min(screen.height, size.height - y), dc, x, y, SRCCOPY);
                ReleaseDC(handle, dc);
            }
        }
        return canvas;
    }

    /// Moves the host above the other windows, with that point of the window at the screen's corner, and paints what
    /// that uncovers.
    void BringOntoScreen(const Core::C2DPoint& point) const {
        SetWindowPos(host.GetHandle(), HWND_TOP, -point.x, -point.y, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        RedrawWindow(window.GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
};

/// The rows of a 24-bit canvas, top row first.
class CCanvasRows {
public:
    explicit CCanvasRows(CCanvas& canvas)
        : m_bits(static_cast<const std::uint8_t*>(canvas.GetBitmap().GetConstBits())),
          m_height(canvas.GetBitmap().GetSize().height),
          m_stride((canvas.GetBitmap().GetSize().width * 3 + 3) & ~3) {}

    const std::uint8_t* GetPixel(int x, int y) const { return m_bits + (m_height - 1 - y) * m_stride + x * 3; }

private:
    const std::uint8_t* m_bits;
    int m_height;
    int m_stride;
};

/// How many pixels of the area differ between the two captures.
int CountDifferences(CCanvas& first, CCanvas& second, const C2DRectangle& area) {
    const CCanvasRows firstRows(first);
    const CCanvasRows secondRows(second);
    int differences = 0;
    for (int y = area.y; y < area.GetBottom(); ++y) {
        for (int x = area.x; x < area.GetRight(); ++x) {
            differences += std::memcmp(firstRows.GetPixel(x, y), secondRows.GetPixel(x, y), 3) != 0;
        }
    }
    return differences;
}

/// Counts the light widgets that draw their picture, while it lives. [its thread]
class CRenderCounter final : public GUI::IFrameRecorder {
public:
    CRenderCounter() { GUI::SetFrameRecorder(this); }
    CRenderCounter(const CRenderCounter&) = delete;
    CRenderCounter& operator=(const CRenderCounter&) = delete;
    ~CRenderCounter() override { GUI::SetFrameRecorder(nullptr); }

    void AddStageTime(GUI::EFrameStage, std::chrono::duration<double>) override {}
    void AddWidgetTime(const GUI::ILightWidget&, std::chrono::duration<double>) override { ++renders; }

    int renders = 0;
};

/// The renders of an expose of the whole window, as when another window that covered it goes.
int CountRendersOfAnExpose(const CPictureHost& editor) {
    editor.BringOntoScreen({});
    const CRenderCounter counter;
    RedrawWindow(editor.window.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    return counter.renders;
}

TEST(DisplaySkin, DrawsThePicturesOfA4KSkinAsTheyAreDrawnInASmallOne) {
    // The backdrop is of one colour, which the filter keeps at any size, so that what shows through the translucent
    // pictures is the same in both. Nothing else is kept on the thread while either is drawn.
    std::unique_ptr<CCanvas> expected;
    {
        CPictureHost alone(kPictures.GetSize());
        ASSERT_TRUE(alone.Load(MakeSkin(kPictures.GetSize(), "flat.png")));
        expected = alone.CaptureWhole();
    }
    CPictureHost large(kDisplay);
    ASSERT_TRUE(large.Load(MakeSkin(kDisplay, "flat.png")));
    EXPECT_EQ(CountDifferences(*large.CaptureWhole(), *expected, kPictures), 0);
    EXPECT_EQ(CountRendersOfAnExpose(large), 0);
}

TEST(DisplaySkin, ShowsTheThirdOf4KEditorsOnAThreadAsTheFirstAndRepaintsItByCopying) {
    // The backdrop's filtered pixels are not its nearest ones, so that it too shows how it was drawn.
    std::array<std::unique_ptr<CPictureHost>, 3> editors;
    for (auto& editor : editors) {
        editor = std::make_unique<CPictureHost>(kDisplay);
        ASSERT_TRUE(editor->Load(MakeSkin(kDisplay, "noise.png")));
    }
    const C2DRectangle whole(kDisplay);
    EXPECT_EQ(CountDifferences(*editors[2]->CaptureWhole(), *editors[0]->CaptureWhole(), whole), 0);
    EXPECT_EQ(CountRendersOfAnExpose(*editors[2]), 0);
}

}  // namespace
}  // namespace Quarn::Testing
