#pragma once

// Numbers from text, the same under every locale. `FormatText` in CharString.h goes the other way.
//
// Each function skips leading white space, reads an optional sign and a decimal number, and ignores what follows.
// It returns how many characters it consumed. Without a number that is 0 and the value is set to 0; a null text leaves
// the value alone.

namespace Quarn::Core {

/// Takes a point and an exponent, but not "nan", "inf" or hexadecimal. What is too large gives an infinity.
int ParseDouble(const char* text, double& value);

/// What is too large gives the nearest end of the range.
int ParseInt(const char* text, int& value);

}  // namespace Quarn::Core
