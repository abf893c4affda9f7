#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "Tests/Support/Windows.h"

namespace Quarn::Testing {

/// The stack of a host's GUI thread. The test programs' main thread has twice as much, which would hide an overflow.
inline constexpr std::size_t kHostStack = std::size_t{1} << 20;

/// Runs work on a thread of its own whose stack is `kHostStack`, as a host's is, and measures how deep it went: each
/// `Measure` answers the bytes of stack that its work took below the caller's frame. An overflow ends the program.
class CSmallStackThread {
public:
    /// Runs `work`, which may call `Measure`, and waits for it.
    static void Run(const std::function<void(CSmallStackThread&)>& work) {
        CSmallStackThread thread(work);
        const HANDLE handle =
            CreateThread(nullptr, kHostStack, &Enter, &thread, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
        WaitForSingleObject(handle, INFINITE);
        CloseHandle(handle);
    }

    /// The stack that `step` took, in bytes.
    __attribute__((noinline)) std::size_t Measure(const std::function<void()>& step) {
        volatile char here = 0;
        const auto top = reinterpret_cast<std::uintptr_t>(&here) - 256;
        // Below the guard pages, so that the painting itself cannot overflow.
        const std::uintptr_t bottom = m_low + 64 * 1024;
        for (std::uintptr_t word = top & ~std::uintptr_t{7}; word >= bottom; word -= 8) {
            *reinterpret_cast<volatile std::uint64_t*>(word) = kPaint;
        }
        step();
        std::uintptr_t deepest = bottom;
        while (deepest < top && *reinterpret_cast<volatile std::uint64_t*>(deepest) == kPaint) deepest += 8;
        return deepest < top ? top - deepest : 0;
    }

private:
    static constexpr std::uint64_t kPaint = 0x5AC4'5AC4'5AC4'5AC4;

    explicit CSmallStackThread(const std::function<void(CSmallStackThread&)>& work) : m_work(work) {}

    static DWORD WINAPI Enter(void* self) {
        auto& thread = *static_cast<CSmallStackThread*>(self);
        MEMORY_BASIC_INFORMATION stack{};
        VirtualQuery(&stack, &stack, sizeof stack);
        thread.m_low = reinterpret_cast<std::uintptr_t>(stack.AllocationBase);
        thread.m_work(thread);
        return 0;
    }

    const std::function<void(CSmallStackThread&)>& m_work;
    std::uintptr_t m_low = 0;
};

}  // namespace Quarn::Testing
