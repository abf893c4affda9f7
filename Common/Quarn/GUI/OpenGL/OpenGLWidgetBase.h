#pragma once

#include <functional>
#include <memory>

#include "Quarn/Core/CharString.h"
#include "Quarn/GUI/Native/Widget.h"

namespace Quarn::GUI {

/// A child window that OpenGL draws into, multisampled if the driver can. On a machine without OpenGL it stays black.
/// The state that OpenGL keeps is the context's, and which context is current is the calling thread's, so editors on
/// other threads never see it. [the window's thread]
class COpenGLWidgetBase : public CWidget {
public:
    ~COpenGLWidgetBase() override;

    /// May make the window twice: finding a multisampled format takes a context, and a window keeps its first format.
    bool Create(IWidget& parent) override;

    /// The driver's texts; empty until the window has been created.
    const char* GetVendor() const { return m_vendor.GetString(); }
    const char* GetRenderer() const { return m_renderer.GetString(); }
    const char* GetVersion() const { return m_version.GetString(); }

protected:
    COpenGLWidgetBase();

    /// Called with the context current: after every change of size, and for every paint.
    virtual void InitializeGL() = 0;
    virtual void PaintGL() = 0;

    /// Runs `work` with the widget's context current, and then gives the thread back the one it had: the host and other
    /// plug-ins draw on it too. Does nothing without a context.
    void WithContext(const std::function<void()>& work) const;

    void Dispatch(INativeEvent& event) override;

private:
    class CContext;
    static constexpr int kNoPixelFormat = -1;

    bool CreateGLWindow(IWidget& parent, int pixelFormat);
    /// The best multisampled format, or `kNoPixelFormat`. Needs a current context.
    static int FindMultisampleFormat();
    void Paint();

    std::unique_ptr<CContext> m_context;  // while there is a window
    int m_pixelFormat = kNoPixelFormat;   // for the next window
    Core::CCharString m_vendor;
    Core::CCharString m_renderer;
    Core::CCharString m_version;
};

}  // namespace Quarn::GUI
