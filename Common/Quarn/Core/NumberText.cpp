/*
 * Parses decimal numbers from C strings by skipping white space and a sign, converting the
 * unsigned digits and applying the sign last. The double parser leaves the conversion to
 * std::from_chars and, when the result is out of range, judges the magnitude itself, using the
 * integer parser for the exponent.
 */
#include "Quarn/Core/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>
#include <string_view>

#include "Quarn/Core/Numeric.h"

namespace Quarn::Core {

namespace {

struct SignedDigits {
    const char* digits;
    double sign;
};

SignedDigits SkipSpaceAndSign(const char* text) {
    text += std::strspn(text, " \t\n\v\f\r");
    if (*text == '-') return {text + 1, -1.0};
    return {*text == '+' ? text + 1 : text, 1.0};
}

bool IsDigit(char character) { return character >= '0' && character <= '9'; }

// Of a number that no double holds: whether it is too large rather than too small.
bool IsTooLarge(std::string_view number) {
    const std::string_view mantissa = number.substr(0, number.find_first_of("eE"));
    int exponent = 0;
    if (mantissa.size() < number.size()) ParseInt(number.data() + mantissa.size() + 1, exponent);

    // The sum places the decimal point relative to the first nonzero digit: 0.001e400 gives 1 - 4
    // + 400 = 397, too large, while 1e-400 gives 1 - 0 - 400 = -399, too small.
    const long long point = std::min(mantissa.find('.'), mantissa.size());
    const long long firstSignificant = mantissa.find_first_not_of("0.");
    return point - firstSignificant + exponent > 0;
}

}  // namespace

int ParseDouble(const char* text, double& value) {
    if (!text) return 0;
    value = 0;
    const auto [digits, sign] = SkipSpaceAndSign(text);
    // from_chars takes a minus itself, so this check is what rejects a second sign, as in "--5".
    if (!IsDigit(digits[0]) && !(digits[0] == '.' && IsDigit(digits[1]))) return 0;

    const auto [end, error] = std::from_chars(digits, digits + std::strspn(digits, "0123456789.eE+-"), value);
    if (error == std::errc::result_out_of_range) {
        value = IsTooLarge({digits, end}) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    value *= sign;
    return static_cast<int>(end - text);
}

int ParseInt(const char* text, int& value) {
    if (!text) return 0;
    const auto [digits, sign] = SkipSpaceAndSign(text);
    double magnitude = 0;
    const char* end = digits;
    // A double lets a long run of digits grow past the range of int without overflow, for
    // SaturateToInt to clamp.
    for (; IsDigit(*end); ++end) magnitude = magnitude * 10 + (*end - '0');
    value = SaturateToInt(sign * magnitude);
    return end == digits ? 0 : static_cast<int>(end - text);
}

}  // namespace Quarn::Core
