#pragma once

#include <array>

#include "Quarn/GUI/OpenGL/Vector3.h"

namespace Quarn::VMath {

/// Column after column, as OpenGL takes it.
using Matrix4 = std::array<float, 16>;

/// The product of the turns about x, y and z, in that order. The angles are in radians, and run clockwise when their
/// axis points at the viewer.
Matrix4 RotationMatrix(const Vector3<float>& angles);

/// Angles whose `RotationMatrix` is this rotation. Where the y angle is a right one, the z angle is 0.
Vector3<float> EulerAnglesFromMatrix(const Matrix4& matrix);

}  // namespace Quarn::VMath
