#include "Quarn/GUI/Native/WidgetPainter.h"
#include "Quarn/Graphics/KeptPixels.h"
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/BitmapBytes.h"

namespace Quarn::Testing {
namespace {

using Core::C2DSize;

constexpr std::int64_t kMegabyte = 1 << 20;

class DrawingMemory : public CSkinTest {
protected:
    /// Paints all of the skin's windows, as a host that shows the whole of them would.
    void PaintAll() const {
        RedrawWindow(window.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
};

/// Every stored value of the picture, row by row.
std::vector<std::uint32_t> GetPixels(const CCanvas& canvas) {
    std::vector<std::uint32_t> pixels;
    const auto [width, height] = const_cast<CCanvas&>(canvas).GetBitmap().GetSize();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) pixels.push_back(canvas.GetRawPixel(x, y));
    }
    return pixels;
}

/// Four widgets of that tag, one over the other, each stretching a picture over just fewer pixels than a picture file
/// may hold.
std::string StackFourLargePictures(const char* attributes) {
    std::string images;
    for (int i = 0; i < 4; ++i) {
        images += std::string("<IMAGE image='w.png' stretch='true' width='2896' height='2896' ") + attributes + "/>";
    }
    return "<SKIN width='200' height='100'><LAYER_STACK>" + images + "</LAYER_STACK></SKIN>";
}

TEST_F(DrawingMemory, KeepsWhatAWindowDrawsWithinBoundsWhateverItsWidgetsAsk) {
    const std::string model = "<MODEL><PARAM id='p'/><STRING id='s' default='some text'/></MODEL>";
    const std::pair<const char*, std::string> skins[] = {
        {"long text", "<SKIN><TEXT value='WWWWWWWWWWWW' font_size='2048'/></SKIN>"},
        {"parameter text", "<SKIN>" + model + "<PARAM_TEXT param_id='p' font_size='16777216'/></SKIN>"},
        {"parameter text, height", "<SKIN>" + model + "<PARAM_TEXT param_id='p' font_height='16777216'/></SKIN>"},
        {"text field", "<SKIN>" + model + "<TEXT_FIELD string_id='s' font_size='16777216'/></SKIN>"},
        {"text field, height", "<SKIN>" + model + "<TEXT_FIELD string_id='s' font_height='16777216'/></SKIN>"},
        {"stretched", StackFourLargePictures("")},
        {"buffered", StackFourLargePictures("buffered='true'")},
        {"translucent", StackFourLargePictures("opacity='0.5'")},
        {"translucent edit box", "<SKIN width='200' height='100'>" + model +
                                     "<TEXT_EDIT_BOX string_id='s' width='8000' height='8000' opacity='0.5'/></SKIN>"},
    };
    CBitmapBytes& bitmaps = CBitmapBytes::GetInstance();
    for (const auto& [name, skin] : skins) {
        const std::int64_t before = bitmaps.GetLive();
        bitmaps.ResetPeak();
        ASSERT_TRUE(Load(skin)) << name;
        PaintAll();
        // What the allowance keeps, at 4 bytes a pixel, and a band of text layers while a text is written: far
        // within 100 MB.
        const std::int64_t kept = 4 * Graphics::CPixelAllowance::kMaxPixels;
        EXPECT_GT(bitmaps.GetPeak() - before, 0) << name << ": no bitmap was counted";
        EXPECT_LE(bitmaps.GetPeak() - before, kept + 8 * kMegabyte) << name;
        EXPECT_LE(bitmaps.GetLive() - before, kept + kMegabyte) << name;

        ASSERT_TRUE(Load("<SKIN><IMAGE image='w.png'/></SKIN>")) << name;
        EXPECT_EQ(GetColor({9, 9}), Graphics::kWhite) << name;
    }
}

/// Takes all but `room` pixels of an allowance, the thread's unless another is given, for as long as it lives.
class CAllowanceFiller {
public:
    explicit CAllowanceFiller(std::int64_t room, std::shared_ptr<Graphics::CPixelAllowance> allowance =
                                                     Graphics::CPixelAllowance::ForThisThread())
        : m_allowance(std::move(allowance)) {
        m_taken = m_allowance->GetMaxPixels() - m_allowance->GetTaken() - room;
        EXPECT_TRUE(m_allowance->Take(m_taken));
    }
    ~CAllowanceFiller() { m_allowance->Give(m_taken); }

private:
    std::shared_ptr<Graphics::CPixelAllowance> m_allowance;
    std::int64_t m_taken = 0;
};

/// A window larger than a band of its painter.
class LargeWindow : public testing::Test, public CSkinHost {
protected:
    LargeWindow() : CSkinHost({1500, 900}) {
        WriteImage("w.png", {10, 10}, 0xFFFFFFFF);
        WriteImage("blue.png", {10, 10}, 0xFF0000FF);
    }
};

TEST_F(LargeWindow, ShowsTheSamePictureAPartAtATimePastTheAllowance) {
    // The pictures are of one colour each, so that their nearest pixels are what a filter gives.
    const std::string skin =
        "<SKIN width='1500' height='900'><LAYER_STACK>"
        "<IMAGE image='w.png' stretch='true' width='1500' height='900' opacity='0.5'/>"
        "<IMAGE image='blue.png' stretch='true' width='1500' height='900' buffered='true' opacity='0.5'/>"
        "<TEXT value='Wide' font_size='600' text_color='#FF0000'/></LAYER_STACK></SKIN>";
    ASSERT_GT(std::int64_t{1500} * 900, GUI::CWidgetPainter::kBandPixels);
    std::vector<std::uint32_t> inParts;
    {
        // What the window took stays its own, so it is filled first.
        const CAllowanceFiller filler(0);
        ASSERT_TRUE(Load(skin));
        RedrawWindow(window.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        inParts = GetPixels(*Capture());
    }
    // Whatever the next load leaves unpainted stays white.
    ASSERT_TRUE(Load("<SKIN><IMAGE image='w.png' stretch='true' width='1500' height='900'/></SKIN>"));
    ASSERT_TRUE(Load(skin));
    EXPECT_EQ(GetPixels(*Capture()), inParts);
}

TEST_F(LargeWindow, ShowsTheSamePictureAPartAtATimePastItsOwnAllowance) {
    // Of one colour each again. The tiled picture is laid as it is, in place of a larger tile of its copies.
    const std::string skin =
        "<SKIN width='1500' height='900'><LAYER_STACK>"
        "<IMAGE image='blue.png' stretch='true' width='1500' height='900'/>"
        "<IMAGE image='w.png' repeat='true' width='1500' height='600' v_align='top' buffered='true' opacity='0.5'/>"
        "</LAYER_STACK></SKIN>";
    std::vector<std::uint32_t> inParts;
    {
        // The window's own, which nothing of other windows or of the thread takes from.
        const CAllowanceFiller filler(0, window.GetPixelAllowance());
        const std::int64_t thread = Graphics::CPixelAllowance::ForThisThread()->GetTaken();
        ASSERT_TRUE(Load(skin));
        RedrawWindow(window.GetHandle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
        inParts = GetPixels(*Capture());
        EXPECT_EQ(Graphics::CPixelAllowance::ForThisThread()->GetTaken(), thread);
    }
    ASSERT_TRUE(Load("<SKIN><IMAGE image='w.png' stretch='true' width='1500' height='900'/></SKIN>"));
    ASSERT_TRUE(Load(skin));
    EXPECT_EQ(GetPixels(*Capture()), inParts);
}

}  // namespace
}  // namespace Quarn::Testing
