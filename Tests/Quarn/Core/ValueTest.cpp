/*
 * Checks when stored values notify and what they keep. Numbers and texts notify only when they
 * change, whereas objects are cloned and notify on every write. Capture and enable states follow
 * the same idea and report only real transitions.
 */
#include "Quarn/Core/Value.h"

#include <gtest/gtest.h>

#include <cmath>

#include "Quarn/Core/Capture.h"
#include "Quarn/Core/Enable.h"
#include "Tests/Support/Cloneable.h"
#include "Tests/Support/EventCounter.h"

namespace Quarn::Core {
namespace {

using Testing::CCloneable;
using Testing::CEventCounter;

TEST(Value, NotifiesAfterStoringADifferentNumberOrANaN) {
    TValue<float> value(0.5f);
    std::vector<float> seen;
    const CScopedListener listener(value.GetValueChangedEvent(), [&] { seen.push_back(value.GetValue()); });
    // 0.5 is already stored and -0.0 equals 0.0, so neither notifies. NaN differs even from
    // itself, so both writes of it do, which makes three.
    for (const float number : {0.5f, 0.0f, -0.0f, NAN, NAN}) value.SetValue(number);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], 0.0f);
    EXPECT_TRUE(std::isnan(seen[2]));
}

TEST(Value, TellsANullTextFromAnEmptyOneAndKeepsACopy) {
    TValueFactory<const char*> value;
    CEventCounter changes(value.GetValueChangedEvent());
    // Null is what a new value already holds, and repeating a text is no change either, so the
    // three writes give one notification.
    value.SetValue(nullptr);
    EXPECT_EQ(value.CreateValue(), nullptr);
    value.SetValue("");
    value.SetValue("");
    EXPECT_EQ(changes.TakeCount(), 1);

    char text[] = "abc";
    value.SetValue(text);
    text[2] = '!';
    // The argument points into the stored text, which must be copied before it is released. The
    // result also shows that the edit of the local array did not get through.
    value.SetValue(value.GetValue() + 1);
    EXPECT_STREQ(value.CreateValue().get(), "bc");
    EXPECT_EQ(changes.TakeCount(), 2);
}

TEST(Value, ClonesAnObjectAndNotifiesEveryTime) {
    CCloneable original{7};
    TValueFactory<const CCloneable&> value;
    const CEventCounter changes(value.GetValueChangedEvent());
    value.SetValue(original);
    original.value = 8;
    // The value is given its own object, so the new clone has to be made before the old one is
    // deleted. One clone and the original remain.
    value.SetValue(value.GetValue());
    EXPECT_EQ(changes.GetCount(), 2);
    EXPECT_EQ(value.CreateValue()->value, 7);
    EXPECT_EQ(original.CountAlive(), 2);
}

TEST(Capture, DoesNotNest) {
    CCapture gesture;
    const CEventCounter captures(gesture.GetCaptureEvent());
    const CEventCounter releases(gesture.GetReleaseEvent());
    // A release without a capture is ignored, and so is the second capture; a single release then
    // ends the gesture.
    gesture.Release();
    gesture.Capture();
    gesture.Capture();
    EXPECT_TRUE(gesture.IsCaptured());
    gesture.Release();
    EXPECT_FALSE(gesture.IsCaptured());
    EXPECT_EQ(captures.GetCount(), 1);
    EXPECT_EQ(releases.GetCount(), 1);
}

TEST(Enable, StartsEnabledAndNotifiesOnlyOfChanges) {
    CEnable state;
    const CEventCounter changes(state.GetEnableChangedEvent());
    // The state starts enabled, so only the first false is a change.
    for (const bool enable : {true, false, false}) state.Enable(enable);
    EXPECT_FALSE(state.IsEnabled());
    EXPECT_EQ(changes.GetCount(), 1);
}

}  // namespace
}  // namespace Quarn::Core
