/*
 * Sends each listed class through the same trip: creation from its id, cloning, storing as XML and
 * restoring through its interface. Library functions are taken from the id tables, so an entry
 * added there is covered without a change here, while the other classes have to be named by hand.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "Quarn/Math/Aggregates.h"
#include "Quarn/Math/Combinations.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LUTFunction.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/Math/SweptFunctions.h"
#include "Tests/Support/StoredForms.h"

namespace Quarn::Math {
namespace {

template <class I, class C>
void ExpectRestored() {
    SCOPED_TRACE(typeid(C).name());
    const std::unique_ptr<C> object = Runtime::CObjectsFactory::GetInstance().Create<C>(C::kTypeId);
    // A failed assertion leaves just this helper, so the classes that follow in the pack are still
    // checked, and the trace above names the one that failed.
    ASSERT_TRUE(object);
    // Classes with a point count get a ring of two, so that their sized form is stored. For the
    // others this line compiles to nothing.
    if constexpr (requires { object->SetPointsCount(2); }) object->SetPointsCount(2);

    // Storing the clone instead of the object also covers Clone, since a clone of the wrong class
    // would fail the cast below.
    const std::unique_ptr<I> restored = Testing::StoreAndRestore<I>(*object->Clone());
    EXPECT_TRUE(dynamic_cast<C*>(restored.get()));
}

template <class I, class... C>
void ExpectAllRestored() {
    (ExpectRestored<I, C>(), ...);
}

template <class I, template <auto> class Wrapper, auto... F>
void ExpectLibraryRestored(const FunctionsLibrary::TLibraryIds<F...>&) {
    // The parameter has no name because its type alone matters: F is deduced from it, and each
    // function is then wrapped in a class.
    ExpectAllRestored<I, Wrapper<F>...>();
}

TEST(FunctionRegistrations, EveryClassIsCreatedFromItsIdAndSurvivesXml) {
    ExpectLibraryRestored<IFunction, TFunction>(FunctionsLibrary::kFunctionIds);
    ExpectLibraryRestored<IBinaryFunction, TBinaryFunction>(FunctionsLibrary::kBinaryFunctionIds);
    ExpectLibraryRestored<IFunction, TFunctionsOperation>(FunctionsLibrary::kOperationIds);
    ExpectAllRestored<IConstant, CConstant, CConstantsCombination, CConstantComposition>();
    ExpectAllRestored<IFunction, CConstantFunction, CJoinedFunctions, CFunctionsCombination, CFunctionsComposition,
                      CFunctionProxy, CSweptValues, TLUTFunction<CNearestTable>, TLUTFunction<CLinearTable>,
                      TLUTFunction<CSplineTable>, TCircularLUTFunction<CSplineTable>,
                      TDeprecatedCircularLUTFunction<CSplineTable>>();
    ExpectAllRestored<IBinaryFunction, CConstantBinaryFunction, CBinaryFunctionsCombination, CBinaryFunctionComposition,
                      CBinaryFunctionProxy, CSweptCurvesFunction>();
}

TEST(FunctionRegistrations, AnIdMustMatchInLetterCaseAndInKind) {
    const auto& registry = Runtime::CObjectsFactory::GetInstance();
    EXPECT_TRUE(registry.Create<IFunction>("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}"));
    // The id differs from the one above in a single letter, f against F.
    EXPECT_FALSE(registry.Create<IFunction>("{83A9F6B1-2360-44F2-9EA2-C0A75A47A554}"));
    // The id is known, but its class is not registered as a binary function.
    EXPECT_FALSE(registry.Create<IBinaryFunction>("{83A9F6B1-2360-44f2-9EA2-C0A75A47A554}"));
}

}  // namespace
}  // namespace Quarn::Math
