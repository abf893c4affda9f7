/*
 * Drives three native controls inside a host window and checks when they write to their parameter.
 * A CGestureLog turns the parameter's events into text: [ begins a gesture, v is a write and ]
 * ends the gesture.
 */
#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"

#include <gtest/gtest.h>

#include "Tests/Support/GestureLog.h"
#include "Tests/Support/Params.h"
#include "Tests/Support/Windows.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using namespace Testing;

TEST(ParamCheckBox, IsTickedAboveTheMiddleAndWritesInOneGesture) {
    CTestParam param(0, 10, 6);
    const CHostWindow host;
    CGUISysParamCheckBox box(param);
    ASSERT_TRUE(box.Create(host.GetWidget()));
    EXPECT_TRUE(box.IsChecked());
    // Exactly the middle of 0 to 10 counts as unticked, so the first click below writes 10 and the
    // second 0.
    param.SetValue(5);
    EXPECT_FALSE(box.IsChecked());

    CGestureLog log(param);
    box.Click();
    EXPECT_EQ(param.GetValue(), 10);
    box.Click();
    EXPECT_EQ(param.GetValue(), 0);
    EXPECT_EQ(log.Take(), "[v][v]");
}

TEST(ParamDropDownList, WritesEachChangeOfSelectionInAGestureOfItsOwn) {
    CTestParam param(0, 12);
    param.EditInfo().SetType(Objects::EParamType::Integer);
    const CHostWindow host;
    CGUISysParamDropDownList list(param);
    list.SetSize({80, 100});
    ASSERT_TRUE(list.Create(host.GetWidget()));
    // Thirteen items, one for each whole number from 0 to 12, make the index of an item equal to
    // its value.
    for (int item = 0; item <= 12; ++item) list.AddItem("item");
    param.SetValue(7);
    EXPECT_EQ(list.GetSelection(), 7);

    CGestureLog log(param);
    list.SetFocus(true);
    SendMessageA(list.GetHandle(), CB_SHOWDROPDOWN, TRUE, 0);
    PressKey(list.GetHandle(), VK_DOWN);
    PressKey(list.GetHandle(), VK_F4);
    EXPECT_EQ(param.GetValue(), 8);
    EXPECT_EQ(log.Take(), "[v]");
}

TEST(ParamTextEditBox, WritesWhenTheFocusLeavesAndShowsTheParameterAgain) {
    CTestParam param(0, 100);
    CGestureLog log(param);
    const CHostWindow host;
    CGUISysParamTextEditBox box(param);
    ASSERT_TRUE(box.Create(host.GetWidget()));
    box.SetFocus(true);
    box.SelectAll();
    TypeText(box.GetHandle(), "150");
    // Typed text stays in the box until the focus goes; only then is 150 cut to the maximum of 100
    // and written.
    EXPECT_EQ(param.GetValue(), 0);
    box.SetFocus(false);
    EXPECT_STREQ(box.GetText().GetString(), "100.00 ");
    EXPECT_EQ(log.Take(), "[v]");
}

}  // namespace
}  // namespace Quarn::DataModel::GUIWidgets
