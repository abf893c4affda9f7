/*
 * Loads short skin texts into a window and compares what it draws, what its properties hold and
 * which problems it reports with expected values. The layout tests wrap a body through LoadBody
 * and read the window back as letters with GetSquares. Properties named in the load's list can
 * then be read and set by ids such as row.spacing, and the next capture shows the effect. The
 * remaining tests drive the mouse or write picture and cursor files first, and tell apart skins
 * that load, load with warnings or fail.
 */
#include "Quarn/GUI/ResourcesManager.h"
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/BitmapFile.h"

namespace Quarn::Testing {
namespace {

using DataModel::IConstParam;
using DataModel::IParam;
using testing::Contains;
using testing::ElementsAre;
using testing::EndsWith;

using SkinLayout = CLightModesTest;
// Each SkinLayout test runs twice, as LoadBody turns the parameter into light_mode 'true' or
// 'false'. The expected strings are shared, so both modes must draw the same squares.
INSTANTIATE_TEST_SUITE_P(LightMode, SkinLayout, testing::Bool());

TEST_P(SkinLayout, ArrangesGroupsTablesAndWidgets) {
    // In the first case the row is 10 + 10 + 10 = 30 wide, so the window has three squares by two,
    // with R centred above. With flex, B takes 20% of 50 = 10, G takes 10 and R the remaining 30,
    // hence RRRGB. A box with display off leaves no gap, one with visible off does. In the last
    // case 'green' has no effect as a colour, so that box takes blue from its row.
    const struct {
        const char* body;
        const char* squares;
    } cases[] = {
        {"<R/><ROW spacing='10'><G/><B/></ROW>", ".R./G.B"},
        {"<CELL layout_type='row' margin='10' v_margin='0'><R/><G/></CELL>", ".RG."},
        {"<LAYER_STACK><R width='30' height='20'/><G h_align='right' v_align='top'/></LAYER_STACK>", "RRG/RRR"},
        {"<COLUMN width='30' height='20' internal_v_align='bottom'><R h_align='left'/></COLUMN>", ".../R.."},
        {"<ROW width='30' internal_h_align='right'><R/></ROW>", "..R"},
        {"<ROW width='50'><R flex='1'/><G/><B width='20%'/></ROW>", "RRRGB"},
        {"<ROW><R/><G display='false'/><G visible='false'/><B/></ROW>", "R.B"},
        {"<R width='30' height='20'/><ROW h_position='20' v_position='10'><G/></ROW>", "RRR/RRG"},
        {"<ROW><G/><R width='30' layout_type='row'><B system_widget='true'/></R></ROW>", "GRBR"},
        {"<TABLE h_spacing='10'><TABLE_ROW><R/><G/></TABLE_ROW><TABLE_ROW height='30'><B/></TABLE_ROW></TABLE>",
         "R.G/.../B../..."},
        {"<TABLE><G/><TABLE_ROW><R/></TABLE_ROW></TABLE>", "R"},
        {"<ROW text_color='#FF0000'><ROW text_color='#0000FF'><BOX text_color='green'/></ROW><BOX/></ROW>", "BR"},
    };
    for (const auto& [body, squares] : cases) {
        ASSERT_TRUE(LoadBody("", body)) << body;
        EXPECT_EQ(GetSquares(), squares) << body;
    }
}

// The 30 by 20 picture gives three squares by two although R needs one. A repeated picture doesn't
// set the size: the content's 10 plus a margin of 10 on either side make 30. A given width of 50
// wins over the stretched picture's 10. A missing picture doesn't fail the load, and the
// background colour shows instead.
TEST_P(SkinLayout, TakesItsSizeFromTheBackgroundUnlessThatRepeatsOrOneIsGiven) {
    WriteImage("back.png", {30, 20}, 0xFF0000FF);
    const struct {
        const char* attributes;
        const char* squares;
    } cases[] = {
        {"background_image='back.png' internal_v_align='top'", "BRB/BBB"},
        {"background_image='w.png' repeat='true' h_margin='10'", "WRW"},
        {"background_image='w.png' stretch='true' width='50'", "WWRWW"},
        {"background_image='missing.png' background_color='#00FF00' height='30'", "G/R/G"},
    };
    for (const auto& [attributes, squares] : cases) {
        ASSERT_TRUE(LoadBody(attributes, "<R/>")) << attributes;
        EXPECT_EQ(GetSquares(), squares) << attributes;
    }
}

TEST_P(SkinLayout, FollowsItsExposedProperties) {
    ASSERT_TRUE(LoadBody("", "<ROW id='row' max_spacing='40'><R id='r'/><G id='g'/></ROW>",
                         {"row.spacing", "row.layout_type", "r.visible", "g.display", "r.opacity"}));
    // This id isn't in the list given to LoadBody, so it can't be found.
    EXPECT_FALSE(Find<IConstParam>("row.h_margin"));
    EXPECT_EQ(Get<IConstParam>("row.spacing").GetConstInfo().GetMax(), 40);
    EXPECT_EQ(Get<IConstParam>("row.layout_type").GetConstInfo().GetValueToText().GetText(2), "stack");

    SetValue("row.spacing", 10);
    EXPECT_EQ(GetSquares(), "R.G");
    // Type 1 is a column, which keeps the spacing set above: 10 + 10 + 10 = 30 high. Hidden R
    // still holds its place, so G stays in the third square.
    SetValue("row.layout_type", 1);
    SetValue("r.visible", 0);
    EXPECT_EQ(GetSquares(), "././G");
    SetValue("r.visible", 1);
    SetValue("g.display", 0);
    EXPECT_EQ(GetSquares(), "R");
    SetValue("r.opacity", 0.5f);
    // Half of 255 is 127.5, so the tolerance admits rounding either way.
    EXPECT_NEAR(GetColor({5, 5}).red, 128, 1);
}

TEST_P(SkinLayout, ArrangesTheContentOfAWidgetAsItsAttributesAndPropertiesSay) {
    ASSERT_TRUE(LoadBody(
        "", "<BOX id='b' width='40' height='20' layout_type='row' h_margin='10' internal_h_align='left'><R/><G/></BOX>",
        {"b.h_margin", "b.v_margin", "b.internal_h_align", "b.internal_v_align", "b.layout_type", "b.spacing"}));
    // The content is 10 high and centred in 20, so it covers y from 5 to 14. The sample at 5 hits
    // it and the one at 15 misses, which puts it in the upper row.
    EXPECT_EQ(GetSquares(), ".RG./....");
    const std::pair<const char*, float> properties[] = {{"b.h_margin", 10},        {"b.v_margin", 0},
                                                        {"b.internal_h_align", 0}, {"b.internal_v_align", 1},
                                                        {"b.layout_type", 0},      {"b.spacing", 0}};
    for (const auto& [name, value] : properties) {
        EXPECT_EQ(GetValue(name), value) << name;
        EXPECT_EQ(Get<IConstParam>(name).GetConstInfo().GetDefault(), value) << name;
    }

    // The steps add up, so their order matters. Once layout_type is 1, R, the spacing and G need
    // 30 in a box of 20. Centred, they start at -5: the sample at y 5 falls in the gap and the one
    // at 15 hits G. With internal_v_align 0 they start at the top, so R shows and G lies below the
    // box; the margin then moves R down to 10.
    const struct {
        const char* name;
        float value;
        const char* squares;
    } steps[] = {
        {"b.h_margin", 0, "RG../...."},         {"b.spacing", 10, "R.G./...."},
        {"b.internal_h_align", 2, ".R.G/...."}, {"b.layout_type", 1, "..../.G.."},
        {"b.internal_v_align", 0, ".R../...."}, {"b.v_margin", 10, "..../.R.."},
    };
    for (const auto& [name, value, squares] : steps) {
        SetValue(name, value);
        EXPECT_EQ(GetSquares(), squares) << name;
    }
}

// The disabled picture is found by its name alone, w.png with _disabled added. The parameter is
// needed because a fader with an unknown param_id fails the skin.
TEST_P(SkinLayout, ShowsTheDisabledImageOfAWidgetThatStartsDisabled) {
    WriteImage("w_disabled.png", {10, 10}, 0xFF0000FF);
    ASSERT_TRUE(
        LoadBody("", "<PARAM id='p'/><FADER id='f' param_id='p' image='w.png' enabled='false'/>", {"f.enabled"}));
    EXPECT_EQ(GetSquares(), "B");
    SetValue("f.enabled", 1);
    EXPECT_EQ(GetSquares(), "W");
}

using SkinElements = CSkinTest;

TEST_F(SkinElements, DriveTheirPropertiesAndAreDrivenByThem) {
    ASSERT_TRUE(Load(R"(<SKIN><FADER id="f" param_id="later" image="w.png" reverse="true" max_zoom="4"/>
                              <PARAM id="later" min="0" max="20"/></SKIN>)",
                     {"f.value", "f.pushed", "f.mouse_over", "f.zoom"}));
    // The property was asked for, yet it isn't available as an IParam; GetValue still reads it
    // below.
    EXPECT_FALSE(Find<IParam>("f.pushed"));
    EXPECT_EQ(Get<IParam>("f.zoom").GetConstInfo().GetMax(), 4);

    SetValue("f.value", 0.25f);
    // Reversed, 0.25 becomes 0.75 of the range 0 to 20, which is 15.
    EXPECT_EQ(GetValue("later"), 15);

    mouse.MoveTo({2, 5});
    EXPECT_EQ(GetValue("f.mouse_over"), 1);
    mouse.Press({2, 5});
    mouse.MoveTo({5, 5});
    EXPECT_EQ(GetValue("f.pushed"), 1);
    EXPECT_EQ(GetValue("f.value"), 0.5f);
    EXPECT_TRUE(Get<IParam>("f.value").IsCaptured());
    mouse.Release({5, 5});
    EXPECT_EQ(GetValue("f.pushed"), 0);
    EXPECT_FALSE(Get<IParam>("f.value").IsCaptured());
}

TEST_F(SkinElements, FindStateImagesAndMasksBesideTheNormalImage) {
    WriteImage("w_hover.png", {10, 10}, 0xFFFF0000);
    WriteImage("green.png", {10, 10}, 0xFF00FF00);
    std::vector<std::uint32_t> upperHalf(100, 0xFF000000);
    // The first 50 of 100 pixels are the upper five rows, so the mask is white for y 0 to 4 and
    // black below.
    std::fill_n(upperHalf.begin(), 50, 0xFFFFFFFF);
    WritePng(folder.Path("w_mask.png"), {10, 10}, upperHalf);
    ASSERT_TRUE(Load(R"(<SKIN background_color="#0000FF"><PARAM id="p"/>
                          <FADER param_id="p" image="w.png" image_pushed="green.png"/></SKIN>)"));

    // Here the pointer is over the black half of the mask, which doesn't count as hovering, so the
    // normal white picture remains.
    mouse.MoveTo({5, 8});
    EXPECT_EQ(GetColor({5, 2}), Graphics::kWhite);
    mouse.MoveTo({5, 2});
    EXPECT_EQ(GetColor({5, 2}), kRed);
    EXPECT_EQ(GetColor({5, 8}), kBlue);
    mouse.Press({5, 2});
    EXPECT_EQ(GetColor({5, 2}), kGreen);
}

TEST_F(SkinElements, FailTheSkinWithAReason) {
    // An absent param_id is looked up as an empty identifier, hence the blank between the colons.
    // In the last case both boxes have the id b, so the b.flex that the fader wants would exist
    // twice.
    const struct {
        const char* body;
        const char* reason;
    } cases[] = {
        {"<FADER param_id='nothing'/>", "error: nothing: Unknown identifier (object does not exist)."},
        {"<FADER/>", "error: : Unknown identifier (object does not exist)."},
        {"<CURVE id='c'/><FADER param_id='c'/>", "error: c: Unknown parameter identifier (wrong object type)."},
        {"<ROW><TABLE_ROW><BOX/></TABLE_ROW></ROW>", "error: Cannot TABLE_ROW element outside a TABLE element."},
        {"<LOAD_FONT/>", "error: Cannot load font. \"file\" attribute missing."},
        {"<BOX id='b'/><BOX id='b'><BOX/></BOX><FADER param_id='b.flex'/>",
         "error: 'b.flex' : this object identifier already exists, use another identifier."},
    };
    for (const auto& [body, reason] : cases) {
        EXPECT_FALSE(Load(std::string("<SKIN>") + body + "</SKIN>"));
        // ElementsAre admits no further message, so this relies on Load starting each attempt with
        // an empty list.
        EXPECT_THAT(window.problems, ElementsAre(reason, "error: Fatal error: skin parsing failed"));
        EXPECT_FALSE(window.IsCreated());
    }

    EXPECT_FALSE(Load("<SKIN><LOAD_FONT file='none.ttf'/></SKIN>"));
    EXPECT_THAT(window.problems, Contains("error: Could not load font " + folder.Path("none.ttf")));
}

TEST_F(SkinElements, OnlyWarnOfACursorThatDoesNotExist) {
    ASSERT_TRUE(PreParse(R"(<SKIN><BOX cursor="system::Hand"/><BOX cursor="none.cur"/>
                                  <BOX cursor="system::Ibeam" mouse_sensitive="true"/></SKIN>)"));
    ASSERT_TRUE(Open());
    EXPECT_THAT(window.problems,
                ElementsAre("warning: 'Hand': unknown system cursor. Using default cursor instead.",
                            EndsWith("none.cur': could not load cursor. Using default cursor instead.")));

    // The three boxes are stacked, so y 25 is in the last one, whose cursor exists.
    mouse.MoveTo({5, 25});
    const GUI::ICursor* cursor = GUI::FindWidget(GetChildWindows(window.GetHandle()).front())->GetCursor();
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->GetHandle(), LoadCursorA(nullptr, IDC_IBEAM));
}

TEST_F(SkinElements, LoadACursorFileOnceForAllTheWidgetsThatNameIt) {
    folder.Write("black.cur", MakeCursorFile({MakeBlackCursorImage(32)}));
    folder.Write("huge.cur", MakeCursorFile({MakeDibHeader({4000, 8000, 1}, 0)}));
    // The manager is shared by the whole process, so the count may already include reads from
    // other tests.
    const int filesRead = GUI::CResourcesManager::Instance().GetCursors().GetFilesReadCount();
    ASSERT_TRUE(PreParse(R"(<SKIN><IMAGE image="w.png" cursor="black.cur"/><BOX cursor="huge.cur"/>
                                  <IMAGE image="w.png" cursor="black.cur"/></SKIN>)"));
    ASSERT_TRUE(Open());
    EXPECT_THAT(window.problems,
                ElementsAre(EndsWith("huge.cur': could not load cursor. Using default cursor instead.")));

    // One read is for black.cur, although two images name it, and one for huge.cur, although it
    // fails to load.
    EXPECT_EQ(GUI::CResourcesManager::Instance().GetCursors().GetFilesReadCount(), filesRead + 2);
}

TEST_F(SkinElements, RefuseAPictureWhosePixelsStartInsideItsHeaderAndTakeAnAnimatedCursor) {
    std::string inside = MakeBmpFile({1, 1, 24}, MakeBmpRow(1, 24, "\x32\x64\xC8"));
    // Bytes 10 to 13 of a BMP file hold the offset of the pixels. The headers take 14 + 40 = 54
    // bytes, so an offset of 1 points inside them.
    inside.replace(10, 4, LittleEndian(1));
    ASSERT_EQ(inside.size(), 58u);
    folder.Write("x.bmp", inside);
    EXPECT_FALSE(Load("<SKIN width='100' height='100'><IMAGE image='x.bmp'/></SKIN>"));
    EXPECT_THAT(window.problems, ElementsAre(EndsWith("Could not load image " + folder.Path("x.bmp"))));

    const std::string black = MakeCursorFile({MakeBlackCursorImage(32)});
    folder.Write("two.ani", MakeAnimatedCursorFile({2, 2}, {black, black}));
    EXPECT_TRUE(Load("<SKIN><BOX cursor='two.ani'/><BOX cursor='two.ani'/></SKIN>"));
    EXPECT_THAT(window.problems, testing::IsEmpty());
}

}  // namespace
}  // namespace Quarn::Testing
