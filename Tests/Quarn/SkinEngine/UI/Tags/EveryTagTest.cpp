/*
 * Loads one large skin that uses nearly every tag the skin engine knows and checks it as a whole.
 * The markup in kEveryTag, the identifiers in kDrawnIds and the files that the fixture's
 * constructor writes belong together: the markup names the files, and the identifiers name its
 * elements. One case hides the drawn elements in turn and expects the picture to change. The other
 * loads and closes the skin twice and compares the resources that are left. Both run for each
 * value of the Boolean parameter.
 */
#include "Quarn/SkinEngine/UI/SkinTags.h"
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/FontFile.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/SystemResources.h"

namespace Quarn::Testing {
namespace {

/// Each element that draws something has an id, and each invisible one holds a caption.
const std::string kEveryTag = R"xml(
    <LOAD_FONT file="own.ttf"/>
    <PARAM id="gain" name="Gain" unit="dB" min="-60" max="0" default="-15"/>
    <PARAM id="pan" min="-1" max="1" default="0.5"/>
    <PARAM id="zoom" min="1" max="10" default="1"/>
    <PARAM id="mode" type="enumeration" enum_values="One;Two;Three" default="1"/>
    <STRING id="title" default="A title from the model"/>
    <FUNCTION_INVOKE_ACTION id="help" function="OpenUrl" arg_url="title"/>
    <FORMULA_CURVE id="wave" formula="sin(x)" x_min="0" x_max="6.3" y_min="-1" y_max="1"/>
    <FORMULA_CURVE id="swing" formula="cos(3*x)" x_min="0" x_max="6.3" y_min="-1" y_max="1"/>
    <FORMULA_SURFACE id="hill" formula="x*y" x_min="0" x_max="1" y_min="0" y_max="1" z_min="0" z_max="1"/>

    <ROW spacing="10">
      <IMAGE_PARAM_KNOB id="knob" param_id="gain" image="strip.png" images_count="3">
        <PARAM_TOOLTIP param_id="gain" tip_style="balloon"/>
      </IMAGE_PARAM_KNOB>
      <IMAGE_PARAM_SLIDER id="slider" param_id="gain" orientation="horizontal" image="track.png" thumb_image="w.png"/>
      <IMAGE_PARAM_LINEAR_METER id="bar" param_id="pan" orientation="horizontal" image="track.png"/>
      <IMAGE_PARAM_METER id="meter" param_id="mode" image="strip.png" images_count="3"/>
      <IMAGE_PARAM_BUTTON id="button" param_id="mode" image="strip.png" images_count="3"/>
      <IMAGE_PARAM_TOGGLE_SWITCH id="switch" param_id="pan" image="w.png"/>
      <IMAGE_PARAM_MENU_BUTTON id="menu" param_id="mode" image="w.png"><TOOLTIP text="Modes"/></IMAGE_PARAM_MENU_BUTTON>
      <IMAGE_ACTION_BUTTON id="action" action_id="help" image="w.png"><TOOLTIP string_id="title"/></IMAGE_ACTION_BUTTON>
      <IMAGE id="image" image="strip.png" stretch="true" width="40" height="20"/>
      <XYZ_IMAGE_PARAM_JOYSTICK id="stick" x_param_id="pan" y_param_id="gain" thumb_image="w.png"
          width="40" height="40"/>
    </ROW>
    <IMAGE_GROUP_BOX id="frame" image="frame.png" margin="6" layout_type="row" spacing="8" font_face="Xiberation Sans">
      <INVISIBLE_PARAM_BUTTON param_id="mode"><TEXT id="text" value="button"/></INVISIBLE_PARAM_BUTTON>
      <INVISIBLE_PARAM_TOGGLE_SWITCH param_id="pan"><TEXT value="switch"/></INVISIBLE_PARAM_TOGGLE_SWITCH>
      <INVISIBLE_PARAM_MENU_BUTTON param_id="mode"><TEXT value="menu"/></INVISIBLE_PARAM_MENU_BUTTON>
      <INVISIBLE_ACTION_BUTTON action="help"><TEXT value="action"/></INVISIBLE_ACTION_BUTTON>
      <XY_PARAM_PAD x_param_id="pan"><TEXT value="pad"/></XY_PARAM_PAD>
      <XYZ_PARAM_SCRATCH_PAD y_param_id="gain"><TEXT value="scratch"/></XYZ_PARAM_SCRATCH_PAD>
      <XY_ZOOM_SELECT_PAD x_zoom_param_id="zoom"><TEXT value="zoom"/></XY_ZOOM_SELECT_PAD>
    </IMAGE_GROUP_BOX>
    <TABLE spacing="6">
      <TABLE_ROW>
        <TEXT_FIELD id="field" string_id="title"/>
        <PARAM_TEXT id="value" param_id="gain" value_format=".1" content="{name}: {value} {unit}"/>
        <PARAM_TEXT_CONTROL id="control" param_id="pan"/>
      </TABLE_ROW>
      <TABLE_ROW text_color="#000080">
        <TEXT_EDIT_BOX id="edit" string_id="title" width="140"/>
        <PARAM_TEXT_EDIT_BOX id="number" param_id="gain" background_color="#FFFF80"/>
        <CELL layout_type="row" spacing="2">
          <COLLECTION id="dots" count="3"><IMAGE image="w.png"/></COLLECTION>
          <FOREACH collection_id="dots"><IMAGE image="frame.png"/></FOREACH>
        </CELL>
      </TABLE_ROW>
    </TABLE>
    <ROW spacing="8">
      <CURVE_YSCALE id="yscale" curve_id="wave" y_positions_count="3" value_format=".0"
          content="{value}" width="20" height="100"/>
      <COLUMN>
        <LAYER_STACK>
          <CURVE_GRID id="curvegrid" curve_id="wave" x_positions_count="4" y_positions_count="5" color="#606060"
                      width="120" height="100"/>
          <CURVE_GRAPH id="graph" curve_id="wave" color="#FF8000" width="120" height="100"/>
        </LAYER_STACK>
        <CURVE_XSCALE id="xscale" curve_id="wave" x_positions_count="4" value_format=".0"
            content="{value}" width="120" height="16"/>
      </COLUMN>
      <GRID id="grid" x_param_info_id="pan.info" x_positions_count="5" pen_style="dot" width="100" height="100">
        <XY_CURVES_GRAPH id="xy" x_curve_id="wave" y_curve_id="swing" graph_style="curve" width="80" height="80"/>
      </GRID>
      <COLUMN spacing="2">
        <SURFACE_COLORMAP_2DPLOT id="map" surface_id="hill" low_color="#0000FF" high_color="#FF0000"
            width="100" height="70"/>
        <COLOR_SCALE id="colors" param_info_id="hill.z_info" low_color="#0000FF" high_color="#FF0000"
            width="100" height="10"/>
        <RULER id="ruler" param_info_id="gain.info" positions_count="3" value_format=".0"
            content="{value}" width="100" margin="10"
               text_h_align="center"/>
      </COLUMN>
    </ROW>)xml";

// Each entry must be the id of an element in kEveryTag, because the loop below builds the name of
// its visible parameter from it, such as "knob.visible". Elements that only hold data or lay out
// others are left out, since hiding them by this list would say nothing of a drawing of their own.
constexpr const char* kDrawnIds[] = {"knob",      "slider", "bar",    "meter",  "button", "switch",  "menu",
                                     "action",    "image",  "stick",  "frame",  "text",   "field",   "value",
                                     "edit",      "number", "yscale", "graph",  "xscale", "control", "grid",
                                     "curvegrid", "xy",     "map",    "colors", "ruler"};

// The files are written in the constructor, before a case loads the skin, because the skin looks
// for its fonts and images at the load. The image w.png is used by the markup too, but is not
// written here.
class EveryTag : public CLightModesTest {
protected:
    EveryTag() {
        // Only the size is set. The two flags make the call ignore the position and the window
        // order that are passed with it.
        SetWindowPos(host.GetHandle(), nullptr, 0, 0, 500, 340, SWP_NOMOVE | SWP_NOZORDER);
        folder.Write("own.ttf", MakeFontFile());
        // Three frames of different colours, to match images_count="3" in the markup.
        WriteStrip("strip.png", 20, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF});
        WriteImage("track.png", {80, 6}, 0xFF808080);
        // The markup names only track.png. The picture for the selected part is found beside it by
        // the suffix of its file name, as is frame_center.png for the middle of the group box.
        WriteImage("track_selected.png", {80, 6}, 0xFF00C0FF);
        WriteImage("frame.png", {3, 3}, 0xFFC08000);
        // Half-transparent black, so the background of the skin shows through the middle of the
        // frame and the text in it stays visible.
        WriteImage("frame_center.png", {3, 3}, 0x80000000);
    }

    // The pattern asks the model to expose the visible parameter of every element that has an id.
    // Without it, SetValue would find nothing to switch for the identifiers in kDrawnIds.
    testing::AssertionResult LoadEveryTag() {
        return LoadBody("background_color='#203040' text_color='#FFFFFF' margin='10' spacing='8'", kEveryTag,
                        {"*.visible"});
    }
};

INSTANTIATE_TEST_SUITE_P(LightMode, EveryTag, testing::Bool());

TEST_P(EveryTag, LoadsAndDrawsSomething) {
    // The list of tags comes from the engine itself, so a tag that is added there calls for an
    // element in kEveryTag. BOX and FADER are passed over because the markup does not use them.
    for (const SkinEngine::SSkinTag& tag : SkinEngine::CSkinTags::GetAll()) {
        const std::string name = tag.name;
        if (name == "BOX" || name == "FADER") continue;
        EXPECT_THAT(kEveryTag, testing::HasSubstr("<" + name));
    }
    ASSERT_TRUE(LoadEveryTag());

    // Messages are pumped first, so that work which a changed parameter has posted is done before
    // the capture. The bytes are copied into a string, as the canvas goes at the end of the
    // lambda.
    const auto getPicture = [this] {
        PumpMessages();
        const auto canvas = Capture();
        const Core::C2DSize size = canvas->GetBitmap().GetSize();
        return std::string(static_cast<const char*>(canvas->GetBitmap().GetConstBits()), size.width * size.height * 3);
    };
    for (const std::string id : kDrawnIds) {
        // The picture is taken afresh for each element, and the element is shown again at the end
        // of the round, so every comparison starts from the whole skin with nothing else hidden.
        const std::string shown = getPicture();
        SetValue((id + ".visible").c_str(), 0);
        // The comparison is made inside EXPECT_TRUE, which keeps the raw bytes of two whole
        // pictures out of a failure message. The id is enough to find the element.
        EXPECT_TRUE(getPicture() != shown) << id;
        SetValue((id + ".visible").c_str(), 1);
    }
}

TEST_P(EveryTag, LeavesNoMemoryHandleOrWindowBehind) {
    const auto loadAndClose = [this] {
        ASSERT_TRUE(LoadEveryTag());
        // The capture makes the skin paint, so that whatever is created only on the first paint is
        // part of the round too.
        Capture();
        window.Destroy();
        // Destroying a window can leave messages in the queue, and what they still hold must be
        // let go before anything is counted.
        PumpMessages();
    };
    // The first round is not measured. It creates what stays for the life of the process, and the
    // counts taken after it are the base that the second round must come back to.
    loadAndClose();
    const std::ptrdiff_t blocks = CountLiveBlocks();
    const int gdiObjects = CountGdiObjects();
    // A count of 0 would mean that the counting itself failed, and the comparison below would then
    // hold without proving anything.
    ASSERT_GT(gdiObjects, 0);

    loadAndClose();
    EXPECT_EQ(CountLiveBlocks(), blocks);
    EXPECT_EQ(CountGdiObjects(), gdiObjects);
    EXPECT_THAT(GetChildWindows(host.GetHandle()), testing::IsEmpty());
    // A tooltip is a window of its own and not a child of the host, so the list of child windows
    // would not show one that was left.
    EXPECT_EQ(FindTooltip(), nullptr);
}

}  // namespace
}  // namespace Quarn::Testing
