#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "Quarn/GUI/OpenGL/GL.h"
// These need the system's OpenGL header first.
#include <GL/glext.h>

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

/// What the system fills as the view renders a frame: the samples that it wrote, and the samples of each pixel.
struct CGLFill {
    std::uint64_t samples = 0;
    int samplesPerPixel = 1;
};

/// Has the view render a frame, counting the samples that pass its depth test.
inline CGLFill CountGLFill(GUI::COpenGLWidgetBase& view) {
    struct CAccess : GUI::COpenGLWidgetBase {
        using COpenGLWidgetBase::PaintGL;
        using COpenGLWidgetBase::WithContext;
    };
    CGLFill fill;
    std::invoke(&CAccess::WithContext, view, [&] {
        const auto load = [](const char* name) { return reinterpret_cast<void*>(wglGetProcAddress(name)); };
        const auto generate = reinterpret_cast<PFNGLGENQUERIESPROC>(load("glGenQueries"));
        const auto begin = reinterpret_cast<PFNGLBEGINQUERYPROC>(load("glBeginQuery"));
        const auto end = reinterpret_cast<PFNGLENDQUERYPROC>(load("glEndQuery"));
        const auto read = reinterpret_cast<PFNGLGETQUERYOBJECTUIVPROC>(load("glGetQueryObjectuiv"));
        const auto remove = reinterpret_cast<PFNGLDELETEQUERIESPROC>(load("glDeleteQueries"));
        ASSERT_TRUE(generate && begin && end && read && remove);
        GLint samples = 0;
        glGetIntegerv(GL_SAMPLES, &samples);
        fill.samplesPerPixel = std::max(samples, 1);
        GLuint query = 0;
        generate(1, &query);
        begin(GL_SAMPLES_PASSED, query);
        std::invoke(&CAccess::PaintGL, view);
        end(GL_SAMPLES_PASSED);
        GLuint passed = 0;
        read(query, GL_QUERY_RESULT, &passed);
        remove(1, &query);
        fill.samples = passed;
    });
    return fill;
}

}  // namespace Quarn::Testing
