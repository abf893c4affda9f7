/*
 * Checks formulas in which unknown names become parameters that can be set after building. The
 * tests list the names by kind, then evaluate with the defaults, set values or functions through
 * the formula object and evaluate again. The function is fetched anew through GetFunction, while a
 * clone stands on its own.
 */
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Quarn/Math/Constants.h"
#include "Quarn/Math/LibraryFunction.h"

namespace Quarn::Math {
namespace {

using testing::UnorderedElementsAre;

// Takes over the iterator and copies the names into strings, so the list outlives it.
std::vector<std::string> List(std::unique_ptr<Containers::IConstValueIterator<const char*>> names) {
    std::vector<std::string> list;
    for (names->First(); !names->IsDone(); names->Next()) list.push_back(names->GetValue());
    return list;
}

TEST(ParametrizedFormula, MakesAParameterOfEveryNameThatItDoesNotKnow) {
    // The kind depends on use: a is both a value and a function here. min with one argument and
    // sin with two do not fit the library and become parameters, whereas max(cos(t), 2) fits and
    // adds none.
    const auto formula = BuildParametrizedFunction("a + a(x) + a * pi + min(t) + sin(b, 1) + max(cos(t), 2)", "t");
    EXPECT_THAT(List(formula->GetParametersNames()), UnorderedElementsAre("a", "b", "x"));
    EXPECT_THAT(List(formula->GetFunctionParametersNames()), UnorderedElementsAre("a", "min"));
    EXPECT_THAT(List(formula->GetBinaryFunctionParametersNames()), UnorderedElementsAre("sin"));

    for (const char* text : {"f()", "f(1, 2, 3)", "a + f(b % 2)", "a +"}) EXPECT_FALSE(BuildParametrizedConstant(text));
}

TEST(ParametrizedFormula, SetsEveryOccurrenceOfAValue) {
    const auto formula = BuildParametrizedConstant("a + a");
    // A value parameter is 0 until it is set.
    EXPECT_EQ(formula->GetFunction().GetValue(), 0);
    EXPECT_TRUE(formula->SetParameter("a", 3));
    EXPECT_FALSE(formula->SetParameter("b", 1));
    EXPECT_FALSE(formula->SetParameter(nullptr, 1));
    // The name exists, but only as a value, so setting a function under it fails.
    EXPECT_FALSE(formula->SetFunctionParameter("a", CConstantFunction(1)));
    EXPECT_EQ(formula->GetFunction().GetValue(), 6);
}

TEST(ParametrizedFormula, RetargetsEveryCallAndLeavesEarlierClonesAlone) {
    auto formula = BuildParametrizedFunction("f(x) + f(2 * x)", "x");
    // A function parameter returns its argument until it is set: 2 + 4 = 6.
    EXPECT_EQ(formula->GetFunction().GetValue(2), 6);
    EXPECT_TRUE(formula->SetFunctionParameter("f", TFunction<&FunctionsLibrary::Square>()));
    const auto clone = formula->GetFunction().Clone();

    EXPECT_TRUE(formula->SetFunctionParameter("f", CConstantFunction(1)));
    EXPECT_EQ(formula->GetFunction().GetValue(2), 2);
    formula.reset();
    // The clone keeps the squares it was made with, 4 + 16 = 20, even after the change to a
    // constant and the end of its formula.
    EXPECT_EQ(clone->GetValue(2), 20);
}

TEST(ParametrizedFormula, AveragesTwoArgumentsUntilTheirFunctionIsSet) {
    const auto formula = BuildParametrizedBinaryFunction("u", "g(u, 2 * v)", "v");
    // The mean of 10 and 2 * 1 is 6; with the difference set, the same arguments give 8.
    EXPECT_EQ(formula->GetFunction().GetValue(10, 1), 6);
    EXPECT_TRUE(formula->SetBinaryFunctionParameter("g", TBinaryFunction<&FunctionsLibrary::Difference>()));
    EXPECT_EQ(formula->GetFunction().GetValue(10, 1), 8);
}

}  // namespace
}  // namespace Quarn::Math
