#include "Quarn/Graphics/KeptPixels.h"

#include <gtest/gtest.h>

#include <thread>

namespace Quarn::Graphics {
namespace {

TEST(KeptPixels, HoldTwoWindowsOfA4KDisplayOnAThreadAndNoMore) {
    // On a thread of its own, whose allowance nothing else has taken from.
    std::thread([] {
        const C2DSize display{3840, 2160};
        CKeptPixels first, second, third;
        EXPECT_TRUE(first.Keep(display));
        EXPECT_TRUE(second.Keep(display));
        EXPECT_FALSE(third.Keep({500, 500}));
        EXPECT_TRUE(third.Keep({400, 400}));
        // A share refused leaves nothing held.
        EXPECT_FALSE(first.Keep({3840, 2170}));
        EXPECT_TRUE(third.Keep({500, 500}));
        second.Release();
        EXPECT_EQ(CPixelAllowance::ForThisThread()->GetTaken(), 500 * 500);
        std::thread([] { EXPECT_EQ(CPixelAllowance::ForThisThread()->GetTaken(), 0); }).join();
    }).join();
}

}  // namespace
}  // namespace Quarn::Graphics
