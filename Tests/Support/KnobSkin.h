#pragma once

#include <string>

namespace Quarn::Testing {

/// The factory skin's knob with what it needs of that skin, then a REPEAT of `count` knobs for `param`. The text takes
/// 15 lines before the one on which the REPEAT opens; its pictures are in the folder "img".
inline std::string MakeRepeatedKnobs(int count, const std::string& param) {
    return R"(<VARIABLE id="images" value="img"/>
    <DEFINE>
        <CAPTION base_type="TEXT" text_color="#97a3b5"/>
        <HINT base_type="TOOLTIP" show_time_ms="15000"/>
    </DEFINE>
    <TEMPLATE id="KNOB" picture="knob">
        <COLUMN width="78" spacing="4">
            <CAPTION value="$label$" width="78"/>
            <IMAGE_PARAM_KNOB param_id="$param$" image="$images$/$picture$.png" images_count="101"
                              positions_count="$steps$" pixel_range="200" cursor="system::size_v">
                <HINT text="$hint$"/>
            </IMAGE_PARAM_KNOB>
            <PARAM_TEXT param_id="$param$" width="76"/>
        </COLUMN>
    </TEMPLATE>
    <REPEAT count=")" +
           std::to_string(count) + R"(">
        <KNOB param=")" +
           param +
           R"(" label="Attack" steps="501" hint="How long the Instant curve takes to rise."/>
    </REPEAT>)";
}

}  // namespace Quarn::Testing
