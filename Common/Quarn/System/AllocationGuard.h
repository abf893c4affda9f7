#pragma once

#include <atomic>
#include <cstddef>
#include <new>

namespace Quarn::System {

/// Counts a failure that a guard stopped, and writes it to the debugger's output the first time that `reported` sees
/// one. [any thread]
void ReportAllocationFailure(std::atomic_flag& reported, const char* where) noexcept;

/// How many allocation failures the guards have stopped in the process.
std::size_t CountStoppedAllocationFailures() noexcept;

/// Runs work that enters the module from outside its own code: a host's call, a timer's tick, a window's message.
/// Should memory run out inside it, the work stops where it stood, the failure is reported once for each place that
/// guards, and the false result tells the caller to drop what the work was for and go on; the host and its audio go
/// on as well. True when the work ran to its end. [any thread]
template <class Work>
bool GuardAllocation(const char* where, Work&& work) noexcept {
    try {
        work();
        return true;
    } catch (const std::bad_alloc&) {
        static std::atomic_flag reported;
        ReportAllocationFailure(reported, where);
        return false;
    }
}

}  // namespace Quarn::System
