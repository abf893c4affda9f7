/*
 * Hosts an object's first property page directly in a window, without a property sheet. The page
 * is given its site and its object before it is measured and activated, and closing deactivates it
 * before taking both away. When the page reports a new size, its site posts a message that makes
 * the window fit itself again. The message loop calls an idle callback whenever the queue is
 * empty, and a screenshot copies the client area through GDI and writes it with libpng.
 */
#include "Tools/TestHost/PageWindow.h"

#include <png.h>

#include <cstdint>
#include <vector>

#include "QuarnExt/DXPlugin/Base/HostInterfaces.h"
#include "QuarnExt/DXPlugin/Base/Unknown.h"

namespace TestHost {

using namespace QuarnExt::DXPlugin;

namespace {

// There is no sizing border or maximize box, so the page alone determines the size. FitToPage
// computes the frame from this same style.
constexpr DWORD kStyle = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr UINT kFitMessage = WM_USER;

TComPtr<IPropertyPage> CreateFirstPage(IUnknown& object) {
    const auto pages = Query<ISpecifyPropertyPages>(&object);
    CAUUID list{};
    Check(pages ? pages->GetPages(&list) : E_NOINTERFACE, "list the plug-in's pages");
    // The object allocates the array and the caller has to free it; the holder does so even when
    // the check below throws.
    const TTaskMemory<GUID[]> classIds(list.pElems);

    TComPtr<IPropertyPage> page;
    // An empty list becomes E_FAIL, so the first element is read only when there is one.
    Check(list.cElems > 0 ? CreateInstance(classIds[0], page) : E_FAIL, "create the plug-in's page");
    return page;
}

/// Blue, green, red and an unused byte, top row first.
std::vector<std::uint32_t> CaptureClientArea(HWND window, SIZE size) {
    const HDC screen = GetDC(window);
    const HDC memory = CreateCompatibleDC(screen);
    const HBITMAP bitmap = CreateCompatibleBitmap(screen, size.cx, size.cy);
    const HGDIOBJ earlier = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, size.cx, size.cy, screen, 0, 0, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context.
    SelectObject(memory, earlier);

    BITMAPINFO layout{};
    // The negative height asks for the top row first. Rows of 32-bit pixels need no padding, so
    // width times height elements are enough.
    layout.bmiHeader = {sizeof layout.bmiHeader, size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::vector<std::uint32_t> pixels(size.cx * size.cy);
    const bool captured = GetDIBits(memory, bitmap, 0, size.cy, pixels.data(), &layout, DIB_RGB_COLORS) > 0;

    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(window, screen);
    // Thrown only now, so that the GDI objects above are freed on failure too.
    if (!captured) throw CHostError("could not capture the window");
    return pixels;
}

}  // namespace

class CPageWindow::CSite final : public TSimpleComObject<IPropertyPageSite> {
public:
    explicit CSite(HWND window) : m_window(window) {}

    STDMETHODIMP OnStatusChange(DWORD status) override {
        // Posted, not sent, so the page returns from its own call before it is asked for its new
        // size.
        if (status & kPageSizeChangedStatus) PostMessageA(m_window, kFitMessage, 0, 0);
        return S_OK;
    }
    STDMETHODIMP GetLocaleID(LCID* locale) override { return Answer(locale, GetUserDefaultLCID()); }
    STDMETHODIMP GetPageContainer(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP TranslateAccelerator(MSG*) override { return E_NOTIMPL; }

private:
    HWND m_window;
};

CPageWindow::CPageWindow(IUnknown& object) : m_page(CreateFirstPage(object)) {
    if (!Create({.className = "AmbrelTestHost", .title = "Ambrel test host", .style = kStyle, .position = {40, 40}})) {
        throw CHostError("could not create a window");
    }
    // A throwing constructor skips the destructor, so a partly opened page is closed here, while
    // its window still exists.
    try {
        OpenPage(object);
    } catch (const CHostError&) {
        ClosePage();
        throw;
    }
    ShowWindow(GetHandle(), SW_SHOW);
    SetForegroundWindow(GetHandle());
}

CPageWindow::~CPageWindow() { ClosePage(); }

void CPageWindow::OpenPage(IUnknown& object) {
    IUnknown* objects = &object;
    // The local reference ends with this statement; the page keeps the site alive until ClosePage
    // takes it away.
    Check(m_page->SetPageSite(MakeComObject<CSite>(GetHandle()).Get()), "give the page its site");
    Check(m_page->SetObjects(1, &objects), "give the page its plug-in");
    // Comes after SetObjects, so the page already knows its object when measured, and before
    // Activate, which needs the rectangle.
    const RECT area = FitToPage();
    Check(m_page->Activate(GetHandle(), &area, FALSE), "open the editor");
    Check(m_page->Show(SW_SHOW), "show the editor");
}

// Results are ignored because this also runs for a page that was only partly opened, where some
// steps have nothing to undo.
void CPageWindow::ClosePage() {
    m_page->Deactivate();
    m_page->SetObjects(0, nullptr);
    m_page->SetPageSite(nullptr);
}

RECT CPageWindow::FitToPage() {
    PROPPAGEINFO info{};
    info.cb = sizeof info;
    m_page->GetPageInfo(&info);
    // The page allocates these strings for its caller, who must free them even when unused.
    // CoTaskMemFree accepts null.
    for (wchar_t* text : {info.pszTitle, info.pszDocString, info.pszHelpFile}) CoTaskMemFree(text);

    const RECT area = {0, 0, info.size.cx, info.size.cy};
    RECT frame = area;
    // The rectangle grows outwards from the client area: with a border of 8, a page 400 wide gives
    // left -8 and right 408, so the window is 416 wide.
    AdjustWindowRect(&frame, kStyle, FALSE);
    SetWindowPos(GetHandle(), nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return area;
}

bool CPageWindow::OnMessage(UINT message) {
    if (message == kFitMessage) FitToPage();
    // The window has to outlive the page in it.
    if (message == WM_CLOSE) m_closed = true;
    return message == kFitMessage || message == WM_CLOSE;
}

void CPageWindow::Run(std::optional<std::chrono::duration<double>> time, const std::function<void()>& onIdle) {
    constexpr DWORD kIdlePeriodMs = 50;
    const auto start = std::chrono::steady_clock::now();
    while (!m_closed && (!time || std::chrono::steady_clock::now() - start < *time)) {
        if (MSG message; PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        } else {
            onIdle();
            // Waits for messages alone, as no handles are passed. New input ends the wait at once;
            // in a quiet queue `onIdle` runs about 20 times a second.
            MsgWaitForMultipleObjects(0, nullptr, FALSE, kIdlePeriodMs, QS_ALLINPUT);
        }
    }
}

void CPageWindow::SaveScreenshot(const std::string& path) const {
    // Paints what is still invalid, child windows included, so the capture does not pick up stale
    // pixels.
    RedrawWindow(GetHandle(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT area{};
    GetClientRect(GetHandle(), &area);
    auto pixels = CaptureClientArea(GetHandle(), {area.right, area.bottom});
    // GDI does not fill the fourth byte, which the PNG takes as opacity; without this the picture
    // could come out transparent.
    for (std::uint32_t& pixel : pixels) pixel |= 0xFF000000;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = area.right;
    image.height = area.bottom;
    image.format = PNG_FORMAT_BGRA;
    // A row stride of 0 tells libpng that the rows are packed without gaps.
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) {
        throw CHostError("could not write " + path + ": " + image.message);
    }
}

}  // namespace TestHost
