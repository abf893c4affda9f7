#pragma once

#include <string>

// The text of numbers in stored documents, the same under every locale.

namespace Quarn::Serialization {

/// 11 significant digits in general notation. Zero has no sign.
std::string FormatStoredNumber(float value);
/// 17 significant digits, in fixed notation for decimal exponents from -4 to 19. Zero has no sign.
std::string FormatStoredNumber(double value);

/// Text that does not begin with a number, or whose number the type cannot hold, leaves the target alone.
void ParseStoredNumber(const char* text, double& value);
void ParseStoredNumber(const char* text, float& value);
void ParseStoredNumber(const char* text, int& value);
void ParseStoredNumber(const char* text, bool& value);

}  // namespace Quarn::Serialization
