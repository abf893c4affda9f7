#pragma once

#include <memory>

namespace Quarn::System {

struct CHandleCloser {
    void operator()(void* handle) const;
};

/// Owns the handle of a kernel object.
using CHandle = std::unique_ptr<void, CHandleCloser>;

/// As a time-out, like any negative number: none.
inline constexpr int kWaitForever = -1;

/// Returns the system's wait result.
unsigned long WaitForHandle(const CHandle& handle, int milliseconds);

}  // namespace Quarn::System
