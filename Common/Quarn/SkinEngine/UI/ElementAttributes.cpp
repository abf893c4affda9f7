/*
 * Turns the text of an element's attributes into numbers, flags, colours, alignments and font
 * settings. The Find methods give nothing for a value they cannot use and leave the fallback to
 * the caller, while the Get methods settle on a default themselves. Lookups go straight to the
 * borrowed attributes and nothing is cached, so asking twice parses twice. ParseFontAttributes
 * builds on these lookups and changes a font in place, which makes its relative sizes depend on
 * the order of its steps.
 */
#include "Quarn/SkinEngine/UI/ElementAttributes.h"

#include "Quarn/Core/NumberText.h"
#include "Quarn/Core/Text.h"
#include "Quarn/GUI/Object.h"
#include "Quarn/SkinEngine/Parser/AttributeValues.h"

namespace Quarn::SkinEngine {

using Core::Align::EHAlign;
using Core::Align::EVAlign;
using Graphics::EFontQuality;
using Graphics::ELineStyle;

namespace {

constexpr int kNoLength = -1;

// Position 0 is a hit as well, which matters for the leading sign of "+50".
bool Contains(const char* text, char character) { return Core::FindFirstChar(text, character) >= 0; }

/// The value of an attribute that sizes a font.
struct SFontMeasure {
    // 64 bits wide so that the product with an inherited size and the sum in ApplyTo do not
    // overflow an int before ToCoordinate makes a coordinate of them.
    std::int64_t number;
    bool isPercentage;
    bool isSigned;

    // Integer division drops the fraction: 50 percent of 15 is 750 / 100, which is 7.
    int PercentOf(int inherited) const { return Core::ToCoordinate(inherited * number / 100); }

    // For an inherited 20, "10" gives 10, "+10" gives 30, "50%" gives 10 and "-25%" gives 20 - 5 =
    // 15.
    int ApplyTo(int inherited) const {
        const std::int64_t amount = isPercentage ? PercentOf(inherited) : number;
        return Core::ToCoordinate(isSigned ? inherited + amount : amount);
    }
};

std::optional<SFontMeasure> FindFontMeasure(const CElementAttributes& attributes, const char* name) {
    const std::optional<int> number = attributes.FindInt(name);
    if (!number) return std::nullopt;
    const char* text = attributes.Get(name);
    // The number already carries its minus, so isSigned merely says that it is a difference: "-3"
    // is stored as -3 and later added.
    return SFontMeasure{*number, Contains(text, '%'), Contains(text, '+') || Contains(text, '-')};
}

// For a font 20 high and 8 wide, "50%" gives 10 and 4, whereas "+50%" gives 70 and a width of 0. A
// difference cannot take the height below 0: "-30" ends at 0, not at -10.
void SetFontSize(Graphics::IFontDescription& font, const SFontMeasure& size) {
    // A sign overrules a percent sign here: existing skins count on "+50%" adding 50.
    const int height = size.isSigned ? std::max(Core::ToCoordinate(font.GetHeight() + size.number), 0)
                                     : size.ApplyTo(font.GetHeight());
    font.SetHeight(height);
    font.SetWidth(size.isPercentage && !size.isSigned ? size.PercentOf(font.GetWidth()) : 0);
}

}  // namespace

bool CElementAttributes::Is(const Name& name, const char* keyword) const {
    return IsAttributeEqual(m_attributes, name.GetString(), keyword);
}

bool CElementAttributes::GetFlag(const Name& name, bool isOnByDefault) const {
    // Any other text, such as "yes" or "TRUE", leaves the default in place.
    return isOnByDefault ? !Is(name, "false") : Is(name, "true");
}

std::optional<int> CElementAttributes::FindInt(const Name& name) const {
    int value = 0;
    // The test is on the parser's result and not on the value, so "0" is found as 0 and not taken
    // for a missing number.
    return Core::ParseInt(Get(name), value) > 0 ? std::optional(value) : std::nullopt;
}

std::optional<int> CElementAttributes::FindLength(const Name& name) const {
    const std::optional<int> length = FindInt(name);
    // An empty optional is unequal to -1, so a missing length passes through the second branch and
    // stays empty. Other negative numbers are returned as they are.
    return length == kNoLength ? std::nullopt : length;
}

float CElementAttributes::GetFloat(const Name& name, float fallback) const { return ParseFloat(Get(name), fallback); }

std::optional<float> CElementAttributes::FindRatio(const Name& name) const {
    const std::string_view text = Core::OrEmpty(Get(name));
    double percent = 0;
    // A lone "%" passes the first test but holds no number, so it gives nothing. An absent value
    // has become an empty text and fails at once.
    if (!text.ends_with('%') || Core::ParseDouble(text.data(), percent) == 0) return std::nullopt;
    return static_cast<float>(percent * 0.01);
}

std::optional<float> CElementAttributes::FindOpacity(const Name& name) const {
    const char* text = Get(name);
    if (Core::IsNullOrEmpty(text)) return std::nullopt;
    // Text without a number counts as fully opaque, with or without a percent sign. "40%" gives
    // 0.4, while "40" is a fraction above the range and is limited to 1.
    return GUI::ClampOpacity(Contains(text, '%') ? static_cast<float>(ParseDouble(text, 100) * 0.01)
                                                 : ParseFloat(text, 1));
}

std::optional<Graphics::CRGBColor> CElementAttributes::FindColor(const Name& name) const {
    std::array<std::uint8_t, 3> channels{};
    if (!ParseColor(Get(name), channels)) return std::nullopt;
    return Graphics::CRGBColor{channels[0], channels[1], channels[2]};
}

EHAlign CElementAttributes::GetHAlign(const Name& name) const {
    // "center" needs no entry: it falls through to the default, as does an unknown word.
    return FindKeyword<EHAlign>(name, {{"left", EHAlign::Left}, {"right", EHAlign::Right}}).value_or(EHAlign::Center);
}

EVAlign CElementAttributes::GetVAlign(const Name& name) const {
    return FindKeyword<EVAlign>(name, {{"top", EVAlign::Top}, {"bottom", EVAlign::Bottom}}).value_or(EVAlign::Center);
}

ELineStyle CElementAttributes::ReadPenStyle(const Name& name) const {
    return FindKeyword<ELineStyle>(name, {{"dash", ELineStyle::Dash},
                                          {"dot", ELineStyle::Dot},
                                          {"dash_dot", ELineStyle::DashDot},
                                          {"dash_dot_dot", ELineStyle::DashDotDot}})
        .value_or(ELineStyle::Solid);
}

Core::C2DSize CElementAttributes::GetSize(const Core::C2DSize& fallback) const {
    // The axes are settled separately: a fallback of 100 by 50 with a "width" of 30 gives 30 by
    // 50.
    return {FindLength("width").value_or(fallback.width), FindLength("height").value_or(fallback.height)};
}

SSizeRequest CElementAttributes::GetSizeRequest() const {
    const Core::C2DSize size = GetSize({});
    // The flags ask for the lengths again because a size of 0 cannot tell "0" from a missing
    // value. A width of -1 is automatic, while -5 is a fixed width of 0.
    return {.size = {std::max(size.width, 0), std::max(size.height, 0)},
            .autoWidth = !FindLength("width"),
            .autoHeight = !FindLength("height")};
}

void ParseFontAttributes(Graphics::IFontDescription& font, const CElementAttributes& attributes) {
    if (const char* face = attributes.Get("font_face")) font.SetFaceName(face);
    // Comes before height and width, which act on its result: at a height of 20, a "font_size" of
    // "50%" and a "font_height" of "+5" give 10 and then 15. Run later, it would also overwrite
    // the width set by "font_width".
    if (const auto size = FindFontMeasure(attributes, "font_size")) SetFontSize(font, *size);
    // Here a sign and a percent sign work together, unlike in "font_size": "+50%" takes a height
    // of 20 to 30, not to 70.
    if (const auto height = FindFontMeasure(attributes, "font_height"))
        font.SetHeight(height->ApplyTo(font.GetHeight()));
    if (const auto width = FindFontMeasure(attributes, "font_width")) font.SetWidth(width->ApplyTo(font.GetWidth()));

    const auto weight = attributes.FindKeyword<int>(
        "font_weight", {{"bold", Graphics::kBoldFontWeight}, {"normal", Graphics::kNormalFontWeight}});
    const auto underline = attributes.FindKeyword<bool>("text_decoration", {{"underline", true}, {"none", false}});
    const auto italic = attributes.FindKeyword<bool>("font_style", {{"italic", true}, {"normal", false}});
    const auto quality =
        attributes.FindKeyword<EFontQuality>("font_quality", {{"cleartype", EFontQuality::ClearType},
                                                              {"anti_alias", EFontQuality::AntiAliased},
                                                              {"no_anti_alias", EFontQuality::NotAntiAliased},
                                                              {"default", EFontQuality::Default}});
    if (weight) font.SetWeight(*weight);
    // Tests whether a keyword was found, not its value: "none" holds false and has to switch off
    // an inherited underline, while an unknown word leaves the font alone.
    if (underline) font.SetUnderline(*underline);
    if (italic) font.SetItalic(*italic);
    if (quality) font.SetQuality(*quality);
    // Checked first so that a font keeps its escapement when the attribute is absent; one that is
    // present but holds no number sets 0.
    if (attributes.Has("font_escapement")) font.SetEscapement(attributes.GetFloat("font_escapement", 0));
}

}  // namespace Quarn::SkinEngine
