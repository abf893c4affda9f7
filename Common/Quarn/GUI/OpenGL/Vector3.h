/*
 * Three components, zero unless given, with the arithmetic that rotations and projections need.
 */
#pragma once

#include <cmath>

namespace Quarn::VMath {

template <class T>
struct Vector3 {
    T x = 0;
    T y = 0;
    T z = 0;

    // Exact, without tolerance; a NaN component makes a vector unequal even to itself.
    constexpr bool operator==(const Vector3&) const = default;
    constexpr Vector3 operator*(T factor) const { return {x * factor, y * factor, z * factor}; }

    constexpr T Dot(const Vector3& other) const { return x * other.x + y * other.y + z * other.z; }
    // Order matters: x cross y is z, y cross x is -z.
    constexpr Vector3 Cross(const Vector3& other) const {
        return {y * other.z - z * other.y, z * other.x - x * other.z, x * other.y - y * other.x};
    }
    T GetLength() const { return std::sqrt(Dot(*this)); }
};

}  // namespace Quarn::VMath
