#pragma once

#include "Quarn/System/Win32.h"

// These need Windows first.
#include <GL/gl.h>
#include <GL/glu.h>

namespace Quarn::GUI {

/// Begins a list of GL_LINES, GL_QUADS or the like, and ends it with the scope.
class CScopedPrimitives {
public:
    explicit CScopedPrimitives(GLenum kind) { glBegin(kind); }
    CScopedPrimitives(const CScopedPrimitives&) = delete;
    CScopedPrimitives& operator=(const CScopedPrimitives&) = delete;
    ~CScopedPrimitives() { glEnd(); }
};

/// Gives the current matrix its value back at the end of the scope.
class CScopedMatrix {
public:
    CScopedMatrix() { glPushMatrix(); }
    CScopedMatrix(const CScopedMatrix&) = delete;
    CScopedMatrix& operator=(const CScopedMatrix&) = delete;
    ~CScopedMatrix() { glPopMatrix(); }
};

}  // namespace Quarn::GUI
