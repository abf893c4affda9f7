#include "Quarn/System/AllocationGuard.h"

#include <cstdio>

#include "Quarn/System/Win32.h"

namespace Quarn::System {

namespace {

std::atomic<std::size_t> g_stopped = 0;

}  // namespace

void ReportAllocationFailure(std::atomic_flag& reported, const char* where) noexcept {
    ++g_stopped;
    if (reported.test_and_set()) return;
    // On the stack: the heap has just run out.
    char text[256];
    std::snprintf(text, sizeof(text), "Out of memory while %s: that work was dropped.\n", where);
    OutputDebugStringA(text);
}

std::size_t CountStoppedAllocationFailures() noexcept { return g_stopped; }

}  // namespace Quarn::System
