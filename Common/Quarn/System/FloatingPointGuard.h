#pragma once

#include <xmmintrin.h>

#include <cstdint>

namespace Quarn::System {

/// Masks every floating-point exception for as long as it lives, and then gives the thread back its floating-point
/// control and exception flags exactly as they were. Every call that a host makes into the module holds one: a host
/// may run its threads with exceptions unmasked, and a flag left raised would make its own next x87 instruction trap.
/// The rounding mode, the flushing of subnormals and the x87 precision stay the host's. Guards nest. [any thread]
class CFloatingPointGuard {
public:
    CFloatingPointGuard() noexcept : m_sse(_mm_getcsr()) {
        _mm_setcsr(m_sse | kSseMasks);
        asm volatile("fnstcw %0\n\tfnstsw %1" : "=m"(m_x87Control), "=m"(m_x87Status) : : "memory");
        if ((m_x87Control & kX87Masks) != kX87Masks) LoadX87Control(m_x87Control | kX87Masks);
    }
    CFloatingPointGuard(const CFloatingPointGuard&) = delete;
    CFloatingPointGuard& operator=(const CFloatingPointGuard&) = delete;

    // The control word is compared whole: what runs inside, a host's callback or a driver, may load one of its own.
    ~CFloatingPointGuard() {
        std::uint16_t control = 0;
        std::uint16_t status = 0;
        asm volatile("fnstcw %0\n\tfnstsw %1" : "=m"(control), "=m"(status) : : "memory");
        if ((status & kX87Flags) != (m_x87Status & kX87Flags)) {
            RestoreX87();
        } else if (control != m_x87Control) {
            LoadX87Control(m_x87Control);
        }
        _mm_setcsr(m_sse);
    }

private:
    static constexpr unsigned kSseMasks = 0x1F80;
    static constexpr std::uint16_t kX87Masks = 0x3F;
    // The exception flags, the stack fault and the error summary: all that a call may raise.
    static constexpr std::uint16_t kX87Flags = 0xFF;

    /// The x87 environment as FNSTENV stores it with 32-bit operands, in both widths.
    struct CX87Environment {
        std::uint16_t control;
        std::uint16_t unused0;
        std::uint16_t status;
        std::uint16_t unused1;
        std::uint32_t rest[5];
    };

    static void LoadX87Control(std::uint16_t control) { asm volatile("fldcw %0" : : "m"(control) : "memory"); }

    /// The status word can only be written through the whole environment. The stack and the condition codes are left
    /// as they are now.
    void RestoreX87() const {
        CX87Environment environment;
        asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
        environment.control = m_x87Control;
        environment.status = (environment.status & ~kX87Flags) | (m_x87Status & kX87Flags);
        asm volatile("fldenv %0" : : "m"(environment) : "memory");
    }

    unsigned m_sse;
    std::uint16_t m_x87Control = 0;
    std::uint16_t m_x87Status = 0;
};

}  // namespace Quarn::System
