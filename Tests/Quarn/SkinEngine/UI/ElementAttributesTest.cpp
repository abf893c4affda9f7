/*
 * Checks how named text attributes become font settings, opacities, ratios and size requests, with
 * attention to signed, out-of-range and unreadable values. Font parsing edits a description passed
 * in, so what it held beforehand decides the result; the other readers return fresh values from an
 * attribute set.
 */
#include "Quarn/SkinEngine/UI/ElementAttributes.h"

#include <gtest/gtest.h>

namespace Quarn::SkinEngine {
namespace {

using Containers::CNamedAttributes;

TEST(ElementAttributes, SizesAFontFromTheInheritedOne) {
    // From height 10 and width 4, font_size "150%" scales both to 15 and 6, while plain or signed
    // sizes reset the width to 0. A signed font_size ignores its percent sign, so "+50%" gives 10
    // + 50 = 60, but font_height "-50%" gives 10 - 5 = 5. Only font_size stops at 0; font_height
    // may go negative, and a sum past INT_MAX saturates.
    const struct {
        const char* name;
        const char* value;
        int height, width;
    } cases[] = {
        {"font_size", "12", 12, 0},     {"font_size", "150%", 15, 6},
        {"font_size", "+3", 13, 0},     {"font_size", "-20", 0, 0},
        {"font_size", "+50%", 60, 0},   {"font_size", "large", 10, 4},
        {"font_height", "-20", -10, 4}, {"font_height", "-50%", 5, 4},
        {"font_width", "+50%", 10, 6},  {"font_height", "+2147483647", INT_MAX, 4},
    };
    for (const auto& [name, value, height, width] : cases) {
        Graphics::CFontDescription font;
        font.SetHeight(10);
        font.SetWidth(4);
        ParseFontAttributes(font, CNamedAttributes{{name, value}});
        EXPECT_EQ(std::pair(font.GetHeight(), font.GetWidth()), std::pair(height, width)) << name << '=' << value;
    }
}

TEST(ElementAttributes, KeepsAFontsStyleUnlessAKeywordMatchesExactly) {
    Graphics::CFontDescription font;
    ParseFontAttributes(font, CNamedAttributes{{"font_weight", "bold"},
                                               {"font_style", "italic"},
                                               {"text_decoration", "underline"},
                                               {"font_quality", "cleartype"},
                                               {"font_escapement", "90"}});
    // Reuses the styled font: "Normal" fails on case and leaves 700, "none" clears the underline,
    // and the unnamed italic survives.
    ParseFontAttributes(font, CNamedAttributes{{"font_weight", "Normal"}, {"text_decoration", "none"}});

    EXPECT_EQ(font.GetWeight(), 700);
    EXPECT_TRUE(font.IsItalic());
    EXPECT_FALSE(font.IsUnderline());
    EXPECT_EQ(font.GetQuality(), Graphics::EFontQuality::ClearType);
    EXPECT_EQ(font.GetEscapement(), 90);
}

TEST(ElementAttributes, ReadsOpacitiesAndRatios) {
    // Opacity is clamped to 0 through 1 and tolerates trailing text; a ratio needs a clean
    // percentage and may exceed 1.
    const struct {
        const char* text;
        std::optional<float> opacity, ratio;
    } cases[] = {{"50%", 0.5f, 0.5f}, {"150%", 1, 1.5f}, {"50%x", 0.5f, {}}, {"0.25", 0.25f, {}},
                 {"-2", 0, {}},       {"x%", 1, {}},     {"", {}, {}}};
    for (const auto& [text, opacity, ratio] : cases) {
        const CNamedAttributes values{{"a", text}};
        EXPECT_EQ(CElementAttributes(values).FindOpacity("a"), opacity) << text;
        EXPECT_EQ(CElementAttributes(values).FindRatio("a"), ratio) << text;
    }
}

TEST(ElementAttributes, TakesOnlyMinusOneForAnAutomaticLength) {
    const CNamedAttributes values{{"width", "-1"}, {"height", "-5"}};
    const SSizeRequest request = CElementAttributes(values).GetSizeRequest();
    // Neither negative length reaches the size; -1 only raises its flag.
    EXPECT_EQ(request.size, Core::C2DSize{});
    EXPECT_TRUE(request.autoWidth);
    EXPECT_FALSE(request.autoHeight);
}

}  // namespace
}  // namespace Quarn::SkinEngine
