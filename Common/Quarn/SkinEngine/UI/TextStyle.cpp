/*
 * Turns the font and colour attributes of skin tags into settings for drawing text. The LOAD_FONT
 * tag registers a font file with the system and then with the skin's UI. PushTextStyle writes a
 * tag's font and colour into the current element scope, and ReadTextLayout gives a text drawer the
 * handler's current font and colour along with the tag's own alignment and line flags.
 */
#include "Quarn/Graphics/TextDrawer.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {
namespace {

bool OpenLoadFont(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    const auto path = handler.GetParser().GetFileAttribute(attributes, "file");
    if (!path) return handler.GetLog().Error("Cannot load font. \"file\" attribute missing.");

    // The system counts additions, so each editor's one removal leaves the font to the others.
    if (AddFontResourceExA(path->GetString(), FR_PRIVATE, nullptr) == 0) {
        return handler.GetLog().Error("Could not load font " + *path);
    }
    // Reached only once the system has taken the font, so a refused file is not recorded.
    handler.GetSkinUI().AddFontFile(path->GetString());
    return true;
}

const CSkinTags kTags{{.name = "LOAD_FONT", .open = OpenLoadFont, .hasTextStyle = false}};

}  // namespace

Graphics::CSharedFont GetDefaultSkinFont() {
    Graphics::CSharedFont font(Graphics::GetDefaultFont());
    font.SetWeight(Graphics::kNormalFontWeight);
    font.SetUnderline(false);
    return font;
}

void CSkinUIElementsHandler::PushTextStyle(const Attributes& attributes) {
    SElementScope& scope = GetScope();
    ParseFontAttributes(scope.font, attributes);
    // A tag without text_color keeps the colour that the scope already holds.
    scope.textColor = attributes.GetColor("text_color", scope.textColor);
}

void CSkinUIElementsHandler::ReadTextLayout(Graphics::CTextDrawer& drawer, const Attributes& attributes) const {
    drawer.SetFont(GetCurrentFont());
    drawer.SetColor(GetCurrentTextColor());
    drawer.SetTransparent(true);
    // The multiline flag is inverted: a tag without it gets a single line.
    drawer.SetTextFormat({.singleLine = !attributes.GetFlag("multiline", false),
                          .wordBreak = attributes.GetFlag("word_break", false),
                          .vAlign = attributes.GetVAlign("text_v_align"),
                          .hAlign = attributes.GetHAlign("text_h_align")});
}

}  // namespace Quarn::SkinEngine
