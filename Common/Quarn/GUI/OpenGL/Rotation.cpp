/*
 * Turns three angles into a column-major rotation matrix and back.
 */
#include "Quarn/GUI/OpenGL/Rotation.h"

#include <algorithm>

namespace Quarn::VMath {

Matrix4 RotationMatrix(const Vector3<float>& angles) {
    const float sx = std::sin(angles.x), cx = std::cos(angles.x);
    const float sy = std::sin(angles.y), cy = std::cos(angles.y);
    const float sz = std::sin(angles.z), cz = std::cos(angles.z);
    // clang-format off
    return {cy * cz, sx * sy * cz - cx * sz, cx * sy * cz + sx * sz, 0,
            cy * sz, sx * sy * sz + cx * cz, cx * sy * sz - sx * cz, 0,
            -sy,     sx * cy,                cx * cy,                0,
            0,       0,                      0,                      1};
    // clang-format on
}

Vector3<float> EulerAnglesFromMatrix(const Matrix4& matrix) {
    // Element 8 holds `-sy`.
    const float sy = std::clamp(-matrix[8], -1.0f, 1.0f);  // rounding can take it past
    const float y = std::asin(sy);
    // Here `cy` is 0, so x and z turn about one axis; with z as 0, elements 1 and 2 are `sx * sy`
    // and `cx * sy`.
    if (std::abs(sy) == 1) return {std::atan2(sy * matrix[1], sy * matrix[2]), y, 0};
    // `cy` is positive here and cancels within each atan2.
    return {std::atan2(matrix[9], matrix[10]), y, std::atan2(matrix[4], matrix[0])};
}

}  // namespace Quarn::VMath
