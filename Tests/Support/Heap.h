#pragma once

#include <cstddef>

// The test programs replace `operator new`. It always counts; under `make check` it also makes an overrun or a use
// after free end the run.

namespace Quarn::Testing {

/// How many blocks this module has allocated and not yet freed, on all threads.
std::ptrdiff_t CountLiveBlocks();

/// The blocks that a second run of `work` leaves behind. The first one fills the caches.
template <class Work>
std::ptrdiff_t CountLeakedBlocks(Work work) {
    work();
    const std::ptrdiff_t before = CountLiveBlocks();
    work();
    return CountLiveBlocks() - before;
}

/// How many blocks this module has ever allocated, on all threads.
std::size_t CountAllocations();

/// How many blocks live in guarded pages, outside the C library's heap. None but under `make check`.
std::size_t CountGuardedBlocks();

/// How many freed blocks are held back in the C library's heap. None but under `make check`.
std::size_t CountHeldBlocks();

/// Guarded blocks are too slow for every allocation, so each test gets a share; later blocks are checked by pattern.
void RenewGuardedBlocks();

}  // namespace Quarn::Testing
