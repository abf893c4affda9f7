// Makes every function class of this folder known to the object factory when the module loads.

#include "Quarn/Math/Aggregates.h"
#include "Quarn/Math/Combinations.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LUTFunction.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/Math/SweptFunctions.h"
#include "Quarn/Runtime/ObjectsFactory.h"

namespace Quarn::Math {

namespace {

/// Naming a registration's flag is what brings the registration into the module. Each class gets two: under its own
/// id, and under that of its kind I.
template <class I, class... C>
constexpr void Register() {
    (static_cast<void>(&Runtime::TStaticFactory<C>::registered), ...);
    (static_cast<void>(&Runtime::TStaticFactory<C, I>::registered), ...);
}

template <class I, template <auto> class Wrapper, auto... F>
constexpr void RegisterLibrary(const FunctionsLibrary::TLibraryIds<F...>&) {
    Register<I, Wrapper<F>...>();
}

[[maybe_unused]] void NameRegistrations() {
    RegisterLibrary<IFunction, TFunction>(FunctionsLibrary::kFunctionIds);
    RegisterLibrary<IFunction, TFunctionsOperation>(FunctionsLibrary::kOperationIds);
    RegisterLibrary<IBinaryFunction, TBinaryFunction>(FunctionsLibrary::kBinaryFunctionIds);

    Register<IConstant, CConstant, CConstantComposition, CConstantsCombination>();
    Register<IFunction, CConstantFunction, CFunctionsComposition, CFunctionsCombination, CFunctionProxy,
             CJoinedFunctions, CSweptValues>();
    Register<IFunction, TLUTFunction<CNearestTable>, TLUTFunction<CLinearTable>, TLUTFunction<CSplineTable>,
             TCircularLUTFunction<CSplineTable>, TDeprecatedCircularLUTFunction<CSplineTable>>();
    Register<IBinaryFunction, CConstantBinaryFunction, CBinaryFunctionComposition, CBinaryFunctionsCombination,
             CBinaryFunctionProxy, CSweptCurvesFunction>();
}

}  // namespace

}  // namespace Quarn::Math
