/*
 * Checks that numbers are read and written with a decimal point under any locale. The parsers take
 * the longest number at the start of a text, store it and return how many characters they used,
 * leading blanks included.
 */
#include "Quarn/Core/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Tests/Support/CommaLocale.h"
#include "Tests/Support/PrintCharString.h"

namespace Quarn::Core {
namespace {

TEST(ParseDouble, ReadsALeadingDecimalNumberUnderAnyLocale) {
    const Testing::CCommaLocale locale;
    const struct {
        const char* text;
        double value;
        int consumed;
    } cases[] = {{"0.5", 0.5, 3},    {" \t+.25dB", 0.25, 6},
                 {"-3.e2", -300, 5}, {"1,5", 1, 1},
                 {"2e+", 2, 1},      {"0x10", 0, 1},
                 {"nan", 0, 0},      {"-inf", 0, 0},
                 {"+-1", 0, 0},      {".", 0, 0},
                 {"", 0, 0},         {"-1e999", -HUGE_VAL, 6},
                 {"100e-999", 0, 8}};
    // An unfinished exponent is left unread, so \"2e+\" uses one character. Values out of range
    // become infinity or zero but use up all their characters.
    for (const auto& [text, expected, consumed] : cases) {
        // Starting at 99 shows that text without a number still stores 0.
        double value = 99;
        EXPECT_EQ(ParseDouble(text, value), consumed) << text;
        EXPECT_EQ(value, expected) << text;
    }
}

TEST(ParseInt, ReadsLeadingDigitsAndSaturates) {
    const struct {
        const char* text;
        int value, consumed;
    } cases[] = {{" +012px", 12, 5}, {"-7.9", -7, 2}, {"2147483648", INT_MAX, 10}, {"-99999999999", INT_MIN, 12},
                 {"- 1", 0, 0},      {nullptr, 99, 0}};
    for (const auto& [text, expected, consumed] : cases) {
        // A null text is the exception: it leaves the 99 in place. Saturated numbers still consume
        // all their digits.
        int value = 99;
        EXPECT_EQ(ParseInt(text, value), consumed) << expected;
        EXPECT_EQ(value, expected);
    }
}

TEST(FormatText, WritesAPointUnderACommaLocaleAndKeepsOtherCommas) {
    const Testing::CCommaLocale locale;
    // Only the comma that the locale puts into a formatted number becomes a point. The format has
    // traps beside it: a comma in an argument, one right after a number, an escaped percent
    // followed by f, and a precision passed as an argument.
    EXPECT_EQ(FormatText("%s, %d,%+.1f%%f, %.*g", "1,5", 2, 0.5, 3, 1.25), "1,5, 2,+0.5%f, 1.25");
}

}  // namespace
}  // namespace Quarn::Core
