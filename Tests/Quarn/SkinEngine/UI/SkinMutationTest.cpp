/*
 * Feeds damaged versions of one good skin to the same window and checks that the good skin still
 * loads after each. A mutant may be refused or may open; either is accepted, and the messages it
 * leaves are handled before the good skin returns.
 */
#include "Tests/Quarn/SkinEngine/UI/SkinTest.h"
#include "Tests/Support/Mutations.h"

namespace Quarn::Testing {
namespace {

/// Widgets of several families inside layouts, with the preprocessor, links and a curve.
const std::string kGoodSkin = R"xml(<SKIN width="300" height="120" background_color="#203040" text_color="#FFFFFF">
    <PARAM id="gain" name="Gain" unit="dB" min="-60" max="0" default="-15" persistent="true"/>
    <PARAM id="pan" min="-1" max="1" default="0.5"/>
    <PARAM id="mode" type="enumeration" enum_values="One;Two;Three" default="1"/>
    <PARAM_LINK from="pan" to="mode" formula="x+1"/>
    <FORMULA_CURVE id="wave" formula="sin(x)" x_min="0" x_max="6.3" y_min="-1" y_max="1"/>
    <DEFINE><KNOB base_type="IMAGE_PARAM_KNOB" image="w.png" images_count="1"/></DEFINE>
    <TEMPLATE id="LABELLED"><COLUMN spacing="2"><KNOB param_id="$param$"/><PARAM_TEXT param_id="$param$"/></COLUMN>
    </TEMPLATE>
    <ROW spacing="4" margin="4">
      <REPEAT index_list="gain;pan"><LABELLED param="$index$"/></REPEAT>
      <IMAGE_PARAM_BUTTON param_id="mode" image="w.png"/>
      <TEXT value="Text" width="40"/>
      <IMAGE image="w.png" stretch="true" width="20" height="20"/>
      <CURVE_GRAPH curve_id="wave" color="#FF8000" width="60" height="40"/>
      <IMAGE_PARAM_SLIDER param_id="gain" orientation="horizontal" image="w.png" thumb_image="w.png" width="40"/>
    </ROW>
  </SKIN>)xml";

class SkinMutants : public CSkinTest {};

TEST_F(SkinMutants, FailOrLoadAndTheNextGoodSkinLoads) {
    // The gain is saved with the skin's state, which a damaged version of the same file may have changed.
    const auto loadGood = [this] {
        ASSERT_TRUE(Load(kGoodSkin));
        // Only the range is checked because gain is persistent; pan isn't, so it must be back at
        // its default.
        ASSERT_GE(GetValue("gain"), -60);
        ASSERT_LE(GetValue("gain"), 0);
        ASSERT_EQ(GetValue("pan"), 0.5);
    };
    loadGood();
    // Before the first mutant nothing has altered the saved state, so the exact default is
    // expected.
    ASSERT_EQ(GetValue("gain"), -15);
    int opened = 0;
    const std::vector<std::string> mutants = Mutate(kGoodSkin, AffordableMutants(150), 18);
    for (const std::string& text : mutants) {
        // Open is reached only when PreParse accepts the text, and the count rises by one when
        // both succeed.
        opened += PreParse(text) && Open();
        PumpMessages();
        loadGood();
        // A failed ASSERT inside the lambda leaves only the lambda, so the loop has to stop
        // itself, printing the mutant that came before.
        if (HasFatalFailure()) return ADD_FAILURE() << text;
    }
    // If every mutant were refused, the loop would never have replaced a damaged skin that was
    // open.
    EXPECT_GT(opened, 0);
}

}  // namespace
}  // namespace Quarn::Testing
