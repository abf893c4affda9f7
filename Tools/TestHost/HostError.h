#pragma once

#include <cstdio>
#include <stdexcept>
#include <string>

#include "QuarnExt/DXPlugin/Base/Com.h"

namespace TestHost {

using QuarnExt::DXPlugin::Query;
using QuarnExt::DXPlugin::TComPtr;

/// How every piece of the host fails. The message is a sentence for the user.
class CHostError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

/// Throws "could not <action>" with the code, if that is a failure.
inline void Check(HRESULT result, const std::string& action) {
    if (SUCCEEDED(result)) return;
    char code[16];
    std::snprintf(code, sizeof code, " (0x%08lX)", static_cast<unsigned long>(result));
    throw CHostError("could not " + action + code);
}

}  // namespace TestHost
