/*
 * Checks conversion to int, which truncates towards zero, saturates at the limits and turns NaN
 * into 0, and checks that float products are rounded to float.
 */
#include "Quarn/Core/Numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace Quarn::Core {

TEST(SaturateToInt, TruncatesAndIsDefinedEverywhere) {
    const std::pair<double, int> cases[] = {
        {1.9, 1}, {-1.9, -1}, {2147483648.0, 2147483647}, {-1e300, -2147483647 - 1}, {INFINITY, 2147483647}, {NAN, 0}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(SaturateToInt(value), expected) << value;
}

TEST(FloatArithmetic, RoundsToSinglePrecisionInBothWidths) {
    // The float nearest 0.7 lies slightly below it, so a product kept in higher precision would
    // truncate to 69. Volatile keeps the multiplication at run time.
    volatile float factor = 0.7f;
    EXPECT_EQ(SaturateToInt(100 * factor), 70);
}

}  // namespace Quarn::Core
