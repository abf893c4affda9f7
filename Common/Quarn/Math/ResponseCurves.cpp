#include "Quarn/Math/ResponseCurves.h"

#include "Quarn/Math/LibraryFunction.h"

namespace Quarn::Math {

namespace {

template <auto Forward, auto Inverse>
CResponseCurveFunctions Pair() {
    return {TFunction<Forward>::GetInstance(), TFunction<Inverse>::GetInstance()};
}

}  // namespace

CResponseCurveFunctions GetResponseCurveFunctions(int curve) {
    using namespace FunctionsLibrary;
    switch (curve) {
        case kResponseLog3: return Pair<&NormLog3, &NormExp3>();
        case kResponseLog2: return Pair<&NormLog2, &NormExp2>();
        case kResponseLog1: return Pair<&NormLog1, &NormExp1>();
        case kResponseSquareRoot: return Pair<&SquareRoot, &Square>();
        case kResponseLog: return Pair<&NormLog, &NormExp>();
        case kResponseExp: return Pair<&NormExp, &NormLog>();
        case kResponseSquare: return Pair<&Square, &SquareRoot>();
        case kResponseExp1: return Pair<&NormExp1, &NormLog1>();
        case kResponseExp2: return Pair<&NormExp2, &NormLog2>();
        case kResponseExp3: return Pair<&NormExp3, &NormLog3>();
        default: return Pair<&Identity, &Identity>();
    }
}

}  // namespace Quarn::Math
