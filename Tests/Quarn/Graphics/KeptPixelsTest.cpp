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

TEST(KeptPixels, TakeFromTheWindowBeingPaintedAndMoveWithAKeepInAnother) {
    std::thread([] {
        const C2DSize display{3840, 2160};
        const auto first = std::make_shared<CPixelAllowance>(CPixelAllowance::kWindowPixels);
        const auto second = std::make_shared<CPixelAllowance>(CPixelAllowance::kWindowPixels);
        CKeptPixels offscreen, backdrop, logo, moved;
        {
            // A window that fills a 4K display, a backdrop over all of it, and as much again, in each window.
            const CPixelAllowance::CScope painting(first);
            EXPECT_TRUE(offscreen.Keep(display));
            EXPECT_TRUE(backdrop.Keep(display));
            EXPECT_TRUE(logo.Keep(display));
            EXPECT_FALSE(moved.Keep({1, 1}));
            logo.Release();
            EXPECT_TRUE(moved.Keep({600, 400}));
            {
                const CPixelAllowance::CScope inner(second);
                EXPECT_TRUE(moved.Keep({600, 400}));
            }
            EXPECT_EQ(first->GetTaken(), 2 * 3840 * 2160);
            EXPECT_EQ(second->GetTaken(), 600 * 400);
        }
        // Outside every window a share stays where it was, and a new one is the thread's.
        EXPECT_TRUE(moved.Keep({600, 400}));
        EXPECT_TRUE(logo.Keep({10, 10}));
        EXPECT_EQ(second->GetTaken(), 600 * 400);
        EXPECT_EQ(CPixelAllowance::ForThisThread()->GetTaken(), 10 * 10);
        offscreen.Release();
        moved.Release();
        EXPECT_EQ(first->GetTaken(), 3840 * 2160);
        EXPECT_EQ(second->GetTaken(), 0);
    }).join();
}

}  // namespace
}  // namespace Quarn::Graphics
