#pragma once

#include <cmath>
#include <limits>

// Arithmetic on subnormal numbers is many times slower, and whatever decays ends up among them. The processor's own
// flush modes are not an option: they belong to the host's thread.

namespace Quarn::Audio::DSP {

inline float FlushToZero(float value) { return std::abs(value) < std::numeric_limits<float>::min() ? 0 : value; }

/// Also flushes the lowest binade of normal numbers.
inline double FlushToZero(double value) { return std::abs(value) < 2 * std::numeric_limits<double>::min() ? 0 : value; }

}  // namespace Quarn::Audio::DSP
