#pragma once

#include <algorithm>
#include <cstdio>
#include <string>

#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/DataModel/Controls/ParamTextControl.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/FilmStripGraphics.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

// Steps that the open handlers of several groups of tags share. As with the element handler's own readers, a result of
// false means that the model has refused a property.
namespace Quarn::SkinEngine {

/// Makes a widget that is bound to the model's placeholder parameter until its references are resolved.
template <class Widget, class... Arguments>
Widget& CreateParamWidget(CSkinUIElementsHandler& handler, Arguments... arguments) {
    return handler.CreateWidget<Widget>(handler.GetModel().GetNotFoundParam(), arguments...);
}

/// Binds the control of a widget to the parameter that "param_id" names, and reads its scale.
template <class Widget>
bool ReadControl(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Widget& widget) {
    handler.LookupParam(widget.GetControl(), attributes);
    return handler.ReadFineRatio(widget.GetControl(), widget, attributes);
}

/// Binds a text to the parameter that "param_id" names, and reads its format.
inline bool ReadParamText(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                          DataModel::Controls::CParamTextViewer& viewer) {
    handler.LookupConstParam(viewer, attributes);
    return handler.GetModelFactory().ReadValueFormat(attributes, viewer.GetConverter());
}

/// Inserts a widget that has no size of its own. Without "width" or "height" the layout decides.
inline bool AddSizedWidget(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                           GUI::ILightWidget& widget, EMouseDefault mouse) {
    const SSizeRequest request = attributes.GetSizeRequest();
    widget.SetSize(request.size);
    return handler.AddWidget(attributes, widget, mouse, request);
}

/// Inserts a control at the size of its images.
template <class Widget>
bool AddPushableImageWidget(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Widget& widget) {
    const bool ok = handler.ReadPushedState(widget.GetPushableState(), attributes);
    return handler.AddWidget(attributes, widget, EMouseDefault::Takes, {widget.GetSize()}) && ok;
}

/// How the frames lie in the images. `strip` is a film-strip widget or its graphics.
template <class Strip>
void ReadFilmStripLayout(const CElementAttributes& attributes, Strip& strip) {
    using namespace DataModel::GUIWidgets;
    strip.SetImagesCount(attributes.GetInt("images_count", CParamKnobGraphics::kDefaultImagesCount));
    strip.SetImageOrientation(attributes.Is("image_orientation", "horizontal") ? EImageOrientation::Horizontal
                                                                               : EImageOrientation::Vertical);
}

/// Loads a strip for each state, and sizes the graphics to one frame. A vertical strip is drawn a band of rows at a
/// time, which holds only the frames that are shown.
template <class State, int StatesCount>
void ReadFilmStripImages(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                         DataModel::GUIWidgets::TFilmStripGraphics<State, StatesCount>& look) {
    handler.LoadStateImageSet(look.GetDrawer().GetCatalog(), attributes, {"image"}, StatesCount,
                              look.GetDrawer().IsVertical() ? look.GetImagesCount() : 0);
    look.UpdateSize();
}

/// The length and direction of a drag on a `TKnobWidget`.
template <class Knob>
void ReadDragAttributes(const CElementAttributes& attributes, Knob& knob) {
    if (const auto range = attributes.FindLength("pixel_range")) knob.SetPixelRange(static_cast<float>(*range));
    knob.SetDragHorizontal(attributes.Is("orientation", "horizontal"));
}

/// Warns, in the name of the open element, unless it has one of the attributes.
inline void WarnIfUnconnected(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                              std::initializer_list<const char*> idAttributes, const char* warning) {
    if (std::ranges::any_of(idAttributes, [&](const char* name) { return attributes.Has(name); })) return;
    handler.GetLog().Warning(Core::CCharString(handler.GetParser().GetCurrentElementName()) + warning);
}

/// A count from a skin, as a whole number.
inline std::string FormatCount(double count) {
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", count);
    return text;
}

/// Tells the skin's author, in the name of an element, that a widget shows less than a value of the skin asks for.
inline void WarnOfBound(const CParseLog& log, const Core::CCharString& element, const std::string& shown,
                        const std::string& asked) {
    log.Warning(element + ", shows " + Core::CCharString(shown) + " of " + Core::CCharString(asked));
}

}  // namespace Quarn::SkinEngine
