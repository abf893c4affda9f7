// The tags that show or edit a text.

#include "Quarn/DataModel/GUIWidgets/Knobs/TextControl.h"
#include "Quarn/DataModel/GUIWidgets/NativeWidgets.h"
#include "Quarn/DataModel/GUIWidgets/TextWidgets.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;
using Graphics::CTextDrawer;

/// Lays the text out and inserts its widget, which follows the text in a direction for which no size is given.
bool AddTextWidget(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, GUI::ILightWidget& widget,
                   CTextDrawer& drawer, EMouseDefault mouse) {
    const SSizeRequest given = attributes.GetSizeRequest();
    // Each change of font or format would measure the text again: it is measured once, when all are read.
    drawer.SetAutoSize(false, false);
    handler.ReadTextLayout(drawer, attributes);
    if (given.autoWidth) {
        Graphics::CTextFormat format = drawer.GetTextFormat();
        format.wordBreak = false;
        drawer.SetTextFormat(format);
    }
    drawer.SetSize(given.size);
    drawer.SetAutoSize(given.autoWidth, given.autoHeight);

    // A text from the model is still the placeholder's, so the cell must wait for the layout to take its measure.
    const bool isFixed = !given.autoWidth && !given.autoHeight;
    // Laying out and drawing a text costs more than most widgets do.
    if (!handler.GetParser().SpendOnLoad(LoadWeights::kText, "building widgets")) return false;
    return handler.AddWidget(attributes, widget, mouse, {.size = drawer.GetSize(), .useSize = isFixed});
}

/// Hover, focus and pushed each default to the one before.
void ReadStateColors(const CElementAttributes& attributes, CTextControlGraphics& look, Graphics::CRGBColor color) {
    using namespace PushableWidget;
    look.SetStateColor(kNormal, color);
    look.SetStateColor(kDisabled, attributes.GetColor("text_color_disabled", color));
    for (const auto& [state, name] :
         {std::pair{kMouseOver, "text_color_hover"}, std::pair{kFocused, "text_color_focus"},
          std::pair{kPushed, "text_color_pushed"}}) {
        color = attributes.GetColor(name, color);
        look.SetStateColor(state, color);
    }
}

bool OpenText(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    if (attributes.Has("string_id")) {
        auto& text = handler.CreateWidget<CGUIStringViewer>(handler.GetModel().GetNotFoundString());
        handler.LookupConstString(text.GetViewer(), attributes);
        return AddTextWidget(handler, attributes, text, text.GetLook(), EMouseDefault::Ignores);
    }
    auto& text = handler.CreateWidget<GUI::LightWidgets::CTextLightWidget>(/*transparent=*/true);
    // Measured in its own font and format, once they are read.
    text.GetDrawer().SetAutoSize(false, false);
    text.GetText().SetValue(attributes.Get("value"));
    return AddTextWidget(handler, attributes, text, text.GetDrawer(), EMouseDefault::Ignores);
}

bool OpenTextField(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& field = handler.CreateWidget<CGUIStringEditableViewer>(handler.GetModel().GetNotFoundString());
    handler.LookupString(field.GetViewer(), attributes);
    return AddTextWidget(handler, attributes, field, field.GetLook(), EMouseDefault::Takes);
}

bool OpenParamText(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& text = CreateParamWidget<CGUIParamTextWidget>(handler);
    const bool ok = ReadParamText(handler, attributes, text.GetViewer());
    return AddTextWidget(handler, attributes, text, text.GetLook(), EMouseDefault::Ignores) && ok;
}

bool OpenParamTextControl(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& text = CreateParamWidget<CGUIParamTextControl>(handler, /*transparent=*/true);
    bool ok = ReadControl(handler, attributes, text);
    ok &= ReadParamText(handler, attributes, text.GetViewer());
    ReadDragAttributes(attributes, text);
    ok &= AddTextWidget(handler, attributes, text, text.GetLook().GetDrawer(), EMouseDefault::Takes);
    // After the text layout, which gives the drawer the normal colour whatever the state.
    ReadStateColors(attributes, text.GetLook(), handler.GetCurrentTextColor());
    return ok;
}

template <class Box>
bool AddEditBox(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Box& box) {
    handler.GetSkinUI().AddCaptureSource(box.GetHeld());
    return handler.ReadEditBoxAttributes(box, attributes);
}

bool OpenTextEditBox(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& box = handler.CreateWidget<CGUISysStringEditBox>(handler.GetModel().GetNotFoundString());
    handler.LookupString(box.GetHeld(), attributes);
    return AddEditBox(handler, attributes, box);
}

bool OpenParamTextEditBox(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& box = CreateParamWidget<CGUISysParamTextEditBox>(handler);
    handler.LookupParam(box.GetHeld(), attributes);
    const bool ok = handler.GetModelFactory().ReadValueFormat(attributes, box.GetHeld().GetConverter());
    return AddEditBox(handler, attributes, box) && ok;
}

const CSkinTags kTags{
    {"TEXT", OpenText, PreParseStringRef},
    {"TEXT_FIELD", OpenTextField, PreParseStringRef},
    {"PARAM_TEXT", OpenParamText, PreParseParamRef},
    {"PARAM_TEXT_CONTROL", OpenParamTextControl, PreParseParamRef},
    {"TEXT_EDIT_BOX", OpenTextEditBox, PreParseStringRef},
    {"PARAM_TEXT_EDIT_BOX", OpenParamTextEditBox, PreParseParamRef},
};

}  // namespace
}  // namespace Quarn::SkinEngine
