/*
 * Replaces the global `new` and `delete` so that tests can count blocks and, with AMBREL_CHECKED,
 * catch misuse of memory. `Allocate` puts a header before each block and places it against a guard
 * page or, once the share is spent or no page is to be had, in `malloc` memory with a fence.
 * `Free` checks the header and fence, then gives the page back or passes the block to `HoldBack`.
 * Nothing in here may use `new` itself, or it would recurse.
 */
#include "Tests/Support/Heap.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "Quarn/System/Win32.h"

namespace {

std::atomic<std::ptrdiff_t> g_liveBlocks;
std::atomic<std::size_t> g_allocations;

// The number of small allocations that may try for a guarded page before `RenewGuardedBlocks`
// grants a new share.
constexpr int kGuardedShare = 8000;
std::atomic<int> g_guardedLeft{kGuardedShare};

#ifdef AMBREL_CHECKED

// A guarded block ends at an inaccessible page and becomes inaccessible itself when freed, so that even a stray read
// faults at once. Any other block has a pattern after it, and is filled with another and held back when freed, which
// shows stray writes and turns stale pointers into wild ones.

constexpr std::size_t kPage = 4096;
constexpr std::size_t kAlignment = 16;
constexpr std::size_t kLargestBlock = std::size_t{1} << 30;
constexpr std::size_t kLargestHeldBlock = 16 * 1024;
constexpr std::uint64_t kLiveMark = 0xA110CA7EDB10C000;
constexpr unsigned char kFresh = 0xCD, kFence = 0xFD, kFreed = 0xDD;

// Takes 16 bytes, the same as `kAlignment`, so the block right behind it stays aligned.
struct SHeader {
    std::size_t size;
    std::uint64_t mark;
};

[[noreturn]] void Fail(const char* what) {
    std::printf("HEAP: %s\n", what);
    __builtin_trap();
}

bool IsFilled(const unsigned char* begin, std::size_t size, unsigned char value) {
    return std::all_of(begin, begin + size, [value](unsigned char byte) { return byte == value; });
}

// Rounds up to a multiple of 16: 20 becomes 32, 32 stays 32 and 0 stays 0.
std::size_t Padded(std::size_t size) { return (size + kAlignment - 1) & ~(kAlignment - 1); }

// One lock serves the guarded pages and the held blocks. It is not recursive, so a holder must not
// call anything that takes it again.
class CExclusive {
public:
    CExclusive() { AcquireSRWLockExclusive(&s_lock); }
    ~CExclusive() { ReleaseSRWLockExclusive(&s_lock); }

private:
    static inline SRWLOCK s_lock = SRWLOCK_INIT;
};

/// Slots of one usable page and one guard page, handed out in rotation so that a freed one rests for long.
class CGuardedPages {
public:
    /// The end of a fresh page, or null when too many are in use.
    unsigned char* Take() {
        CExclusive exclusive;
        // Reserves 512 MiB of address space at the first use; only the first page of a slot is
        // ever committed, so the second always faults.
        if (!m_arena) m_arena = static_cast<unsigned char*>(VirtualAlloc(nullptr, kSize, MEM_RESERVE, PAGE_NOACCESS));
        // The cap lies well below the number of slots, so the search that follows always finds a
        // free one.
        if (!m_arena || m_usedCount == kMostUsed) return nullptr;
        while (m_used[m_next]) m_next = (m_next + 1) % kSlots;
        unsigned char* page = m_arena + m_next * kSlotSize;
        if (!VirtualAlloc(page, kPage, MEM_COMMIT, PAGE_READWRITE)) return nullptr;
        m_used[m_next] = true;
        ++m_usedCount;
        m_next = (m_next + 1) % kSlots;
        return page + kPage;
    }

    bool Holds(const void* address) const {
        CExclusive exclusive;
        return m_arena && address >= m_arena && address < m_arena + kSize;
    }

    std::size_t CountUsed() const {
        CExclusive exclusive;
        return m_usedCount;
    }

    void GiveBack(const void* address) {
        CExclusive exclusive;
        const std::size_t slot = (static_cast<const unsigned char*>(address) - m_arena) / kSlotSize;
        VirtualFree(m_arena + slot * kSlotSize, kPage, MEM_DECOMMIT);
        m_used[slot] = false;
        --m_usedCount;
    }

private:
    // Each slot in use costs two of the kernel's 65,530 mappings per process.
    static constexpr std::size_t kMostUsed = 12000;
    static constexpr std::size_t kSlots = 65536, kSlotSize = 2 * kPage, kSize = kSlots * kSlotSize;

    unsigned char* m_arena = nullptr;
    std::size_t m_next = 0, m_usedCount = 0;
    bool m_used[kSlots] = {};
};

// Constant initialisation makes this usable by allocations that run before other static
// constructors.
constinit CGuardedPages g_guardedPages;

std::atomic<std::size_t> g_heldCount;

// Keeps the last 4096 blocks in a ring. Each newcomer pushes out the oldest, whose fill is checked
// just before its memory is really freed; `g_heldCount` stops rising once the ring is full.
void HoldBack(SHeader* header) {
    static SHeader* s_held[4096];
    static std::size_t s_next;
    SHeader* oldest;
    {
        CExclusive exclusive;
        oldest = std::exchange(s_held[s_next++ % std::size(s_held)], header);
    }
    if (!oldest) ++g_heldCount;
    if (oldest && !IsFilled(reinterpret_cast<unsigned char*>(oldest + 1), oldest->size, kFreed))
        Fail("a block was written after it was freed");
    std::free(oldest);
}

void* Allocate(std::size_t size) {
    if (size > kLargestBlock) return nullptr;
    std::size_t room = Padded(size);
    unsigned char* pageEnd = nullptr;
    // The first test stops the counter from falling without end, and the second decides between
    // threads that race for the last turn. Header and room must share a page, so the largest
    // guarded block has 4080 bytes.
    if (room + sizeof(SHeader) <= kPage && g_guardedLeft > 0 && g_guardedLeft-- > 0) pageEnd = g_guardedPages.Take();
    if (!pageEnd) room += kAlignment;

    // For 20 bytes a guarded block starts 32 before the page's end: 12 fence bytes, checked on
    // freeing, then the fault. An unguarded one has 48 bytes of room and so 28 of fence.
    void* start = pageEnd ? pageEnd - room - sizeof(SHeader) : std::malloc(sizeof(SHeader) + room);
    if (!start) return nullptr;
    auto* block = reinterpret_cast<unsigned char*>(new (start) SHeader{size, kLiveMark} + 1);
    std::memset(block, kFresh, size);
    std::memset(block + size, kFence, room - size);
    return block;
}

void Free(void* address) {
    auto* block = static_cast<unsigned char*>(address);
    auto* header = static_cast<SHeader*>(address) - 1;
    if (header->mark != kLiveMark) Fail("a block was freed twice, or written before its start");
    const bool guarded = g_guardedPages.Holds(header);
    const std::size_t room = Padded(header->size) + (guarded ? 0 : kAlignment);
    if (!IsFilled(block + header->size, room - header->size, kFence)) Fail("a block was written past its end");
    // Clearing the mark lets a second `delete` of a held block fail the check above.
    header->mark = 0;

    if (guarded) return g_guardedPages.GiveBack(header);
    std::memset(block, kFreed, header->size);
    if (header->size > kLargestHeldBlock) return std::free(header);
    HoldBack(header);
}

#else

// `malloc(0)` may return null, which `operator new` would take for a failure.
void* Allocate(std::size_t size) { return std::malloc(std::max<std::size_t>(size, 1)); }
void Free(void* address) { std::free(address); }

#endif

}  // namespace

namespace Quarn::Testing {

std::ptrdiff_t CountLiveBlocks() { return g_liveBlocks; }
std::size_t CountAllocations() { return g_allocations; }
void RenewGuardedBlocks() { g_guardedLeft = kGuardedShare; }

#ifdef AMBREL_CHECKED
std::size_t CountGuardedBlocks() { return g_guardedPages.CountUsed(); }
std::size_t CountHeldBlocks() { return g_heldCount; }
#else
std::size_t CountGuardedBlocks() { return 0; }
std::size_t CountHeldBlocks() { return 0; }
#endif

}  // namespace Quarn::Testing

// The library's array and non-throwing forms call these.

void* operator new(std::size_t size) {
    void* block = Allocate(size);
    if (!block) throw std::bad_alloc();
    ++g_liveBlocks;
    ++g_allocations;
    return block;
}

void operator delete(void* block) noexcept {
    if (!block) return;
    --g_liveBlocks;
    Free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }
