/*
 * Checks how the factory turns XML elements into model objects: which ones a load creates, what
 * links, formulas and recorders compute, which messages faults log, and how much work and memory
 * it takes. A test loads elements, changes parameters with Set and reads the results at once, as
 * links pass changes on directly; animators and recorders wait for the manual clock and the
 * timers. Load creates what is referred to or marked to be kept, while LoadAll creates the rest as
 * well. Tests that compare loads make a CModelFixture for each, and the others clear the shared
 * model, and the log where they check it, between cases.
 */
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"

#include "Quarn/Math/SweptFunctions.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"

#include "Tests/Support/CommaLocale.h"
#include "Tests/Support/Heap.h"
#include "Tests/Support/LargeSkins.h"
#include "Tests/Support/ModelFixture.h"
#include "Tests/Support/PrintCharString.h"
#include "Tests/Support/SystemResources.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel;
using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;

// Shown formats the current value with the parameter's own text conversion, so an enumeration that
// has the value 3 can be checked as "High".
struct ModelFactory : testing::Test, CModelFixture {
    Core::CCharString Shown(const char* id) const {
        return Get<IConstParam>(id).GetInfo().GetValueToText().GetText(Value(id));
    }
    float CurveAt(const char* id, float x) const { return Get<IConstCurve>(id).GetValue().GetValue(x); }
};

TEST_F(ModelFactory, CreatesOnlyWhatIsReferredToUnlessPreParsedSeparately) {
    const std::string elements = R"xml(
        <PARAM id="unused"/><PARAM id="kept" persistent="true"/><PARAM id="input"/><CURVE id="shape"/>
        <STRING id="url"/><FORMULA_PARAM id="formula" formula="shape(input)"/>
        <FUNCTION_INVOKE_ACTION id="open" function="OpenUrl" arg_url="url"/>)xml";
    ASSERT_TRUE(Load(elements));
    // The formula refers to "shape" and "input" and the action to "url", so these are created
    // along with the persistent "kept". Nothing refers to the formula or the action themselves,
    // nor to "kept.info".
    EXPECT_TRUE(Has("kept") && Has("input") && Has("shape") && Has("url"));
    EXPECT_FALSE(Has("unused") || Has("formula") || Has("open") || Has("kept.info") || Has("alive"));

    model.Clear();
    const std::string path = Write(elements);
    ASSERT_TRUE(factory.PreParse(path.c_str()));
    // The pre-pass by itself notes references and creates nothing. Run separately before Parse, it
    // makes the parse create everything, sub-objects such as "kept.info" included.
    EXPECT_FALSE(Has("kept"));
    ASSERT_TRUE(factory.Parse(path.c_str()));
    EXPECT_TRUE(Has("unused") && Has("formula") && Has("open") && Has("kept.info"));
}

TEST_F(ModelFactory, BuildsFromPreprocessedElementsAndLinksForward) {
    const CCommaLocale locale;
    // The variable has to be set before the load, because both the formula of "top" and the REPEAT
    // use it.
    factory.GetPredefinedVariables().SetValue("CHANNELS", "2");
    ASSERT_TRUE(Load(R"(
        <PARAM_MULTI_LINK from="in0;in1" to="peak" mux_function="max"/>
        <VARIABLE id="top" formula="$CHANNELS$*5"/>
        <DEFINE><LEVEL base_type="PARAM" max="$top$"/></DEFINE>
        <TEMPLATE id="INPUT"><LEVEL id="in$n$" default="$n$.5"/></TEMPLATE>
        <REPEAT count="$CHANNELS$"><INPUT n="$index$"/></REPEAT>
        <LEVEL id="peak"/>)"));
    // The REPEAT runs for the indexes 0 and 1 and gives defaults of 0.5 and 1.5, of which the link
    // takes the larger. The points must be read as decimal points although the locale uses a
    // comma.
    EXPECT_EQ(Value("peak"), 1.5);
    Set("in0", 99);
    // LEVEL carries the maximum $top$ = 2 * 5 = 10, so the 99 is cut to 10 before the link passes
    // it on.
    EXPECT_EQ(Value("peak"), 10);
}

TEST_F(ModelFactory, WakesUpOnceItIsLinkedHoweverOftenItIsOpened) {
    model.GetExposure().Expose("alive");
    // This opens the model for the first time, and Load opens it again. The second opening must
    // take over the id and wake the parameter without logging that "alive" already exists.
    factory.OnModelOpen(Containers::CNamedAttributes());
    EXPECT_EQ(Shown("alive"), "asleep");
    ASSERT_TRUE(Load("", "id='m'"));
    EXPECT_EQ(Shown("alive"), "alive");
    EXPECT_STREQ(model.GetId(), "m");
    EXPECT_THAT(Errors(), IsEmpty());
}

TEST(ModelFactoryLoad, PaysForTheNamesOfAListByWhatTheyHoldHoweverTheyAreSpelled) {
    // "n0" to "n99", ten times twenty times, and an empty name at the end: 20,001 names of 58,000 bytes.
    std::string hundred;
    // Ten names of two characters and ninety of three make 290 bytes without the semicolons. Two
    // hundred copies make the 58,000 bytes that kHeld charges for.
    for (int name = 0; name < 100; ++name) hundred += "n" + std::to_string(name) + ";";
    std::string literal;
    for (int copy = 0; copy < 200; ++copy) literal += hundred;
    // The entity h stands for the hundred names and t for ten times h, so twenty references to t
    // spell out the same 20,000 names in an attribute of 60 characters.
    const std::string entities =
        "<!DOCTYPE MODEL [<!ENTITY h \"" + hundred + "\"><!ENTITY t \"" + "&h;&h;&h;&h;&h;&h;&h;&h;&h;&h;\">]>";
    const std::string twenty = "&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;&t;";
    // Returns what the load of one such parameter spent. Checking the maximum shows that the list
    // was really read: with names numbered from 0, the empty one at the end gets 20,000.
    const auto spend = [](const std::string& prolog, const std::string& names, const char* type, float max) {
        CModelFixture fixture;
        fixture.model.GetExposure().Expose("*");
        const std::string path =
            fixture.folder.Write("test.model", prolog + R"(<MODEL><PARAM id="n" type=")" + type + R"(" enum_values=")" +
                                                   names + R"("/></MODEL>)");
        EXPECT_TRUE(fixture.factory.Parse(path.c_str()));
        EXPECT_EQ(fixture.Get<Objects::IConstParamInfo>("n.info").GetMax(), max) << type;
        return fixture.parser.GetLastLoadSpent();
    };
    // The expected charge has one part for each name and one for each byte of the names. The empty
    // name counts in the first part and adds nothing to the second.
    constexpr std::uint64_t kHeld = 20'001 * LoadWeights::kListName + 58'000 * LoadWeights::kListNameByte;
    // A type of another case makes a continuous parameter, which reads no names. The reader's own spending differs by a
    // few units from one load to the next.
    const auto isHeld =
        testing::AllOf(testing::Ge(kHeld - LoadWeights::kAttribute), testing::Le(kHeld + LoadWeights::kAttribute));
    // Both loads read a text of the same length, so the difference cancels the reading and leaves
    // the charge for the names.
    EXPECT_THAT(spend("", literal, "enumeration", 20'000) - spend("", literal, "Enumeration", 0), isHeld);
    EXPECT_THAT(spend(entities, twenty, "enumeration", 20'000) - spend(entities, twenty, "Enumeration", 0), isHeld);
}

TEST(ModelFactoryLoad, PaysForWhatAnyLoadCosts) {
    // A model of one parameter took 2.5 to 3 ms, where its elements and readings were charged some 1.6 ms in its two
    // passes.
    CModelFixture fixture;
    EXPECT_TRUE(fixture.factory.Parse(fixture.folder.Write("test.model", "<MODEL><PARAM id='p'/></MODEL>").c_str()));
    // Elsewhere in these tests 0.4 ms is reckoned as 40,000 units, so 250,000 units stand for the
    // 2.5 ms measured.
    EXPECT_GE(fixture.parser.GetLastLoadSpent(), 250'000u);
}

TEST(ModelFactoryLoad, CountsBothPassesAgainstTheLimitOfOneLoad) {
    // A model of one long text, which each pass reads and hands on, some 20 to 30 units a byte; nothing refers to it. A
    // pre-pass on its own tells what each pass spends. The parse then runs a pre-pass of its own, or goes on from that
    // one, as a host's model does around the objects that it adds.
    struct SLoad {
        std::uint64_t prePass = 0;
        std::uint64_t spent = 0;
        bool isOpen = false;
        std::vector<std::string> errors;
    };
    const auto load = [](std::size_t bytes, bool isPreParsedFirst) {
        CModelFixture fixture;
        const std::string path =
            fixture.folder.Write("test.model", "<MODEL comment='" + std::string(bytes, 'c') + "'/>");
        SLoad result;
        EXPECT_TRUE(fixture.factory.PreParse(path.c_str()));
        // It must be read before Parse, after which the same call reports the later load.
        result.prePass = fixture.parser.GetLastLoadSpent();
        // Dropping the queues makes Parse run a pre-pass of its own. Otherwise it takes up the one
        // just made.
        if (!isPreParsedFirst) fixture.factory.ClearQueues();
        result.isOpen = fixture.factory.Parse(path.c_str());
        result.spent = fixture.parser.GetLastLoadSpent();
        result.errors = fixture.Errors();
        return result;
    };
    constexpr std::uint64_t kLimit = LoadWeights::kLimit;
    for (const bool isPreParsedFirst : {false, true}) {
        // Each pass spends some 0.14 of the limit: both together are the load's, and the pre-pass counts once.
        const SLoad small = load(1 << 19, isPreParsedFirst);
        EXPECT_TRUE(small.isOpen) << isPreParsedFirst;
        // With a pre-pass of 0.14 of the limit the load must report between 0.21 and 0.28. Less
        // would mean that a pass was left out, and more that the pre-pass was counted twice.
        EXPECT_GT(small.spent, small.prePass + small.prePass / 2) << isPreParsedFirst;
        EXPECT_LT(small.spent, 2 * small.prePass) << isPreParsedFirst;
        // Each some 0.8: more than half the limit, less than all of it.
        const SLoad large = load(2'176 << 10, isPreParsedFirst);
        // The pre-pass alone stays within the limit, so the refusal has to come from adding the
        // second pass to it.
        EXPECT_GT(large.prePass, kLimit / 2);
        EXPECT_LT(large.prePass, kLimit);
        EXPECT_FALSE(large.isOpen) << isPreParsedFirst;
        EXPECT_THAT(large.errors, Contains(testing::HasSubstr("units of work that one load may do")))
            << isPreParsedFirst;
    }
}

TEST(ModelFactoryLoad, PaysForEachFormulaThatItBuildsAndBuildsEachTextOnce) {
    // 20 links from "m", each to a parameter of its own, with `formula` in place of "#" in each.
    const auto load = [](const std::string& formula) {
        // The fixture is returned on the heap, so that the caller can go on setting parameters in
        // a loaded model and compare two models side by side.
        auto fixture = std::make_unique<CModelFixture>();
        fixture->model.GetExposure().Expose("*");
        std::string elements = "<PARAM id='m'/>";
        for (int i = 0; i < 20; ++i) {
            std::string shape = formula;
            // Each link gets its own number, from 2 to 21. The formulas differ as texts but not in
            // value, since the number is multiplied by 0. A formula without "#" is used as it is.
            if (const std::size_t at = shape.find('#'); at != shape.npos) shape.replace(at, 1, std::to_string(i + 2));
            const std::string id = "s" + std::to_string(i);
            elements += "<PARAM id='" + id + "' max='100'/><PARAM_LINK from='m' to='" + id + "'" + shape + "/>";
        }
        EXPECT_TRUE(
            fixture->factory.Parse(fixture->folder.Write("test.model", "<MODEL>" + elements + "</MODEL>").c_str()));
        EXPECT_THAT(fixture->Errors(), IsEmpty());
        return fixture;
    };
    // The same parameters and links without formulas, so that subtracting this leaves what the
    // formulas cost.
    const std::uint64_t plain = load("")->parser.GetLastLoadSpent();
    // Each function of a variable takes the builder some 0.4 ms, and spends as much.
    const auto distinct = load(" formula='x*x+2+0*#'");
    // Twenty texts, each built once, make at least 20 * 40,000 = 800,000 units.
    EXPECT_GE(distinct->parser.GetLastLoadSpent() - plain, 20 * 40'000u);
    // The same text is built once; each link gets a copy, which answers as a function built anew does.
    const auto same = load(" formula='x*x+2'");
    // One build and twenty copies must stay below the price of two builds, 80,000 units.
    EXPECT_LT(same->parser.GetLastLoadSpent() - plain, 2 * 40'000u);
    for (const float value : {0.0f, 0.3f, 1.0f}) {
        for (const auto* fixture : {distinct.get(), same.get()}) fixture->Set("m", value);
        for (int i = 0; i < 20; ++i) {
            const std::string id = "s" + std::to_string(i);
            EXPECT_EQ(same->Value(id.c_str()), distinct->Value(id.c_str())) << value;
        }
        // x*x+2 is at least 2, so a zero would mean that the links had not run and that two
        // untouched models had been compared.
        EXPECT_NE(same->Value("s0"), 0.0f);
    }
}

TEST_F(ModelFactory, ReadsDescriptors) {
    ASSERT_TRUE(LoadAll(R"(
        <PARAM id="flag" type="boolean" default="7" min="x" name="Flag" unit="dB"/>
        <PARAM id="mode" type="enumeration" enum_values="Low;Mid;High" min="1" max="5" default="9"/>
        <CURVE id="c" x_type="enumeration" x_enum_values="L;R" y_default="0.5"/>
        <FORMULA_SURFACE id="s" formula="x" z_max="4"/>)"));

    const auto& flag = Get<Objects::IConstParamInfo>("flag.info");
    // A boolean has the range 0 to 1 whatever the attributes say: the unreadable min is passed
    // over and the default of 7 is cut to 1.
    EXPECT_EQ(std::tuple(flag.GetMin(), flag.GetMax(), flag.GetDefault(), Value("flag")), std::tuple(0, 1, 7, 1));
    EXPECT_STREQ(flag.GetName(), "Flag");
    EXPECT_STREQ(flag.GetUnit(), "dB");

    // Three names from a minimum of 1 on give a maximum of 3 and not the declared 5, so the
    // default of 9 is cut to 3. The mismatch of the range is what the warning below reports.
    EXPECT_EQ(Value("mode"), 3);
    EXPECT_EQ(Shown("mode"), "High");
    Get<IString>("mode.enum_values").SetValue("a;b;c");
    // The names can be replaced while the model runs. The value stays 3 and is shown with the new
    // third name.
    EXPECT_EQ(Shown("mode"), "c");
    EXPECT_THAT(Warnings(),
                ElementsAre("the number of values in the enumeration list is different from specified min/max range"));

    // The prefix of the x axis follows the id without a point here, while the info objects have
    // one, as in "s.z_info".
    EXPECT_EQ(Text("cx_.enum_values"), "L;R");
    EXPECT_EQ(CurveAt("c", 3), 0.5);
    EXPECT_EQ(Get<Objects::IConstParamInfo>("s.z_info").GetMax(), 4);
}

// The elements stand before the objects that they use, so references must be resolved after
// everything is read. Names other than the function's own variables, such as "a" in the curve,
// refer to model parameters and are followed when these change.
TEST_F(ModelFactory, EvaluatesFormulasCurvesAndSurfacesOverOtherObjects) {
    ASSERT_TRUE(LoadAll(R"xml(
        <FORMULA_PARAM id="total" formula="line(2)+plane(a,1)"/>
        <CURVE_VALUE_PARAM id="onLine" curve_id="line" x_param_id="b"/>
        <SURFACE_VALUE_PARAM id="onPlane" surface_id="plane" x_param_id="a" y_param_id="b"/>
        <FORMULA_CURVE id="line" formula="a*t" variable="t"/>
        <FORMULA_SURFACE id="plane" formula="10*u+y" x_variable="u"/>
        <PARAM id="a" max="9" default="1"/><PARAM id="b" max="9" default="5"/>)xml"));
    Set("a", 3);
    // With "a" at 3, line(2) is 3 * 2 = 6 and plane(3, 1) is 10 * 3 + 1 = 31, which makes 37.
    EXPECT_EQ(Value("total"), 37);
    EXPECT_EQ(Value("onLine"), 15);
    // The surface is read at the current values of both parameters: 10 * 3 + 5 = 35.
    EXPECT_EQ(Value("onPlane"), 35);
}

TEST(ModelLinks, MapParametersAsTheirAttributesSay) {
    // The values expected after "a" goes from 2 to 3 while "b" stays at 7. In diff mode "out"
    // moves by the same step, from 1 to 2. Reversed, 3 becomes 100 - 3 = 97 in the range of "out";
    // normalized, 3 of 4 becomes 75 of 100. A formula takes precedence over the response curve, so
    // 3 + 4 = 7 and not 9. The multi-link gives the mean of 3 and 7. A result of 1 means that the
    // link did not act.
    const std::pair<const char*, float> cases[] = {
        {"PARAM_LINK from='a' to='out'", 3},
        {"PARAM_LINK from='a' to='out' enabled='false'", 1},
        {"PARAM_LINK from='a' to='out' mode='diff'", 2},
        {"PARAM_LINK from='a' to='out' reverse='true'", 97},
        {"PARAM_LINK from='a' to='out' normalized='true'", 75},
        {"PARAM_LINK from='a' to='out' response_curve='square'", 9},
        {"PARAM_LINK from='a' to='out' response_curve='square' formula='v+4' variable='v'", 7},
        {"PARAM_LINK from='b' to='out' trigger_condition='modify'", 1},
        {"PARAM_CONNECTION id1='out' id2='a' normalized='true'", 75},
        {"PARAM_MULTI_LINK from='a;b' to='out'", 5},
        {"PARAM_MULTI_LINK from='a;b' to='out' trigger_condition='modify' trigger_min='2.5'", 5},
        {"PARAM_MULTI_LINK from='a;b' to='out' trigger_condition='modify' trigger_max='2.5'", 1},
        {"PARAM_ANIMATED_LINK from='a' to='out' duration_ms='0'", 3},
    };
    for (const auto& [link, expected] : cases) {
        CModelFixture fixture;
        // "a" is exposed because the link from "b" does not refer to it. Load would then not
        // create it, and Set would have nothing to set.
        ASSERT_TRUE(fixture.Load(std::string("<") + link + R"(/><PARAM id="a" max="4" default="2" exposed="true"/>
            <PARAM id="b" max="9" default="7"/><PARAM id="out" max="100" default="1"/>)"));
        fixture.Set("a", 3);
        EXPECT_EQ(fixture.Value("out"), expected) << link;
    }
}

TEST(ModelLinks, CombineSourcesWithTheNamedFunction) {
    // The sources are 1, 4 and 4. The two equal ones tell "<" from "<=": 4 < 4 fails, while 1 <= 4
    // <= 4 holds. Names are matched by case, so "MAX" is unknown and falls back to the mean of 3.
    // A less-than sign must be escaped inside an attribute.
    const std::pair<const char*, float> cases[] = {{"max", 4},   {"min", 1},    {"mean", 3}, {"-max", -4},
                                                   {"-min", -1}, {"-mean", -3}, {"&lt;", 0}, {"&lt;=", 1},
                                                   {">", 0},     {">=", 0},     {"=", 0},    {"MAX", 3}};
    for (const auto& [name, expected] : cases) {
        CModelFixture fixture;
        ASSERT_TRUE(fixture.Load(std::string("<PARAM_MULTI_LINK from='a;b;c' to='out' mux_function='") + name + R"('/>
            <PARAM id="a" max="9" default="1"/><PARAM id="b" max="9" default="4"/><PARAM id="c" max="9" default="4"/>
            <PARAM id="out" min="-9" max="9" default="9"/>)"));
        // "out" starts at 9, which no function here yields, so a link that did nothing would show.
        EXPECT_EQ(fixture.Value("out"), expected) << name;
    }
}

TEST_F(ModelFactory, LinksCurvesAndStrings) {
    ASSERT_TRUE(Load(R"(
        <FORMULA_CURVE id="line" formula="x"/><CURVE id="two" y_default="2"/><CURVE id="copy"/><CURVE id="less"/>
        <CURVE_LINK from="line" to="copy"/><CURVE_MULTI_LINK from="copy;two" to="less" mux_function="-"/>
        <PARAM id="p" max="9" default="1.26"/><STRING id="number"/><STRING id="unit" default="dB"/>
        <STRING id="joined"/><STRING id="final"/>
        <PARAM_TO_STRING_LINK from="p" to="number" value_format="+.1" content="[{value}]"/>
        <STRING_MULTI_LINK from="number;unit" to="joined" separator=" "/><STRING_LINK from="joined" to="final"/>)"));
    // "copy" is x and "two" is the constant 2, so the difference at 5 is 3.
    EXPECT_EQ(CurveAt("less", 5), 3);
    // 1.26 with a sign and one decimal becomes "+1.3", the content puts it in brackets, and the
    // multi-link joins the unit with a space. The text passes through three links in a row.
    EXPECT_EQ(Text("final"), "[+1.3] dB");
}

TEST_F(ModelFactory, RefusesInvalidAndUnsafeValueFormats) {
    // A value format gives flags and precision, such as "+.1" in the test above. Nothing at all, a
    // conversion letter, a further conversion or an argument position is refused with a warning,
    // and the load goes on with the default format.
    for (const std::string format : {"", "s", ".0f%n", "1$"}) {
        model.Clear();
        log.Clear();
        ASSERT_TRUE(
            Load("<PARAM id='p' max='9' default='2'/><STRING id='s'/>"
                 "<PARAM_TO_STRING_LINK from='p' to='s' value_format='" +
                 format + "'/>"));
        EXPECT_THAT(Warnings(),
                    ElementsAre("PARAM_TO_STRING_LINK, '" + format + "' : Invalid value format. Using default."));
        EXPECT_THAT(Text("s"), testing::StartsWith("2"));
    }
}

TEST_F(ModelFactory, ExposesTheSettingsOfLinks) {
    ASSERT_TRUE(LoadAll(R"(<PARAM id="a" max="9" default="2"/><PARAM id="b" max="9"/>
        <PARAM_LINK id="link" from="a" to="b" enabled="false" mode="diff"/>)"));
    // The three texts are joined without separators: "disabled", "diff" and "normal".
    EXPECT_EQ(Shown("link.enabled") + Shown("link.mode") + Shown("link.reverse"), "disableddiffnormal");
    // The value written in the element becomes the default of the setting, and diff is the second
    // mode, number 1.
    EXPECT_EQ(Value("link.mode.default"), 1);

    Set("link.enabled", 1);
    Set("link.mode", 0);
    // Mode 0 copies the value itself, so "b" takes the 2 of "a" as soon as the link is enabled and
    // the mode changed.
    EXPECT_EQ(Value("b"), 2);
    Set("link.reverse", 1);
    // The range of "b" ends at 9, so the reversed value is 9 - 2 = 7.
    EXPECT_EQ(Value("b"), 7);
}

TEST_F(ModelFactory, CutsOffALinkThatKeepsReversingItself) {
    // The link drives its own reverse switch. When it sends 1 it becomes reversed and then has 0
    // to send, which undoes the reversal and starts again. Each kind of link must break this
    // circle, or Set would not return.
    for (const std::string tag : {"PARAM_LINK", "PARAM_MULTI_LINK"}) {
        model.Clear();
        ASSERT_TRUE(Load("<PARAM id='p'/><" + tag + " id='link' from='p' to='link.reverse'/>")) << tag;
        Set("p", 1);
        Set("link.reverse", 0);
        Set("p", 0);
        Set("link.reverse", 1);
        // With "p" at 0 the reversed link sends 1, which is what the switch already holds, so this
        // state is stable. It also shows that the link still works after being cut off.
        EXPECT_EQ(Value("link.reverse"), 1) << tag;
    }
}

TEST_F(ModelFactory, AnimatesAndRecordsOnTheModelsTimers) {
    CManualClock clock;
    ASSERT_TRUE(LoadAll(R"(<PARAM id="p" max="100"/>
        <PARAM_ANIMATOR id="glide" param_id="p" duration_ms="100" refresh_time_ms="10"/>
        <CURVE_FROM_PARAM_OVER_TIME id="past" param_id="p" refresh_time_ms="20" paused="true" name="Past"/>
        <SURFACE_FROM_CURVE_OVER_TIME id="map" curve_id="past" duration_ms="2000"/>)"));
    // The periods belong to the animator, the paused curve and the surface, which names none and
    // gets 100. A paused recorder has its timer as well.
    EXPECT_THAT(timers.GetPeriods(), testing::UnorderedElementsAre(10, 20, 100));
    EXPECT_EQ(Value("past.refresh_time_ms.default"), 50);
    // The time axis runs in seconds from the past up to 0. Without a duration it covers 5 seconds,
    // and the 2000 ms of "map" make 2.
    EXPECT_EQ(Get<Objects::IConstParamInfo>("past.x_info").GetMin(), -5);
    EXPECT_EQ(Get<Objects::IConstParamInfo>("map.x_info").GetMin(), -2);
    EXPECT_EQ(Get<Objects::IConstParamInfo>("map.z_info").GetMax(), 100);

    Set("glide", 80);
    // The clock moves the time and the timers deliver the ticks, so both are needed. After 50 of
    // 100 ms the glide is halfway to 80.
    clock.Advance(50);
    timers.Tick();
    EXPECT_NEAR(Value("p"), 40, 0.01);
    // The recorder is paused, so the tick that moved "p" to 40 recorded nothing.
    EXPECT_EQ(CurveAt("past", 0), 0);

    Set("past.paused", 0);
    timers.Tick();
    EXPECT_NEAR(CurveAt("past", 0), 40, 0.01);
}

// History is named by the caller and Function is deduced. The cast to a reference throws if the
// object records with another class, which fails the test.
template <class History, class Function>
int CountRingSlots(const Function& history) {
    return dynamic_cast<const History&>(history).GetPointsCapacity();
}

TEST_F(ModelFactory, RecordsNoMorePointsThanADisplayCanDraw) {
    struct Case {
        const char* attributes;
        int curveSlots;
        int surfaceSlots;
    };
    // The slots are the duration divided by the refresh time, rounded up to a power of two. By
    // default the curve needs 5000 / 50 = 100 points and gets 128, and the surface 5000 / 100 = 50
    // and gets 64. At 1 ms both need 5000 and get 8192. Longer histories stop at 65,536 for the
    // curve and 16,384 for the surface.
    const Case cases[] = {
        {"", 128, 64},
        {"refresh_time_ms='1'", 8192, 8192},
        {"refresh_time_ms='1' duration_ms='60000'", 65536, 16384},
        {"duration_ms='2000000000'", 65536, 16384},
        {"refresh_time_ms='1' duration_ms='2000000000'", 65536, 16384},
    };
    for (const auto& [attributes, curveSlots, surfaceSlots] : cases) {
        model.Clear();
        ASSERT_TRUE(LoadAll(std::string("<PARAM id='p'/><CURVE id='c'/><CURVE_FROM_PARAM_OVER_TIME id='past' "
                                        "param_id='p' ") +
                            attributes + "/><SURFACE_FROM_CURVE_OVER_TIME id='map' curve_id='c' " + attributes + "/>"))
            << attributes;
        EXPECT_EQ(CountRingSlots<Math::CSweptValues>(Get<IConstCurve>("past").GetValue()), curveSlots) << attributes;
        EXPECT_EQ(CountRingSlots<Math::CSweptCurvesFunction>(Get<IConstSurface>("map").GetValue()), surfaceSlots)
            << attributes;
    }
    // The time axis still spans the whole duration.
    EXPECT_EQ(Get<Objects::IConstParamInfo>("past.x_info").GetMin(), -2000000);
}

TEST_F(ModelFactory, HoldsWithinAnEditorsBoundWhatItsRecordersRecordOfEachOther) {
    // Twenty surfaces over a past of 65,536 values, and one over a formula that reads that past. In a 32-bit host
    // their copies of it ran out of memory within seconds.
    std::string skin =
        "<PARAM id='p' max='1'/><CURVE_FROM_PARAM_OVER_TIME id='h' param_id='p' duration_ms='65536' "
        "refresh_time_ms='1'/><FORMULA_CURVE id='f' formula='2 * h(x)'/>";
    // The first twenty surfaces record the past "h" directly, and the last records the formula
    // "f", which reads it.
    for (int i = 0; i < 21; ++i) {
        skin += "<SURFACE_FROM_CURVE_OVER_TIME id='s" + std::to_string(i) + "' curve_id='" + (i < 20 ? "h" : "f") +
                "' duration_ms='600000' refresh_time_ms='10'/>";
    }
    CManualClock clock;
    ASSERT_TRUE(LoadAll(skin));
    Set("p", 1);
    // Taken after the load, so that the bound covers what recording adds and not the model itself.
    const std::size_t before = Testing::MeasureHeap().bytes;
    // The steps cover two seconds. With a copy of the past for each row, 200 * 20 copies of 65,536
    // four-byte values would take about a gigabyte, against the 16 MB allowed below.
    for (int step = 0; step < 200; ++step) {
        clock.Advance(10);
        timers.Advance(10);
    }
    EXPECT_LE(Testing::MeasureHeap().bytes - before, std::size_t{16} << 20);
    // The model's own account of the bytes it holds is checked beside the heap.
    EXPECT_LE(model.GetHeldBytesAccount()->GetHeld(), std::size_t{16} << 20);
    for (const char* id : {"s0", "s19"}) {
        // Half a second back on both axes lies within the two seconds run, during which "p" was 1.
        // Sharing the past must not change what a row shows.
        EXPECT_EQ(Get<IConstSurface>(id).GetValue().GetValue(-0.5f, -0.5f), 1) << id;
    }
    // The formula doubles the past, so its surface shows 2.
    EXPECT_EQ(Get<IConstSurface>("s20").GetValue().GetValue(-0.5f, -0.5f), 2);
}

TEST(ModelErrors, NameTheFaultAndFailTheParse) {
    // Each element is added to a model that has a parameter "p" and a curve "c", which supply the
    // right and the wrong types. An empty name in a list is looked up like any other and reported
    // with nothing before the colon. Function names are matched by case, as "openurl" shows.
    const std::pair<const char*, const char*> cases[] = {
        {"PARAM_LINK from='nobody' to='p'", "nobody: Unknown identifier (object does not exist)."},
        {"PARAM_MULTI_LINK from='p;;p' to='p'", ": Unknown identifier (object does not exist)."},
        {"PARAM_LINK from='c' to='p'", "c: Unknown read only parameter identifier (wrong object type)."},
        {"PARAM_LINK from='p' to='alive'", "alive: Unknown parameter identifier (wrong object type)."},
        {"FORMULA_PARAM id='f' formula='p(1)'", "p: Unknown read only curve identifier (wrong object type)."},
        {"FOREACH collection_id='p'", "p: Unknown read only collection identifier (wrong object type)."},
        {"PARAM id='c'", "'c' : this object identifier already exists, use another identifier."},
        {"CURVE_LINK", "CURVE_LINK: invalid link, missing to attribute."},
        {"STRING_MULTI_LINK to='p'", "STRING_MULTI_LINK: invalid link, missing from attribute."},
        {"PARAM_CONNECTION id2='p'", "PARAM_CONNECTION: invalid connection, missing id1 attribute."},
        {"PARAM_LINK from='p' to='p' formula='('", "Cannot create curve for link, invalid formula."},
        {"PARAM", "Cannot create parameter, id field is empty."},
        {"FORMULA_PARAM formula='1'", "Cannot create param, id field is empty."},
        {"FORMULA_PARAM id='f' formula='1+'", "Cannot create param, invalid formula."},
        {"FORMULA_SURFACE id='f'", "Cannot create surface, invalid formula."},
        {"PARAM_ANIMATOR id='a' param_id=''", "Cannot create parameter animator, id field is empty."},
        {"SURFACE_FROM_CURVE_OVER_TIME", "Cannot create surface, id field is empty."},
        {"CURVE_VALUE_PARAM id='v' curve_id='c'", "Cannot create curve, an id field is missing."},
        {"FUNCTION_INVOKE_ACTION id='a' function='openurl'", "openurl: unkown function"},
        {"FUNCTION_INVOKE_ACTION id='a' function='OpenUrl'", "Cannot create action, 'file_name' field is empty."},
        {"COLLECTION", "Cannot create collection, id field is empty."},
        {"FOREACH", "Cannot create \"foreach\" collection, collection_id field is empty."},
    };
    for (const auto& [element, message] : cases) {
        CModelFixture fixture;
        EXPECT_FALSE(fixture.LoadAll(std::string("<PARAM id='p'/><CURVE id='c'/><") + element + "/>")) << element;
        // Contains compares whole entries, so the wording must match exactly, while further
        // entries are allowed.
        EXPECT_THAT(fixture.Errors(), Contains(message)) << element;
        EXPECT_THAT(fixture.Errors(), Contains("Fatal error: model parsing failed")) << element;
    }
}

TEST_F(ModelFactory, OnlyWarnsAboutWhatCannotBePersistedOrExposed) {
    EXPECT_TRUE(Load(R"(<PARAM id="a" persistent="true"/><PARAM id="b"/>
        <PERSISTENT_PARAMS param_ids="a" object_ids="b"/><EXPOSED_OBJECTS object_ids="a;;b"/>)"));
    // "a" is persistent already through its own attribute, and the list "a;;b" has an empty name
    // in the middle. Both are passed over with a warning, and the names after them are still
    // handled.
    EXPECT_THAT(Warnings(), ElementsAre("a: cannot make object persistent (already persistent or unknown object).",
                                        ": cannot expose object (already exposed or unknown object)."));
    // PERSISTENT_PARAMS takes its names from param_ids, so the "b" in its object_ids has no
    // effect.
    EXPECT_FALSE(model.GetPersistentObjects().Find("b"));
    EXPECT_TRUE(model.GetExposedObjects().Find("b"));
}

TEST(ModelSize, TenTimesTheElementsTakeTenTimesTheAllocations) {
    const auto countAllocations = [](int count) {
        CModelFixture fixture;
        // Counting starts once the fixture stands, so its fixed cost does not blur the comparison.
        // Clearing the model is included, as it must not grow faster than the load either.
        const auto before = CountAllocations();
        fixture.factory.GetPredefinedVariables().SetValue("n", std::to_string(count).c_str());
        EXPECT_TRUE(fixture.Load(R"(<PARAM id="master"/>
            <REPEAT count="$n$"><PARAM id="p$index$" persistent="true"/><PARAM_LINK from="master" to="p$index$"/></REPEAT>
            <COLLECTION id="c" count="$n$"><PARAM id="$item_id$.p" persistent="true"/></COLLECTION>)"));
        fixture.model.Clear();
        return CountAllocations() - before;
    };
    // Work in proportion to the elements gives a factor of about 10, and 11 leaves a little room.
    // A step that walks all earlier elements would push it towards 100.
    EXPECT_LT(countAllocations(200), 11 * countAllocations(20));
}

TEST_F(ModelFactory, RefusesAModelOfMoreObjectsThanALoadMayHold) {
    // Each object holds some 8 KB with its sub-objects: the refused ones would take half a gigabyte.
    for (const auto& [tag, count] : {std::pair{"COLLECTION", 20000}, std::pair{"PARAM", 60000}}) {
        model.Clear();
        log.Clear();
        EXPECT_FALSE(LoadAll(MakeManyObjects(tag, count))) << tag;
        // Whether the reader or the objects spend the last units, the refusal names the objects.
        EXPECT_THAT(Errors(), ElementsAre(testing::AllOf(testing::HasSubstr("units of work that one load may do: "),
                                                         testing::HasSubstr("creating model objects")),
                                          "Fatal error: model parsing failed"))
            << tag;
        // The objects are named by number from "o0" on, so the load was stopped before it came to
        // this one.
        EXPECT_FALSE(Has("o15000")) << tag;
    }
    // The largest that models hold, each within a fifth of a second and 35 MB.
    for (const auto& [tag, count] : {std::pair{"PARAM", 5000}, std::pair{"STRING", 20000}}) {
        model.Clear();
        log.Clear();
        EXPECT_TRUE(LoadAll(MakeManyObjects(tag, count))) << tag;
        // The last object exists, so the whole list was built and not just accepted.
        EXPECT_TRUE(Has(("o" + std::to_string(count - 1)).c_str())) << tag;
        EXPECT_THAT(Errors(), IsEmpty()) << tag;
    }
}

}  // namespace
}  // namespace Quarn::SkinEngine
