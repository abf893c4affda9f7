/*
 * Damages a good model file in many ways and loads each result into a fresh fixture. A mutant may
 * load or fail, but a failure must leave an error in the log. The good model is then loaded into
 * the same fixture and its computed values compared, which shows whether the mutant left anything
 * behind. Live heap blocks are counted before and after the whole run.
 */
#include "Tests/Support/Heap.h"
#include "Tests/Support/ModelFixture.h"
#include "Tests/Support/Mutations.h"

namespace Quarn::SkinEngine {
namespace {

using namespace Testing;

/// A model file that uses the preprocessor, every kind of object and most links.
const std::string kGoodModel = R"xml(<MODEL id="m">
    <VARIABLE id="top" formula="2*5"/>
    <DEFINE><LEVEL base_type="PARAM" max="$top$"/></DEFINE>
    <TEMPLATE id="INPUT"><LEVEL id="in$n$" default="$n$.5" persistent="true"/></TEMPLATE>
    <REPEAT count="2"><INPUT n="$index$"/></REPEAT>
    <LEVEL id="peak"/>
    <PARAM_MULTI_LINK from="in0;in1" to="peak" mux_function="max"/>
    <PARAM id="mode" type="enumeration" enum_values="Low;Mid;High" default="2" name="Mode" unit="dB"/>
    <PARAM id="flag" type="boolean" default="1" exposed="true"/>
    <PARAM id="out" min="-100" max="100"/>
    <PARAM_LINK from="in0" to="out" response_curve="square" formula="v+4" variable="v"/>
    <PARAM_ANIMATED_LINK from="flag" to="mode" duration_ms="0"/>
    <FORMULA_PARAM id="total" formula="line(2)+plane(in0,1)"/>
    <FORMULA_CURVE id="line" formula="in1*t" variable="t" x_min="0" x_max="10"/>
    <FORMULA_SURFACE id="plane" formula="10*u+y" x_variable="u" z_max="200"/>
    <CURVE id="c" x_type="enumeration" x_enum_values="L;R" y_default="0.5"/>
    <CURVE_LINK from="line" to="c"/>
    <CURVE_VALUE_PARAM id="onLine" curve_id="line" x_param_id="in0"/>
    <SURFACE_VALUE_PARAM id="onPlane" surface_id="plane" x_param_id="in0" y_param_id="in1"/>
    <STRING id="number"/><STRING id="unit" default="dB"/><STRING id="joined"/>
    <PARAM_TO_STRING_LINK from="peak" to="number" value_format="+.1" content="[{value}]"/>
    <STRING_MULTI_LINK from="number;unit" to="joined" separator=" "/>
    <FUNCTION_INVOKE_ACTION id="open" function="OpenUrl" arg_url="unit"/>
  </MODEL>)xml";

/// The parser replays a body as often as its file asks, so a count damaged into the billions would only take long.
bool AsksForEndlessRepeats(const std::string& text) {
    // Looks at each REPEAT tag up to its closing bracket, or to the end of the text if there is
    // none.
    for (std::size_t at = text.find("<REPEAT"); at != std::string::npos; at = text.find("<REPEAT", at + 1)) {
        const std::string tag = text.substr(at, text.find('>', at) - at);
        for (std::size_t digits = tag.find_first_of("0123456789"); digits != std::string::npos;
             digits = tag.find_first_of("0123456789", digits + 1)) {
            // Five digits in a row are too many: 9999 passes, 20000 does not. A run that reaches
            // the end of the tag gives npos here, and the huge difference counts as too long as
            // well.
            if (tag.find_first_not_of("0123456789", digits) - digits > 4) return true;
        }
    }
    return false;
}

/// Loads the good model and checks what it computes.
testing::AssertionResult LoadGood(CModelFixture& fixture) {
    // Whatever an earlier load left in the model or the log has to go first, or old errors would
    // be blamed on the good file.
    fixture.model.Clear();
    fixture.log.Clear();
    const std::string path = fixture.folder.Write("good.model", kGoodModel);
    fixture.model.GetExposure().Expose("*");
    if (!fixture.factory.Parse(path.c_str())) return testing::AssertionFailure() << "the good model fails";
    // The inputs are in0 = 0.5 and in1 = 1.5, so peak is 1.5 and out is 0.5 + 4. With line(2) = 3
    // and plane(0.5, 1) = 6, total is 9. onLine is 1.5 * 0.5 = 0.75 and onPlane is 10 * 0.5 + 1.5
    // = 6.5. Float holds all of these exactly, so they can be compared with ==.
    const float values[] = {fixture.Value("peak"), fixture.Value("out"), fixture.Value("total"),
                            fixture.Value("onLine"), fixture.Value("onPlane")};
    const std::string text = fixture.Text("joined");
    if (values[0] == 1.5 && values[1] == 4.5 && values[2] == 9 && values[3] == 0.75 && values[4] == 6.5 &&
        text == "[+1.5] dB" && fixture.Errors().empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << testing::PrintToString(values) << " " << text << " "
                                       << testing::PrintToString(fixture.Errors());
}

TEST(ModelMutants, FailOrLoadAndTheNextGoodFileLoadsAsBefore) {
    // Each load has a model of its own, as in the plug-in; the model keeps the names that its files asked for.
    {
        // This first load runs before the count, so blocks that loading allocates once and keeps
        // are not taken for leaks.
        CModelFixture warm;
        ASSERT_TRUE(LoadGood(warm));
    }
    // The mutants stay alive until the end, so they must exist before the blocks are counted.
    const std::vector<std::string> mutants = Mutate(kGoodModel, AffordableMutants(300), 18);
    const std::ptrdiff_t blocks = CountLiveBlocks();
    int loaded = 0;
    for (const std::string& text : mutants) {
        if (AsksForEndlessRepeats(text)) continue;
        // Lives for one pass only; its model, log and folder are gone before the final count.
        CModelFixture fixture;
        // Half the time only what the file refers to is created.
        if (loaded % 2) fixture.model.GetExposure().Expose("*");
        const std::string path = fixture.folder.Write("mutant.model", text);
        if (fixture.factory.Parse(path.c_str())) {
            ++loaded;
        } else if (fixture.Errors().empty()) {
            ADD_FAILURE() << "failed without saying why: " << text;
        }
        // Uses the fixture that the mutant has just been through, and stops at the first mutant
        // that spoils it.
        ASSERT_TRUE(LoadGood(fixture)) << text;
    }
    EXPECT_EQ(CountLiveBlocks(), blocks);
    EXPECT_GT(loaded, 0);
    // Both outcomes must occur for the run to mean anything. Skipped mutants count as not loaded
    // here.
    EXPECT_LT(loaded, static_cast<int>(mutants.size()));
}

}  // namespace
}  // namespace Quarn::SkinEngine
