#pragma once

#include <cmath>

#include "Quarn/Core/Numeric.h"

/// Scalar functions. None checks its arguments: outside a domain the result is whatever IEEE arithmetic gives.
/// As a truth value, everything but zero is true (NaN too); tests and comparisons give exactly 1 or 0.
namespace Quarn::Math::FunctionsLibrary {

inline float Identity(float x) { return x; }
inline float Negate(float x) { return -x; }
inline float Square(float x) { return x * x; }
/// 0 for everything that is not above zero.
inline float SquareRoot(float x) { return x > 0 ? std::sqrt(x) : 0; }
inline float Exp(float x) { return std::exp(x); }
inline float Log(float x) { return std::log(x); }

// Pairs of mutually inverse curves from (0, 0) to (1, 1); the higher the number, the stronger the bend.
inline float NormExp(float x) { return static_cast<float>(std::pow(2.0, x) - 1); }
inline float NormLog(float x) { return static_cast<float>(std::log(x + 1.0) / std::log(2.0)); }
inline float NormExp1(float x) { return static_cast<float>((std::pow(11.0, x) - 1) * 0.1f); }
inline float NormLog1(float x) { return static_cast<float>(std::log(10.0 * x + 1) / std::log(11.0)); }
inline float NormExp2(float x) { return static_cast<float>((std::pow(101.0, x) - 1) * 0.01f); }
inline float NormLog2(float x) { return static_cast<float>(std::log(100.0 * x + 1) / std::log(101.0)); }
inline float NormExp3(float x) { return static_cast<float>((std::pow(1001.0, x) - 1) * 0.001f); }
inline float NormLog3(float x) { return static_cast<float>(std::log(1000.0 * x + 1) / std::log(1001.0)); }

inline float TodB(float x) { return 20 * std::log10(x); }
inline float FromdB(float x) { return std::pow(10.0f, 0.05f * x); }
inline float Not(float x) { return x == 0; }
inline float Cos(float x) { return std::cos(x); }
inline float Sin(float x) { return std::sin(x); }
inline float Tan(float x) { return std::tan(x); }
inline float Cosh(float x) { return std::cosh(x); }
inline float Sinh(float x) { return std::sinh(x); }
inline float Tanh(float x) { return std::tanh(x); }
/// Never gives a negative zero.
inline float Floor(float x) { return std::floor(x) + 0.0f; }
inline float Ceil(float x) { return std::ceil(x); }
/// Halves go away from zero. The result stays within the range of `int`, and NaN gives 0.
inline float Round(float x) { return static_cast<float>(Core::SaturateToInt(x > 0 ? x + 0.5f : x - 0.5f)); }
inline float Abs(float x) { return std::fabs(x); }

inline float X(float x, float) { return x; }
inline float Y(float, float y) { return y; }
inline float Sum(float x, float y) { return x + y; }
inline float Difference(float x, float y) { return x - y; }
inline float Product(float x, float y) { return x * y; }
inline float Division(float x, float y) { return x / y; }
inline float Power(float x, float y) { return std::pow(x, y); }
/// The length of the vector (x, y), not a remainder.
inline float Module(float x, float y) { return static_cast<float>(std::sqrt(double{x} * x + double{y} * y)); }
inline float Distance(float x, float y) { return std::fabs(x - y); }
inline float Average(float x, float y) { return (x + y) * 0.5f; }
/// Like `Max`, gives x when either argument is NaN.
inline float Min(float x, float y) { return x > y ? y : x; }
inline float Max(float x, float y) { return y > x ? y : x; }
inline float Equality(float x, float y) { return x == y; }
inline float NotEqual(float x, float y) { return x != y; }
inline float LowerThan(float x, float y) { return x < y; }
inline float LowerThanEqual(float x, float y) { return x <= y; }
inline float GreaterThan(float x, float y) { return x > y; }
inline float GreaterThanEqual(float x, float y) { return x >= y; }
inline float And(float x, float y) { return x != 0 && y != 0; }
inline float Or(float x, float y) { return x != 0 || y != 0; }

/// `from` at t = 0, `to` at t = 1.
inline float Interpolate(float from, float to, float t) { return from + t * (to - from); }
/// The inverse of `Interpolate`; for an empty range, the signed distance from it.
inline float Normalize(float x, float from, float to) { return to == from ? x - from : (x - from) / (to - from); }

}  // namespace Quarn::Math::FunctionsLibrary
