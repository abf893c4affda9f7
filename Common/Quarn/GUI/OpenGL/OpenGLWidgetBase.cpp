/*
 * Ties a rendering context to the life of its window and lends it out for drawing. `Create` makes
 * a window, asks the driver through its context for a multisampled format, and makes the window
 * again if there is one. `Dispatch` builds the context on WM_CREATE from `m_pixelFormat` and drops
 * it on WM_DESTROY; WM_SIZE and WM_PAINT lead to `InitializeGL` and `PaintGL`. All drawing goes
 * through `WithContext`, which restores the thread's earlier context afterwards.
 */
#include "Quarn/GUI/OpenGL/OpenGLWidgetBase.h"

#include "Quarn/GUI/OpenGL/GL.h"

// After the basic header.
#include <GL/wglext.h>

namespace Quarn::GUI {
namespace {

/// Empty when the driver has no answer.
Core::CCharString ReadDriverText(GLenum name) { return reinterpret_cast<const char*>(glGetString(name)); }

}  // namespace

/// A rendering context, and the device context that it draws on: its window's own.
class COpenGLWidgetBase::CContext {
public:
    // A failure at any step leaves `m_handle` null, which `IsValid` reports; the device context is
    // still held and released by the destructor.
    CContext(HWND window, int pixelFormat) : m_window(window), m_dc(GetDC(window)) {
        PIXELFORMATDESCRIPTOR description{};
        description.nSize = sizeof description;
        description.nVersion = 1;
        description.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
        description.iPixelType = PFD_TYPE_RGBA;
        description.cColorBits = 32;
        description.cDepthBits = 32;
        // The system chooses from the description only when no format is given; one found by
        // `FindMultisampleFormat` is set as it is.
        if (pixelFormat == kNoPixelFormat) pixelFormat = ChoosePixelFormat(m_dc, &description);
        if (SetPixelFormat(m_dc, pixelFormat, &description)) m_handle = wglCreateContext(m_dc);
    }
    CContext(const CContext&) = delete;
    CContext& operator=(const CContext&) = delete;
    ~CContext() {
        if (m_handle) wglDeleteContext(m_handle);
        ReleaseDC(m_window, m_dc);
    }

    bool IsValid() const { return m_handle != nullptr; }

    // Notes the thread's current pair before trying, so `DoneCurrent` can restore it even after a
    // failure. There is room for one pair, so calls must not nest.
    bool MakeCurrent() {
        m_previousDC = wglGetCurrentDC();
        m_previousHandle = wglGetCurrentContext();
        return IsValid() && wglMakeCurrent(m_dc, m_handle);
    }
    void DoneCurrent() const { wglMakeCurrent(m_previousDC, m_previousHandle); }

private:
    HWND m_window;
    HDC m_dc;
    HGLRC m_handle = nullptr;
    HDC m_previousDC = nullptr;
    HGLRC m_previousHandle = nullptr;
};

COpenGLWidgetBase::COpenGLWidgetBase() = default;

COpenGLWidgetBase::~COpenGLWidgetBase() = default;

bool COpenGLWidgetBase::Create(IWidget& parent) {
    if (!CreateGLWindow(parent, kNoPixelFormat)) return false;
    int betterFormat = kNoPixelFormat;
    // Without a valid context this does nothing: the texts stay empty, `betterFormat` stays
    // `kNoPixelFormat`, and the first window is kept.
    WithContext([&] {
        m_vendor = ReadDriverText(GL_VENDOR);
        m_renderer = ReadDriverText(GL_RENDERER);
        m_version = ReadDriverText(GL_VERSION);
        betterFormat = FindMultisampleFormat();
    });
    return betterFormat == kNoPixelFormat || CreateGLWindow(parent, betterFormat);
}

bool COpenGLWidgetBase::CreateGLWindow(IWidget& parent, int pixelFormat) {
    // Must come before the window is made, because WM_CREATE arrives during its creation and
    // `Dispatch` reads the format then.
    m_pixelFormat = pixelFormat;
    // With CS_OWNDC the window keeps one device context for life, so the pixel format set on it
    // lasts as long as the context that draws there.
    return CreateChildWindow(parent.GetHandle(), {.clipChildren = true, .classStyle = CS_OWNDC});
}

int COpenGLWidgetBase::FindMultisampleFormat() {
    if (ReadDriverText(GL_EXTENSIONS).View().find("GL_ARB_multisample") == std::string_view::npos) {
        return kNoPixelFormat;
    }
    const auto choose = reinterpret_cast<PFNWGLCHOOSEPIXELFORMATARBPROC>(
        reinterpret_cast<void*>(wglGetProcAddress("wglChoosePixelFormatARB")));
    if (!choose) return kNoPixelFormat;

    // Four samples are tried before two, and the first match wins.
    for (const int samples : {4, 2}) {
        // clang-format off
        const int attributes[] = {WGL_DRAW_TO_WINDOW_ARB, TRUE,
                                  WGL_SUPPORT_OPENGL_ARB, TRUE,
                                  WGL_ACCELERATION_ARB,   WGL_FULL_ACCELERATION_ARB,
                                  WGL_COLOR_BITS_ARB,     24,
                                  WGL_ALPHA_BITS_ARB,     8,
                                  WGL_DEPTH_BITS_ARB,     16,
                                  WGL_STENCIL_BITS_ARB,   0,
                                  WGL_DOUBLE_BUFFER_ARB,  TRUE,
                                  WGL_SAMPLE_BUFFERS_ARB, 1,
                                  WGL_SAMPLES_ARB,        samples,
                                  0};
        // clang-format on
        int format = kNoPixelFormat;
        UINT found = 0;
        // The call can succeed and still match nothing, so the count is checked too.
        if (choose(wglGetCurrentDC(), attributes, nullptr, 1, &format, &found) && found > 0) return format;
    }
    return kNoPixelFormat;
}

void COpenGLWidgetBase::WithContext(const std::function<void()>& work) const {
    if (!m_context) return;
    if (m_context->MakeCurrent()) work();
    m_context->DoneCurrent();
}

void COpenGLWidgetBase::Dispatch(INativeEvent& event) {
    // Handling a message in the base class may end the window, so after that call the watch is
    // asked before members are used.
    const CLifetimeWatch window = WatchWindow();
    switch (event.GetMessage()) {
        case WM_CREATE:
            CWidget::Dispatch(event);
            // A result of -1 refuses the window, so no context is made for it.
            if (!window.IsAlive() || event.GetResult() == -1) return;
            m_context = std::make_unique<CContext>(GetHandle(), m_pixelFormat);
            return;
        // The context goes first, while its window and device context still exist.
        case WM_DESTROY: m_context.reset(); return CWidget::Dispatch(event);
        case WM_SIZE:
            CWidget::Dispatch(event);
            if (window.IsAlive()) WithContext([this] { InitializeGL(); });
            return;
        case WM_PAINT: return Paint();
        default: return CWidget::Dispatch(event);
    }
}

void COpenGLWidgetBase::Paint() {
    PAINTSTRUCT paint;
    // BeginPaint and EndPaint mark the window as painted even when OpenGL draws the frame; without
    // them WM_PAINT would keep coming.
    const HDC dc = BeginPaint(GetHandle(), &paint);
    if (!m_context || !m_context->IsValid())
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(GetHandle(), &paint);

    WithContext([this] {
        PaintGL();
        SwapBuffers(wglGetCurrentDC());
    });
}

}  // namespace Quarn::GUI
