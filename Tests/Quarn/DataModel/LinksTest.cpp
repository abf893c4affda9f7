/*
 * Tests the objects that tie parameters, strings and curves together: one-way links with one or
 * several sources, two-way connections, and an animation that glides its target to a value. Each
 * test joins sources to targets, changes one side and checks both the values and the gestures that
 * arrive on the other. In the gesture logs "[" is a capture, "v" a change and "]" a release. A
 * rule common to many tests is that a link releases what it captured itself and leaves alone what
 * someone else holds.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Quarn/DataModel/Links/MultipleLinks.h"
#include "Quarn/DataModel/Links/ParamAnimation.h"
#include "Quarn/DataModel/Links/ParamConnection.h"
#include "Quarn/DataModel/Links/SingleLinks.h"
#include "Quarn/DataModel/Objects/CaptureFunction.h"
#include "Quarn/DataModel/Objects/CaptureString.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/Math/ResponseCurves.h"
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/ManualTimerProvider.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel::Objects {
namespace {

using Testing::CGestureLog;
using Testing::CTestParam;

template <class Link, class Source, class Target>
void Connect(Link& link, Source& source, Target& target) {
    // Enabled first, so that the link carries the value over as soon as both ends are known.
    link.Enable(true);
    link.SetSource(&source);
    link.SetTarget(&target);
}

// Chosen over the template for a connection, whose two sides have setters of their own.
void Connect(CCaptureParamConnection& connection, CTestParam& first, CTestParam& second) {
    connection.Enable(true);
    connection.SetFirstParam(&first);
    connection.SetSecondParam(&second);
}

TEST(ParamLink, MapsThroughItsOptions) {
    // The source runs from 0 to 40 and the target from 10 to 20. Plain, 35 is clamped to 20;
    // reversed, 12 becomes 10 + 20 - 12 = 18. Normalized, 10 is a quarter of the way, so 10 + 0.25
    // * 10 = 12.5, or 17.5 reversed. Under the square curve 20 is 0.5, squared 0.25, and again
    // 12.5.
    const struct {
        bool normalized, reverse;
        int curve;
        float source, expected;
    } cases[] = {{false, false, Math::kResponseLinear, 12, 12}, {false, false, Math::kResponseLinear, 35, 20},
                 {false, true, Math::kResponseLinear, 12, 18},  {true, false, Math::kResponseLinear, 10, 12.5},
                 {true, true, Math::kResponseLinear, 10, 17.5}, {true, false, Math::kResponseSquare, 20, 12.5}};
    for (const auto& row : cases) {
        CTestParam source(0, 40, row.source), target(10, 20, 10);
        CCaptureParamLink link;
        Connect(link, source, target);
        link.Enable(false);
        link.SetNormalized(row.normalized);
        link.SetReverse(row.reverse);
        link.SetResponseCurveType(row.curve);
        EXPECT_EQ(target.GetValue(), row.expected) << "row " << &row - cases;
    }
}

TEST(ParamLink, MovesByDifferencesAndOnlyOnModificationWhenAsked) {
    CTestParam source(0, 1, 0.25), moved(0, 1, 0.5), triggered(0, 1, 1);
    CCaptureParamLink difference, onModify;
    // Both modes are set before their link becomes active; otherwise the connection itself would
    // already overwrite the target.
    difference.SetDiffMode(true);
    onModify.SetTriggerOnModify(true);
    difference.SetSource(&source);
    difference.SetTarget(&moved);
    difference.Enable(true);
    Connect(onModify, source, triggered);
    EXPECT_EQ(moved.GetValue(), 0.5);
    EXPECT_EQ(triggered.GetValue(), 1);

    // The source moves by 0.25, so the difference link adds that to 0.5, while the other link
    // copies the new value.
    source.SetValue(0.5);
    EXPECT_EQ(moved.GetValue(), 0.75);
    EXPECT_EQ(triggered.GetValue(), 0.5);
    // Leaving difference mode brings the target to the source's value at once.
    difference.SetDiffMode(false);
    EXPECT_EQ(moved.GetValue(), 0.5);
}

TEST(ParamLink, NeverLeavesItsTargetCaptured) {
    CTestParam source(0, 1, 1), target;
    CGestureLog log(target);
    CCaptureParamLink link(&source);
    link.SetTarget(&target);
    // The gesture begins before the link is enabled, so enabling has to pass on the capture as
    // well as the value.
    source.Capture();
    link.Enable(true);
    EXPECT_EQ(log.Take(), "[v");

    // A paused link passes no value, hence no "v", but the target must still be released by the
    // time the link is disabled.
    link.SetPaused(true);
    source.SetValue(0.5);
    link.Enable(false);
    EXPECT_EQ(log.Take(), "]");

    link.Enable(true);
    link.SetPaused(false);
    // Resuming gave "[v" with the 0.5 missed during the pause. Disconnecting adds the release, and
    // the following change of the source no longer arrives.
    link.Disconnect();
    source.SetValue(0);
    EXPECT_EQ(log.Take(), "[v]");
}

TEST(Links, NoLongerFollowTheirSourceWhenTheirDestructionReleasesTheTarget) {
    CTestParam source(0, 1, 1), target;
    // Imitates a control that springs back when released: the release of the target changes the
    // source while the link is being destroyed.
    const Core::CScopedListener springBack(target.GetReleaseEvent(), [&] { source.SetValue(0); });
    source.Capture();
    {
        CCaptureParamLink link(&source);
        link.SetTarget(&target);
        link.Enable(true);
    }
    EXPECT_EQ(source.GetValue(), 0);

    // The source is still captured from above, so this link captures the target as well and
    // releases it in its destructor.
    source.SetValue(0.5);
    {
        CMultipleCaptureParamLink link;
        link.AddSource(&source);
        link.AddTarget(&target);
        link.Enable(true);
    }
    EXPECT_EQ(source.GetValue(), 0);
    // A link that still listened during its destruction would have carried the 0 over to the
    // target.
    EXPECT_EQ(target.GetValue(), 0.5);
}

TEST(ParamLink, LeavesATargetThatSomebodyElseHoldsToThem) {
    // Two links that drive each other, as a skin joins two parameters both ways.
    CTestParam held, other;
    CCaptureParamLink there, back;
    Connect(there, held, other);
    Connect(back, other, held);
    // The capture travels to the other parameter and back to this one, which the second link finds
    // already held.
    held.Capture();
    // Pausing and resuming drops and retakes the captures made by the links. The user's own
    // capture must come through this untouched.
    for (CCaptureParamLink* link : {&there, &back}) {
        link->SetPaused(true);
        link->SetPaused(false);
    }
    EXPECT_TRUE(held.IsCaptured());
    EXPECT_TRUE(other.IsCaptured());

    back.Enable(false);
    EXPECT_TRUE(held.IsCaptured());
    held.Release();
    EXPECT_FALSE(other.IsCaptured());
}

TEST(ParamLink, CutsOffACycleThatNeverSettles) {
    // The ranges reach 1e9, so clamping cannot bring the cycle to rest near the starting value.
    CTestParam a(0, 1e9), b(0, 1e9);
    // Two links lead the same way, so each round trip branches. A limit on depth alone would allow
    // 2, 4, 8 and so on transfers, up to 2 to the power of the depth.
    CCaptureParamLink there[2], back;
    for (auto& link : there) {
        link.SetResponseCurve(BuildFunction("x + 1", "x"));
        Connect(link, a, b);
    }
    Connect(back, b, a);
    a.SetValue(1e6);
    // Each round adds 1, so the tolerance also bounds the number of rounds before the cut.
    EXPECT_NEAR(b.GetValue(), 1e6, 1000);
}

TEST(SingleLinks, CarryTextsAndCurves) {
    CCaptureParam gain(CParamInfo("Gain", -6, EParamType::Float, 6, 1.5, "dB"));
    CCaptureString text, copy;
    CCaptureParamToStringLink toText;
    CCaptureStringLink toCopy;
    Connect(toText, gain, text);
    Connect(toCopy, text, copy);
    // The text has passed through both links: the parameter starts at its default of 1.5 and is
    // written out with its unit.
    EXPECT_STREQ(copy.GetValue(), "1.50 dB");
    // A new pattern takes effect at once, without a change of the parameter. The unit is gone
    // because the pattern does not ask for it.
    toText.GetConverter().SetText("{name}: {text_value}");
    EXPECT_STREQ(copy.GetValue(), "Gain: 1.50");

    CCaptureCurve from, to;
    CCaptureCurveLink curves;
    Connect(curves, from, to);
    from.SetValue(Math::CConstantFunction(7));
    EXPECT_EQ(to.GetValue().GetValue(0), 7);
}

TEST(MuxFunctions, ComparisonsFailOnNaNAndHoldForOneValue) {
    const float undefined[] = {1, NAN};
    // Comparing 1 with NaN is false, so the sequence does not count as non-decreasing.
    EXPECT_EQ(MuxNonDecreasing(undefined), 0);
    EXPECT_EQ(MuxAllEqual(std::span(undefined, 1)), 1);
}

TEST(MultipleParamLink, CombinesNormalizedSources) {
    CTestParam a(0, 10, 5), b(0, 10, 10), target(-1, 1);
    CMultipleCaptureParamLink link;
    link.Enable(true);
    link.AddTarget(&target);
    link.AddSource(&a);
    link.AddSource(&b);
    link.SetNormalized(true);
    // The sources are at 0.5 and 1 of their ranges, so the mean is 0.75, and -1 + 0.75 * 2 = 0.5.
    // Reversed, it is 0.25 and gives -0.5.
    link.SetMuxFunction(MuxMean);
    EXPECT_EQ(target.GetValue(), 0.5);
    link.SetReverse(true);
    EXPECT_EQ(target.GetValue(), -0.5);
}

TEST(MultipleParamLink, MakesRadioButtonsOfItsOwnSources) {
    CTestParam a(0, 1, 1), b;
    CGestureLog log(a);
    CMultipleCaptureParamLink link;
    link.SetReverse(true);
    link.SetTriggerMinimum(0.5);
    // Each button is both source and target. The link must not write a button's value back to that
    // same button, or pressing it would switch it off.
    for (CTestParam* button : {&a, &b}) {
        link.AddSource(button);
        link.AddTarget(button);
    }
    link.Enable(true);
    EXPECT_EQ(a.GetValue(), 1);

    b.Capture();
    // 1 reaches the trigger minimum of 0.5, and its reverse, 0, goes to the other button.
    b.SetValue(1);
    EXPECT_EQ(a.GetValue(), 0);
    EXPECT_EQ(b.GetValue(), 1);
    // Below the trigger minimum, so nothing is sent; otherwise the log would show a second "v".
    b.SetValue(0.25);
    link.SetPaused(true);
    link.Disconnect();
    EXPECT_EQ(log.Take(), "[v]");
}

TEST(MultipleParamLink, ReleasesOnlyWhatItCapturedItself) {
    CTestParam pressed, other, heldElsewhere;
    CGestureLog log(other);
    CMultipleCaptureParamLink link;
    for (CTestParam* button : {&pressed, &other}) {
        link.AddSource(button);
        link.AddTarget(button);
    }
    // Held before the link sees it, so the link must neither count this capture as its own nor
    // release it.
    heldElsewhere.Capture();
    link.AddTarget(&heldElsewhere);
    link.Enable(true);
    pressed.Capture();
    link.SetPaused(true);
    link.SetPaused(false);
    EXPECT_TRUE(pressed.IsCaptured());
    // Captured with the pressed button, released by the pause and captured again on resuming. No
    // "v" appears because the values are equal.
    EXPECT_EQ(log.Take(), "[][");

    link.Enable(false);
    link.Enable(true);
    // Disabling, enabling and disconnecting give "]", "[" and "]" on the button that the link
    // captured itself.
    link.Disconnect();
    EXPECT_TRUE(pressed.IsCaptured());
    EXPECT_TRUE(heldElsewhere.IsCaptured());
    EXPECT_EQ(log.Take(), "][]");
}

TEST(MultipleLinks, JoinStringsAndSubtractCurves) {
    CCaptureString texts[3], joined;
    CCaptureCurve curves[3], difference;
    CMultipleCaptureStringLink textLink;
    CMultipleCaptureCurveLink curveLink;
    textLink.Enable(true);
    curveLink.Enable(true);
    textLink.AddTarget(&joined);
    curveLink.AddTarget(&difference);
    for (int i = 0; i < 3; ++i) {
        textLink.AddSource(&texts[i]);
        curveLink.AddSource(&curves[i]);
    }
    texts[0].SetValue("a");
    texts[2].SetValue("c");
    textLink.SetSeparator(", ");
    // The empty second text keeps its place, so two separators follow each other.
    EXPECT_STREQ(joined.GetValue(), "a, , c");

    curves[0].SetValue(Math::CConstantFunction(10));
    // The curves left alone return their argument, so at 2 the default operation adds 10 + 2 + 2.
    // The difference is 10 - 2 - 2 = 6.
    EXPECT_EQ(difference.GetValue().GetValue(2), 14);
    curveLink.SetOperation(Math::TFunctionsOperation<&Math::FunctionsLibrary::Difference>());
    EXPECT_EQ(difference.GetValue().GetValue(2), 6);
}

// Time moves only through Advance, so a glide can be stopped at an exact point. The animator is
// declared last, and therefore destroyed before the target and the timers that it uses.
struct ParamAnimation : testing::Test {
    ParamAnimation() { animator.Connect(&target); }

    Testing::CManualClock clock;
    Testing::CManualTimerProvider timers{clock};
    CTestParam target;
    CCaptureParamAnimation animator{timers};
};

TEST_F(ParamAnimation, GlidesAndReleasesAtTheEnd) {
    animator.SetRefreshTime(25);
    animator.Capture();
    // The goal is clamped to the target's maximum, so GetValue reports 1 at once while the target
    // is still on its way.
    animator.SetValue(5);
    // Releasing the animator does not release the target, which stays captured until the glide
    // ends after 250.
    animator.Release();
    timers.Advance(125);
    EXPECT_EQ(animator.GetValue(), 1);
    EXPECT_FLOAT_EQ(target.GetValue(), 0.5);
    EXPECT_TRUE(target.IsCaptured());
    timers.Advance(125);
    EXPECT_EQ(target.GetValue(), 1);
    EXPECT_FALSE(target.IsCaptured());

    // The last step must set the goal itself. Adding the whole distance to the start would give 0,
    // since 1e-9 - 1 rounds to -1 in float.
    animator.SetValue(1e-9f);
    timers.Advance(250);
    EXPECT_EQ(target.GetValue(), 1e-9f);
}

TEST_F(ParamAnimation, ReleasesWheneverItGoesIdle) {
    CGestureLog log(target);
    animator.Capture();
    animator.Release();
    EXPECT_EQ(log.Take(), "[]");

    animator.Capture();
    animator.SetValue(1);
    animator.Release();
    // A change from outside cancels the glide: the animator adopts the value and lets go of the
    // target.
    target.SetValue(0.4f);
    EXPECT_EQ(animator.GetValue(), 0.4f);
    EXPECT_FALSE(target.IsCaptured());
    log.Take();
    // Long enough for a whole glide, so a timer left running would show up in the log.
    timers.Advance(300);
    EXPECT_EQ(log.Take(), "");

    animator.Capture();
    animator.SetValue(1);
    // No time has passed since the glide began, so the log holds a capture and a release but no
    // value.
    animator.Disconnect();
    EXPECT_EQ(log.Take(), "[]");
}

TEST_F(ParamAnimation, JumpsWhileDisabledAndShowsTheTargetsDescriptor) {
    target.EditInfo().SetMax(3);
    animator.Enable(false);
    animator.SetDuration(100);
    animator.SetValue(2);
    EXPECT_EQ(target.GetValue(), 2);
    animator.Enable(true);
    animator.SetValue(0);
    // Half of the duration of 100, so the target is halfway between 2 and 0.
    timers.Advance(50);
    EXPECT_FLOAT_EQ(target.GetValue(), 1);
}

TEST(ParamConnection, PushesAClampedValueBackOnlyUnderTheConstraint) {
    for (const bool constraint : {false, true}) {
        CTestParam first, second(0, 0.5, 0.5);
        CCaptureParamConnection connection;
        connection.SetConstraint(constraint);
        Connect(connection, first, second);
        // The second value matters: the other side is already at its limit of 0.5 and does not
        // change, yet the first must be pulled back again.
        for (const float value : {0.8f, 0.9f}) {
            first.SetValue(value);
            EXPECT_EQ(first.GetValue(), constraint ? 0.5f : value);
            EXPECT_EQ(second.GetValue(), 0.5);
        }
    }
}

TEST(ParamConnection, MapsBackByTheInverseOfTheWayThere) {
    CTestParam first, second(0, 8);
    CCaptureParamConnection connection;
    connection.SetConstraint(true);
    connection.SetNormalized(true);
    connection.SetResponseCurveType(Math::kResponseSquare);
    Connect(connection, first, second);
    // The square of 0.5 is 0.25, and 0.25 * 8 = 2. The way back takes the root, so the constraint
    // leaves the first side at 0.5.
    first.SetValue(0.5);
    EXPECT_EQ(first.GetValue(), 0.5);
    EXPECT_EQ(second.GetValue(), 2);

    // The reversal comes after the curve: (1 - 0.25) * 8 = 6. Reversing first would give 2 again.
    connection.SetReverse(true);
    EXPECT_EQ(first.GetValue(), 0.5);
    EXPECT_EQ(second.GetValue(), 6);
    // The way back undoes the steps in opposite order: 7.5 / 8 = 0.9375, reversed 0.0625, and its
    // root is 0.25.
    second.SetValue(7.5);
    EXPECT_EQ(first.GetValue(), 0.25);
    first.SetValue(NAN);
    EXPECT_TRUE(std::isnan(second.GetValue()));
}

TEST(ParamConnection, CarriesDifferencesOneWayAndGesturesEvenWhilePaused) {
    CTestParam first(0, 1, 0.25), second(0, 1, 0.5);
    CGestureLog log(first);
    CCaptureParamConnection connection;
    connection.SetDiffMode(true);
    Connect(connection, first, second);
    // The step of 0.25 is added to the first side and must not return, or the second would move on
    // to 1.
    second.SetValue(0.75);
    EXPECT_EQ(first.GetValue(), 0.5);
    EXPECT_EQ(second.GetValue(), 0.75);

    connection.SetPaused(true);
    second.Capture();
    // The pause stops this value but not the capture before it. Disconnecting then releases the
    // first side, so the log reads "v[]".
    second.SetValue(1);
    connection.Disconnect();
    EXPECT_EQ(log.Take(), "v[]");
}

TEST(ParamConnection, KeepsWhatTheUserHoldsAndCapturesItsMirrorAgainOnResuming) {
    // Run once for each side, because the connection has to work the same in both directions.
    for (const bool holdFirst : {true, false}) {
        CTestParam first, second;
        CTestParam& held = holdFirst ? first : second;
        CTestParam& mirror = holdFirst ? second : first;
        CGestureLog log(mirror);
        CCaptureParamConnection connection;
        Connect(connection, first, second);
        held.Capture();
        // The pause releases the mirror and resuming captures it again, as the held side is still
        // in its gesture.
        connection.SetPaused(true);
        connection.SetPaused(false);
        EXPECT_TRUE(held.IsCaptured()) << holdFirst;
        EXPECT_EQ(log.Take(), "[][") << holdFirst;

        connection.Enable(false);
        EXPECT_TRUE(held.IsCaptured()) << holdFirst;
        connection.Enable(true);
        held.Release();
        EXPECT_EQ(log.Take(), "][]") << holdFirst;
    }
}

TEST(ParamConnection, NeverReleasesASideThatWasHeldBeforeIt) {
    CTestParam first, second;
    // Both sides are captured before the connection exists, so it owns neither capture and has
    // nothing to release.
    first.Capture();
    second.Capture();
    CCaptureParamConnection connection;
    Connect(connection, first, second);
    connection.Disconnect();
    EXPECT_TRUE(first.IsCaptured());
    EXPECT_TRUE(second.IsCaptured());
}

}  // namespace
}  // namespace Quarn::DataModel::Objects
