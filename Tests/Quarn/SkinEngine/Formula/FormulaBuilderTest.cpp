/*
 * Checks formulas from their text to their value. ExpectValues sends each case through the
 * constant, one-variable and two-variable builders and through storing and restoring, so the
 * tables of precedence, literals and functions hold for all three. The remaining tests cover
 * refused texts, variable names, the locale, the depth limits, the cost of failing calls and
 * memory left behind by random input.
 */
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"

#include <gtest/gtest.h>

#include <random>

#include "Quarn/SkinEngine/Formula/FormulaTree.h"
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"
#include "Tests/Support/CommaLocale.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/StoredForms.h"

namespace Quarn::Math {
namespace {

using Testing::StoreAndRestore;

std::string Repeat(const std::string& text, int count) {
    std::string result;
    while (count-- > 0) result += text;
    return result;
}

// The opening must leave exactly one bracket open, since one closing bracket is added for each:
// "abs(" around "1" at depth 2 gives "abs(abs(1))".
std::string Nested(const std::string& opening, const std::string& core, int depth) {
    return Repeat(opening, depth) + core + Repeat(")", depth);
}

/// With every builder, and again after storing what it built.
void ExpectValues(std::initializer_list<std::pair<const char*, float>> cases) {
    for (const auto& [text, value] : cases) {
        SCOPED_TRACE(text);
        const auto constant = BuildConstant(text);
        const auto curve = BuildFunction(text, "x");
        const auto surface = CBinaryFunctionFormulaBuilder().Build(text);
        ASSERT_TRUE(constant && curve && surface);
        EXPECT_FLOAT_EQ(StoreAndRestore(*constant)->GetValue(), value);
        // The cases use no variable, so the argument 9 must not change the result.
        EXPECT_FLOAT_EQ(StoreAndRestore(*curve)->GetValue(9), value);
        EXPECT_FLOAT_EQ(StoreAndRestore(*surface)->GetValue(9, 9), value);
    }
}

// clang-format off
TEST(Formula, FollowsPrecedenceAndAssociatesToTheLeft) {
    // Power groups to the left, so 2^3^2 is 8^2 = 64 and not 512, and the sign binds tighter, so
    // -2^2 is 4. Comparisons yield 0 or 1 and chain: 3 > 2 > 1 becomes 1 > 1, which is 0. Equality
    // binds looser than less-than: 0 = (1 < 0) is 1.
    ExpectValues({{"1 + 2 * 3", 7}, {"(1 + 2) * 3", 9}, {"2 * 3^2", 18}, {"2^3^2", 64}, {"1-2-3", -4}, {"8/4/2", 1},
                  {"-2^2", 4}, {"2^-1", 0.5f}, {"-(-3)", 3}, {"3 > 2 > 1", 0}, {"3 < 1 + 1", 0}, {"0 = 1 < 0", 1},
                  {"2 and 3 == 3", 1}, {"1 or 1 and 0", 1}, {"not 0 and 0", 0}});
}

TEST(Formula, KnowsEveryLiteralAndOperator) {
    // Anything but zero counts as true, while logical results are exactly 0 or 1, and true itself
    // can be added as the number 1.
    ExpectValues({{"007", 7}, {"1.5", 1.5f}, {".25", 0.25f}, {"pi", 3.1415927f}, {"true + true + false", 2},
                  {"0 || 2", 1}, {"0 && 2", 0}, {"!3", 0}, {"1 != 2", 1}, {"2 <> 2", 0}, {"2 < 2", 0}, {"2 <= 2", 1},
                  {"1 <= 2", 1}, {"2 > 2", 0}, {"2 >= 2", 1}, {"1 >= 2", 0}, {"\t1\r\n+\f2 ", 3}});
}

TEST(Formula, KnowsEveryFunction) {
    ExpectValues({{"exp(1)", 2.7182818f}, {"log(2)", 0.6931472f}, {"cosh(1)", 1.5430806f}, {"sinh(1)", 1.1752012f},
                  {"tanh(1)", 0.7615942f}, {"sqrt(9)", 3}, {"cos(1)", 0.5403023f}, {"sin(1)", 0.841471f},
                  {"tan(1)", 1.5574077f}, {"floor(1.7)", 1}, {"ceil(1.2)", 2}, {"round(1.4) + round(1.6)", 3},
                  {"abs (-2)", 2}, {"min(1, 2)", 1}, {"max(1, 2)", 2}});
}
// clang-format on

TEST(Formula, DropsCharactersThatFormNoToken) {
    // A quote that is never closed takes the rest of the text with it, which is why "2 'abc" is 2
    // and "1 + 'abc" is refused below for want of an operand.
    ExpectValues({{"2 + ?1", 3}, {"2;", 2}, {"\xE9 2", 2}, {"2 'abc", 2}, {"2 #", 2}});
}

TEST(Formula, RejectsWhatItCannotParseOrBuild) {
    EXPECT_FALSE(BuildConstant(nullptr));
    // Among these, numbers have no exponent form, multiplication is never implied, names are
    // case-sensitive and library calls need their exact number of arguments. The last number is
    // 2^128, just beyond the range of float.
    for (const char* text : {"",
                             " ",
                             "1 +",
                             "(1",
                             "1)",
                             "1 2",
                             "1e3",
                             "2pi",
                             "--1",
                             "not -1",
                             "1 =< 2",
                             "or",
                             "1 + 'abc",
                             "min(1,)",
                             "5 % 2",
                             "'a\\'b'",
                             "#1/2#",
                             "PI",
                             "True",
                             "x",
                             "pi(1)",
                             "max(3)",
                             "sin(1, 2)",
                             "sin()",
                             "min(1, 2, 3)",
                             "340282366920938463463374607431768211456"}) {
        EXPECT_FALSE(BuildConstant(text)) << text;
    }
}

TEST(Formula, TakesItsVariablesByName) {
    // Several names begin with a keyword, such as order and nota, and must be read as one name
    // rather than split after or and not.
    for (const char* name : {"t", "order", "nota", "true1", "or.x", "$a", "_b", "tru"}) {
        const auto curve = BuildFunction(("-" + std::string(name) + " * 2").c_str(), name);
        ASSERT_TRUE(curve) << name;
        EXPECT_EQ(curve->GetValue(4), -8);
    }
    EXPECT_FALSE(BuildFunction("x", "t"));
    // The constant wins over a variable of the same name: floor(pi) is 3, not 7.
    EXPECT_EQ(BuildFunction("floor(pi)", "pi")->GetValue(7), 3);
    EXPECT_EQ(CBinaryFunctionFormulaBuilder().Build("x - y")->GetValue(3, 1), 2);
    // When both variables share a name, it means the first argument.
    EXPECT_EQ(CBinaryFunctionFormulaBuilder("a", "a").Build("a")->GetValue(3, 1), 3);
}

TEST(Formula, ReadsAPointWhateverTheLocale) {
    const Testing::CCommaLocale locale;
    EXPECT_EQ(BuildConstant("1.5")->GetValue(), 1.5f);
}

TEST(Formula, IsBoundedInDepth) {
    // The deepest formula must still fit into a stored state.
    const std::string chain = Repeat("+1", kMaxFormulaDepth - kMaxFormulaBrackets - 1);
    // Each "+1" nests the sum before it one level deeper, and each abs adds another, which brings
    // the tree exactly to the limit. The value is the sum of the ones, so 156 is also
    // kMaxFormulaDepth - kMaxFormulaBrackets.
    const std::string deepest = Nested("abs(", "1" + chain, kMaxFormulaBrackets);
    ExpectValues({{deepest.c_str(), 156}});

    // The first two exceed a limit by a single step. The last has no brackets at all, but a long
    // chain is just as deep a tree.
    for (const std::string& text : {deepest + "+1", Nested("(", "1", kMaxFormulaBrackets + 1), Repeat("(", 100'000),
                                    "1" + Repeat("+1", 20'000)}) {
        EXPECT_FALSE(BuildConstant(text.c_str()));
    }
}

TEST(Formula, DoesNotRetryALibraryCallWhoseArgumentFails) {
    // Retrying would take 2^90 steps.
    EXPECT_FALSE(BuildParametrizedConstant(Nested("sin(", "5 % 2", 90).c_str()));
    EXPECT_FALSE(BuildParametrizedConstant(Nested("min(1, ", "5 % 2", 90).c_str()));
}

TEST(Formula, SurvivesGarbageAndFreesWhatItBuilt) {
    const char* pieces[] = {"(", ")", ",", "1", ".", "x", "f",  "sin", "min",  "-",   "+", "%",
                            "^", "!", "=", "|", "'", "#", "\\", " ",   "\xFF", "not", "<", "f("};
    // The default seed gives the same 500 texts on every run.
    std::minstd_rand random;
    const auto blocks = Testing::CountLiveBlocks();
    int built = 0;
    for (int i = 0; i < 500; ++i) {
        std::string text;
        for (auto length = random() % 10; length > 0; --length) text += pieces[random() % std::size(pieces)];
        // The result is a temporary that dies with this statement, so nothing built here is still
        // alive at the final count.
        built += BuildParametrizedFunction(text.c_str(), "x") != nullptr;
    }
    // Without enough formulas that do build, the block count would only speak for failed ones.
    EXPECT_GT(built, 10);
    EXPECT_EQ(Testing::CountLiveBlocks(), blocks);
}

}  // namespace
}  // namespace Quarn::Math
