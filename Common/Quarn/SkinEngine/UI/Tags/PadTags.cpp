// The tags of widgets that drive several parameters, each with the attributes of a prefix of its own.

#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"
#include "Quarn/DataModel/GUIWidgets/Pads/MouseCoordinates.h"
#include "Quarn/DataModel/GUIWidgets/Pads/ScratchPad.h"
#include "Quarn/DataModel/GUIWidgets/Pads/ZoomSelector.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;

// Ties one control of a widget to the prefix of its attributes. The control is held by reference
// and belongs to the widget, so an axis must not outlive it.
struct SAxis {
    Core::CCharString prefix;
    DataModel::Controls::CParamControl& control;

    // With the prefix "x_" this looks for "x_param_id". It tells only that the attribute is there,
    // not that the model has such a parameter.
    bool IsConnected(const CElementAttributes& attributes) const { return attributes.Has(prefix + "param_id"); }
};

using Axes = std::vector<SAxis>;

// Member pointers let one loop read, set and expose the range of each axis.
struct SPixelRange {
    const char* name;
    int (CParamScratchPad::*get)() const;
    void (CParamScratchPad::*set)(int);
};

constexpr SPixelRange kPixelRanges[] = {
    {"x_pixel_range", &CParamScratchPad::GetPixelRangeX, &CParamScratchPad::SetPixelRangeX},
    {"y_pixel_range", &CParamScratchPad::GetPixelRangeY, &CParamScratchPad::SetPixelRangeY},
    {"z_pixel_range", &CParamScratchPad::GetPixelRangeZ, &CParamScratchPad::SetPixelRangeZ},
};

/// An axis that names no parameter stays on the placeholder, but has its scale and its properties all the same.
bool ReadAxes(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, const GUI::ILightWidget& widget,
              const Axes& axes) {
    bool ok = true;
    for (const SAxis& axis : axes) {
        if (axis.IsConnected(attributes)) handler.LookupParam(axis.control, attributes, axis.prefix);
        // The &= runs the call for each axis, even after an earlier one was refused. With && the
        // remaining axes would go without their scales.
        ok &= handler.ReadFineRatio(axis.control, widget, attributes, axis.prefix);
    }
    return ok;
}

// The list is returned by value, but its entries refer to the controls of the widget and stay
// valid as long as the widget does.
Axes GetAxes(CBaseThreeAxisWidget& widget) {
    return {{"x_", widget.GetXControl()}, {"y_", widget.GetYControl()}, {"z_", widget.GetZControl()}};
}

bool ReadThreeAxes(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                   CBaseThreeAxisWidget& widget) {
    // One connected axis is enough to keep this quiet: a skin that gives only "z_param_id" gets no
    // warning.
    WarnIfUnconnected(handler, attributes, {"x_param_id", "y_param_id", "z_param_id"},
                      ", not connected to any parameter (x, y or z)");
    return ReadAxes(handler, attributes, widget, GetAxes(widget));
}

bool OpenXYParamPad(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    // Both controls start on the same placeholder parameter. ReadAxes then looks up a parameter
    // for those that name one.
    DataModel::IParam& none = handler.GetModel().GetNotFoundParam();
    auto& pad = handler.CreateWidget<CGUIParamMouseCoordinates>(none, none);
    WarnIfUnconnected(handler, attributes, {"x_param_id", "y_param_id"}, ", not connected to any parameter (x or y)");
    const bool ok = ReadAxes(handler, attributes, pad, {{"x_", pad.GetXControl()}, {"y_", pad.GetYControl()}});
    return AddSizedWidget(handler, attributes, pad, EMouseDefault::Takes) && ok;
}

bool OpenXYZParamScratchPad(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    DataModel::IParam& none = handler.GetModel().GetNotFoundParam();
    auto& pad = handler.CreateWidget<CParamScratchPad>(none, none, none);
    // Decided by the presence of the attribute alone, before any parameter is looked up.
    if (!attributes.Has("z_param_id")) pad.DisableZDialog();
    bool ok = ReadThreeAxes(handler, attributes, pad);
    for (const auto& [name, get, set] : kPixelRanges) {
        // Without the attribute the pad keeps its own range. The property is exposed below in
        // either case, so the model can reach a range that the skin doesn't set.
        if (const auto range = attributes.FindLength(name)) (pad.*set)(*range);
        ok &= handler.ExposeProperty(attributes, name, SProperty::Count(), pad, get, set);
    }
    return AddSizedWidget(handler, attributes, pad, EMouseDefault::Takes) && ok;
}

bool OpenXYZImageParamJoystick(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    DataModel::IParam& none = handler.GetModel().GetNotFoundParam();
    auto& joystick = handler.CreateWidget<CGUIImageParamJoystick>(none, none, none);
    bool ok = true;
    // The switches are read in a pass of their own, ahead of the parameters and scales. The
    // temporary list lives until the loop ends.
    for (const SAxis& axis : GetAxes(joystick)) {
        if (axis.IsConnected(attributes)) {
            ok &= handler.GetModelFactory().ReadEnabledAttribute(axis.control, attributes, axis.prefix.GetString());
        } else {
            // An axis without a parameter is switched off outright, and its enabled attribute
            // isn't read.
            axis.control.Enable(false);
        }
    }
    // Comes on top of the loop, which has only disabled the z control: here the joystick itself is
    // told to do without the third axis.
    if (!attributes.Has("z_param_id")) joystick.DisableThirdAxis();
    ok &= ReadThreeAxes(handler, attributes, joystick);

    CImageJoystickGraphics& look = joystick.GetLook();
    handler.LoadJoystickImage(look, attributes, {"thumb_image"});
    // Each margin defaults to the one the look already has, so a skin may give just one of them.
    look.SetHorizontalMargin(attributes.GetInt("h_margin", look.GetHorizontalMargin()));
    look.SetVerticalMargin(attributes.GetInt("v_margin", look.GetVerticalMargin()));
    ok &= handler.ReadPushedState(joystick.GetPushableState(), attributes);
    return AddSizedWidget(handler, attributes, joystick, EMouseDefault::Takes) && ok;
}

bool OpenXYZoomSelectPad(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    DataModel::IParam& none = handler.GetModel().GetNotFoundParam();
    // Six placeholders, for the position, zoom and offset controls listed below.
    auto& selector = handler.CreateWidget<CGUIXYZoomSelector>(none, none, none, none, none, none);
    selector.GetLook().SetColor(attributes.GetColor("color", Graphics::kWhite));
    // The prefixes form the names of the attributes, so "x_zoom_" leads to "x_zoom_param_id". Each
    // must stay paired with its own control, as ReadAxes has nothing else to tell the axes apart.
    const Axes axes{{"x_", selector.GetXControl()},
                    {"y_", selector.GetYControl()},
                    {"x_zoom_", selector.GetXZoomControl()},
                    {"y_zoom_", selector.GetYZoomControl()},
                    {"x_offset_", selector.GetXOffsetControl()},
                    {"y_offset_", selector.GetYOffsetControl()}};
    // The list refers to controls of the selector, which is still alive here. As in the other
    // handlers, a refusal doesn't stop the widget from being inserted.
    const bool ok = ReadAxes(handler, attributes, selector, axes);
    return AddSizedWidget(handler, attributes, selector, EMouseDefault::Takes) && ok;
}

// The zoom pad has its own pre-parse step, as its references go beyond x, y and z. The other three
// share one, although the XY pad binds no z.
const CSkinTags kTags{
    {"XY_PARAM_PAD", OpenXYParamPad, PreParseXYZParamRefs},
    {"XYZ_PARAM_SCRATCH_PAD", OpenXYZParamScratchPad, PreParseXYZParamRefs},
    {"XYZ_IMAGE_PARAM_JOYSTICK", OpenXYZImageParamJoystick, PreParseXYZParamRefs},
    {"XY_ZOOM_SELECT_PAD", OpenXYZoomSelectPad, PreParseZoomRefs},
};

}  // namespace
}  // namespace Quarn::SkinEngine
