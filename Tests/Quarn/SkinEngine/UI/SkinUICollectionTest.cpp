/*
 * Loads skins that hold COLLECTION elements, changes the item counts through the model or by
 * dragging a fader, and checks what the window then shows. Pictures are read with GetSquares,
 * which gives a colour letter for each ten-pixel square, a dot where nothing is painted and a
 * slash between rows. The SkinUICollection cases run for both values of a Boolean parameter and
 * look at the place and the windows of items. The SkinUIItem cases look at undo steps, the error
 * box and the budget that limits what items may cost.
 */
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/ModalDriver.h"

namespace Quarn::Testing {
namespace {

using SkinUICollection = CLightModesTest;
INSTANTIATE_TEST_SUITE_P(LightMode, SkinUICollection, testing::Bool());

TEST_P(SkinUICollection, KeepsItsItemsWhereItsElementStood) {
    ASSERT_TRUE(LoadBody("layout_type='row' text_color='#FFFFFF'", R"(
        <BOX/>
        <COLLECTION id="a" count="1">
          <R/><COLLECTION id="$item_id$.inner" count="1"><G/></COLLECTION>
        </COLLECTION>
        <FOREACH collection_id="a"><B/></FOREACH>
        <BOX/>)",
                         {"a.count", "a[0].inner.count"}));
    // The letters follow the order of the elements: the first BOX, then R and G of the one item,
    // then the B that FOREACH makes for it, then the last BOX.
    EXPECT_EQ(GetSquares(), "WRGBW");
    SetValue("a[0].inner.count", 2);
    SetValue("a.count", 2);
    // Only the first item has an inner count of 2, so it gives RGG while the new second item
    // starts with the skin's inner count of 1 and gives RG.
    EXPECT_EQ(GetSquares(), "WRGGRGBBW");
    SetValue("a.count", 1);
    SetValue("a[0].inner.count", 0);
    SetValue("a.count", 2);
    // The first item outlived the change and keeps its inner count of 0, which leaves a lone R.
    // The second was removed and made again, so its inner count is back at 1.
    EXPECT_EQ(GetSquares(), "WRRGBBW");
    SetValue("a.count", 0);
    EXPECT_EQ(GetSquares(), "WW");
    // With a count of 0 the first item went too, so its inner count is 1 again and not the 0 that
    // was set above.
    SetValue("a.count", 1);
    EXPECT_EQ(GetSquares(), "WRGBW");
}

TEST_P(SkinUICollection, AddsAndRemovesTheRowsOfATable) {
    ASSERT_TRUE(LoadBody("", R"(
        <TABLE v_spacing="10">
          <COLLECTION id="rows" count="2"><TABLE_ROW><R/><G/></TABLE_ROW></COLLECTION>
          <TABLE_ROW><COLLECTION id="cells"><G/></COLLECTION><B/></TABLE_ROW>
        </TABLE>)",
                         {"rows.count", "cells.count"}));
    // The collection of cells has no count and starts empty, so the last row holds only B. The
    // rows of dots are the vertical spacing of 10.
    EXPECT_EQ(GetSquares(), "RG/../RG/../B.");
    SetValue("rows.count", 0);
    SetValue("cells.count", 2);
    EXPECT_EQ(GetSquares(), "GGB");
    SetValue("rows.count", 1);
    // The last row now has three cells, so the table is three columns wide and the new row above
    // is padded with a dot.
    EXPECT_EQ(GetSquares(), "RG./.../GGB");
}

TEST_P(SkinUICollection, KeepsItsPlaceWhenAModelElementIsLinkedEarly) {
    ASSERT_TRUE(LoadBody("layout_type='row' text_color='#FFFFFF'", R"(
        <COLLECTION id="a" count="1"><R/></COLLECTION><BOX/>
        <ROW>
          <COLLECTION id="b" count="2"><G/></COLLECTION><MODEL/><COLLECTION id="c" count="1"><B/></COLLECTION>
          <MODEL/><BOX/>
        </ROW><BOX/>)",
                         {"b.count", "c.count"}));
    // MODEL draws nothing and takes no square, but it stands between the two collections, whose
    // items must still land on their own side of it.
    EXPECT_EQ(GetSquares(), "RWGGBWW");
    SetValue("b.count", 0);
    SetValue("c.count", 2);
    // The item of b comes back after c has grown, and must still stand before both items of c.
    SetValue("b.count", 1);
    EXPECT_EQ(GetSquares(), "RWGBBWW");

    ASSERT_TRUE(LoadBody("", R"(
        <TABLE>
          <COLLECTION id="rows" count="1"><TABLE_ROW><R/></TABLE_ROW></COLLECTION>
          <TABLE_ROW><G/><MODEL/><G/></TABLE_ROW><TABLE_ROW><B/></TABLE_ROW>
        </TABLE>)"));
    EXPECT_EQ(GetSquares(), "R./GG/B.");
}

TEST_P(SkinUICollection, OpensNoWindowForAnItemThatALinkRemovesDuringTheLoad) {
    ASSERT_TRUE(LoadBody("layout_type='row'", R"(
        <COLLECTION id="c" count="3"><R system_widget="true"/></COLLECTION><G/>
        <PARAM id="one" max="9" default="1"/><PARAM_LINK from="one" to="c.count"/>)"));
    EXPECT_EQ(GetSquares(), "RG");
    // With the parameter true, the widgets' windows lie one level deeper, under the first child of
    // the skin's window. With it false they are direct children, where one more window is counted
    // besides that of the single remaining item.
    const HWND parent = GetParam() ? GetChildWindows(window.GetHandle()).front() : window.GetHandle();
    EXPECT_EQ(GetChildWindows(parent).size(), GetParam() ? 1u : 2u);
}

TEST_P(SkinUICollection, PutsTheWindowOfALaterItemDirectlyAboveTheWidgetBeforeIt) {
    // Narrower windows lie further up, so that each one shows.
    ASSERT_TRUE(LoadBody("", R"(
        <LAYER_STACK>
          <B system_widget="true" width="30" h_align="left"/>
          <COLLECTION id="a"><R system_widget="true" width="20" h_align="left"/></COLLECTION>
          <G system_widget="true" h_align="left"/>
        </LAYER_STACK>)",
                         {"a.count"}));
    // From the left, G covers the first 10 pixels, R would cover up to 20 and B reaches 30. A new
    // R window above G would hide the G, and one below B would not show at all.
    EXPECT_EQ(GetSquares(), "GBB");
    for (const int count : {1, 0, 2}) {
        SetValue("a.count", static_cast<float>(count));
        EXPECT_EQ(GetSquares(), count ? "GRB" : "GBB") << count;
    }
}

using SkinUIItem = CSkinTest;

TEST_F(SkinUIItem, MayRemoveItselfUnderTheMouseAndStillMakesOneUndoStep) {
    ASSERT_TRUE(Load(R"(<SKIN layout_type="row" width="100" internal_h_align="left">
        <COLLECTION id="c" count="2" max_count="10" persistent="true"><FADER param_id="c.count" image="w.png"/></COLLECTION>
        </SKIN>)"));

    // The drag ends four pixels into the first fader and leaves four items. The fader being
    // dragged belongs to an item of the very collection that it resizes.
    mouse.Drag({2, 5}, {4, 5});
    EXPECT_EQ(GetSquares(), "WWWW......");
    EXPECT_EQ(history.steps, 1);

    // The fourth item starts at 30, so the drag ends one pixel into its fader and asks for one
    // item. That removes the item whose fader holds the mouse.
    mouse.Drag({35, 5}, {31, 5});
    EXPECT_EQ(GetSquares(), "W.........");
    // The steps are counted only once the content has let go of the mouse capture, which may need
    // messages to run first.
    ASSERT_TRUE(PumpUntil([this] { return !window.GetContent().IsCaptured(); }));
    EXPECT_EQ(history.steps, 2);
}

TEST_F(SkinUIItem, MakesNoUndoStepAndNoChangeOfADragThatItsBudgetRefuses) {
    ASSERT_TRUE(Load(R"(<SKIN layout_type="row" width="100" internal_h_align="left">
        <FADER param_id="c.count" image="w.png"/>
        <COLLECTION id="c" max_count="10" persistent="true">
            <REPEAT count="20000"><BOX/></REPEAT></COLLECTION>
        </SKIN>)"));
    int modifications = 0;
    // Declared after the counter that its lambda refers to, so the listener is destroyed first.
    const Core::CScopedListener modified(window.GetModifiedEvent(), [&] { ++modifications; });

    mouse.Drag({2, 5}, {6, 5});
    PumpMessages();
    EXPECT_EQ(GetValue("c.count"), 0);
    EXPECT_EQ(history.steps, 0);
    EXPECT_EQ(modifications, 0);
}

TEST_F(SkinUIItem, ReportsItsOwnErrorsAndSpoilsNoLaterSkin) {
    ASSERT_TRUE(
        Load("<SKIN><COLLECTION id='c'><TABLE_ROW/><FADER param_id='nothing'/></COLLECTION></SKIN>", {"c.count"}));

    // The answer is queued before ShowAll, because a modal box does not return until something
    // closes it.
    CModalDriver user;
    user.AnswerMessageBox(IDOK);
    SetValue("c.count", 1);
    window.GetReports().ShowAll(window.GetHandle());
    ASSERT_EQ(user.dialogs.size(), 1u);
    EXPECT_THAT(user.dialogs[0].text, testing::HasSubstr("Cannot TABLE_ROW element outside a TABLE element."));
    // The errors of the item belong to the skin before, so the next load reports success.
    EXPECT_TRUE(Load("<SKIN/>"));
}

TEST_F(SkinUIItem, ShowsTheErrorsOfAllItemsOfALoadOrOfAChangeInOneBox) {
    ASSERT_TRUE(Load("<SKIN><COLLECTION id='c' count='40'><TABLE_ROW/></COLLECTION><FADER param_id='c.count'/></SKIN>",
                     {"c.count"}));
    const auto countErrors = [](const std::string& text) {
        int count = 0;
        // Each message names TABLE_ROW once, so the number of matches is the number of errors.
        for (std::size_t at = text.find("TABLE_ROW"); at != std::string::npos; at = text.find("TABLE_ROW", at + 1)) {
            ++count;
        }
        return count;
    };

    CModalDriver user;
    user.AnswerMessageBox(IDOK);
    window.GetReports().ShowAll(window.GetHandle());
    ASSERT_EQ(user.dialogs.size(), 1u);
    EXPECT_EQ(user.dialogs[0].caption, "Skin Parsing Error");
    EXPECT_EQ(countErrors(user.dialogs[0].text), 40);

    user.AnswerMessageBox(IDOK);
    SetValue("c.count", 45);
    window.GetReports().ShowAll(window.GetHandle());
    ASSERT_EQ(user.dialogs.size(), 2u);
    // Growing from 40 to 45 makes five new items, and only their errors are in the second box.
    EXPECT_EQ(countErrors(user.dialogs[1].text), 5);
}

TEST_F(SkinUIItem, RefusesASkinWhoseItemsCostMoreThanItsSizeAllowsAndLoadsTheNext) {
    // The shapes reach the limit by a huge count, by a minimum count, and by nesting, where 200
    // times 200 makes 40000 items though neither count is large alone.
    const std::string cells = "<CELL/>";
    for (const std::string& shape : {
             "<COLLECTION id='c' count='2000000000'>" + cells + "</COLLECTION>",
             "<COLLECTION id='c' min_count='30000'>" + cells + "</COLLECTION>",
             "<COLLECTION id='a' count='200'><COLLECTION id='$item_id$.b' count='200'>" + cells +
                 "</COLLECTION></COLLECTION>",
         }) {
        EXPECT_FALSE(Load("<SKIN>" + shape + "</SKIN>")) << shape;
        EXPECT_THAT(window.problems, testing::Contains(testing::HasSubstr("collection items"))) << shape;
        // What a refused skin used up must not count against the next one, so 40 items load after
        // each refusal.
        EXPECT_TRUE(Load("<SKIN><COLLECTION id='c' count='40'>" + cells + "</COLLECTION></SKIN>", {"c.count"}));
        EXPECT_EQ(GetValue("c.count"), 40);
    }
}

TEST_F(SkinUIItem, ShowsNoReportOfAnItemThatItsBudgetCutShort) {
    ASSERT_TRUE(Load(
        "<SKIN><COLLECTION id='c'><TABLE_ROW/><REPEAT count='20000'><FADER param_id='nothing'/></REPEAT></COLLECTION>"
        "</SKIN>",
        {"c.count"}));
    CModalDriver user;
    // The item has an error of its own in TABLE_ROW, but its 20000 faders exceed the budget. The
    // count falls back to 0, and the reports gathered for the abandoned item are dropped with it.
    SetValue("c.count", 1);
    window.GetReports().ShowAll(window.GetHandle());
    EXPECT_EQ(GetValue("c.count"), 0);
    EXPECT_THAT(user.dialogs, testing::IsEmpty());
}

}  // namespace
}  // namespace Quarn::Testing
