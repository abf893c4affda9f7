// The tags that give the widget around them a tooltip. They take no room, and inherit no text style.

#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"
#include "Quarn/GUI/Native/Window.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;
using namespace GUI::Widgets;

/// The font that the system gives its tooltips, which only a real one can tell. Asked once for the process, by the
/// first thread that needs it; only read after that. [any thread]
const Graphics::CFontDescription& GetDefaultTooltipFont() {
    static const Graphics::CFontDescription font = [] {
        GUI::CFrameWindow frame;
        frame.SetVisible(false);
        CTooltip tooltip;
        if (frame.Create(HWND{})) tooltip.CreateInParentWidget(frame);
        return Graphics::CFontDescription(tooltip.GetFont());
    }();
    return font;
}

ETooltipStyle ReadTipStyle(const CElementAttributes& attributes) {
    return attributes.Is("tip_style", "balloon") ? ETooltipStyle::Balloon : ETooltipStyle::Standard;
}

void ReadTooltipAttributes(CTooltipBase& tooltip, const CElementAttributes& attributes) {
    if (const auto color = attributes.FindColor("background_color")) tooltip.SetBackgroundColor(*color);
    if (const auto color = attributes.FindColor("text_color")) tooltip.SetTextColor(*color);
    tooltip.SetDelay(attributes.GetInt("delay_ms", CTooltipBase::kDefaultTime));
    tooltip.SetShowTime(attributes.GetInt("show_time_ms", CTooltipBase::kDefaultTime));
    tooltip.SetShowOnClick(attributes.GetFlag("show_on_click", false));

    Graphics::CSharedFont font(GetDefaultTooltipFont());
    ParseFontAttributes(font, attributes);
    tooltip.SetFont(font);
}

void AddTooltip(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, CTooltipBase& tooltip) {
    ReadTooltipAttributes(tooltip, attributes);
    handler.QueueOpenWindow(tooltip);
}

bool OpenTooltip(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    if (attributes.Has("string_id")) {
        auto& tooltip = handler.CreateWidget<CGUISysStringTooltip>(handler.GetModel().GetNotFoundString());
        handler.LookupConstString(tooltip.GetHeld(), attributes);
        AddTooltip(handler, attributes, tooltip);
    } else {
        auto& tooltip = handler.CreateWidget<CTooltip>(ReadTipStyle(attributes));
        tooltip.GetHeld().SetValue(attributes.Get("text"));
        AddTooltip(handler, attributes, tooltip);
    }
    return true;
}

bool OpenParamTooltip(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& tooltip = CreateParamWidget<CGUISysParamTooltip>(handler, ReadTipStyle(attributes));
    AddTooltip(handler, attributes, tooltip);
    return ReadParamText(handler, attributes, tooltip.GetHeld());
}

const CSkinTags kTags{
    {.name = "TOOLTIP", .open = OpenTooltip, .preParse = PreParseStringRef, .hasTextStyle = false},
    {.name = "PARAM_TOOLTIP", .open = OpenParamTooltip, .preParse = PreParseParamRef, .hasTextStyle = false},
};

}  // namespace
}  // namespace Quarn::SkinEngine
