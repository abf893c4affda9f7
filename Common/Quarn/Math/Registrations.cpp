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

template <class I, template <auto> class Wrapper, auto... F>
constexpr void RegisterLibrary(const FunctionsLibrary::TLibraryIds<F...>&) {
    Runtime::RegisterClasses<I, Wrapper<F>...>();
}

[[maybe_unused]] void NameRegistrations() {
    RegisterLibrary<IFunction, TFunction>(FunctionsLibrary::kFunctionIds);
    RegisterLibrary<IFunction, TFunctionsOperation>(FunctionsLibrary::kOperationIds);
    RegisterLibrary<IBinaryFunction, TBinaryFunction>(FunctionsLibrary::kBinaryFunctionIds);

    Runtime::RegisterClasses<IConstant, CConstant, CConstantComposition, CConstantsCombination>();
    Runtime::RegisterClasses<IFunction, CConstantFunction, CFunctionsComposition, CFunctionsCombination, CFunctionProxy,
                             CJoinedFunctions, CSweptValues>();
    Runtime::RegisterClasses<IFunction, TLUTFunction<CNearestTable>, TLUTFunction<CLinearTable>,
                             TLUTFunction<CSplineTable>, TCircularLUTFunction<CSplineTable>,
                             TDeprecatedCircularLUTFunction<CSplineTable>>();
    Runtime::RegisterClasses<IBinaryFunction, CConstantBinaryFunction, CBinaryFunctionComposition,
                             CBinaryFunctionsCombination, CBinaryFunctionProxy, CSweptCurvesFunction>();
}

}  // namespace

}  // namespace Quarn::Math
