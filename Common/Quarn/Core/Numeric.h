#pragma once

#include <climits>

namespace Quarn::Core {

/// Truncates toward zero like a cast, but is defined for every value: what lies outside the range of `int` gives the
/// nearest end of it, and NaN gives 0.
constexpr int SaturateToInt(double value) {
    if (value >= INT_MAX) return INT_MAX;
    if (value <= INT_MIN) return INT_MIN;
    return value == value ? static_cast<int>(value) : 0;
}

}  // namespace Quarn::Core
