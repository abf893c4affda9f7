/*
 * Checks GDI font wrappers: a description that reports its changes, a font that owns one handle,
 * and shared fonts that get their handles from a manager. Attributes go from the description
 * through GDI and are read back from the handle. The ownership tests keep the raw handle value and
 * ask GDI later whether it still names a font, so they see when deletion happens. The managers are
 * declared before the fonts that use them, so they outlive them.
 */
#include "Quarn/Graphics/Font.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "Quarn/System/Win32.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::Graphics {
namespace {

// For a deleted handle GetObjectType gives 0, so the result turns false once the font is gone.
bool Exists(HFONT font) { return GetObjectType(font) == OBJ_FONT; }

CFontDescription DescribeUnusualFont() {
    CFontDescription description;
    description.SetFaceName("Arial");
    description.SetWidth(7);
    description.SetHeight(-18);
    description.SetQuality(EFontQuality::ClearType);
    description.SetWeight(kBoldFontWeight);
    description.SetItalic(true);
    description.SetUnderline(true);
    description.SetStrikeOut(true);
    description.SetEscapement(45);
    return description;
}

TEST(FontDescription, NotifiesOnceForEachRealChange) {
    CFontDescription description;
    Testing::CEventCounter changes(description.GetChangedEvent());
    // These four calls leave a fresh description as it was. NAN needs care, as it differs even
    // from itself and a plain comparison would report a change.
    description.SetWeight(400);
    description.SetFaceName(nullptr);
    description.SetEscapement(NAN);
    description.Reset();
    EXPECT_EQ(changes.TakeCount(), 0);
    description.SetWeight(700);
    // Assign changes many attributes at once but counts as one change, which makes 2 with the
    // weight.
    description.Assign(DescribeUnusualFont());
    EXPECT_EQ(changes.TakeCount(), 2);
}

TEST(Font, CarriesEveryAttributeThroughGdi) {
    // The temporary font gives up its handle, so the second font has nothing but that handle to
    // learn its attributes from.
    CFont font(CFont(DescribeUnusualFont()).Detach());
    EXPECT_TRUE(font.Equals(DescribeUnusualFont()));

    font.SetFaceName("0123456789012345678901234567890123456789");
    LOGFONTA attributes{};
    GetObjectA(font.GetHandle(), sizeof attributes, &attributes);
    // lfFaceName has room for 32 characters with the terminating zero, so 31 of the 40 given here
    // remain.
    EXPECT_STREQ(attributes.lfFaceName, "0123456789012345678901234567890");
    EXPECT_EQ(attributes.lfQuality, CLEARTYPE_QUALITY);
    // GDI counts angles in tenths of a degree: 45 becomes 450.
    EXPECT_EQ(attributes.lfEscapement, 450);
    EXPECT_EQ(attributes.lfOrientation, 450);
}

TEST(Font, RebuildsItsHandleOnlyAfterAChange) {
    auto handle = CreateFontFromDescription(DescribeUnusualFont());
    const HFONT adopted = handle.get();
    CFont font(std::move(handle));
    EXPECT_EQ(font.GetHandle(), adopted);
    EXPECT_NE(font.Clone()->GetHandle(), adopted);
    font.SetHeight(9);
    EXPECT_TRUE(Exists(font.GetHandle()));
    EXPECT_FALSE(Exists(adopted));
}

TEST(SharedFont, EqualDescriptionsShareOneHandleUntilTheLastIsGone) {
    CFontManager manager;
    auto first = std::make_unique<CSharedFont>(DescribeUnusualFont(), manager);
    auto second = first->Clone();
    const HFONT handle = first->GetHandle();
    EXPECT_EQ(second->GetHandle(), handle);

    // Face names are compared with their case, so "arial" gets a handle of its own.
    CSharedFont otherCase(*first);
    otherCase.SetFaceName("arial");
    EXPECT_NE(otherCase.GetHandle(), handle);

    first.reset();
    EXPECT_TRUE(Exists(handle));
    second.reset();
    EXPECT_FALSE(Exists(handle));
}

TEST(SharedFont, GivesBackWhatItFetchedNotWhatItNowDescribes) {
    CFontManager manager;
    CSharedFont bystander(DescribeUnusualFont(), manager);
    const HFONT kept = bystander.GetHandle();
    HFONT fetched = nullptr;
    {
        CSharedFont changing(manager);
        fetched = changing.GetHandle();
        // The assignment changes the description after a handle was fetched. Releasing by the new
        // description would drop the bystander's handle and leave the fetched one behind.
        changing = bystander;
    }
    EXPECT_FALSE(Exists(fetched));
    EXPECT_TRUE(Exists(kept));

    CSharedFont refetching(manager);
    fetched = refetching.GetHandle();
    refetching = bystander;
    // Here the font lives on, so it is the next GetHandle that must exchange the old handle for
    // the shared one.
    EXPECT_EQ(refetching.GetHandle(), kept);
    EXPECT_FALSE(Exists(fetched));
}

// Two editors on two threads build and drop the same fonts and fonts of their own. A handle must stay a font for as
// long as one of its users holds it.
TEST(SharedFont, KeepsEveryHeldHandleWhileTwoThreadsShareTheManager) {
    constexpr int kRounds = 4000;
    CFontManager manager;
    std::atomic<int> lost = 0;
    const auto use = [&](const char* ownFace) {
        for (int round = 0; round < kRounds; ++round) {
            CSharedFont common(DescribeUnusualFont(), manager);
            CSharedFont own(manager);
            own.SetFaceName(ownFace);
            // Heights run from -8 to -47 and then repeat, so the manager keeps meeting
            // descriptions it has already dropped.
            own.SetHeight(-8 - round % 40);
            const HFONT held = common.GetHandle();
            own.GetHandle();
            if (!Exists(held) || CSharedFont(common).GetHandle() != held) ++lost;
        }
    };
    std::thread other(use, "Courier New");
    use("Times New Roman");
    // The thread uses the manager and the counter by reference, so it must end before either is
    // read or destroyed.
    other.join();
    EXPECT_EQ(lost, 0);
}

}  // namespace
}  // namespace Quarn::Graphics
