/*
 * Writes and reads targets through wrappers built from a description, a getter and a setter, and
 * compares what reaches the target with what the wrapper reports. A target without events leaves
 * the reporting to the wrapper; one with events is captured through callbacks, and its own events
 * are passed on. The gesture log spells a capture as "[", a changed value as "v" and a release as
 * "]".
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Quarn/Core/Align.h"
#include "Quarn/DataModel/CaptureText.h"
#include "Quarn/DataModel/CaptureValueWrapper.h"
#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"

namespace Quarn::DataModel {
namespace {

using Core::Align::EHAlign;
using Testing::CGestureLog;

Objects::CParamInfo Description() { return {"Property", 0, Objects::EParamType::Float, 1, 0.5f}; }

template <class T>
std::unique_ptr<IParamWrapper> Wrap(Core::TValue<T>& target) {
    return CreateWrapper(target, Description(), &Core::TIConstValue<T>::GetValue, &Core::TIValue<T>::SetValue);
}

// Reads the target itself and not the wrapper, so a conversion back to float cannot hide what was
// stored.
template <class T>
T Written(float value) {
    Core::TValue<T> target;
    Wrap(target)->SetValue(value);
    return target.GetValue();
}

// The callbacks hold the target by reference, so it must outlive the wrapper.
std::unique_ptr<IParamWrapper> WrapWithEvents(IParam& target) {
    return CreateWrapper(target, Description(), &IParam::GetValue, &IParam::SetValue,
                         {&target.GetValueChangedEvent(), &target.GetCaptureEvent(), &target.GetReleaseEvent()},
                         {[&target] { target.Capture(); }, [&target] { target.Release(); }});
}

TEST(CaptureValueWrapper, ConvertsWritesWithoutClamping) {
    EXPECT_EQ(Written<int>(2.9f), 2);
    EXPECT_EQ(Written<int>(-2.9f), -2);
    // 2147483648 is one above INT_MAX. A plain cast of it to int, or of NaN, is undefined, so the
    // wrapper has to saturate the first and turn the second into 0.
    EXPECT_EQ(Written<int>(2147483648.0f), INT_MAX);
    EXPECT_EQ(Written<int>(NAN), 0);
    EXPECT_TRUE(Written<bool>(0.5f));
    // NaN differs from zero and counts as true, while -0.0 equals zero and counts as false.
    EXPECT_TRUE(Written<bool>(NAN));
    EXPECT_FALSE(Written<bool>(-0.0f));
    EXPECT_EQ(Written<double>(7.25f), 7.25);
    EXPECT_EQ(Written<EHAlign>(2.7f), EHAlign::Right);
}

TEST(CaptureValueWrapper, AnEnumerationMayBeWrittenAsAnInteger) {
    EHAlign align = EHAlign::Left;
    const auto wrapper = CreateWrapper(
        align, Description(), [](EHAlign target) { return target; },
        [](EHAlign& target, int code) { target = static_cast<EHAlign>(code); });
    wrapper->SetValue(1.9f);
    EXPECT_EQ(wrapper->GetValue(), 1);
}

TEST(CaptureValueWrapper, ReportsForATargetWithoutEvents) {
    Core::TValue<int> target;
    const auto wrapper = Wrap(target);
    CGestureLog log(*wrapper);
    wrapper->Capture();
    wrapper->Capture();
    EXPECT_TRUE(wrapper->IsCaptured());
    wrapper->SetValue(0);
    wrapper->SetValue(0);
    wrapper->Release();
    wrapper->Release();
    // Two nested captures show as one gesture, but the second write of 0 is reported although it
    // changes nothing.
    EXPECT_EQ(log.Take(), "[vv]");
}

TEST(CaptureValueWrapper, LeavesTheReportingToATargetWithEvents) {
    Testing::CTestParam target;
    const auto wrapper = WrapWithEvents(target);
    CGestureLog log(*wrapper);
    wrapper->Capture();
    EXPECT_TRUE(target.IsCaptured());
    EXPECT_TRUE(wrapper->IsCaptured());
    wrapper->SetValue(0);
    wrapper->SetValue(1);
    wrapper->Release();
    // One of the two writes is reported: here the target's own event decides, not the call to the
    // wrapper.
    EXPECT_EQ(log.Take(), "[v]");

    target.Capture();
    target.SetValue(0.25f);
    EXPECT_EQ(log.Take(), "[v");
    EXPECT_EQ(wrapper->GetValue(), 0.25f);
}

TEST(CaptureValueWrapper, DisconnectedItReadsItsDefaultAndLeavesTheTargetAlone) {
    Testing::CTestParam target;
    const auto wrapper = WrapWithEvents(target);
    wrapper->Capture();
    // The log starts after the capture, so a release announced by Disconnect would show as a lone
    // "]".
    CGestureLog log(*wrapper);
    wrapper->Disconnect();
    EXPECT_FALSE(wrapper->IsCaptured());
    target.Release();
    target.SetValue(1);
    EXPECT_EQ(log.Take(), "");

    wrapper->Capture();
    wrapper->SetValue(0);
    // The wrapper still reports its own gesture, but the written 0 goes nowhere: it reads the
    // default of 0.5 and the target keeps 1.
    EXPECT_EQ(log.Take(), "[v");
    EXPECT_EQ(wrapper->GetValue(), 0.5f);
    EXPECT_EQ(target.GetValue(), 1);
    EXPECT_FALSE(target.IsCaptured());
}

TEST(ConstCaptureValueWrapper, ShowsANumberOrAText) {
    const Core::TValue<bool> flag(true);
    EXPECT_EQ(CreateConstWrapper(flag, Description(), &Core::TValue<bool>::GetValue)->GetValue(), 1);

    const CCaptureText text("driver");
    Objects::CStringInfo description;
    description.SetDefault("none");
    const auto wrapper = CreateConstWrapper(text, description, &IConstText::GetValue);
    EXPECT_STREQ(wrapper->GetValue(), "driver");
    wrapper->Disconnect();
    EXPECT_STREQ(wrapper->GetValue(), "none");
}

}  // namespace
}  // namespace Quarn::DataModel
