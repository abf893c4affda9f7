#include "Quarn/DataModel/GUIWidgets/Knobs/LinearGraphics.h"
#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/GUI/ResourcesManager.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"
#include "Quarn/System/Win32.h"

namespace Quarn::SkinEngine {

using namespace DataModel::GUIWidgets;

namespace {

constexpr const char* kStateSuffixes[PushableWidget::kStatesCount] = {"_disabled", nullptr, "_focus", "_hover",
                                                                      "_pushed"};

const char* OrNull(const CSkinParser::FoundPath& path) { return path ? path->GetString() : nullptr; }

/// An empty attribute names the skin's folder.
bool IsFile(const char* path) {
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

void LoadStateImage(CSkinUIElementsHandler& handler, Graphics::CImageCatalog& catalog, int state,
                    const CElementAttributes& attributes, CSkinUIElementsHandler::NameParts parts) {
    if (kStateSuffixes[state]) parts.push_back(kStateSuffixes[state]);
    handler.LoadImageWithMasks(attributes, parts).PutInto(catalog, state);
}

}  // namespace

SSkinImage CSkinUIElementsHandler::LoadImageWithMasks(const Attributes& attributes, const NameParts& parts) {
    const auto path = m_parser.GetFileAttributeOrDerived(parts, attributes);
    if (!path) return {};
    const auto maskPath = m_parser.GetSuffixedFileAttribute(attributes, parts, {"_mask"});
    const auto mousePath = m_parser.GetSuffixedFileAttribute(attributes, parts, {"_mouse", "_mask"});

    Graphics::CGraphicResourcesManager& cache = m_resources.GetGraphicResources();
    SSkinImage loaded;
    loaded.image = cache.GetImageWithMask(Graphics::CMaskPath(OrNull(maskPath)), path->GetString(), &loaded.hasAlpha);
    // A missing file stays silent, as a skin may name pictures that only some installations have.
    if (!loaded.image && IsFile(path->GetString())) m_log.Error("Could not load image " + *path);
    // The cache goes on without a mask that it refuses, with the plain image or without a hit mask.
    const auto sayIfRefused = [&](const CSkinParser::FoundPath& mask) {
        if (mask && IsFile(mask->GetString()) && !Graphics::IsSoundImageFile(mask->GetString())) {
            m_log.Error("Could not load image " + *mask);
        }
    };
    sayIfRefused(maskPath);
    if (mousePath != maskPath) sayIfRefused(mousePath);
    loaded.mouseMask = loaded.hasAlpha && !mousePath ? cache.GetAlphaImage(path->GetString())
                                                     : cache.GetMonochromeMask(OrNull(mousePath));
    return loaded;
}

bool CSkinUIElementsHandler::LoadImage(Graphics::CImageGraphics& graphics, const Attributes& attributes,
                                       const char* name) {
    if (attributes.GetFlag("repeat", false)) graphics.SetDrawMode(Graphics::EImageDrawMode::Tiled);
    if (attributes.GetFlag("stretch", false)) graphics.SetDrawMode(Graphics::EImageDrawMode::Stretched);

    if (!LoadImageWithMasks(attributes, {name}).PutInto(graphics)) return false;
    graphics.UpdateSize();
    return true;
}

void CSkinUIElementsHandler::LoadStateImageSet(Graphics::CImageCatalog& catalog, const Attributes& attributes,
                                               const NameParts& parts, int count) {
    for (int state = 0; state < count; ++state) LoadStateImage(*this, catalog, state, attributes, parts);
}

void CSkinUIElementsHandler::LoadJoystickImage(CImageJoystickGraphics& look, const Attributes& attributes,
                                               const NameParts& parts) {
    LoadStateImageSet(look.GetThumbImages(), attributes, parts);
}

void CSkinUIElementsHandler::LoadStateImageByIndex(CPushableImageWidgetGraphics& graphics, const Attributes& attributes,
                                                   const NameParts& parts) {
    LoadStateImageSet(graphics.GetDrawer().GetCatalog(), attributes, parts);
}

void CSkinUIElementsHandler::ReadStateImages(CPushableImageWidgetGraphics& graphics, const Attributes& attributes) {
    LoadStateImageByIndex(graphics, attributes, {"image"});
    graphics.UpdateSize();
}

void CSkinUIElementsHandler::SetSliderImageSize(CBaseLinearGraphics& graphics) { graphics.UpdateSize(); }

}  // namespace Quarn::SkinEngine
