// The tags of knobs, sliders and meters.

#include "Quarn/DataModel/GUIWidgets/Knobs/Knob.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Meters.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/Slider.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;

// The prefix goes in front of both names: "thumb_" reads "thumb_h_center" and "thumb_v_center", an
// empty one "h_center" and "v_center". Each coordinate falls back to automatic by itself, so a
// skin may fix one and leave the other.
Core::C2DPoint ReadCenter(const CElementAttributes& attributes, const Core::CCharString& prefix) {
    return {attributes.GetInt(prefix + "h_center", CBaseLinearGraphics::kAutomaticCenter),
            attributes.GetInt(prefix + "v_center", CBaseLinearGraphics::kAutomaticCenter)};
}

/// The margins, the images and the size. The orientation and the centres must be set already.
template <int StatesCount>
void ReadTrack(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
               TGUISkinParamLinearMeterGraphics<StatesCount>& look) {
    CMultiBitmapLinearDrawer& track = look.GetTrack();
    track.SetMarginBefore(attributes.GetInt("margin_before", 0));
    track.SetMarginAfter(attributes.GetInt("margin_after", 0));

    // Three sets of StatesCount images each: the plain track, its selected part and the thumb.
    handler.LoadStateImageSet(track.GetPlainImages(), attributes, {"image"}, StatesCount);
    handler.LoadStateImageSet(track.GetSelectedImages(), attributes, {"image", "_selected"}, StatesCount);
    handler.LoadStateImageSet(look.GetThumbImages(), attributes, {"thumb_image"}, StatesCount);

    handler.SetSliderImageSize(look);
    // The default is the size that the look has after the line above, so the two lines can't be
    // swapped.
    look.SetSize(attributes.GetSize(look.GetSize()));
}

bool OpenImageParamKnob(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& knob = CreateParamWidget<CGUIImageParamKnob>(handler);
    // Before the scale, whose "positions_count" overrides the number of frames.
    ReadFilmStripLayout(attributes, knob);
    // A refusal is kept rather than returned at once, so that the rest of the knob is still read
    // and the widget inserted.
    const bool ok = ReadControl(handler, attributes, knob);
    ReadDragAttributes(attributes, knob);
    // Needs the layout from above: a vertical strip passes its number of frames to the loader, a
    // horizontal one passes 0. The graphics then take the size of one frame, which the insertion
    // below uses.
    ReadFilmStripImages(handler, attributes, knob.GetLook());
    // The call comes before ok on purpose. The other way round, a refused property would
    // short-circuit it and the knob would never be added.
    return AddPushableImageWidget(handler, attributes, knob) && ok;
}

bool OpenImageParamSlider(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& slider = CreateParamWidget<CSkinLinearParamSlider>(handler);
    // Anything but "horizontal", a missing attribute included, makes the slider vertical.
    slider.SetHorizontal(attributes.Is("orientation", "horizontal"));
    const bool ok = ReadControl(handler, attributes, slider);
    slider.GetLook().SetTrackCenter(ReadCenter(attributes, ""));
    slider.GetLook().SetThumbCenter(ReadCenter(attributes, "thumb_"));
    ReadTrack(handler, attributes, slider.GetLook());
    // After the size, which resets the pixel range.
    ReadDragAttributes(attributes, slider);
    return handler.AddWidget(attributes, slider, EMouseDefault::Takes, {slider.GetSize()}) && ok;
}

// The last steps of both meters. The viewer is bound through the const lookup and the mouse is
// ignored, since a meter only shows its value. The caller must have loaded the images first,
// because the size of the meter is taken here as it stands.
template <class Meter>
bool AddMeter(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Meter& meter) {
    handler.LookupConstParam(meter.GetViewer(), attributes);
    const bool ok = handler.ReadMeterScaleAttributes(meter.GetViewer(), attributes);
    return handler.AddWidget(attributes, meter, EMouseDefault::Ignores, {meter.GetSize()}) && ok;
}

bool OpenImageParamLinearMeter(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& meter = CreateParamWidget<CGUIImageParamLinearMeter>(handler);
    meter.SetHorizontal(attributes.Is("orientation", "horizontal"));
    // No centres are read for a meter, so the look keeps the ones it was made with.
    ReadTrack(handler, attributes, meter.GetLook());
    return AddMeter(handler, attributes, meter);
}

bool OpenImageParamMeter(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& meter = CreateParamWidget<CGUIImageParamMeter>(handler);
    // The layout goes to the graphics directly. The scale is read only later, in AddMeter, so the
    // strips are loaded with the count from "images_count".
    ReadFilmStripLayout(attributes, meter.GetLook());
    ReadFilmStripImages(handler, attributes, meter.GetLook());
    return AddMeter(handler, attributes, meter);
}

const CSkinTags kTags{
    {"IMAGE_PARAM_KNOB", OpenImageParamKnob, PreParseParamRef},
    {"IMAGE_PARAM_SLIDER", OpenImageParamSlider, PreParseParamRef},
    {"IMAGE_PARAM_LINEAR_METER", OpenImageParamLinearMeter, PreParseParamRef},
    {"IMAGE_PARAM_METER", OpenImageParamMeter, PreParseParamRef},
};

}  // namespace
}  // namespace Quarn::SkinEngine
