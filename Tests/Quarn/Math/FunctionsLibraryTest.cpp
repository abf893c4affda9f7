/*
 * Checks the free functions of the library at ordinary points and at the edges where floating
 * point gets awkward, then the response curves and the random numbers. Exact comparison is used
 * where the result must be exact, a tolerance elsewhere.
 */
#include "Quarn/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Quarn/Math/Random.h"
#include "Quarn/Math/ResponseCurves.h"

namespace Quarn::Math {
namespace {

using namespace FunctionsLibrary;

TEST(FunctionsLibrary, HasDefinedResultsAtTheEdges) {
    EXPECT_EQ(SquareRoot(-4), 0);
    EXPECT_EQ(SquareRoot(NAN), 0);
    EXPECT_EQ(Round(2.5f), 3);
    EXPECT_EQ(Round(-2.5f), -3);
    // This is the largest float below 0.5. Adding 0.5 to it in single precision gives a sum that
    // rounds to 1, and the expected result agrees with that rather than with exact rounding.
    EXPECT_EQ(Round(0.49999997f), 1);
    EXPECT_EQ(Round(NAN), 0);
    // Large input is held at 2 to the power of 31.
    EXPECT_EQ(Round(1e20f), 2147483648.0f);
    // The sign bit is tested because -0.0 compares equal to 0, so EXPECT_EQ could not tell them
    // apart.
    EXPECT_FALSE(std::signbit(Floor(-0.0f)));
    EXPECT_EQ(Not(NAN), 0);
    EXPECT_EQ(And(NAN, 1), 1);
    // A comparison with NAN is false, and here the first argument is then the one returned: 1 from
    // Min, NAN from Max.
    EXPECT_EQ(Min(1, NAN), 1);
    EXPECT_TRUE(std::isnan(Max(NAN, 1)));
    EXPECT_EQ(TodB(0), -INFINITY);
    // A range of zero width is not divided by, so the plain difference 5 - 2 remains.
    EXPECT_EQ(Normalize(5, 2, 2), 3);
}

TEST(FunctionsLibrary, ComputesWhatFormulasCannotName) {
    EXPECT_FLOAT_EQ(TodB(10), 20);
    EXPECT_FLOAT_EQ(FromdB(-20), 0.1f);
    EXPECT_EQ(Module(3, 4), 5);
    EXPECT_EQ(Distance(3, -4), 7);
    EXPECT_EQ(Interpolate(2, 10, 0.25f), 4);
    EXPECT_EQ(Normalize(4, 2, 10), 0.25f);
}

TEST(ResponseCurves, BendAsTheirNumberSaysAndAreUndoneByTheirInverse) {
    // Entry curve + 1 holds the value at 0.5, so the table needs kResponseCurvesCount + 2 entries.
    // The first and the last belong to numbers just outside the valid range, for which 0.5 must
    // stay 0.5.
    const float atHalf[] = {0.5f,    0.8998f, 0.8519f, 0.7472f, 0.5f,    0.7071f, 0.5850f, 0.5f,
                            0.4142f, 0.25f,   0.5f,    0.2317f, 0.0905f, 0.0306f, 0.5f};
    for (int curve = -1; curve <= kResponseCurvesCount; ++curve) {
        SCOPED_TRACE(curve);
        const auto [forward, inverse] = GetResponseCurveFunctions(curve);
        EXPECT_EQ(forward.GetValue(0), 0);
        EXPECT_FLOAT_EQ(forward.GetValue(1), 1);
        EXPECT_NEAR(forward.GetValue(0.5f), atHalf[curve + 1], 1e-4);
        EXPECT_NEAR(inverse.GetValue(forward.GetValue(0.3f)), 0.3, 1e-6);
    }
}

TEST(Random, CoversTheRangeWhicheverEndComesFirst) {
    Randomize();
    std::vector<float> draws(2000);
    std::ranges::generate(draws, [] { return RandomFloat(5, -3); });
    const auto [lowest, highest] = std::ranges::minmax(draws);
    // The range is 8 wide, so about one uniform draw in 16 falls within half a unit of a given
    // end. Among 2000 draws a miss is practically impossible.
    EXPECT_TRUE(lowest >= -3 && lowest < -2.5) << lowest;
    EXPECT_TRUE(highest <= 5 && highest > 4.5) << highest;
}

}  // namespace
}  // namespace Quarn::Math
