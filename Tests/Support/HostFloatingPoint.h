#pragma once

#include "Quarn/System/Win32.h"

#include <xmmintrin.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>

// Hosts built with Delphi run their threads with invalid operation, division by zero and overflow unmasked. What traps
// there is caught, counted and let go on masked, so that a test can tell where it happened and go on.

namespace Quarn::Testing {

/// The control and the flags of both units: a call must give back all of it.
struct CFloatingPointState {
    unsigned sse = 0;
    std::uint16_t x87Control = 0;
    std::uint16_t x87Flags = 0;  // the exception flags with the stack fault and the error summary

    /// That of the calling thread.
    static CFloatingPointState Read() {
        CFloatingPointState state;
        state.sse = _mm_getcsr();
        std::uint16_t status = 0;
        asm volatile("fnstcw %0" : "=m"(state.x87Control));
        asm volatile("fnstsw %0" : "=m"(status));
        // A reserved bit, which some processors give as set whatever was loaded.
        state.x87Control &= ~0x40;
        state.x87Flags = status & 0xFF;
        return state;
    }

    /// The exception flags that would trap under this state's control.
    unsigned GetUnmaskedFlags() const { return (sse & 0x3F & ~(sse >> 7)) | ((x87Flags & 0x3F & ~x87Control) << 8); }

    bool operator==(const CFloatingPointState&) const = default;
};

inline std::string ToString(const CFloatingPointState& state) {
    char text[64];
    std::snprintf(text, sizeof text, "MXCSR %04X, x87 control %04X and flags %02X", state.sse, state.x87Control,
                  state.x87Flags);
    return text;
}

/// Puts the calling thread in a Delphi program's state, with no flag raised, for as long as it lives.
class CDelphiFloatingPoint {
public:
    static constexpr CFloatingPointState kState{0x1900, 0x1332, 0};

    CDelphiFloatingPoint() : m_saved(CFloatingPointState::Read()) {
        static const PVOID handler = AddVectoredExceptionHandler(1, &OnException);
        (void)handler;
        Load(kState);
    }
    CDelphiFloatingPoint(const CDelphiFloatingPoint&) = delete;
    CDelphiFloatingPoint& operator=(const CDelphiFloatingPoint&) = delete;
    ~CDelphiFloatingPoint() { Load(m_saved); }

    /// The first trap since the last call, as its code and address, and how many there were; empty when none.
    static std::string TakeTraps() {
        const int count = s_count.exchange(0);
        if (count == 0) return "";
        char text[96];
        std::snprintf(text, sizeof text, "%d trap(s), the first %08lX at %p", count, s_firstCode.load(),
                      s_firstAddress.load());
        return text;
    }

    /// Puts the calling thread in another state, with no flag raised.
    static void Load(const CFloatingPointState& state) {
        _mm_setcsr(state.sse);
        asm volatile("fnclex\n\tfldcw %0" : : "m"(state.x87Control));
    }

private:
    static bool IsFloatingPointTrap(DWORD code) {
        switch (code) {
            case EXCEPTION_FLT_DENORMAL_OPERAND:
            case EXCEPTION_FLT_DIVIDE_BY_ZERO:
            case EXCEPTION_FLT_INEXACT_RESULT:
            case EXCEPTION_FLT_INVALID_OPERATION:
            case EXCEPTION_FLT_OVERFLOW:
            case EXCEPTION_FLT_STACK_CHECK:
            case EXCEPTION_FLT_UNDERFLOW:
            case STATUS_FLOAT_MULTIPLE_FAULTS:
            case STATUS_FLOAT_MULTIPLE_TRAPS: return true;
            default: return false;
        }
    }

    /// Masks everything in the trapping thread and lets it go on. [any thread]
    static LONG CALLBACK OnException(EXCEPTION_POINTERS* exception) {
        const DWORD code = exception->ExceptionRecord->ExceptionCode;
        if (!IsFloatingPointTrap(code)) return EXCEPTION_CONTINUE_SEARCH;
        if (s_count++ == 0) {
            s_firstCode = code;
            s_firstAddress = exception->ExceptionRecord->ExceptionAddress;
        }
        CONTEXT& context = *exception->ContextRecord;
#ifdef _WIN64
        context.MxCsr = (context.MxCsr | 0x1F80) & ~0x3Fu;
        context.FltSave.MxCsr = context.MxCsr;
        context.FltSave.ControlWord |= 0x3F;
        context.FltSave.StatusWord &= ~0xFF;
#else
        context.FloatSave.ControlWord |= 0x3F;
        context.FloatSave.StatusWord &= ~0xFF;
        // The FXSAVE image, whose MXCSR lies at byte 24.
        auto* const sse = reinterpret_cast<DWORD*>(context.ExtendedRegisters + 24);
        *sse = (*sse | 0x1F80) & ~0x3Fu;
#endif
        return EXCEPTION_CONTINUE_EXECUTION;
    }

    static inline std::atomic<int> s_count = 0;
    static inline std::atomic<DWORD> s_firstCode = 0;
    static inline std::atomic<void*> s_firstAddress = nullptr;

    const CFloatingPointState m_saved;
};

}  // namespace Quarn::Testing
