// Two plain widgets with which to test what all tags share.

#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Quarn/Graphics/ShapeDrawers.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;

/// A rectangle in the text colour.
bool OpenBox(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& box = handler.CreateWidget<GUI::LightWidgets::CGraphicsLightWidget>(
        std::make_unique<Graphics::CColorDrawer>(handler.GetCurrentTextColor(), true));
    return handler.AddWidget(attributes, box, EMouseDefault::Ignores, {attributes.GetSize({10, 10})});
}

/// Shows state images. Dragging to the tenth pixel from its left edge moves its parameter to the end of the range.
class CFader : public TParamWidget<CPushableImageWidgetGraphics>, private GUI::CMouseTarget {
public:
    explicit CFader(DataModel::IParam& param) : TParamWidget(param) {}

    GUI::IMouseTarget& GetMouseHandler() override { return *this; }

private:
    void OnLeftButtonDown(const GUI::IMouseEvent&) override { SetHeld(true); }
    void OnLeftButtonUp(const GUI::IMouseEvent&) override { SetHeld(false); }
    void OnMouseDrag(const GUI::IMouseEvent& event) override {
        GetControl().SetNormalizedValue(static_cast<float>(event.GetPosition().x) / 10);
    }

    void SetHeld(bool held) {
        GetPushableState().SetPushed(held);
        held ? GetControl().Capture() : GetControl().Release();
    }
};

bool OpenFader(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& fader = handler.CreateWidget<CFader>(handler.GetModel().GetNotFoundParam());
    handler.LookupParam(fader.GetControl(), attributes);
    handler.ReadStateImages(fader.GetLook(), attributes);
    bool ok = handler.ReadFineRatio(fader.GetControl(), fader, attributes);
    ok &= handler.ReadPushedState(fader.GetPushableState(), attributes);
    return handler.AddWidget(attributes, fader, EMouseDefault::Takes, {fader.GetSize()}) && ok;
}

const CSkinTags kTags{{"BOX", OpenBox}, {"FADER", OpenFader, PreParseParamRef}};

}  // namespace
}  // namespace Quarn::SkinEngine
