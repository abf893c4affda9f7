#pragma once

#include "Quarn/Core/CharString.h"

namespace Quarn::CoreUtilities {

/// The key equality of hash maps keyed by text: byte-wise, so case matters.
class CCharEquals {
public:
    bool IsEqual(const char* first, const char* second) const { return std::strcmp(first, second) == 0; }

    bool operator()(const char* first, const char* second) const { return IsEqual(first, second); }
    bool operator()(const Core::CCharString& first, const Core::CCharString& second) const { return first == second; }
};

}  // namespace Quarn::CoreUtilities
