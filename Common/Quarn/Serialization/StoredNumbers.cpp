/*
 * Turns numbers into text for storage and back. Reading parses into a local first and assigns the
 * target only once the result has passed its checks, so a default put there by the caller survives
 * bad text.
 */
#include "Quarn/Serialization/StoredNumbers.h"

#include <charconv>
#include <cmath>

#include "Quarn/Core/NumberText.h"

namespace Quarn::Serialization {

namespace {

constexpr int kFloatDigits = 11;
constexpr int kDoubleDigits = 17;
constexpr int kFirstScientificExponent = 20;

std::string FormatGeneral(double value, int digits) {
    // Also catches negative zero, which would otherwise be written with its sign.
    if (value == 0) return "0";
    char text[32];
    return {text, std::to_chars(text, std::end(text), value, std::chars_format::general, digits).ptr};
}

template <class Real>
void ParseReal(const char* text, Real& value) {
    double parsed = 0;
    const std::string_view number(text, Core::ParseDouble(text, parsed));
    const char next = text[number.size()];
    // "1e+" parses as 1 with the exponent left over, and is refused, while "1.5abc" gives 1.5.
    const bool exponentIsCutOff = (next == 'e' || next == 'E') && number.find_first_of("eE") == number.npos;
    const auto narrowed = static_cast<Real>(parsed);
    if (!number.empty() && !exponentIsCutOff && std::isfinite(narrowed)) value = narrowed;
}

}  // namespace

std::string FormatStoredNumber(float value) { return FormatGeneral(value, kFloatDigits); }

std::string FormatStoredNumber(double value) {
    std::string text = FormatGeneral(value, kDoubleDigits);
    const std::size_t exponentStart = text.find("e+");
    int exponent = 0;
    if (exponentStart == text.npos || !Core::ParseInt(&text[exponentStart + 1], exponent) ||
        exponent >= kFirstScientificExponent) {
        return text;
    }
    // General notation turns scientific at 17 digits; the stored form pads with zeros for three more.
    text.resize(exponentStart);
    // For 1.5e+18 the text is now "1.5"; it becomes "15" and is padded to 19 characters, or 20
    // with a minus sign.
    std::erase(text, '.');
    text.resize(exponent + (value < 0 ? 2 : 1), '0');
    return text;
}

void ParseStoredNumber(const char* text, double& value) { ParseReal(text, value); }
void ParseStoredNumber(const char* text, float& value) { ParseReal(text, value); }

void ParseStoredNumber(const char* text, int& value) {
    int saturated = 0;
    // Only the characters taken as an int are parsed again, so "12.7" gives 12. A double holds
    // every int exactly, so for 3000000000 the two results differ and the target is left alone.
    const std::string digits(text, Core::ParseInt(text, saturated));
    double exact = 0;
    if (Core::ParseDouble(digits.c_str(), exact) > 0 && exact == saturated) value = saturated;
}

void ParseStoredNumber(const char* text, bool& value) {
    // Stays -1 when the parse fails, which is neither of the accepted numbers.
    int number = -1;
    ParseStoredNumber(text, number);
    if (number == 0 || number == 1) value = number == 1;
}

}  // namespace Quarn::Serialization
