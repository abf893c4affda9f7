// The tags of pictures and frames.

#include "Quarn/DataModel/GUIWidgets/Graphs/ImageGroupBox.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using DataModel::GUIWidgets::CImageGroupBoxGraphics;

/// In the order of the slots.
constexpr const char* kGroupBoxSuffixes[CImageGroupBoxGraphics::kSlotsCount] = {
    "_top_left", "_top_right", "_bottom_left", "_bottom_right", "_top", "_left", "_right", "_bottom", "_center"};

// The image is loaded before any size is read, as its own size is the fallback for the widget's.
bool OpenImage(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& image = handler.CreateWidget<GUI::LightWidgets::CBitmapLightWidget>();
    handler.LoadImage(image.GetDrawer(), attributes, "image");
    // Tiles are for covering whatever lies inside them.
    SSizeRequest size = attributes.GetFlag("repeat", false) ? attributes.GetSizeRequest() : SSizeRequest{};
    // Only the size inside the request is replaced. With "repeat", whatever else GetSizeRequest
    // filled in, such as the automatic directions, still reaches AddWidget.
    size.size = attributes.GetSize(image.GetSize());
    return handler.AddWidget(attributes, image, EMouseDefault::Ignores, size);
}

void LoadGroupBoxImage(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                       CImageGroupBoxGraphics& look, CImageGroupBoxGraphics::ESlot slot) {
    // Slot 0 asks for the pair "image" and "_top_left", slot 8 for "image" and "_center".
    handler.LoadImageWithMasks(attributes, {"image", kGroupBoxSuffixes[slot]}).PutInto(look, slot);
}

bool OpenImageGroupBox(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& box = handler.CreateWidget<DataModel::GUIWidgets::CGUIImageGroupBox>();
    // One number picks both the suffix and the slot of the look, so the enumeration must run from
    // 0 without gaps, in the order of kGroupBoxSuffixes.
    for (int slot = 0; slot < CImageGroupBoxGraphics::kSlotsCount; ++slot) {
        LoadGroupBoxImage(handler, attributes, box.GetLook(), static_cast<CImageGroupBoxGraphics::ESlot>(slot));
    }
    // Unlike a plain image, the box takes no size from its pictures.
    return AddSizedWidget(handler, attributes, box, EMouseDefault::Ignores);
}

// Neither handler looks up a parameter or a string, so the entries name no pre-parse step.
const CSkinTags kTags{{"IMAGE", OpenImage}, {"IMAGE_GROUP_BOX", OpenImageGroupBox}};

}  // namespace
}  // namespace Quarn::SkinEngine
