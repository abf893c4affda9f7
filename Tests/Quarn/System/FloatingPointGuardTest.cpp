#include "Quarn/System/FloatingPointGuard.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace Quarn::System
