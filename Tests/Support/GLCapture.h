#pragma once

#include <memory>

#include "Quarn/GUI/OpenGL/GL.h"
#include "Quarn/GUI/OpenGL/OpenGLWidgetBase.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Testing {

/// Has the view render a frame, and reads that from its back buffer: Wine on a virtual display never brings the frames
/// of a child window to the screen.
inline std::unique_ptr<CCanvas> CaptureGLFrame(GUI::COpenGLWidgetBase& view) {
    struct CAccess : GUI::COpenGLWidgetBase {
        using COpenGLWidgetBase::PaintGL;
        using COpenGLWidgetBase::WithContext;
    };
    const Core::C2DSize size = view.GetClientSize();
    auto canvas = std::make_unique<CCanvas>(size.width, size.height);
    std::invoke(&CAccess::WithContext, view, [&] {
        std::invoke(&CAccess::PaintGL, view);
        glReadPixels(0, 0, size.width, size.height, GL_BGRA_EXT, GL_UNSIGNED_BYTE, canvas->GetBitmap().GetBits());
    });
    return canvas;
}

}  // namespace Quarn::Testing
