#include "Quarn/System/FloatingPointGuard.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "Tests/Support/HostFloatingPoint.h"

namespace Quarn::System {
namespace {

using Testing::CDelphiFloatingPoint;
using Testing::CFloatingPointState;

// Kept from the compiler, so that the arithmetic happens at run time.
volatile float zero = 0;
volatile long double wideZero = 0;

TEST(FloatingPointGuard, MasksEveryExceptionAndGivesBackAllElseAsItWas) {
    const CDelphiFloatingPoint host;
    // Rounding toward zero, subnormals flushed and read as zero, and an inexact result already flagged.
    _mm_setcsr(CDelphiFloatingPoint::kState.sse | 0x6000 | 0x8040 | 0x20);
    const CFloatingPointState before = CFloatingPointState::Read();
    {
        const CFloatingPointGuard guard;
        const CFloatingPointState inside = CFloatingPointState::Read();
        EXPECT_EQ(inside.sse, before.sse | 0x1F80);
        EXPECT_EQ(inside.x87Control, before.x87Control | 0x3F);
        zero = zero / zero;
        wideZero = 1 / wideZero;
        {
            const CFloatingPointGuard nested;
            zero = 1 / zero;
        }
        EXPECT_NE(CFloatingPointState::Read().sse & 0x3F, before.sse & 0x3F);
        EXPECT_NE(CFloatingPointState::Read().x87Flags, 0);
    }
    EXPECT_EQ(ToString(CFloatingPointState::Read()), ToString(before));
    EXPECT_EQ(CDelphiFloatingPoint::TakeTraps(), "");
}

// Something that runs inside, such as a host's callback or a driver, may load a control word of its own: the caller
// gets its own back, whether or not it had an exception unmasked and whether or not a flag was raised meanwhile.
TEST(FloatingPointGuard, GivesBackTheX87ControlWordThatSomethingInsideChanged) {
    const CDelphiFloatingPoint host;
    // Every exception masked with 64, 53 and 24-bit precision; and a Delphi program's word.
    for (const std::uint16_t hostControl : {0x037F, 0x027F, 0x007F, 0x1332}) {
        // 53 and 24-bit precision, and rounding toward zero.
        for (const std::uint16_t loaded : {0x027F, 0x007F, 0x0F7F}) {
            for (const bool raises : {false, true}) {
                CDelphiFloatingPoint::Load({CDelphiFloatingPoint::kState.sse, hostControl, 0});
                const CFloatingPointState before = CFloatingPointState::Read();
                {
                    const CFloatingPointGuard guard;
                    asm volatile("fldcw %0" : : "m"(loaded));
                    volatile long double nothing = 0;
                    if (raises) nothing = 1 / nothing;
                }
                EXPECT_EQ(ToString(CFloatingPointState::Read()), ToString(before))
                    << std::hex << "host " << hostControl << ", loaded " << loaded << (raises ? ", raised" : "");
            }
        }
    }
    EXPECT_EQ(CDelphiFloatingPoint::TakeTraps(), "");
}

}  // namespace
}  // namespace Quarn::System
