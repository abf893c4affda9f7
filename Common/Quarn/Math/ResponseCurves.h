#pragma once

#include "Quarn/Math/Function.h"

namespace Quarn::Math {

/// The ways in which a normalised control value bends on its way to a parameter. Settings keep these numbers.
enum EParamValueCurve : int {
    kResponseLog3,
    kResponseLog2,
    kResponseLog1,
    kResponseLog0,  ///< Linear, in spite of its name.
    kResponseSquareRoot,
    kResponseLog,
    kResponseLinear,
    kResponseExp,
    kResponseSquare,
    kResponseExp0,  ///< Linear, in spite of its name.
    kResponseExp1,
    kResponseExp2,
    kResponseExp3,
    kResponseCurvesCount
};

/// Shared instances that map [0, 1] onto itself and undo each other.
struct CResponseCurveFunctions {
    const IFunction& forward;
    const IFunction& inverse;
};

/// The functions of an `EParamValueCurve`; any other number counts as linear. [any thread]
CResponseCurveFunctions GetResponseCurveFunctions(int curve);

}  // namespace Quarn::Math
