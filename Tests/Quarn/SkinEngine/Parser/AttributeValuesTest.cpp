/*
 * Checks which value attribute text yields as a number or a colour, and what stands when it yields
 * none.
 */
#include "Quarn/SkinEngine/Parser/AttributeValues.h"

#include <gtest/gtest.h>

#include "Tests/Support/CommaLocale.h"

namespace Quarn::SkinEngine {
namespace {

TEST(AttributeValues, NumbersIgnoreTheLocaleAndFallBackWithoutDigits) {
    // Under a decimal comma, a parse that followed the locale would stop at the dot and read 0.5
    // as 0.
    const Testing::CCommaLocale locale;
    const Containers::CNamedAttributes attributes{{"size", " -12px"}, {"empty", ""}};
    EXPECT_EQ(GetIntAttribute(attributes, "size", 5), -12);
    EXPECT_EQ(GetIntAttribute(attributes, "empty", 5), 5);
    EXPECT_EQ(GetIntAttribute(attributes, "absent", 5), 5);
    EXPECT_EQ(ParseFloat("0.5%", 1), 0.5f);
    EXPECT_EQ(ParseFloat("x", 1), 1);
    EXPECT_EQ(ParseFloat(nullptr, 1), 1);
}

TEST(AttributeValues, AColourIsTheLowBitsOfTheNumberBehindItsMark) {
    using Color = std::array<std::uint8_t, 3>;
    // "#F80" is not widened: 0x000F80 gives 0, 15, 128. Ten digits overflow and clamp to all ones,
    // where the low bits would give 240 last.
    const std::pair<const char*, Color> cases[] = {{" #FF8000", {255, 128, 0}}, {"#F80", {0, 15, 128}},
                                                   {"#1234567", {35, 69, 103}}, {"#FFFFFFFFF0", {255, 255, 255}},
                                                   {"red", {1, 2, 3}},          {nullptr, {1, 2, 3}}};
    for (const auto& [text, expected] : cases) {
        Color color{1, 2, 3};
        ParseColor(text, color);
        EXPECT_EQ(color, expected);
    }
}

}  // namespace
}  // namespace Quarn::SkinEngine
