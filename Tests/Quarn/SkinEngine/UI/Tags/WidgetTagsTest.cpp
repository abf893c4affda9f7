/*
 * Loads small skins around one kind of widget tag each, works them with a simulated mouse,
 * keyboard or menu, and checks parameter values, pictures and messages. Where a case needs an
 * object of its own, such as a curve that counts its reads, it calls PreParse, adds the object to
 * the model and then calls Open, in that order; otherwise Load does it all. Warnings and errors
 * are collected in window.problems, and mere information in window.notes. Many later cases bound
 * the work and memory of a widget that is far larger, or sampled far more finely, than its window
 * shows.
 */
#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"
#include "Quarn/DataModel/Objects/Action.h"
#include "Quarn/GUI/LightWidgets/RecursiveGraphics.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/GUI/Native/WidgetRegistry.h"
#include "Quarn/Graphics/DrawSurface.h"
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/BitmapFile.h"
#include "Tests/Support/Curves.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/ModalDriver.h"
#include "Tests/Support/Params.h"

#include <commctrl.h>
#include <psapi.h>

#include <set>

namespace Quarn::Testing {
namespace {

using Core::C2DSize;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Offers a row of widgets over three parameters and two curves, with images whose colours tell in
// a picture which frame or which part of a track is shown.
class WidgetTags : public CSkinTest {
protected:
    WidgetTags() {
        // Three frames of 10 x 10, red, green and blue from first to last, so a parameter from 0
        // to 1 shows red at 0, green at 0.5 and blue at 1.
        WriteStrip("rgb.png", 10, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
        WriteImage("track.png", {40, 10}, 0xFFFF0000);
        WriteImage("track_selected.png", {40, 10}, 0xFF00FF00);
    }

    /// A row of widgets, with the parameters p, q and r from 0 to 1, and a white text colour.
    testing::AssertionResult LoadRow(const std::string& widgets, std::initializer_list<const char*> wanted = {}) {
        // The curve "half" is 0.5 everywhere and "ramp" is y = x. Parameters without a default
        // start at 0 here, which the expected pictures rely on.
        return Load(R"(<SKIN layout_type="row" text_color="#FFFFFF">
            <PARAM id="p" max="1"/><PARAM id="q" max="1"/><PARAM id="r" max="1"/>
            <FORMULA_CURVE id="half" formula="0.5" x_max="1" y_max="1"/>
            <FORMULA_CURVE id="ramp" formula="x" x_max="1" y_max="1"/>)" +
                        widgets + "</SKIN>",
                    wanted);
    }
};

TEST_F(WidgetTags, GiveAKnobAPositionForEachFrameUnlessToldOtherwise) {
    ASSERT_TRUE(LoadRow(R"(
        <IMAGE_PARAM_KNOB param_id="p" image="rgb.png" images_count="3" pixel_range="100" orientation="horizontal"/>
        <IMAGE_PARAM_KNOB param_id="q" image="rgb.png" images_count="3" pixel_range="100" positions_count="11"/>
        <IMAGE_PARAM_METER param_id="p" image="rgb.png" images_count="3" reverse="true"/>
        <IMAGE_PARAM_METER param_id="p" image="w.png" images_count="0"/>
        <IMAGE_PARAM_METER param_id="p" image="track.png" images_count="4" image_orientation="horizontal"/>)"));
    // The third widget is reversed and shows the last frame at 0. The fifth cuts track.png, 40
    // pixels wide, into four frames side by side, so it takes one square.
    EXPECT_EQ(GetSquares(), "RRBWR");

    // 90 of 100 pixels would be 0.9, but three frames give three positions, and the nearest is 1.
    // The second knob has 11 positions, so its 40 pixels upward give exactly 0.4.
    mouse.Drag({5, 5}, {95, 5});
    mouse.Drag({15, 5}, {15, -35});
    EXPECT_FLOAT_EQ(GetValue("p"), 1);
    EXPECT_FLOAT_EQ(GetValue("q"), 0.4f);
    // The second knob still has only three frames: 0.4 lies nearest to the middle one, hence
    // green.
    EXPECT_EQ(GetSquares(), "BGRWR");
}

TEST_F(WidgetTags, ShowAndHitOnlyTheCurrentFrameOfAFilmStripInALargerWidget) {
    ASSERT_TRUE(LoadRow(R"(
        <IMAGE_PARAM_KNOB param_id="p" image="rgb.png" images_count="3" height="100%"/>
        <IMAGE_PARAM_METER param_id="q" image="rgb.png" images_count="3" height="100%"/>
        <IMAGE_PARAM_BUTTON param_id="r" image="rgb.png" images_count="3" height="100%"/>
        <CELL height="30"/>)"));
    // The cell makes the row 30 high. Each widget fills that height but shows a single frame of 10
    // pixels at its top, and not the neighbouring frames of the strip.
    EXPECT_EQ(GetSquares(), "RRR/.../...");

    // This point lies within the widget but below its frame, so the click must miss. The next one
    // hits the frame and steps the button from 0 to 0.5.
    mouse.Click({25, 15});
    EXPECT_EQ(GetValue("r"), 0);
    mouse.Click({25, 5});
    EXPECT_EQ(GetValue("r"), 0.5f);
    EXPECT_EQ(GetSquares(), "RRG/.../...");
}

TEST_F(WidgetTags, SizeASliderByItsImagesOrAttributesAndKeepItsPixelRange) {
    ASSERT_TRUE(LoadRow(R"(
        <IMAGE_PARAM_SLIDER param_id="p" orientation="horizontal" image="track.png" thumb_image="w.png" width="30"
                            margin_before="5" margin_after="5" pixel_range="100"/>
        <IMAGE_PARAM_LINEAR_METER param_id="p" orientation="horizontal" image="track.png"/>)"));
    // The slider is 30 wide by its attribute, not 40 as its track image is, and the meter takes
    // its 40 from the image.
    EXPECT_EQ(GetSquares(), "WRRRRRR");

    // The thumb's centre can travel only from 5 to 25, but pixel_range sets how far a drag counts:
    // 50 of 100 pixels give 0.5.
    mouse.Drag({5, 5}, {55, 5});
    EXPECT_FLOAT_EQ(GetValue("p"), 0.5f);
    // At 0.5 the thumb covers the middle square of the slider, with the selected track before it
    // and the plain one after it. The meter is green for its first 20 pixels.
    EXPECT_EQ(GetSquares(), "GWRGGRR");
}

TEST_F(WidgetTags, StepButtonsAndHoldSwitches) {
    ASSERT_TRUE(LoadRow(R"(
        <IMAGE_PARAM_BUTTON param_id="p" image="rgb.png" images_count="3"/>
        <INVISIBLE_PARAM_BUTTON param_id="q" positions_count="2" loop="false" width="10" height="10"/>
        <IMAGE_PARAM_TOGGLE_SWITCH id="s" param_id="r" image="w.png"/>)",
                        {"s.pushed"}));
    // Three positions that loop go 0.5, 1, 0, 0.5 in four clicks. The other button has two
    // positions and no loop, so it reaches 1 at the first click and stays there.
    for (int click = 0; click < 4; ++click) {
        mouse.Click({5, 5});
        mouse.Click({15, 5});
    }
    EXPECT_EQ(GetValue("p"), 0.5f);
    EXPECT_EQ(GetValue("q"), 1);

    mouse.MoveTo({25, 5});
    // The switch is pressed and released in two steps, because its parameter is 1 only while the
    // button is held.
    mouse.Press({25, 5});
    EXPECT_EQ(GetValue("r"), 1);
    EXPECT_EQ(GetValue("s.pushed"), 1);
    mouse.Release({25, 5});
    EXPECT_EQ(GetValue("r"), 0);
}

TEST_F(WidgetTags, OfferAMenuInTheirValueFormat) {
    ASSERT_TRUE(LoadRow(R"(<INVISIBLE_PARAM_MENU_BUTTON param_id="p" positions_count="3"
        value_format=".1" content="{value}">
                             <IMAGE image="w.png"/></INVISIBLE_PARAM_MENU_BUTTON>)"));
    CModalDriver user;
    // The choice is queued before the click, since the click does not return while the menu is
    // open. Entries count from 0, so 2 is the third.
    user.ChooseMenuItem({2});
    mouse.Click({5, 5});
    // The driver keeps the text of the entries, and the star marks the one that is checked, here
    // the present value 0.
    EXPECT_THAT(user.menus, ElementsAre(ElementsAre("*0.0", "0.5", "1.0")));
    EXPECT_EQ(GetValue("p"), 1);
}

TEST_F(WidgetTags, OfferEveryNameOfAListAndEveryPositionOfARangeThatAMenuHolds) {
    std::string names = "item0";
    // Starts at 1, because the first name is already there without a semicolon before it.
    for (int name = 1; name < 300; ++name) names += ";item" + std::to_string(name);
    const struct {
        std::string skin;
        std::size_t entries;
        std::string present;
        std::string chosen;
        float chosenValue;
    } cases[] = {
        {R"(<PARAM id="n" type="enumeration" default="135" enum_values=")" + names + R"("/>
            <INVISIBLE_PARAM_MENU_BUTTON param_id="n" content="{text_value}" width="10" height="10"/>)",
         300, "*item135", "item5", 5},
        {R"(<PARAM id="n" type="integer" max="1999" default="1999"/>
            <INVISIBLE_PARAM_MENU_BUTTON param_id="n" value_format=".0" content="{value}" width="10" height="10"/>)",
         2000, "*1999", "1", 1},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load("<SKIN>" + c.skin + "</SKIN>")) << c.chosen;
        // Both lists fit into a menu whole, so there must be no note about entries that were
        // spread out.
        EXPECT_THAT(window.notes, Not(Contains(HasSubstr("menu entries"))));
        CModalDriver user;
        user.ChooseMenuText(c.chosen);
        mouse.Click({5, 5});
        ASSERT_EQ(user.menus.size(), 1u);
        EXPECT_EQ(user.menus[0].size(), c.entries);
        // Exactly one entry carries the mark of the present value, so the list neither repeats
        // that value nor leaves it out.
        EXPECT_EQ(std::ranges::count(user.menus[0], c.present), 1);
        EXPECT_EQ(GetValue("n"), c.chosenValue);
    }
}

TEST_F(WidgetTags, OfferALongListWholeInSubmenusOfConsecutiveNamesThatAreMadeAsTheyOpen) {
    std::string names = "item0";
    for (int name = 1; name < 20000; ++name) names += ";item" + std::to_string(name);
    ASSERT_TRUE(Load(R"(<SKIN><PARAM id="n" type="enumeration" default="10005" enum_values=")" + names + R"("/>
        <INVISIBLE_PARAM_MENU_BUTTON param_id="n" content="{text_value}" width="10" height="10"/></SKIN>)"));
    EXPECT_THAT(window.notes, Not(Contains(HasSubstr("menu entries"))));

    // 142 submenus of 141 names, the last of 119.
    int namesMadeEarly = 0;
    CModalDriver user;
    // The first click only looks: while the menu is open, the callback adds up the entries of all
    // submenus, and the sum must still be 0. The menu is then dismissed and the value stays as it
    // was.
    user.DismissMenu([&] {
        const HMENU menu = GetOpenMenu();
        for (int position = 0; position < GetMenuItemCount(menu); ++position) {
            namesMadeEarly += GetMenuItemCount(GetSubMenu(menu, position));
        }
    });
    // The second click goes two levels deep, first to the submenu that holds the present value and
    // then to a name in it.
    user.ChooseMenuText("*item9870 - item10010");
    user.ChooseMenuText("item9999");
    mouse.Click({5, 5});
    EXPECT_EQ(namesMadeEarly, 0);
    mouse.Click({5, 5});

    // One list comes from the dismissed menu and two from the second click, the top level and the
    // submenu that was opened.
    ASSERT_EQ(user.menus.size(), 3u);
    const std::vector<std::string>& groups = user.menus[1];
    EXPECT_EQ(user.menus[0], groups);
    ASSERT_EQ(groups.size(), 142u);
    EXPECT_THAT(std::vector(groups.begin(), groups.begin() + 2), ElementsAre("item0 - item140", "item141 - item281"));
    // Group 70 starts at 70 x 141 = 9870 and ends at 10010. The present value 10005 lies in it, at
    // 10005 - 9870 = 135, so both the group and that entry are marked.
    EXPECT_EQ(groups[70], "*item9870 - item10010");
    // 141 groups of 141 names make 19881, and the last group holds the 119 that remain.
    EXPECT_EQ(groups.back(), "item19881 - item19999");
    EXPECT_EQ(std::ranges::count_if(groups, [](const std::string& group) { return group.starts_with('*'); }), 1);

    const std::vector<std::string>& group = user.menus[2];
    ASSERT_EQ(group.size(), 141u);
    EXPECT_THAT(std::vector(group.begin(), group.begin() + 2), ElementsAre("item9870", "item9871"));
    EXPECT_EQ(group[135], "*item10005");
    EXPECT_EQ(group.back(), "item10010");
    EXPECT_EQ(GetValue("n"), 9999);
}

TEST_F(WidgetTags, SpreadAMenuOverAVastRangeWithThePresentValueAmongItsEntriesAndNoWarning) {
    ASSERT_TRUE(Load(R"(<SKIN><PARAM id="n" type="integer" max="2e9" default="1000"/>
        <INVISIBLE_PARAM_MENU_BUTTON param_id="n" value_format=".0" content="{value}" width="10" height="10"/></SKIN>)"));
    EXPECT_THAT(window.notes, Contains(HasSubstr("menu entries")).Times(1));
    EXPECT_THAT(
        window.notes,
        Contains("info: INVISIBLE_PARAM_MENU_BUTTON, offers 2000 menu entries spread over 2000000000 positions"));
    CModalDriver user;
    user.ChooseMenuText("0");
    mouse.Click({5, 5});
    user.DismissMenu();
    mouse.Click({5, 5});
    ASSERT_EQ(user.menus.size(), 2u);
    // The 2000 spread entries lie about a million apart, so the present value 1000 is not among
    // them and is added in its place between the first two.
    EXPECT_EQ(user.menus[0].size(), 2001u);
    EXPECT_THAT(std::vector(user.menus[0].begin(), user.menus[0].begin() + 2), ElementsAre("0", "*1000"));
    EXPECT_EQ(user.menus[0].back(), "2000000000");
    // Once 0 is chosen, the present value is one of the spread entries, and nothing has to be
    // added.
    EXPECT_EQ(user.menus[1].size(), 2000u);
    EXPECT_EQ(user.menus[1][0], "*0");
    EXPECT_EQ(GetValue("n"), 0);
}

TEST_F(WidgetTags, RunTheActionThatEitherAttributeNames) {
    int runs = 0;
    ASSERT_TRUE(PreParse(R"(<SKIN layout_type="row"><IMAGE_ACTION_BUTTON action_id="go" image="w.png"/>
                              <INVISIBLE_ACTION_BUTTON action="go" width="10" height="10"/></SKIN>)"));
    // The action has to be in the model before Open, when the buttons look up the name "go". The
    // model takes ownership of it, while the counter stays with the case and must outlive the
    // clicks.
    GetModel().AddObject("go", std::make_unique<DataModel::Objects::CAction>(Core::MakeCommand([&] { ++runs; })));
    ASSERT_TRUE(Open());
    mouse.Click({5, 5});
    mouse.Click({15, 5});
    EXPECT_EQ(runs, 2);
}

TEST_F(WidgetTags, DriveOnlyThePadAxesThatAreConnectedAndEnabled) {
    ASSERT_TRUE(LoadRow(R"(
        <XYZ_PARAM_SCRATCH_PAD id="pad" x_param_id="p" x_pixel_range="200" width="20" height="50"/>
        <XYZ_IMAGE_PARAM_JOYSTICK id="stick" x_param_id="q" y_param_id="r" y_enabled="false" thumb_image="w.png"
                                  h_margin="5" v_margin="5" width="50" height="50"/>)",
                        {"pad.x_pixel_range", "pad.z_pixel_range", "stick.y_enabled", "stick.z_enabled"}));
    // The pad exposes the range of its z axis though no parameter is connected to that axis.
    EXPECT_EQ(GetValue("pad.z_pixel_range"), 40);
    mouse.Drag({5, 5}, {55, 5});
    // 50 of 200 pixels are 0.25. With the range halved below, the same drag adds 0.5, which gives
    // 0.75.
    EXPECT_FLOAT_EQ(GetValue("p"), 0.25f);
    SetValue("pad.x_pixel_range", 100);
    mouse.Drag({5, 5}, {55, 5});
    EXPECT_FLOAT_EQ(GetValue("p"), 0.75f);

    // The stick starts at 20, and its thumb's centre runs from margin to margin, 40 pixels. The
    // drag goes 20 pixels right and 20 up, so q becomes 0.5, while r stays at 0 because its axis
    // is disabled.
    mouse.Drag({25, 45}, {45, 25});
    EXPECT_FLOAT_EQ(GetValue("q"), 0.5f);
    EXPECT_EQ(GetValue("r"), 0);
    SetValue("stick.y_enabled", 1);
    // The thumb now stands at x = 45, where the last drag left it. 10 of 40 pixels upward give
    // 0.25.
    mouse.Drag({45, 45}, {45, 35});
    EXPECT_FLOAT_EQ(GetValue("r"), 0.25f);
    // No z parameter is connected to the stick, and its switch for that axis is not exposed even
    // though the load asked for it.
    EXPECT_EQ(Find<DataModel::IConstParam>("stick.z_enabled"), nullptr);
}

TEST_F(WidgetTags, TakeNoValueFromTheSkinWhileDisabled) {
    // The second member names the value of the widget that the link writes to. The pads connect p
    // to a different axis from case to case, so x, y, z and an offset are all covered.
    const struct {
        const char* widget;
        const char* value;
    } cases[] = {
        {R"(<IMAGE_PARAM_KNOB id="w" param_id="p" image="rgb.png" images_count="3" enabled="false"/>)", "w.value"},
        {R"(<IMAGE_PARAM_SLIDER id="w" param_id="p" image="track.png" thumb_image="w.png" enabled="false"/>)",
         "w.value"},
        {R"(<IMAGE_PARAM_BUTTON id="w" param_id="p" image="rgb.png" images_count="3" enabled="false"/>)", "w.value"},
        {R"(<INVISIBLE_PARAM_BUTTON id="w" param_id="p" width="10" height="10" enabled="false"/>)", "w.value"},
        {R"(<IMAGE_PARAM_TOGGLE_SWITCH id="w" param_id="p" image="w.png" enabled="false"/>)", "w.value"},
        {R"(<INVISIBLE_PARAM_TOGGLE_SWITCH id="w" param_id="p" width="10" height="10" enabled="false"/>)", "w.value"},
        {R"(<IMAGE_PARAM_MENU_BUTTON id="w" param_id="p" image="w.png" enabled="false"/>)", "w.value"},
        {R"(<INVISIBLE_PARAM_MENU_BUTTON id="w" param_id="p" width="10" height="10" enabled="false"/>)", "w.value"},
        {R"(<PARAM_TEXT_CONTROL id="w" param_id="p" enabled="false"/>)", "w.value"},
        {R"(<XY_PARAM_PAD id="w" x_param_id="q" y_param_id="p" width="10" height="10" enabled="false"/>)", "w.y_value"},
        {R"(<XY_ZOOM_SELECT_PAD id="w" x_offset_param_id="p" width="10" height="10" enabled="false"/>)",
         "w.x_offset_value"},
        {R"(<XYZ_IMAGE_PARAM_JOYSTICK id="w" x_param_id="p" thumb_image="w.png" enabled="false"/>)", "w.x_value"},
        {R"(<XYZ_PARAM_SCRATCH_PAD id="w" z_param_id="p" width="10" height="10" enabled="false"/>)", "w.z_value"},
    };
    for (const auto& [widget, value] : cases) {
        // The user moves a fader, which a link follows into the disabled widget.
        ASSERT_TRUE(LoadRow(std::string(R"(<PARAM id="source" max="1"/><FADER param_id="source" image="w.png"/>
            <PARAM_LINK from="source" to=")") +
                                value + "\"/>" + widget,
                            {"w.enabled"}))
            << widget;
        // Counts the changes of the widget's own value besides reading p, so that a change which
        // was made and taken back would show as well.
        CEventCounter changes(Get<DataModel::IConstParam>(value).GetValueChangedEvent());
        mouse.Drag({2, 5}, {5, 5});
        EXPECT_EQ(GetValue("p"), 0) << widget;
        EXPECT_EQ(changes.TakeCount(), 0) << widget;

        // The same drag must work once the widget is enabled. Otherwise the checks above would
        // also pass with a link that never carries anything.
        SetValue("w.enabled", 1);
        mouse.Drag({2, 5}, {9, 5});
        EXPECT_GT(GetValue("p"), 0) << widget;
        EXPECT_GT(changes.TakeCount(), 0) << widget;

        SetValue("w.enabled", 0);
        const float enabledValue = GetValue("p");
        // Disabled again, the widget keeps the value that it got while enabled; it does not return
        // to 0.
        mouse.Drag({9, 5}, {1, 5});
        EXPECT_EQ(GetValue("p"), enabledValue) << widget;
        EXPECT_EQ(changes.TakeCount(), 0) << widget;
    }
}

TEST_F(WidgetTags, GiveEachOfAZoomSelectorsParametersItsOwnPart) {
    ASSERT_TRUE(LoadRow(R"(<PARAM id="xz" min="1" max="10" default="1"/><PARAM id="yz" min="1" max="10" default="1"/>
        <XY_ZOOM_SELECT_PAD x_zoom_param_id="xz" y_zoom_param_id="yz" x_offset_param_id="p" y_offset_param_id="q"
                            color="#00FF00" width="101" height="101"/>)"));
    mouse.MoveTo({50, 75});
    mouse.Press({50, 75});
    mouse.MoveTo({100, 100});
    // The selection rectangle shows only while the button is held, so it has to be captured before
    // the release.
    EXPECT_GT(Capture()->CountPixels(kGreen), 100);
    mouse.Release({100, 100});
    // The selection is 50 of 100 pixels wide and 25 high, so the zoom is 100 / 50 = 2 across and
    // 100 / 25 = 4 upright. It starts halfway across and reaches down to the bottom, hence an x
    // offset near 0.5 and a y offset near 0.
    EXPECT_NEAR(GetValue("xz"), 2, 0.1);
    EXPECT_NEAR(GetValue("yz"), 4, 0.2);
    EXPECT_GT(GetValue("p"), 0.4f);
    EXPECT_LT(GetValue("q"), 0.2f);
}

TEST_F(WidgetTags, WarnOfAWidgetThatIsNotConnected) {
    // A load with warnings counts as failed for the helper, but the window is loaded all the same.
    // The zoom pad is unconnected too and gives no warning.
    EXPECT_FALSE(
        LoadRow("<XY_PARAM_PAD/><XYZ_PARAM_SCRATCH_PAD/><XYZ_IMAGE_PARAM_JOYSTICK/><XY_ZOOM_SELECT_PAD/><GRID/>"));
    EXPECT_TRUE(window.IsLoaded());
    EXPECT_THAT(window.problems,
                ElementsAre("warning: XY_PARAM_PAD, not connected to any parameter (x or y)",
                            "warning: XYZ_PARAM_SCRATCH_PAD, not connected to any parameter (x, y or z)",
                            "warning: XYZ_IMAGE_PARAM_JOYSTICK, not connected to any parameter (x, y or z)",
                            "warning: GRID, not connected to any parameter information (x or y)"));
}

TEST_F(WidgetTags, TellHowFarAZoomedGraphReaches) {
    ASSERT_TRUE(LoadRow(R"(<CURVE_GRAPH id="g" curve_id="half" graph_style="bargraph" anti_alias="False" x_zoom="3"
                                        width="200" height="20"/>)",
                        {"g.*"}));
    // The bars reach up to 0.5 of a height of 20, so a point at y = 15 lies inside them.
    EXPECT_EQ(GetColor({100, 15}), Graphics::kWhite);
    // The skin writes "False" with a capital letter, and the value that results is 1.
    EXPECT_EQ(GetValue("g.anti_alias"), 1);
    // At a zoom of 3 the graph is 600 pixels wide and 200 of them are seen, which leaves 400.
    // Upright, a zoom of 2 on 20 pixels leaves 20.
    EXPECT_EQ(GetValue("g.x_extra_pixels"), 400);

    CEventCounter changes(Get<DataModel::IConstParam>("g.y_extra_pixels").GetValueChangedEvent());
    SetValue("g.y_zoom", 2);
    EXPECT_EQ(GetValue("g.y_extra_pixels"), 20);
    EXPECT_EQ(changes.GetCount(), 1);
}

TEST_F(WidgetTags, PlotCurvesThatOnlyAnXYGraphNames) {
    ASSERT_TRUE(LoadRow(R"(<XY_CURVES_GRAPH id="xy" x_curve_id="ramp" y_curve_id="half" positions_count="3"
                                            anti_alias="false" color="#FF0000" width="41" height="21"/>)",
                        {"xy.graph_style"}));
    // As separate points, the three positions fall at x = 0, 20 and 40 in row 10, so x = 10 stays
    // unpainted. Style 1 joins them by a line that passes through it.
    EXPECT_EQ(GetColor({10, 10}), Graphics::kBlack);
    SetValue("xy.graph_style", 1);
    EXPECT_EQ(GetColor({10, 10}), kRed);
    EXPECT_EQ(Capture()->GetPaintedBounds().height, 1);
}

TEST_F(WidgetTags, SampleNoMoreOfACurveOrSurfaceThanTheirSizeShowsAtEveryChangeAndOnlyNoteIt) {
    int reads = 0;
    CTestCurve curve;
    CTestSurface surface([](float, float) { return 0.0f; });
    const struct {
        const char* widget;
        int reads;
        const char* note;
    } cases[] = {
        {R"(<XY_CURVES_GRAPH id="g" x_curve_id="c" y_curve_id="c" positions_count="16777216" width="100"
                             height="50"/>)",
         2 << 17, "info: XY_CURVES_GRAPH, shows 131072 points of 16777216"},
        {R"(<XY_CURVES_GRAPH x_curve_id="c" y_curve_id="c" positions_count="33554432" width="100" height="50"/>)",
         2 << 17, "info: XY_CURVES_GRAPH, shows 131072 points of 33554432"},
        // The columns share 131,072 reads.
        {R"(<CURVE_GRAPH curve_id="c" x_positions_count="16777216" width="100" height="50"/>)", 100 * 1310,
         "info: CURVE_GRAPH, shows 1310 samples a pixel of 169467"},
        // The last samples round to the column past the far edge, which shares them too.
        {R"(<CURVE_GRAPH curve_id="c" sample_rate="800000" width="100" height="50"/>)", 101 * 1297,
         "info: CURVE_GRAPH, shows 1297 samples a pixel of 800000"},
        {R"(<SURFACE_COLORMAP_2DPLOT surface_id="s" x_positions_count="4096" y_positions_count="4096" width="100"
                                     height="50"/>)",
         400 * 200, "info: SURFACE_COLORMAP_2DPLOT, shows 400 x 200 samples of 4096 x 4096"},
        {R"(<PARAM id="p" max="1"/><COLOR_SCALE param_info_id="p.info" positions_count="16777216" width="100"
                                                 height="50"/>)",
         0, "info: COLOR_SCALE, shows 1600 samples of 16777216"},
    };
    // The curve and the surface belong to the case and are added again for each skin, since every
    // PreParse starts from a new model.
    for (const auto& c : cases) {
        GetModel().GetExposure().Expose("g.positions_count");
        ASSERT_TRUE(PreParse(std::string(R"(<SKIN text_color="#FFFFFF">)") + c.widget + "</SKIN>"));
        GetModel().AddObject("c", curve);
        GetModel().AddObject("s", surface);
        ASSERT_TRUE(Open());
        // Showing fewer samples than asked for is only a note. It must not appear among the
        // problems, which would make a load fail.
        EXPECT_THAT(window.problems, ElementsAre()) << c.widget;
        EXPECT_EQ(std::ranges::count(window.notes, c.note), 1) << testing::PrintToString(window.notes);

        // Counting starts after the window is open. Setting a new function tells the graph that
        // its curve has changed, so the reads counted are those of one update and the paint after
        // it.
        reads = 0;
        curve.Set([&](float x) { return ++reads, x; });
        surface.Set([&](float, float) { return static_cast<float>(++reads); });
        EXPECT_FALSE(Capture()->GetPaintedPixels().empty()) << c.widget;
        EXPECT_EQ(reads, c.reads) << c.widget;
    }
    // What the skin asked for stays the graph's count.
    ASSERT_TRUE(PreParse(std::string("<SKIN>") + cases[0].widget + "</SKIN>"));
    GetModel().AddObject("c", curve);
    ASSERT_TRUE(Open());
    EXPECT_EQ(GetValue("g.positions_count"), 16777216);
}

TEST_F(WidgetTags, ShowEverySampleOfAGraphThatFallsToAPixelAndWarnOfNone) {
    int reads = 0;
    // One position of 4096 stands out, as a peak of a spectrum would.
    CTestCurve peak([&](float x) { return ++reads, std::abs(x * 4095 - 999) < 0.5f ? 1.0f : 0.0f; });
    CTestCurve ramp([&](float t) { return ++reads, t; });
    CTestCurve saw([&](float t) { return ++reads, std::fmod(t * 41, 1.0f); });
    ASSERT_TRUE(PreParse(R"(<SKIN text_color="#FFFFFF" layout_type="column">
        <CURVE_GRAPH curve_id="peak" x_positions_count="4096" anti_alias="false" width="200" height="50"/>
        <XY_CURVES_GRAPH x_curve_id="ramp" y_curve_id="saw" positions_count="4096" anti_alias="false" width="100"
                         height="100"/></SKIN>)"));
    GetModel().AddObject("peak", peak);
    GetModel().AddObject("ramp", ramp);
    GetModel().AddObject("saw", saw);
    ASSERT_TRUE(Open());
    EXPECT_THAT(window.problems, ElementsAre());
    EXPECT_EQ(std::ranges::count(window.notes, "info: CURVE_GRAPH, shows 21 samples a pixel together"), 1);

    reads = 0;
    peak.Set([&](float x) { return ++reads, std::abs(x * 4095 - 999) < 0.5f ? 1.0f : 0.0f; });
    const std::unique_ptr<CCanvas> picture = Capture();
    // Each position is read once, though about 21 of them share a pixel column. A graph that
    // skipped any could miss the peak.
    EXPECT_EQ(reads, 4096);
    // The peak reaches the top row in a single column.
    EXPECT_EQ(std::ranges::count(picture->GetRows()[0].substr(0, 200), 'W'), 1);

    // Every pixel that a point falls in.
    std::set<std::pair<int, int>> pixels;
    for (int i = 0; i < 4096; ++i) {
        const float t = static_cast<float>(i) / 4095;
        // The same rounding as the graph's: a value from 0 to 1 falls on one of 100 pixels, with y
        // counted from the bottom. The set keeps a pixel once however many points fall in it.
        pixels.emplace(static_cast<int>(t * 99 + 0.5f), 99 - static_cast<int>(std::fmod(t * 41, 1.0f) * 99 + 0.5f));
    }
    reads = 0;
    saw.Set([&](float t) { return ++reads, std::fmod(t * 41, 1.0f); });
    int lit = 0;
    const std::vector<std::string> rows = Capture()->GetRows();
    // The first graph takes rows 0 to 49, so the second one lies in rows 50 to 149.
    for (int y = 50; y < 150; ++y) lit += static_cast<int>(std::ranges::count(rows[y], 'W'));
    // Only one of the two curves was changed, but the graph reads both again, and both count into
    // the same variable.
    EXPECT_EQ(reads, 2 * 4096);
    EXPECT_EQ(lit, static_cast<int>(pixels.size()));
    // Makes sure that the points are spread over many pixels, so that equal counts mean something.
    EXPECT_GT(lit, 3000);
}

TEST_F(WidgetTags, ReadEveryPositionOfARecordedCurveInANarrowGraphAndBoundOnlyAHostileCount) {
    // A recorder's curve of a parameter: one position of 65,536 stands out, 655 of them to a pixel.
    int reads = 0;
    const auto peak = [&](float x) { return ++reads, std::abs(x * 65535 - 39999) < 0.5f ? 1.0f : 0.0f; };
    const struct {
        const char* attributes;
        int positions;
        const char* note;
    } cases[] = {
        {R"(anti_alias="false")", 65536, "info: CURVE_GRAPH, shows 662 samples a pixel together"},
        {R"(graph_style="bargraph")", 65536, "info: CURVE_GRAPH, shows 662 samples a pixel together"},
        {R"(anti_alias="false")", 16777216, "info: CURVE_GRAPH, shows 1310 samples a pixel of 169467"},
        {R"(graph_style="bargraph")", 16777216, "info: CURVE_GRAPH, shows 1310 samples a pixel of 169467"},
    };
    for (const auto& c : cases) {
        const std::string graph = std::string("<CURVE_GRAPH curve_id=\"c\" x_positions_count=\"") +
                                  std::to_string(c.positions) + "\" width=\"100\" height=\"50\" " + c.attributes + "/>";
        CTestCurve curve(peak);
        ASSERT_TRUE(PreParse(R"(<SKIN text_color="#FFFFFF">)" + graph + "</SKIN>"));
        GetModel().AddObject("c", curve);
        ASSERT_TRUE(Open());
        EXPECT_THAT(window.problems, ElementsAre()) << graph;
        EXPECT_EQ(std::ranges::count(window.notes, c.note), 1) << testing::PrintToString(window.notes);

        reads = 0;
        curve.Set(peak);
        const std::vector<std::string> rows = Capture()->GetRows();
        // The bottom row must be painted too: the curve is 0 everywhere but at its peak.
        EXPECT_NE(rows[49].find_first_not_of('.'), std::string::npos) << graph;
        if (c.positions == 65536) {
            // 65536 positions are within the limit of 131072 reads, so each is read once, even
            // with some 660 to a pixel.
            EXPECT_EQ(reads, 65536) << graph;
            // The number of painted pixels in the top row. The attributes starting with "a" are
            // those of the line graph without anti-aliasing, whose peak is one pixel wide; the bar
            // graph is drawn anti-aliased and touches two.
            EXPECT_EQ(100 - std::ranges::count(rows[0].substr(0, 100), '.'), c.attributes[0] == 'a' ? 1 : 2)
                << graph << '\n'
                << rows[0];
        } else {
            // At 1310 samples for each of 100 pixels the graph makes about 131000 reads, just
            // under the upper bound. The lower bound keeps the limit from cutting deeper than it
            // has to.
            EXPECT_LE(reads, 1 << 17) << graph;
            EXPECT_GT(reads, 1 << 16) << graph;
        }
    }
}

TEST_F(WidgetTags, ReadACurveOnlyWhereTheWindowShowsIt) {
    int reads = 0;
    CTestCurve curve([&](float) { return ++reads, 0.5f; });
    for (const char* style : {"curve", "bargraph"}) {
        ASSERT_TRUE(PreParse(std::string(R"(<SKIN text_color="#FFFFFF" width="100" height="51">
            <CURVE_GRAPH curve_id="c" anti_alias="false" width="16000000" height="51" graph_style=")") +
                             style + R"("/></SKIN>)"));
        GetModel().AddObject("c", curve);
        ASSERT_TRUE(Open());
        // The width that the window really has, taken from its picture, is the measure for both
        // the painted row and the reads.
        const int shown = static_cast<int>(Capture()->GetRows()[0].size());
        reads = 0;
        curve.Set([&](float) { return ++reads, 0.5f; });
        // The constant 0.5 falls on the middle one of 51 rows, so row 25 is painted from edge to
        // edge in either style.
        EXPECT_EQ(Capture()->GetRows()[25], std::string(shown, 'W')) << style;
        EXPECT_GT(reads, 0) << style;
        // The graph is 16000000 pixels wide. Fewer than two reads for each visible pixel means
        // that its hidden part costs nothing.
        EXPECT_LT(reads, 2 * shown) << style;
    }
}

TEST_F(WidgetTags, RepaintAGraphUnderAWidgetThatHidesAsAPaintOfTheWholeGraphPaintsIt) {
    // Peaks of one position, more of them than a pixel column shows apart.
    CTestCurve curve([](float x) {
        const float position = x * 4095;
        // Every position that is a multiple of 37 is a peak at 0.9, and the others follow a slow
        // wave between 0.1 and 0.5. A pixel column holds about 20 positions, so some columns have
        // a peak and others have none.
        return std::abs(position - std::round(position / 37) * 37) < 0.5f ? 0.9f : 0.3f + 0.2f * std::sin(x * 50);
    });
    // A dashed pen has to go on in step across the repainted part, and anti-aliased edges must not
    // be laid twice over what is there.
    const char* const graphs[] = {R"(pen_style="dash" anti_alias="false")", R"(graph_style="bargraph")",
                                  R"(graph_style="bargraph" anti_alias="false")", R"(anti_alias="true")"};
    for (const char* graph : graphs) {
        ASSERT_TRUE(PreParse(std::string(R"(<SKIN text_color="#FFFFFF" width="200" height="60">
            <PARAM id="shown" type="boolean" default="0"/><PARAM_LINK from="shown" to="cover.visible"/><LAYER_STACK>
            <CURVE_GRAPH curve_id="c" x_positions_count="4096" width="200" height="60" )") +
                             graph + R"(/>
            <IMAGE id="cover" image="track.png" h_position="71" v_position="13"/></LAYER_STACK></SKIN>)"));
        GetModel().AddObject("c", curve);
        ASSERT_TRUE(Open());
        const auto getPicture = [this] {
            const auto canvas = Capture();
            const C2DSize size = canvas->GetBitmap().GetSize();
            const auto* bits = static_cast<const char*>(canvas->GetBitmap().GetConstBits());
            // Rows of a 24-bit bitmap are padded to a multiple of 4 bytes. At 200 pixels a row is
            // 600 bytes and needs no padding.
            return std::string(bits, bits + (size.width * 3 + 3) / 4 * 4 * size.height);
        };
        const std::string whole = getPicture();
        SetValue("shown", 1);
        // Proves that the cover shows, as otherwise hiding it would repaint nothing and the last
        // comparison would be empty.
        ASSERT_NE(getPicture(), whole);
        // Only the cover's rectangle is painted again.
        SetValue("shown", 0);
        EXPECT_TRUE(getPicture() == whole) << graph;
    }
}

/// What the process has committed.
std::size_t GetPrivateBytes() {
    PROCESS_MEMORY_COUNTERS_EX counters{};
    // The system call reads this field to learn which form of the structure it was given, so it
    // has to be set before the call. The pointer is cast because the function is declared with the
    // shorter form.
    counters.cb = sizeof counters;
    K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters);
    return counters.PagefileUsage;
}

TEST_F(WidgetTags, ComputeAndKeepOnlyTheColoursThatTheWindowShows) {
    int reads = 0;
    CTestSurface surface([&](float, float) { return static_cast<float>(++reads); });
    ASSERT_TRUE(PreParse(R"(<SKIN width="100" height="100">
        <SURFACE_COLORMAP_2DPLOT surface_id="s" width="4096" height="4096"/></SKIN>)"));
    GetModel().AddObject("s", surface);
    ASSERT_TRUE(Open());
    reads = 0;
    // The function is replaced only after the open, so that the reads counted are those of a
    // single update, at most one for each of the 100 x 100 visible pixels.
    surface.Set([&](float x, float y) { return ++reads, x * y; });
    const std::unique_ptr<CCanvas> map = Capture();
    EXPECT_GT(reads, 0);
    EXPECT_LE(reads, 100 * 100);
    // The window shows the middle of the map, where x times y is about a quarter.
    EXPECT_EQ(map->GetColor(0, 0), (Graphics::CRGBColor{63, 63, 63}));

    // Each would keep 64 MB of colours if it computed them all.
    std::string scales;
    for (int i = 0; i < 8; ++i) scales += R"(<COLOR_SCALE param_info_id="p.info" width="16000000" height="10"/>)";
    const std::size_t before = GetPrivateBytes();
    ASSERT_TRUE(
        Load(R"(<SKIN width="100" height="80" layout_type="column" text_color="#FFFFFF"><PARAM id="p" max="1"/>)" +
             scales + "</SKIN>"));
    // The window shows the middle of each scale too: 0.5 x 255 = 127.5 gives 127. The two points
    // lie in the first and the last of eight scales of 10 pixels each.
    EXPECT_EQ(GetColor({0, 5}), (Graphics::CRGBColor{127, 127, 127}));
    EXPECT_EQ(GetColor({0, 75}), (Graphics::CRGBColor{127, 127, 127}));
    // The bound of 16 MB for all eight scales together is far below what one of them would need in
    // full.
    EXPECT_LT(GetPrivateBytes(), before + (16 << 20));
}

TEST_F(WidgetTags, ComputeAndKeepOnlyTheColoursThatTheWindowShowsWhateverTheirSampling) {
    int reads = 0;
    CTestSurface surface([](float x, float y) { return x * y; });
    // The window shows 100 of 4096 pixels each way, and the samples of those with two more at each side.
    const struct {
        const char* sampling;
        int reads;
    } maps[] = {{R"(sample_rate="0.5")", 55 * 55},
                {R"(sample_rate="2")", 205 * 205},
                {R"(sample_rate="0.99")", 104 * 104},
                {R"(x_positions_count="1000" y_positions_count="3000")", 30 * 78}};
    for (const auto& c : maps) {
        ASSERT_TRUE(PreParse(std::string(R"(<SKIN width="100" height="100"><SURFACE_COLORMAP_2DPLOT surface_id="s" )") +
                             c.sampling + R"( width="4096" height="4096"/></SKIN>)"));
        GetModel().AddObject("s", surface);
        ASSERT_TRUE(Open());
        reads = 0;
        surface.Set([&](float x, float y) { return ++reads, x * y; });
        // As with a sample to a pixel, the middle of the map, where x times y is about a quarter.
        EXPECT_EQ(Capture()->GetColor(0, 0), (Graphics::CRGBColor{63, 63, 63})) << c.sampling;
        EXPECT_GT(reads, 0) << c.sampling;
        EXPECT_LE(reads, c.reads) << c.sampling;
    }

    // Each would keep some 64 MB of colours if it computed them all.
    const std::size_t before = GetPrivateBytes();
    const auto expectLittleKept = [&](const std::string& widgets, const char* layout) {
        ASSERT_TRUE(PreParse(std::string(R"(<SKIN width="100" height="80" text_color="#FFFFFF" layout_type=")") +
                             layout + R"("><PARAM id="p" max="1"/>)" + widgets + "</SKIN>"));
        GetModel().AddObject("s", surface);
        ASSERT_TRUE(Open());
        EXPECT_FALSE(Capture()->GetPaintedPixels().empty()) << widgets;
        EXPECT_LT(GetPrivateBytes(), before + (16 << 20)) << widgets;
    };
    std::string scales;
    std::string upright;
    std::string maps8;
    for (int i = 0; i < 4; ++i) {
        maps8 += R"(<SURFACE_COLORMAP_2DPLOT surface_id="s" sample_rate="0.99" width="4096" height="4096"/>
                    <SURFACE_COLORMAP_2DPLOT surface_id="s" x_positions_count="4000" y_positions_count="4000"
                                             width="4096" height="4096"/>)";
        // One scale has a position more than it has pixels and the other has half as many, so both
        // ways of matching samples to pixels are covered.
        scales += R"(<COLOR_SCALE param_info_id="p.info" positions_count="16000001" width="16000000" height="10"/>
                     <COLOR_SCALE param_info_id="p.info" positions_count="8000000" width="16000000" height="10"/>)";
        upright += R"(<COLOR_SCALE param_info_id="p.info" positions_count="8000000" orientation="vertical"
                                   width="10" height="16000000"/>)";
    }
    expectLittleKept(maps8, "row");
    expectLittleKept(scales, "column");
    expectLittleKept(upright, "row");
}

TEST_F(WidgetTags, DrawAGridOnlyAlongItsAxesWithSubdivisionsInTheLinesColour) {
    ASSERT_TRUE(LoadRow(R"(<GRID x_param_info_id="p.info" x_positions_count="2" x_subdiv_count="1" color="#FF0000"
                                 width="21" height="20"/>)"));
    // The origin's line has the text colour, not the grid's. With two positions at 0 and 20, the
    // one subdivision lies at 10 and is red like the line at 20.
    EXPECT_THAT(Capture()->GetRows()[10], "W.........R.........R");
    // No y parameter is given, so there are no horizontal lines and any two rows look the same.
    EXPECT_EQ(Capture()->GetRows()[0], Capture()->GetRows()[18]);
}

TEST_F(WidgetTags, DrawGridsAndGraphsInTheirPenStyles) {
    ASSERT_TRUE(LoadRow(R"(
        <GRID y_param_info_id="p.info" y_positions_count="2" pen_style="dash" origin_pen_style="dot"
              width="30" height="11"/>
        <CURVE_GRAPH curve_id="half" pen_style="dash_dot" anti_alias="false" width="30" height="11"/>
        <XY_CURVES_GRAPH x_curve_id="ramp" y_curve_id="half" positions_count="2" graph_style="curve"
                         pen_style="dash_dot_dot" anti_alias="false" width="30" height="11"/>)"));
    const std::vector<std::string> rows = Capture()->GetRows();
    // The grid's two lines lie in rows 0 and 10 of 11. Row 0 is the upper one in the dash style,
    // 18 pixels on and 6 off.
    EXPECT_EQ(rows[0].substr(0, 30), "WWWWWWWWWWWWWWWWWW......WWWWWW");
    // Row 10 is the value 0 and so the origin, which has a style of its own: dots of 3 on and 3
    // off.
    EXPECT_EQ(rows[10].substr(0, 30), "WWW...WWW...WWW...WWW...WWW...");
    // Both graphs run at 0.5, which is row 5. The first 30 characters are a dash of 9 and a dot of
    // 3 with gaps of 6, and the other 30 a dash of 9 and three dots with gaps of 3; each pattern
    // starts anew at its own graph's left edge.
    EXPECT_EQ(rows[5].substr(30), "WWWWWWWWW......WWW......WWWWWWWWWWWWWWW...WWW...WWW...WWWWWW");
}

TEST_F(WidgetTags, GiveARulerTheHeightOfItsLabels) {
    ASSERT_TRUE(LoadRow(R"(<TEXT value="0" font_size="30"/>)"));
    // The height of a window that holds a single line of the same font size serves as the measure,
    // so no font metric is written into the case. The ruler is given a width but no height.
    const int lineHeight = window.GetSize().height;
    ASSERT_TRUE(LoadRow(R"(<RULER param_info_id="p.info" positions_count="2" font_size="30" width="200"/>)"));
    EXPECT_EQ(window.GetSize(), (C2DSize{200, lineHeight}));
}

/// The first graphics of that class in a tree of light widgets, or null.
template <class Graphics>
Graphics* FindGraphics(GUI::ILightWidget& widget) {
    // The widget itself is tried before its children, and the search goes down each child fully
    // before the next. The result still belongs to the tree, so it is valid only while the skin
    // stays loaded.
    if (auto* found = dynamic_cast<Graphics*>(&widget.GetGraphics())) return found;
    const auto children = widget.GetChildren();
    for (children->First(); !children->IsDone(); children->Next()) {
        if (auto* found = FindGraphics<Graphics>(*children->GetCurrent())) return found;
    }
    return nullptr;
}

/// Writes every value as "0", and keeps the values that it was given.
class CValueCollector : public DataModel::Objects::IParamValueToText {
public:
    // Keeps a reference and not a set of its own, because the parameter information is copied and
    // each clone must report into the same set. That set has to outlive all the clones.
    explicit CValueCollector(std::set<float>& values) : m_values(values) {}

    Core::CCharString GetText(float value) const override {
        // A set counts a value once however often its label is made, so its size is the number of
        // different labels.
        m_values.insert(value);
        return Core::CCharString("0");
    }
    std::unique_ptr<IParamValueToText> Clone() const override { return std::make_unique<CValueCollector>(m_values); }

private:
    std::set<float>& m_values;
};

TEST_F(WidgetTags, LabelOnlyWhatIsVisibleOfALongRulerOrScale) {
    std::set<float> labelled;
    // The collector is moved into the information here, and CopyFrom below passes it on to the
    // parameter and to both axes of the curve.
    const DataModel::Objects::CParamInfo info("", 0, DataModel::Objects::EParamType::Float, 1, 0, "",
                                              std::make_unique<CValueCollector>(labelled));
    CTestParam param;
    param.EditInfo().CopyFrom(info);
    CTestCurve curve;
    curve.EditInfo().EditXInfo().CopyFrom(info);
    curve.EditInfo().EditYInfo().CopyFrom(info);
    // Of 20,000 pixels or more, one to a label, the first 100 are visible. Besides the labels there that can be read,
    // only those within a few labels' length of them are made, and the origin's value is taken first.
    const char* const cases[] = {
        R"(<SKIN width="100" height="30" text_color="#FFFFFF"><RULER param_info_id="v.info" content="{text_value}"
            width="20000"/></SKIN>)",
        R"(<SKIN width="100" height="30" text_color="#FFFFFF"><RULER param_info_id="v.info" content="{text_value}"
            positions_count="16777216" width="1000000"/></SKIN>)",
        R"(<SKIN width="30" height="100" text_color="#FFFFFF"><RULER param_info_id="v.info" content="{text_value}"
            orientation="vertical" positions_count="20000" width="30" height="20000"/></SKIN>)",
        R"(<SKIN width="100" height="30" text_color="#FFFFFF"><CURVE_XSCALE curve_id="c" content="{text_value}"
            x_positions_count="16777216" width="20000" height="30"/></SKIN>)",
        R"(<SKIN width="30" height="100" text_color="#FFFFFF"><CURVE_YSCALE curve_id="c" content="{text_value}"
            y_positions_count="20000" width="30" height="20000"/></SKIN>)",
    };
    for (const char* skin : cases) {
        ASSERT_TRUE(PreParse(skin));
        // The rulers ask for "v.info", so the information has to be exposed along with the
        // parameter.
        GetModel().AddObject("v", param, SkinEngine::kExposeObject | SkinEngine::kExposeInfo);
        GetModel().AddObject("c", curve);
        // Forgets the values that were asked for while the objects were set up, so only the labels
        // of this skin count.
        labelled.clear();
        ASSERT_TRUE(Open());
        EXPECT_TRUE(window.problems.empty());
        EXPECT_FALSE(Capture()->GetPaintedPixels().empty()) << skin;
        // The lower bound shows that labels were made at all. The upper bound holds even where the
        // ruler has 16777216 positions.
        EXPECT_GE(labelled.size(), 5u) << skin;
        EXPECT_LT(labelled.size(), 300u) << skin;

        auto* root =
            dynamic_cast<GUI::CLightWidgetAdapter*>(GUI::FindWidget(GetChildWindows(window.GetHandle()).back()));
        ASSERT_TRUE(root);
        // The skin's light widgets hang below one adapter window, so the ruler is found by walking
        // the tree from there and not by its own window.
        auto* ruler = FindGraphics<DataModel::GUIWidgets::CGUIRulerGraphics>(root->GetLightWidget());
        ASSERT_TRUE(ruler);
        // Making few labels is not enough: stepping over millions of positions to find them would
        // cost time as well, so the steps are bounded too.
        EXPECT_LT(ruler->GetVisitedPositions(), 200000) << skin;
    }
}

TEST_F(WidgetTags, DrawTextNoTallerThanADisplay) {
    const auto heightAt = [&](const char* size) {
        EXPECT_TRUE(LoadRow(std::string("<TEXT value='Ag' font_size='") + size + "'/>")) << size;
        return window.GetSize().height;
    };
    const int largest = heightAt("2048");
    EXPECT_GT(largest, heightAt("1024"));
    EXPECT_LT(largest, 2 * 2048);
    // Sizes above 2048 are drawn as 2048. A negative size is a different measure of the same font,
    // so it is compared with its own limit and not with the positive one.
    EXPECT_EQ(heightAt("16000"), largest);
    EXPECT_EQ(heightAt("-16000"), heightAt("-2048"));
}

TEST_F(WidgetTags, SayThatAPictureTooLargeToDecodeIsNotShown) {
    const std::vector<std::uint8_t> grey(std::size_t{8192} * 4096, 0x80);
    // One byte a pixel keeps the buffer at 32 MB, while the picture has 33554432 pixels to decode.
    ASSERT_TRUE(WritePng(folder.Path("huge.png"), {8192, 4096}, PNG_FORMAT_GRAY, grey.data()));
    EXPECT_FALSE(
        LoadRow(R"(<IMAGE image="huge.png"/><IMAGE image="missing.png"/><IMAGE image=""/><IMAGE image="w.png"/>)"));
    // Only the picture that is there but too large is reported. A missing file and an empty name
    // give no message here.
    ASSERT_EQ(window.problems.size(), 1u);
    EXPECT_THAT(window.problems[0], testing::StartsWith("error: "));
    EXPECT_THAT(window.problems[0], testing::EndsWith("Could not load image " + folder.Path("huge.png")));
    // The images that could not be shown take no room, so the window is as large as w.png alone.
    EXPECT_EQ(window.GetSize(), (C2DSize{10, 10}));
}

TEST_F(WidgetTags, SayThatABitmapOrAMaskThatClaimsMoreThanItHoldsIsNotShown) {
    // The header claims 64 x 64 pixels of 24 bits, and no pixel follows it.
    folder.Write("short.bmp", MakeBmpFile({64, 64, 24}, ""));
    const std::string rows = MakeBmpRow(4096, 1, "\xFF");
    std::string pixels;
    for (int row = 0; row < 4096; ++row) pixels += rows;
    folder.Write("core.bmp", MakeBmpFile({4096, 4096, 1, CBmpLayout::EHeader::Core}, pixels));
    folder.Write("mask.bmp", MakeBmpFile({2048, 2048, 1}, ""));
    EXPECT_FALSE(LoadRow(R"(<IMAGE image="short.bmp"/><IMAGE image="core.bmp"/>
                            <IMAGE image="w.png" image_mask="mask.bmp"/>)"));
    // A mask that cannot be read is reported by its own path, though the image it belongs to can
    // be loaded. The messages come in the order of the elements.
    EXPECT_THAT(window.problems,
                testing::ElementsAre(testing::EndsWith("Could not load image " + folder.Path("short.bmp")),
                                     testing::EndsWith("Could not load image " + folder.Path("core.bmp")),
                                     testing::EndsWith("Could not load image " + folder.Path("mask.bmp"))));
    EXPECT_EQ(window.GetSize(), (C2DSize{10, 10}));
    // The failures leave nothing behind that would spoil the loading of an ordinary image.
    EXPECT_TRUE(LoadRow(R"(<IMAGE image="w.png"/>)"));
}

// One factor is widened before the multiplication, so the product of two large sides does not
// overflow an int.
std::int64_t CountPixels(const C2DSize& size) { return std::int64_t{size.width} * size.height; }

/// The pixels that a widget and all that it holds keep between paints: stretched pictures and translucent layers.
std::int64_t CountKeptPixels(GUI::ILightWidget& widget) {
    // The cast to a reference throws if a widget has another kind of graphics, so such a widget
    // cannot drop out of the sum unseen. The cast to a pointer below simply yields null for
    // widgets that are no images.
    std::int64_t count =
        CountPixels(dynamic_cast<GUI::CRecursiveGraphics&>(widget.GetRecursiveGraphics()).GetKeptSize());
    if (auto* image = dynamic_cast<GUI::LightWidgets::CBitmapLightWidget*>(&widget)) {
        count += CountPixels(image->GetDrawer().GetKeptSize());
    }
    const auto children = widget.GetChildren();
    for (children->First(); !children->IsDone(); children->Next()) count += CountKeptPixels(*children->GetCurrent());
    return count;
}

/// Four stretched images of one colour each, one inside the other, of that side in a window of 200 x 100.
std::string NestImages(const char* side, const char* attributes) {
    std::string images;
    for (const char* name : {"track.png", "blue.png", "track_selected.png", "w.png"}) {
        // The elements are left open here, so each image becomes the child of the one before it.
        // The four closing tags follow after the loop, and w.png is the innermost and uppermost.
        images += std::string("<IMAGE image='") + name + "' stretch='true' width='" + side + "' height='" + side +
                  "' " + attributes + ">";
    }
    return "<SKIN width='200' height='100'>" + images + "</IMAGE></IMAGE></IMAGE></IMAGE></SKIN>";
}

TEST_F(WidgetTags, DrawImagesFarLargerThanTheWindowOnlyOverWhatItShows) {
    WriteImage("blue.png", {10, 10}, 0xFF0000FF);
    for (const char* attributes : {"", "opacity='0.5'", "buffered='true'"}) {
        ASSERT_TRUE(Load(NestImages("200", attributes))) << attributes;
        // The small images just cover the window, and a single colour looks the same at any size,
        // so this picture is what the large ones must show.
        const std::unique_ptr<CCanvas> shown = Capture();
        ASSERT_TRUE(Load(NestImages("4000", attributes))) << attributes;
        EXPECT_EQ(Capture()->GetRows(), shown->GetRows()) << attributes;
        EXPECT_EQ(GetColor({199, 99}), shown->GetColor(199, 99)) << attributes;

        auto* root =
            dynamic_cast<GUI::CLightWidgetAdapter*>(GUI::FindWidget(GetChildWindows(window.GetHandle()).back()));
        ASSERT_TRUE(root);
        // Eight times the window's area allows each of the four images a stretched picture and a
        // translucent layer as large as the window. One image kept in full would be 16000000
        // pixels.
        EXPECT_LE(CountKeptPixels(root->GetLightWidget()), 8 * 200 * 100) << attributes;
    }
}

TEST_F(WidgetTags, WalkOnlyTheGridLinesThatTheWindowShows) {
    // The positions are denser than the pixels, so that every visible pixel has a line.
    const struct {
        const char* grid;
        bool vertical;
    } cases[] = {
        {R"(x_param_info_id="p.info" x_positions_count="16777216" width="100" height="100")", true},
        {R"(x_param_info_id="p.info" x_positions_count="2147483647" width="100" height="100")", true},
        {R"(x_param_info_id="p.info" width="1000000" height="100")", true},
        {R"(x_param_info_id="p.info" x_positions_count="2000000" x_subdiv_count="3" width="1000000" height="100")",
         true},
        {R"(y_param_info_id="p.info" y_positions_count="16777216" width="100" height="1000000")", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Load(std::string(R"(<SKIN width="100" height="100" text_color="#FFFFFF"><PARAM id="p" max="1"/>
            <GRID color="#FF0000" )") +
                         c.grid + "/></SKIN>"))
            << c.grid;
        const std::vector<std::string> rows = Capture()->GetRows();
        ASSERT_EQ(rows.size(), 100u) << c.grid;
        if (c.vertical) {
            // A vertical line in every column leaves no unpainted pixel in a row. For horizontal
            // lines, one column is followed down all the rows instead.
            EXPECT_EQ(std::ranges::count(rows[50], '.'), 0) << rows[50];
        } else {
            EXPECT_TRUE(std::ranges::all_of(rows, [](const std::string& row) { return row[50] != '.'; })) << c.grid;
        }
        auto* root =
            dynamic_cast<GUI::CLightWidgetAdapter*>(GUI::FindWidget(GetChildWindows(window.GetHandle()).back()));
        ASSERT_TRUE(root);
        auto* grid = FindGraphics<DataModel::GUIWidgets::CGridGraphics>(root->GetLightWidget());
        ASSERT_TRUE(grid);
        // The limit is on the positions that were stepped through, not on the lines drawn, so
        // walking from the far end to the visible part would fail it.
        EXPECT_LT(grid->GetVisitedPositions(), 10000) << c.grid;
    }
}

TEST_F(WidgetTags, TileStretchAndFrameImages) {
    // No attribute names this file. The group box finds it by the name of its image with "_center"
    // added, and shows it as the blue middle.
    WriteImage("w_center.png", {10, 10}, 0xFF0000FF);
    ASSERT_TRUE(LoadRow(R"(
        <IMAGE image="rgb.png" repeat="true"><CELL width="10" height="40"/></IMAGE>
        <IMAGE image="track.png" stretch="true" width="10" height="40"/>
        <IMAGE_GROUP_BOX image="w.png" image_right="rgb.png" width="30" height="40"/>
        <IMAGE image="missing.png"/>)"));
    // Read by columns: the strip repeats as R, G, B, R; the stretched track is red throughout;
    // then comes the frame of 30 x 40. Its right edge is tiled from rgb.png between white corners
    // and shows the first two frames. The missing image adds no column.
    EXPECT_EQ(GetSquares(), "RRWWW/GRWBR/BRWBG/RRWWW");
}

/// Opaque and translucent pixels that all differ from their neighbours, repeating every 3 x 2 pixels.
std::vector<std::uint32_t> MakePattern(const C2DSize& size) {
    std::vector<std::uint32_t> pixels;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const std::uint32_t i = x % 3 + y % 2 * 3;
            // The index i runs from 0 to 5, and odd ones are half transparent. For i = 5 red is
            // 200, green 50 and blue 85; no channel leaves the range of a byte, so none spills
            // into its neighbour.
            pixels.push_back((i % 2 ? 0x80000000 : 0xFF000000) | (i * 40) << 16 | (200 - i * 30) << 8 | i * 17);
        }
    }
    return pixels;
}

TEST_F(WidgetTags, LayASmallTiledPictureInAFewDrawsAndPaintTheSameBytes) {
    WritePng(folder.Path("tile.png"), {3, 2}, MakePattern({3, 2}));
    // The same pattern as the small tile, only already laid out. Both start at the same corner, so
    // tiling the small one must give the same bytes.
    WritePng(folder.Path("large.png"), {400, 300}, MakePattern({400, 300}));
    WriteImage("dot.png", {1, 1}, 0x80336699);
    // The draws of the first frame, and its bytes.
    const auto load = [this](const char* picture) {
        const std::string skin = std::string("<SKIN background_color='#204060' layout_type='row'><IMAGE image='") +
                                 picture +
                                 "' repeat='true' width='200' height='300'/><IMAGE_GROUP_BOX image='w.png' "
                                 "image_center='" +
                                 picture + "' width='200' height='300'/></SKIN>";
        // The counter is a running total, so the draws of one skin are the difference, taken over
        // the load and the capture together.
        const std::uint64_t before = Graphics::CountImageDraws();
        EXPECT_TRUE(Load(skin));
        const auto canvas = Capture();
        const auto* bits = static_cast<const std::uint8_t*>(canvas->GetBitmap().GetConstBits());
        // At 400 pixels a row is 1200 bytes, a multiple of 4, so the rows follow each other
        // without padding.
        return std::pair(Graphics::CountImageDraws() - before, std::vector<std::uint8_t>(bits, bits + 400 * 3 * 300));
    };

    // The large picture covers its widgets, so it is laid as it is, as every picture was.
    const auto [largeDraws, large] = load("large.png");
    const auto [tileDraws, tiled] = load("tile.png");
    EXPECT_TRUE(tiled == large);
    // Laid one at a time, 3 x 2 pixels would need 67 x 150 = 10050 draws for each widget. The
    // allowance of 8 leaves room only for building a larger tile first.
    EXPECT_LE(tileDraws, largeDraws + 8);
    EXPECT_LE(load("dot.png").first, largeDraws + 8);
    // The point lies in the top edge of the group box, 10 pixels high, which w.png must still
    // cover when the middle is tiled.
    EXPECT_EQ(GetColor({300, 5}), Graphics::kWhite);
}

TEST_F(WidgetTags, ChainTheColoursOfATextControlsStates) {
    // Text without anti-aliasing has only pixels of the pure colour, so counting the exact colours
    // works.
    ASSERT_TRUE(LoadRow(R"(<PARAM_TEXT_CONTROL id="t" param_id="p" font_size="30" font_quality="no_anti_alias"
        text_color_hover="#00FF00" text_color_disabled="#FF0000" enabled="false" pixel_range="100"/>)",
                        {"t.enabled"}));
    EXPECT_GT(Capture()->CountPixels(kRed), 0);
    SetValue("t.enabled", 1);
    EXPECT_GT(Capture()->CountPixels(Graphics::kWhite), 0);

    mouse.MoveTo({5, 5});
    mouse.Press({5, 5});
    const auto atZero = Capture()->GetRows();
    // 50 of 100 pixels upward give 0.5. The button is still held and the mouse is above the
    // widget, yet the drag goes on.
    mouse.MoveTo({5, -45});
    EXPECT_FLOAT_EQ(GetValue("p"), 0.5f);
    EXPECT_NE(Capture()->GetRows(), atZero);
    // No colour is given for the pressed state, so it takes that of the hover state, green, and
    // not the plain white.
    EXPECT_GT(Capture()->CountPixels(kGreen), 0);
}

TEST_F(WidgetTags, MakeOneUndoStepOfATypedValue) {
    ASSERT_TRUE(LoadRow(R"(<PARAM id="gain" max="10" persistent="true"/>
                           <PARAM_TEXT_EDIT_BOX param_id="gain"/>)"));
    // The edit box is not a direct child of the skin's window: it lies one level deeper, in the
    // last of its children.
    const HWND box = GetWindow(GetChildWindows(window.GetHandle()).back(), GW_CHILD);
    SetFocus(box);
    // Selects the whole text, so that the typed 7 replaces the old value and is not added to it.
    SendMessageA(box, EM_SETSEL, 0, -1);
    TypeText(box, "7\r");
    // Return has already taken the value over, and losing the focus ends the editing as well. The
    // two together must still make a single undo step.
    SetFocus(host.GetHandle());
    EXPECT_EQ(GetValue("gain"), 7);
    EXPECT_EQ(history.steps, 1);
}

TEST_F(WidgetTags, PassTheirSettingsToATooltipThatIsCreatedLater) {
    ASSERT_TRUE(LoadRow(R"(<IMAGE image="w.png"><TOOLTIP text="Hello" tip_style="balloon" delay_ms="70000"
                             show_time_ms="500" background_color="#0000FF"/></IMAGE>)"));
    // The tooltip's window does not exist until the mouse is over the image, so the settings have
    // to be kept until then.
    EXPECT_EQ(FindTooltip(), nullptr);
    mouse.MoveTo({5, 5});
    const HWND tip = FindTooltip();
    EXPECT_TRUE(GUI::Win32HasStyle(tip, TTS_BALLOON));
    // 70000 is more than 16 bits hold, and what the tooltip reports is 70000 - 65536 = 4464.
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_INITIAL, 0), 4464);
    EXPECT_EQ(SendMessageA(tip, TTM_GETDELAYTIME, TTDT_AUTOPOP, 0), 500);
    // Windows keeps a colour with blue in the high byte, so #0000FF in the skin is 0xFF0000 here.
    EXPECT_EQ(SendMessageA(tip, TTM_GETTIPBKCOLOR, 0, 0), 0xFF0000);
}

using TextTags = CLightModesTest;
INSTANTIATE_TEST_SUITE_P(LightMode, TextTags, testing::Bool());

TEST_P(TextTags, MeasureATextFromTheModelLikeAFixedOne) {
    // The text is the only thing in the skin that takes room, so the window's size is the size of
    // the text.
    const auto measure = [this](const std::string& text) {
        EXPECT_TRUE(LoadBody("font_size='24'",
                             "<STRING id='s' default='one two three four'/>"
                             "<TEXT multiline='true' word_break='true' " +
                                 text + "/>"));
        return window.GetSize();
    };
    const C2DSize line = measure("value='one two three four'");
    EXPECT_GT(line.width, 100);
    // With both attributes given, the text from the model wins, and the size must equal that of
    // the same words written as a value.
    EXPECT_EQ(measure("string_id='s' value='ignored'"), line);
    // A given height replaces the measured one, while the width still comes from the text.
    EXPECT_EQ(measure("string_id='s' height='50'"), (C2DSize{line.width, 50}));

    const C2DSize wrapped = measure("value='one two three four' width='100'");
    EXPECT_EQ(wrapped.width, 100);
    // 100 pixels are less than the whole line needs, so the words break into at least two lines.
    EXPECT_GE(wrapped.height, 2 * line.height);
    EXPECT_EQ(measure("string_id='s' width='100'"), wrapped);
}

TEST_P(TextTags, MeasureAFixedTextOnceAfterItsConstruction) {
    // Each kind of size is measured once it is laid out; the drawer measures its empty text when it is made.
    const std::string texts =
        "<TEXT value='a'/><TEXT value='b' width='40'/><TEXT value='c' height='20'/>"
        "<TEXT value='d' width='40' height='20' multiline='true' word_break='true'/>"
        "<TEXT value='e f' width='30' multiline='true' word_break='true'/>";
    const std::int64_t before = Graphics::CountTextMeasurements();
    ASSERT_TRUE(LoadBody("font_size='24'", texts));
    // For each of the five texts one measurement of the empty text and one of the real text are
    // allowed. A second pass over any of them would go past the limit.
    EXPECT_LE(Graphics::CountTextMeasurements() - before, 2 * 5);
}

}  // namespace
}  // namespace Quarn::Testing
