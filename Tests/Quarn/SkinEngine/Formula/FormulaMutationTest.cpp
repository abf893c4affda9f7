#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/Mutations.h"
#include "Tests/Support/StoredForms.h"

namespace Quarn::Math {
namespace {

using Testing::StoreAndRestore;

constexpr float kInputs[] = {0,
                             1,
                             -1,
                             0.5f,
                             1e30f,
                             -1e30f,
                             std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity(),
                             std::numeric_limits<float>::quiet_NaN()};

const char* const kGoodFormulas[] = {
    "1 + 2 * 3",
    "sin(x) * cos(y) + 2^x - 3^-y",
    "min(x, max(y, 0.5)) / (1 + abs(x))",
    "not (x > 1 and y <= 2) or x == y || !(x <> y) && x >= 1",
    "exp(-x*x) + log(1 + y) - sqrt(abs(x)) + floor(x) + ceil(y) + round(x / 3)",
    "tanh(x) + sinh(y) + cosh(1) + tan(pi / 4) + true - false",
    "a * x + f(y) + g(x, y) + max(h(x), 2)",
};

/// The same value, or NaN both times: a stored formula must mean what it meant.
bool Same(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b)); }

/// Evaluates what was built everywhere, and after storing it. Counts it when there is something.
template <class Function, class Evaluate>
void Exercise(const std::unique_ptr<Function>& function, Evaluate evaluate, int& built) {
    if (!function) return;
    ++built;
    const auto restored = StoreAndRestore(*function);
    ASSERT_TRUE(restored);
    for (const float x : kInputs) {
        for (const float y : {x, 2.f, std::numeric_limits<float>::quiet_NaN()}) {
            ASSERT_TRUE(Same(evaluate(*function, x, y), evaluate(*restored, x, y))) << x << ", " << y;
        }
    }
}

/// Builds the text in every way that a skin can; returns how many of them gave something.
int BuildEveryWay(const char* text) {
    int built = 0;
    Exercise(
        BuildConstant(text), [](const IConstant& f, float, float) { return f.GetValue(); }, built);
    Exercise(
        BuildFunction(text, "x"), [](const IFunction& f, float x, float) { return f.GetValue(x); }, built);
    Exercise(
        CBinaryFunctionFormulaBuilder().Build(text),
        [](const IBinaryFunction& f, float x, float y) { return f.GetValue(x, y); }, built);
    if (const auto parametrized = BuildParametrizedBinaryFunction("x", text, "y")) {
        ++built;
        for (const float x : kInputs) parametrized->GetFunction().GetValue(x, -x);
    }
    return built;
}

TEST(FormulaMutants, BuildNothingOrSomethingThatEvaluatesAndStoresWithoutLeaking) {
    const int count = Testing::AffordableMutants(210);
    int built = 0;
    int tried = 0;
    const auto tryMutants = [&](const std::string& good, unsigned seed) {
        std::vector<std::string> mutants = Testing::MutateFormula(good, count, seed);
        // Formulas nested thousands deep are refused by the depth bound, whose own test tries them.
        for (std::string& mutant : Testing::Mutate(good, count / 3, seed + 1)) {
            if (mutant.size() < 1000) mutants.push_back(std::move(mutant));
        }
        for (const std::string& text : mutants) {
            SCOPED_TRACE(text);
            ++tried;
            built += BuildEveryWay(text.c_str());
            ASSERT_FALSE(testing::Test::HasFatalFailure());

            const auto next = CBinaryFunctionFormulaBuilder().Build("min(x, y) + 2 * 3");
            ASSERT_TRUE(next);
            ASSERT_EQ(next->GetValue(1, 2), 7);
        }
    };
    // The first formula's mutants fill the caches.
    tryMutants(kGoodFormulas[0], 18);
    const std::ptrdiff_t blocks = Testing::CountLiveBlocks();
    for (std::size_t i = 1; i < std::size(kGoodFormulas); ++i) tryMutants(kGoodFormulas[i], 18 + 2 * i);
    EXPECT_EQ(Testing::CountLiveBlocks(), blocks);
    // Enough of them are formulas still for the evaluation to be tried.
    EXPECT_GT(built, tried / 10);
}

}  // namespace
}  // namespace Quarn::Math
