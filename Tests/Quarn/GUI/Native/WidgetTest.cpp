#include "Quarn/GUI/Native/Widget.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Quarn/GUI/Native/WidgetIterator.h"
#include "Quarn/GUI/Native/WidgetPainter.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Quarn/System/AllocationGuard.h"
#include "Tests/Support/BitmapFile.h"
#include "Tests/Support/Canvas.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/LightHost.h"
#include "Tests/Support/TempFolder.h"
#include "Tests/Support/Windows.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;
using Graphics::CRGBColor;
using testing::ElementsAre;
using testing::IsEmpty;

/// Reports what its targets receive, as words, to `onEvent`. It wants characters only.
class CInputWidget : public CCustomWidget, CMouseTarget, CKeyboardTarget, CWidgetEventsTarget {
public:
    explicit CInputWidget(std::function<void(const std::string&)> onEvent)
        : CWidgetEventsTarget(m_defaultEventsTarget), m_onEvent(std::move(onEvent)) {
        SetSize({50, 40});
    }

    IMouseTarget& GetMouseTarget() override { return *this; }
    IKeyboardTarget& GetKeyboardTarget() override { return *this; }
    IWidgetEventsTarget& GetEventsTarget() override { return *this; }

    bool opens = true;

private:
    // A copy of the callback runs, since it may delete us.
    void Report(const std::string& word) const { std::function(m_onEvent).operator()(word); }

    void OnLeftButtonDown(const IMouseEvent&) override { Report("down"); }
    void OnLeftButtonUp(const IMouseEvent&) override { Report("up"); }
    void OnLeftClick(const IMouseEvent&) override { Report("click"); }
    void OnRightClick(const IMouseEvent&) override { Report("right-click"); }
    void OnMouseEnter(const IMouseEvent&) override { Report("enter"); }
    void OnMouseMove(const IMouseEvent&) override { Report("move"); }
    void OnMouseLeave(const IMouseEvent&) override { Report("leave"); }
    void OnMouseDrag(const IMouseEvent& event) override { Report("drag" + std::to_string(event.GetPosition().x)); }
    bool WantsKey(const IKeyEvent& event) override { return event.GetKey() == EKeyCode::Character; }
    void OnKeyDown(const IKeyEvent& event) override { Report({event.GetCharacter()}); }
    bool OnOpen(const IWindowCreateEvent&) override { return opens; }
    void OnClose(const IEvent&) override { Report("close"); }

    std::function<void(const std::string&)> m_onEvent;
};

/// One colour, or when transparent only its left half; remembers what it was asked to draw.
class CPatch : public Graphics::CColorDrawer {
public:
    CPatch(const CRGBColor& color, bool transparent) : CColorDrawer(color, true), m_transparent(transparent) {}

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override {
        drawn.push_back(GetPaintRect(clip));
        surface.SetFillColor(GetColor());
        surface.FillRectangle(GetSolidPart());
    }
    bool HitTest(const C2DPoint& point) const override { return GetSolidPart().Contains(point); }
    bool IsTransparent() const override { return m_transparent; }

    std::vector<C2DRectangle> drawn;

private:
    C2DRectangle GetSolidPart() const { return {0, 0, GetSize().width / (m_transparent ? 2 : 1), GetSize().height}; }

    bool m_transparent;
};

class CPatchWidget : public CCustomWidget {
public:
    CPatchWidget(IWidget& parent, const C2DRectangle& place, const CRGBColor& color, bool transparent = false)
        : patch(color, transparent) {
        SetPosition(place.GetTopLeft());
        SetSize(place.GetSize());
        SetOffscreenType(EOffscreenType::Bitmap32);
        Create(parent);
    }

    Graphics::I2DGraphics* GetGraphics() override { return &patch; }
    CRGBColor GetShownColor(const C2DPoint& point) const { return GetWindowPixel(GetHandle(), point); }
    std::vector<C2DRectangle> TakeDrawn() {
        PumpMessages();
        return std::exchange(patch.drawn, {});
    }

    CPatch patch;
};

/// Fills a part of its area: with a colour of its own, or, without one, with whatever fill colour the surface holds.
class CFiller : public Graphics::C2DGraphicsBase {
public:
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override {
        if (color) surface.SetFillColor(*color);
        surface.FillRectangle(part);
        if (!leavesBehind) return;
        // What a careless drawer might leave in the device context.
        surface.IntersectClipRect({0, 0, 2, 2});
        surface.OffsetOrigin({5, 5});
        SetTextColor(surface.GetDC(), RGB(1, 2, 3));
    }
    bool HitTest(const C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return false; }

    std::optional<CRGBColor> color;
    C2DRectangle part;
    bool leavesBehind = false;
};

/// Its drawer is the filler itself, so its paints draw straight onto the surface kept on its offscreen. (Printed
/// through its window, as a widget drawer prints, the filler would get a new surface at each paint.)
class CFillerWidget : public CCustomWidget {
public:
    explicit CFillerWidget(EOffscreenType type) {
        SetSize({20, 10});
        SetOffscreenType(type);
    }

    Graphics::I2DGraphics* GetGraphics() override { return &filler; }
    Graphics::I2DDrawer& GetDrawer() override { return filler; }
    const Graphics::I2DDrawer& GetDrawer() const override { return filler; }

    CFiller filler;
};

class NativeWidget : public testing::Test {
protected:
    std::string TakeLog() { return std::exchange(m_log, {}); }

    CHostWindow m_host;
    std::string m_log;
    CInputWidget m_widget{[this](const std::string& word) { m_log += word + ' '; }};
};

/// Runs out of memory in its first paint.
class CFailingFiller : public CFiller {
public:
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* region) override {
        if (++paints == 1) throw std::bad_alloc();
        CFiller::Draw(surface, region);
    }

    int paints = 0;
};

TEST(NativeWidgetMemory, DropsAPaintThatRunsOutOfMemoryAndPaintsTheNext) {
    class CFailingWidget : public CCustomWidget {
    public:
        CFailingWidget() { SetSize({20, 10}); }
        Graphics::I2DGraphics* GetGraphics() override { return &filler; }
        Graphics::I2DDrawer& GetDrawer() override { return filler; }
        const Graphics::I2DDrawer& GetDrawer() const override { return filler; }

        CFailingFiller filler;
    };
    CHostWindow host;
    CIsolationWidget outer;
    outer.SetSize({40, 40});
    ASSERT_TRUE(outer.Create(host.GetHandle()));
    CFailingWidget widget;
    ASSERT_TRUE(widget.Create(outer));
    const std::size_t stopped = System::CountStoppedAllocationFailures();
    for (int paint = 0; paint < 2; ++paint) {
        InvalidateRect(widget.GetHandle(), nullptr, FALSE);
        UpdateWindow(widget.GetHandle());
    }
    PumpMessages();
    // The failed paint was given up, not asked for again and again.
    EXPECT_EQ(widget.filler.paints, 2);
    EXPECT_EQ(System::CountStoppedAllocationFailures(), stopped + 1);
}

TEST_F(NativeWidget, IsCreatedWithTheStateItWasGiven) {
    CIsolationWidget outer;
    EXPECT_EQ(outer.GetClientSize(), C2DSize{});
    outer.SetPosition({5, 6});
    outer.Move({1, 1});
    outer.SetSize({70, 80});
    outer.SetVisible(false);
    outer.Enable(false);
    ASSERT_TRUE(outer.Create(m_host.GetHandle()));
    ASSERT_TRUE(outer.Create(m_host.GetHandle()));
    ASSERT_TRUE(m_widget.Create(outer));

    EXPECT_THAT(GetChildWindows(m_host.GetHandle()), ElementsAre(outer.GetHandle()));
    EXPECT_EQ(GetWindowLongA(outer.GetHandle(), GWL_STYLE), 0x4C000000);
    EXPECT_EQ(GetWindowLongA(m_widget.GetHandle(), GWL_STYLE), 0x56000000);
    EXPECT_EQ(Win32GetWindowRect(outer.GetHandle()), C2DRectangle(46, 37, 70, 80));
    EXPECT_EQ(outer.GetPosition(), (C2DPoint{6, 7}));
    EXPECT_EQ(m_widget.GetOwnerHandle(), m_host.GetHandle());
    EXPECT_EQ(FindWidget(m_host.GetHandle()), nullptr) << "the host's window must be left alone";
}

TEST_F(NativeWidget, OutlivesItsWindowAndARefusedCreation) {
    m_widget.opens = false;
    EXPECT_FALSE(m_widget.Create(m_host.GetWidget()));
    EXPECT_FALSE(m_widget.IsCreated());

    m_widget.opens = true;
    CIsolationWidget outer;
    outer.Create(m_host.GetHandle());
    ASSERT_TRUE(m_widget.Create(outer));
    TakeLog();
    CEventCounter destroyed(m_widget.GetSystemEvent());
    const Core::CScopedListener destroyAgain(m_widget.GetSystemEvent(), [&] { m_widget.Destroy(); });
    outer.Destroy();
    EXPECT_EQ(TakeLog(), "close ");
    EXPECT_EQ(destroyed.GetCount(), 1);
    EXPECT_FALSE(m_widget.IsCreated());
    EXPECT_EQ(m_widget.GetSize(), (C2DSize{50, 40}));
}

TEST_F(NativeWidget, AnnouncesEachChangeOfStateOnce) {
    m_widget.Create(m_host.GetWidget());
    CEventCounter visible(m_widget.GetVisibleChangedEvent());
    CEventCounter enabled(m_widget.GetEnableChangedEvent());
    CEventCounter opacity(m_widget.GetOpacityChangedEvent());

    m_widget.SetVisible(false);
    EXPECT_EQ(visible.GetCount(), 1);
    EXPECT_TRUE(m_widget.IsShown());
    m_widget.Enable(false);
    EXPECT_FALSE(IsWindowEnabled(m_widget.GetHandle()));
    EnableWindow(m_widget.GetHandle(), TRUE);
    PumpMessages();
    EXPECT_FALSE(m_widget.IsShown());
    EXPECT_TRUE(m_widget.IsEnabled());
    EXPECT_EQ(enabled.GetCount(), 2);

    for (const float value : {1.5f, -0.2f, 0.0f}) m_widget.SetOpacity(value);
    EXPECT_EQ(m_widget.GetOpacity(), 0.0f);
    EXPECT_EQ(opacity.GetCount(), 1);
}

TEST_F(NativeWidget, KeepsTheMouseFromThePressToTheLastRelease) {
    m_widget.Create(m_host.GetWidget());
    CMouse mouse(m_widget);
    mouse.MoveTo({5, 5});
    mouse.Press({5, 5});
    EXPECT_TRUE(m_widget.HasFocus());
    mouse.MoveTo({-20, 90});
    mouse.Press({-20, 90}, CMouse::EButton::Middle);
    mouse.Release({-20, 90});
    EXPECT_EQ(GetCapture(), m_widget.GetHandle());
    mouse.MoveTo({-21, 90});
    mouse.Release({-21, 90}, CMouse::EButton::Middle);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(TakeLog(), "enter move down move drag-20 up click move drag-21 ");

    mouse.Leave();
    EXPECT_FALSE(m_widget.IsMouseOver());
    mouse.Release({5, 5});
    mouse.Click({5, 5}, CMouse::EButton::Right);
    EXPECT_EQ(TakeLog(), "leave up enter move right-click ");
}

TEST_F(NativeWidget, MayBeDeletedOrGivenANewWindowInsideAnyOfItsHandlers) {
    for (const std::string fatal : {"enter", "move", "down", "drag9", "up", "click", "leave", "k", "close"}) {
        for (const bool deletes : {true, false}) {
            if (fatal == "close" && !deletes) continue;
            std::unique_ptr<CInputWidget> widget;
            bool reached = false;
            widget = std::make_unique<CInputWidget>([&](const std::string& word) {
                if (word != fatal || std::exchange(reached, true)) return;
                if (deletes) return widget.reset();
                widget->Create(m_host.GetWidget());
            });
            widget->Create(m_host.GetWidget());
            const HWND window = widget->GetHandle();
            CMouse(window).Drag({1, 1}, {9, 9});
            CMouse(window).Leave();
            TypeText(window, "k");
            DestroyWindow(window);

            EXPECT_TRUE(reached) << fatal;
            EXPECT_EQ(GetCapture(), nullptr) << fatal;
            EXPECT_EQ(GetChildWindows(m_host.GetHandle()).size(), deletes ? 0u : 1u) << fatal;
        }
    }
}

TEST_F(NativeWidget, PostsTheKeysThatItRefusesToItsParent) {
    m_widget.Create(m_host.GetWidget());
    TypeText(m_widget.GetHandle(), "a");
    SendKeyDown(m_widget.GetHandle(), VK_SPACE, 3);
    EXPECT_EQ(TakeLog(), "a ");

    MSG posted{};
    ASSERT_TRUE(PeekMessageA(&posted, m_host.GetHandle(), WM_KEYFIRST, WM_KEYLAST, PM_REMOVE));
    EXPECT_EQ(std::tuple(posted.hwnd, posted.message, posted.wParam, posted.lParam),
              std::tuple(m_host.GetHandle(), UINT{WM_KEYDOWN}, WPARAM{VK_SPACE}, LPARAM{3}));
}

TEST_F(NativeWidget, AnimatesAnAnimatedCursorForAsLongAsItShowsItUnderTheMouse) {
    const CTempFolder folder;
    std::vector<std::string> frames(2, MakeCursorFile({MakeBlackCursorImage(32)}));
    frames[1].replace(10, 2, LittleEndian(9, 2));
    const auto cursor = CCursor::CreateFromFile(
        folder
            .Write("two.ani",
                   MakeAnimatedCursorFile({2, 2}, frames, RiffChunk("rate", LittleEndian(2) + LittleEndian(2))))
            .c_str());
    ASSERT_NE(cursor, nullptr);
    const HCURSOR first = cursor->GetFrame(0).handle, second = cursor->GetFrame(40).handle;
    ASSERT_NE(first, second);

    m_widget.Create(m_host.GetWidget());
    m_widget.SetCursor(cursor.get());
    POINT middle{25, 20};
    ClientToScreen(m_widget.GetHandle(), &middle);
    SetCursorPos(middle.x, middle.y);
    SendMessageA(m_widget.GetHandle(), WM_SETCURSOR, 0, 0);
    EXPECT_EQ(::GetCursor(), first);
    EXPECT_TRUE(PumpUntil([&] { return ::GetCursor() == second; }, 2000));
    EXPECT_TRUE(PumpUntil([&] { return ::GetCursor() == first; }, 2000));

    // Another cursor ends it.
    const HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ::SetCursor(arrow);
    Sleep(100);
    PumpMessages();
    EXPECT_EQ(::GetCursor(), arrow);
    SetCursorPos(0, 0);
    PumpMessages();
}

TEST_F(NativeWidget, ShowsItsCursorTakesTheFocusAndReportsHovering) {
    m_widget.Create(m_host.GetWidget());
    m_widget.SetCursor(CCursor::Create(ECursorKind::Cross).get());
    SendMessageA(m_widget.GetHandle(), WM_SETCURSOR, 0, 0);
    EXPECT_EQ(::GetCursor(), LoadCursorA(nullptr, IDC_CROSS));

    C2DPoint hoveredAt;
    const Core::TScopedArgListener<const C2DPoint&> hover(m_widget.GetChangedEvent(),
                                                          [&](const C2DPoint& point) { hoveredAt = point; });
    m_widget.SetAutoFocus(true);
    CMouse(m_widget).MoveTo({3, 4});
    CMouse(m_widget).Hover({3, 4});
    EXPECT_TRUE(m_widget.HasFocus());
    EXPECT_EQ(hoveredAt, (C2DPoint{3, 4}));
}

TEST_F(NativeWidget, RendersOnlyWhatWasInvalidatedAndCopiesTheRest) {
    for (const EOffscreenType type : {EOffscreenType::Bitmap32, EOffscreenType::Device}) {
        CPatchWidget widget(m_host.GetWidget(), {10, 10, 100, 60}, kRed);
        widget.SetOffscreenType(type);
        EXPECT_THAT(widget.TakeDrawn(), ElementsAre(C2DRectangle(0, 0, 100, 60)));

        widget.patch.SetColor(kGreen);
        widget.InvalidateRect({20, 20, 10, 10});
        ::InvalidateRect(widget.GetHandle(), nullptr, TRUE);
        EXPECT_THAT(widget.TakeDrawn(), ElementsAre(C2DRectangle(20, 20, 10, 10)));
        EXPECT_EQ(widget.GetShownColor({25, 25}), kGreen);
        EXPECT_EQ(widget.GetShownColor({30, 25}), kRed);

        ::InvalidateRect(widget.GetHandle(), nullptr, TRUE);
        EXPECT_THAT(widget.TakeDrawn(), IsEmpty());
        widget.SetSize({90, 50});
        EXPECT_THAT(widget.TakeDrawn(), ElementsAre(C2DRectangle(0, 0, 90, 50)));
    }
}

/// Counts the lines that the process writes to the system's debug log while it lives. [one at a time]
class CDebugLogLines {
public:
    CDebugLogLines() : m_handler(AddVectoredExceptionHandler(1, &Count)) { s_count = 0; }
    CDebugLogLines(const CDebugLogLines&) = delete;
    CDebugLogLines& operator=(const CDebugLogLines&) = delete;
    ~CDebugLogLines() { RemoveVectoredExceptionHandler(m_handler); }

    int GetCount() const { return s_count; }

private:
    static LONG CALLBACK Count(EXCEPTION_POINTERS* exception) {
        if (exception->ExceptionRecord->ExceptionCode == DBG_PRINTEXCEPTION_C) ++s_count;
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static inline std::atomic<int> s_count = 0;
    void* m_handler;
};

/// Holds every GDI object that the process may still make, but for some.
class CGdiShortage {
public:
    CGdiShortage() { Take(); }
    CGdiShortage(const CGdiShortage&) = delete;
    CGdiShortage& operator=(const CGdiShortage&) = delete;
    ~CGdiShortage() { Give(m_held.size()); }

    void Take() {
        for (HRGN region; (region = CreateRectRgn(0, 0, 1, 1));) m_held.push_back(region);
    }
    void Give(std::size_t count) {
        for (; count > 0 && !m_held.empty(); --count, m_held.pop_back()) DeleteObject(m_held.back());
    }

private:
    std::vector<HRGN> m_held;
};

TEST_F(NativeWidget, PaintsWhatTheSystemLetsItOrSaysOnceThatItCouldNot) {
    CPatchWidget widget(m_host.GetWidget(), {10, 10, 100, 60}, kRed);
    widget.TakeDrawn();
    const CDebugLogLines log;
    {
        CGdiShortage shortage;
        // With each one more, the paint runs short at a later step: its region, its offscreen, its drawing.
        for (std::size_t spare = 0; spare < 12; ++spare) {
            // A new size, for a new offscreen, while the system can still mark the window for painting.
            shortage.Give(64);
            widget.SetSize({90 + static_cast<int>(spare % 2) * 10, 60});
            shortage.Take();
            shortage.Give(spare);
            const bool isDrawn = !widget.TakeDrawn().empty();
            EXPECT_TRUE(isDrawn || log.GetCount() > 0) << spare;
        }
    }
    EXPECT_EQ(log.GetCount(), 1);

    widget.patch.SetColor(kGreen);
    widget.SetSize({90, 60});
    EXPECT_THAT(widget.TakeDrawn(), ElementsAre(C2DRectangle(0, 0, 90, 60)));
    EXPECT_EQ(widget.GetShownColor({85, 55}), kGreen);
}

/// Reserves all the address space that the process has left, but for `kPieces` pieces of `kPiece` bytes, none next to
/// another: more in all than a 4K window's offscreen takes, and none that holds one. Gives it back when it dies.
class CAddressSpaceShortage {
public:
    static constexpr std::size_t kPiece = std::size_t{16} << 20;
    static constexpr std::size_t kPieces = 4;

    CAddressSpaceShortage() {
        // Before the heap finds no room to grow.
        m_held.reserve(kMostBlocks);
        std::size_t pieces = 0;
        for (std::size_t size = kPiece; size >= kGranularity; size /= 2) {
            for (void* block; m_held.size() < kMostBlocks && (block = Reserve(size));) m_held.push_back(block);
            if (size == kPiece) pieces = m_held.size();
        }
        // Each one given back lies between two that are kept.
        std::sort(m_held.begin(), m_held.begin() + static_cast<std::ptrdiff_t>(pieces));
        for (std::size_t i = 1; i < 2 * kPieces && i + 1 < pieces; i += 2) {
            VirtualFree(std::exchange(m_held[i], nullptr), 0, MEM_RELEASE);
        }
    }
    CAddressSpaceShortage(const CAddressSpaceShortage&) = delete;
    CAddressSpaceShortage& operator=(const CAddressSpaceShortage&) = delete;
    ~CAddressSpaceShortage() {
        for (void* block : m_held) {
            if (block) VirtualFree(block, 0, MEM_RELEASE);
        }
    }

private:
    static constexpr std::size_t kGranularity = std::size_t{64} << 10;
    static constexpr std::size_t kMostBlocks = 16384;

    static void* Reserve(std::size_t size) { return VirtualAlloc(nullptr, size, MEM_RESERVE, PAGE_NOACCESS); }

    std::vector<void*> m_held;
};

/// Red, but for a green block whose edges cross the bands of a painter, so that it shows where each band lands.
class CBlockWidget : public CCustomWidget {
public:
    static constexpr C2DRectangle kBlock{300, 100, 1000, 1000};

    CBlockWidget(IWidget& parent, const C2DSize& size, EOffscreenType type) {
        SetSize(size);
        SetOffscreenType(type);
        Create(parent);
    }

    Graphics::I2DGraphics* GetGraphics() override { return &m_block; }

private:
    class CBlock : public Graphics::C2DGraphicsBase {
    public:
        void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) override {
            surface.SetFillColor(kRed);
            surface.FillRectangle(GetBounds());
            surface.SetFillColor(kGreen);
            surface.FillRectangle(kBlock);
        }
        bool HitTest(const C2DPoint&) const override { return true; }
        bool IsTransparent() const override { return false; }
    };

    CBlock m_block;
};

constexpr C2DSize k4K{3840, 2160};

/// Makes sure that no piece of the address space left holds an offscreen of a 4K window, but one holds a band of it.
/// Only in a 32-bit process: a 64-bit one has more address space than a system has memory to back, and paints through
/// whole offscreens.
std::unique_ptr<CAddressSpaceShortage> Make4KShortage() {
    if (sizeof(void*) == 8) return nullptr;
    auto shortage = std::make_unique<CAddressSpaceShortage>();
    EXPECT_FALSE(Graphics::CDIBBitmap(32, k4K).GetHandle());
    EXPECT_FALSE(Graphics::CDDBOffscreen(k4K, nullptr).GetHandle());
    const int bandRows = static_cast<int>(CWidgetPainter::kBandPixels / k4K.width);
    EXPECT_TRUE(Graphics::CDIBBitmap(32, {k4K.width, bandRows}).GetHandle());
    return shortage;
}

/// What the screen shows of a window larger than itself, from the window's top left corner.
C2DSize GetShownSize(HWND window) {
    POINT origin{};
    ClientToScreen(window, &origin);
    return {GetSystemMetrics(SM_CXSCREEN) - origin.x, GetSystemMetrics(SM_CYSCREEN) - origin.y};
}

/// Copies that into a canvas of that size, which is made beforehand, while memory lasts.
void CaptureShown(HWND window, CCanvas& canvas) {
    PumpMessages();
    const HDC dc = GetDC(window);
    const C2DSize size = canvas.GetBitmap().GetSize();
    BitBlt(canvas.GetSurface().GetDC(), 0, 0, size.width, size.height, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
}

/// How many pixels of the canvas differ from the colour, 0xRRGGBB, that `expected` gives for their place.
template <class Expected>
int CountWrongPixels(CCanvas& canvas, Expected expected) {
    const C2DSize size = canvas.GetBitmap().GetSize();
    const std::vector<std::uint32_t> pixels = canvas.GetRawPixels();
    int wrong = 0;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            wrong += (pixels[static_cast<std::size_t>(y * size.width + x)] & 0xFFFFFF) != expected(C2DPoint{x, y});
        }
    }
    return wrong;
}

TEST_F(NativeWidget, ShowsA4KWindowWholeWhereNoPieceOfTheAddressSpaceLeftHoldsItsOffscreen) {
    const CHostWindow host(k4K);
    CCanvas canvas(GetShownSize(host.GetHandle()).width, GetShownSize(host.GetHandle()).height);
    for (const EOffscreenType type : {EOffscreenType::Bitmap32, EOffscreenType::Device}) {
        {
            const auto shortage = Make4KShortage();
            const CBlockWidget widget(host.GetWidget(), k4K, type);
            CaptureShown(widget.GetHandle(), canvas);
        }
        EXPECT_EQ(CountWrongPixels(canvas,
                                   [](const C2DPoint& point) {
                                       return CBlockWidget::kBlock.Contains(point) ? 0x00FF00u : 0xFF0000u;
                                   }),
                  0)
            << static_cast<int>(type);
    }
}

TEST(LightWidgetLayer, IsBlendedAPartAtATimeWhereNoPieceOfTheAddressSpaceLeftHoldsItsWholePicture) {
    // The windows are made while memory lasts, as a host's is; what runs short is their first paint.
    CLightHost host(k4K);
    CCanvas canvas(GetShownSize(host.GetHandle()).width, GetShownSize(host.GetHandle()).height);
    {
        const auto shortage = Make4KShortage();
        auto& layer = host.Emplace<LightWidgets::CGraphicsLightWidget>(
            {}, std::make_unique<Graphics::CColorDrawer>(kGreen, false));
        layer.SetSize(k4K);
        layer.SetOpacity(0.5);
        CaptureShown(host.GetHandle(), canvas);
    }
    // Half of the green, over black.
    EXPECT_EQ(CountWrongPixels(canvas, [](const C2DPoint&) { return 0x008000u; }), 0);
}

/// The filler printed through its window by the toolkit's drawer, as a widget's graphics are.
class CPrintedFillerWidget : public CCustomWidget {
public:
    explicit CPrintedFillerWidget(EOffscreenType type) {
        SetSize({20, 10});
        SetOffscreenType(type);
    }

    Graphics::I2DGraphics* GetGraphics() override { return &filler; }

    CFiller filler;
};

// A first paint fills the left half in red; a second fills the right half without a colour of its own, which on a new
// surface paints nothing. Through the toolkit's drawer, a paint of a part in which the filler also clips the
// offscreen's context, moves its origin and changes its text colour leaves the next paint the whole of it.
TEST_F(NativeWidget, BeginsEachPaintOfItsOffscreenAndOfATranslucentLayerWithNoFillColour) {
    const auto paintTwice = [&](auto& widget) {
        widget.filler.color = kRed;
        widget.filler.part = {0, 0, 10, 10};
        widget.Create(m_host.GetWidget());
        EXPECT_EQ(GetWindowPixel(widget.GetHandle(), {5, 5}), kRed);
        widget.filler.color.reset();
        widget.filler.part = {10, 0, 10, 10};
        widget.Invalidate();
        EXPECT_EQ(GetWindowPixel(widget.GetHandle(), {15, 5}), Graphics::kBlack);
        EXPECT_EQ(GetWindowPixel(widget.GetHandle(), {5, 5}), kRed);
    };
    for (const EOffscreenType type : {EOffscreenType::Bitmap32, EOffscreenType::Device}) {
        SCOPED_TRACE(static_cast<int>(type));
        CFillerWidget widget(type);
        paintTwice(widget);
        CPrintedFillerWidget printed(type);
        paintTwice(printed);
        // A part of it, whose clip the painter itself sets.
        printed.filler.leavesBehind = true;
        printed.InvalidateRect({0, 0, 5, 5});
        UpdateWindow(printed.GetHandle());
        printed.filler.leavesBehind = false;
        printed.filler.color = kGreen;
        printed.filler.part = {0, 0, 20, 10};
        printed.Invalidate();
        for (const C2DPoint point : {C2DPoint{1, 1}, C2DPoint{15, 5}, C2DPoint{19, 9}}) {
            EXPECT_EQ(GetWindowPixel(printed.GetHandle(), point), kGreen) << point.x << "," << point.y;
        }
    }

    CLightHost host;
    auto owned = std::make_unique<CFiller>();
    CFiller& filler = *owned;
    filler.SetSize({20, 10});
    filler.color = kRed;
    filler.part = {0, 0, 10, 10};
    auto& layer = host.Emplace<LightWidgets::CGraphicsLightWidget>({}, std::move(owned));
    layer.SetOpacity(0.5f);
    EXPECT_EQ(host.GetColor({5, 5}), (CRGBColor{128, 0, 0}));
    filler.color.reset();
    filler.part = {10, 0, 10, 10};
    layer.Invalidate();
    // A translucent layer is drawn anew each time.
    const auto shown = host.Capture();
    EXPECT_EQ(shown->GetColor(5, 5), Graphics::kBlack);
    EXPECT_EQ(shown->GetColor(15, 5), Graphics::kBlack);
}

TEST_F(NativeWidget, CatchesUpOnChangesMadeWhileAnAncestorWasHidden) {
    CPatchWidget widget(m_host.GetWidget(), {0, 0, 30, 30}, kRed);
    EXPECT_EQ(widget.GetShownColor({5, 5}), kRed);
    ShowWindow(m_host.GetHandle(), SW_HIDE);
    widget.patch.SetColor(kGreen);
    widget.Invalidate();
    ShowWindow(m_host.GetHandle(), SW_SHOW);
    EXPECT_EQ(widget.GetShownColor({5, 5}), kGreen);
}

TEST_F(NativeWidget, ShowsItsParentAndLowerSiblingsWhereItIsTransparent) {
    CPatchWidget parent(m_host.GetWidget(), {10, 10, 200, 100}, kRed);
    CPatchWidget below(parent, {40, 30, 50, 50}, kGreen);
    CPatchWidget glass(parent, {20, 20, 40, 40}, kBlue, true);
    glass.SetOffscreenType(EOffscreenType::None);
    EXPECT_EQ(glass.GetShownColor({5, 5}), kBlue);
    EXPECT_EQ(glass.GetShownColor({30, 5}), kRed);
    EXPECT_EQ(glass.GetShownColor({30, 15}), kGreen);
    EXPECT_TRUE(glass.HitTest({5, 5}));
    EXPECT_FALSE(glass.HitTest({30, 5}));

    glass.SetOffscreenType(EOffscreenType::Bitmap32);
    glass.Invalidate();
    glass.TakeDrawn();
    below.patch.SetColor(Graphics::kWhite);
    below.Invalidate();
    EXPECT_THAT(glass.TakeDrawn(), ElementsAre(C2DRectangle(20, 10, 20, 30)));
    EXPECT_EQ(glass.GetShownColor({30, 15}), Graphics::kWhite);

    below.SetPosition({100, 30});
    EXPECT_EQ(glass.GetShownColor({30, 15}), kRed);
    below.TakeDrawn();
    parent.Invalidate();
    EXPECT_THAT(below.TakeDrawn(), IsEmpty());
    parent.InvalidateNativeRect({0, 0, 110, 40}, true);
    EXPECT_THAT(below.TakeDrawn(), ElementsAre(C2DRectangle(0, 0, 10, 10)));
}

TEST_F(NativeWidget, BlendsIntoItsParentByItsOpacity) {
    CPatchWidget parent(m_host.GetWidget(), {0, 0, 100, 100}, kRed);
    CPatchWidget child(parent, {20, 20, 40, 40}, kBlue);
    child.SetOpacity(0.5f);
    const CRGBColor mixed = child.GetShownColor({5, 5});
    EXPECT_NEAR(mixed.red, 127, 1);
    EXPECT_NEAR(mixed.blue, 128, 1);
}

TEST_F(NativeWidget, WalksOwnAndForeignChildrenInZOrder) {
    CCustomWidget first;
    CCustomWidget second;
    m_widget.Create(m_host.GetWidget());
    first.Create(m_widget);
    second.Create(m_widget);
    const HWND foreign =
        CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 9, 9, m_widget.GetHandle(), nullptr, nullptr, nullptr);
    first.PlaceAbove(&second);

    std::vector<HWND> order;
    for (const auto child = m_widget.GetChildren(); !child->IsDone(); child->Next()) {
        order.push_back(child->GetCurrent()->GetHandle());
    }
    EXPECT_THAT(order, ElementsAre(first.GetHandle(), second.GetHandle(), foreign));

    CEventCounter adapterDeleted(CWidgetBase::FromHandle(foreign)->GetDeletedEvent());
    DestroyWindow(foreign);
    EXPECT_EQ(adapterDeleted.GetCount(), 1);
    EXPECT_EQ(WidgetFromHandle(foreign), nullptr);
}

// Two editors on two threads, under one host window of a third, wrap that window at the same moment.
TEST(WidgetRegistry, GivesTwoThreadsThatWrapOneForeignWindowAtOnceOneAdapter) {
    constexpr int kRounds = 200;
    std::atomic<HWND> foreign = nullptr;
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;
    std::array<std::atomic<IWidget*>, 2> seen{};
    const auto wrap = [&](std::atomic<IWidget*>& widget) {
        for (int round = 1; round <= kRounds; ++round) {
            // Waits with its queue open: the window's owner sends it messages when the window dies.
            while (started < round) PumpMessages();
            widget = WidgetFromHandle(foreign);
            ++finished;
        }
        while (started <= kRounds) PumpMessages();
    };
    std::thread first(wrap, std::ref(seen[0]));
    std::thread second(wrap, std::ref(seen[1]));

    int parted = 0;
    for (int round = 1; round <= kRounds; ++round) {
        foreign = CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
        started = round;
        while (finished < 2 * round) PumpMessages();
        if (seen[0] != seen[1] || seen[0] != FindWidget(foreign)) ++parted;
        DestroyWindow(foreign);
    }
    ++started;
    first.join();
    second.join();
    EXPECT_EQ(parted, 0);
}

constexpr const char* kWidgetProperty = "_CWidgetBase::Ptr_";

/// What the system holds under the property: a block with the object's address.
void* ReadStoredObject(HWND window) {
    const HGLOBAL block = GetPropA(window, kWidgetProperty);
    void* const* const stored = block ? static_cast<void**>(GlobalLock(block)) : nullptr;
    if (!stored) return nullptr;
    void* const object = *stored;
    GlobalUnlock(block);
    return object;
}

TEST_F(NativeWidget, IsFoundThroughItsOwnWindowOnly) {
    IWidget& host = m_host.GetWidget();
    ASSERT_TRUE(m_widget.Create(host));
    const HWND window = m_widget.GetHandle();
    EXPECT_EQ(ReadStoredObject(window), static_cast<CWidgetBase*>(&m_widget));
    const HWND plain = CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 9, 9, window, nullptr, nullptr, nullptr);
    // The desktop belongs to another process, whose addresses mean nothing here.
    const HWND foreign = GetDesktopWindow();
    SetObjectProperty(&m_widget, foreign, kWidgetProperty);

    const std::tuple<const char*, HWND, IWidget*> cases[] = {
        {"own", window, &m_widget}, {"adapted", m_host.GetHandle(), &host},
        {"plain", plain, nullptr},  {"another process's", foreign, nullptr},
        {"null", nullptr, nullptr}, {"no window", reinterpret_cast<HWND>(0x7FF0), nullptr},
    };
    for (const auto& [what, handle, expected] : cases) EXPECT_EQ(FindWidget(handle), expected) << what;
    SetObjectProperty(nullptr, foreign, kWidgetProperty);

    // A procedure that the host puts above ours hides nothing.
    const LONG_PTR ours = SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    EXPECT_EQ(FindWidget(window), &m_widget);
    SetWindowLongPtrA(window, GWLP_WNDPROC, ours);
    m_widget.Destroy();
    EXPECT_EQ(FindWidget(window), nullptr);
}

TEST_F(NativeWidget, IsNotFoundThroughAWindowThatDiedUnheard) {
    m_widget.Create(m_host.GetWidget());
    const HWND window = m_widget.GetHandle();
    EXPECT_EQ(FindWidget(window), &m_widget);
    // Another procedure above ours keeps every message, WM_NCDESTROY too.
    SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&DefWindowProcA));
    DestroyWindow(window);
    ASSERT_TRUE(m_widget.IsCreated());
    EXPECT_EQ(FindWidget(window), nullptr);
}

TEST_F(NativeWidget, KnowsWhenNoSiblingCanBeAWidget) {
    CCustomWidget parent;
    CCustomWidget first;
    CCustomWidget second;
    parent.Create(m_host.GetWidget());
    first.Create(parent);
    CreateWindowExA(0, "Static", "", WS_CHILD, 0, 0, 9, 9, parent.GetHandle(), nullptr, nullptr, nullptr);
    EXPECT_TRUE(CWidgetBase::MayHaveWidgetSiblings(parent.GetHandle())) << "the host's window may hold anybody's";
    EXPECT_FALSE(CWidgetBase::MayHaveWidgetSiblings(first.GetHandle()));
    second.Create(parent);
    EXPECT_TRUE(CWidgetBase::MayHaveWidgetSiblings(first.GetHandle()));
    EXPECT_TRUE(CWidgetBase::MayHaveWidgetSiblings(second.GetHandle()));
    second.Destroy();
    EXPECT_FALSE(CWidgetBase::MayHaveWidgetSiblings(first.GetHandle()));
}

TEST_F(NativeWidget, TakesFromTheAllowanceOfTheOutermostOfOurWindowsAroundItWhereverItIsMoved) {
    CCustomWidget first;
    CCustomWidget second;
    CCustomWidget child;
    CCustomWidget grandchild;
    first.Create(m_host.GetWidget());
    second.Create(m_host.GetWidget());
    child.Create(first);
    grandchild.Create(child);
    EXPECT_EQ(grandchild.GetPixelAllowance(), first.GetPixelAllowance());
    EXPECT_NE(first.GetPixelAllowance(), second.GetPixelAllowance());

    // As a host may move a window, past the framework.
    SetParent(child.GetHandle(), second.GetHandle());
    EXPECT_EQ(grandchild.GetPixelAllowance(), second.GetPixelAllowance());
    EXPECT_EQ(child.GetPixelAllowance(), second.GetPixelAllowance());
    SetParent(second.GetHandle(), first.GetHandle());
    EXPECT_EQ(grandchild.GetPixelAllowance(), first.GetPixelAllowance());
    // Out of our windows, the child is the outermost.
    SetParent(child.GetHandle(), m_host.GetHandle());
    EXPECT_EQ(grandchild.GetPixelAllowance(), child.GetPixelAllowance());
    EXPECT_NE(child.GetPixelAllowance(), first.GetPixelAllowance());
}

HWND CreateStaticWindow() {
    return CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 9, 9, nullptr, nullptr, nullptr, nullptr);
}

/// The handle without its upper half, which the system reads as "whichever window now holds this place in its table".
HWND GetPlaceHandle(HWND window) { return reinterpret_cast<HWND>(reinterpret_cast<std::uintptr_t>(window) & 0xFFFF); }

TEST(WindowProperty, IsReadFromAnyThreadUntilTheWindowsThreadEnds) {
    // This thread's first window comes with others of the system's, which must not take the place looked at below.
    std::vector<HWND> others{CreateStaticWindow()};
    int object = 0;
    std::promise<HWND> created;
    std::promise<void> looked;
    std::thread owner([&] {
        // Named by its place, so that a later window in the same place answers to the same handle.
        const HWND window = GetPlaceHandle(CreateStaticWindow());
        SetObjectProperty(&object, window, kWidgetProperty);
        created.set_value(window);
        // The thread ends with its window still there, which the system then destroys without a message.
        looked.get_future().wait();
    });
    const HWND window = created.get_future().get();
    const LONG_PTR procedure = GetWindowLongPtrA(window, GWLP_WNDPROC);
    EXPECT_EQ(GetObjectProperty(window, kWidgetProperty), &object);
    looked.set_value();
    owner.join();
    EXPECT_EQ(GetObjectProperty(window, kWidgetProperty), nullptr);

    // A window of this thread, with the same procedure, takes the dead one's place: only its thread tells it apart.
    HWND successor = nullptr;
    while (!successor && others.size() < 256) {
        const HWND next = CreateStaticWindow();
        (GetPlaceHandle(next) == window ? successor : others.emplace_back()) = next;
    }
    ASSERT_NE(successor, nullptr);
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), procedure);
    EXPECT_EQ(GetObjectProperty(window, kWidgetProperty), nullptr);

    SetObjectProperty(nullptr, window, kWidgetProperty);
    DestroyWindow(successor);
    for (const HWND other : others) DestroyWindow(other);
}

TEST_F(NativeWidget, AnAdapterMakesATopLevelWindowLayeredAndGivesItBack) {
    const HWND window = m_host.GetHandle();
    const LONG_PTR ownProcedure = GetWindowLongPtrA(window, GWLP_WNDPROC);
    IWidget& adapter = m_host.GetWidget();
    adapter.SetOpacity(0.5f);
    BYTE alpha = 0;
    GetLayeredWindowAttributes(window, nullptr, &alpha, nullptr);
    EXPECT_EQ(alpha, 127);
    adapter.SetOpacity(1.0f);
    EXPECT_FALSE(Win32HasStyle(window, WS_EX_LAYERED, EStyleKind::Extended));

    dynamic_cast<IObjectAdapter&>(adapter).Detach();
    EXPECT_EQ(GetWindowLongPtrA(window, GWLP_WNDPROC), ownProcedure);
    EXPECT_EQ(FindWidget(window), nullptr);
}

}  // namespace
}  // namespace Quarn::GUI
