#include <algorithm>
#include <string>

#include "Quarn/DataModel/GUIWidgets/Knobs/LinearGraphics.h"
#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/GUI/ResourcesManager.h"
#include "Quarn/Graphics/FilmStrip.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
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

/// What a picture holds in memory: its rows of pixels, which its decoding fills once.
template <class Picture>
std::uint64_t GetPictureBytes(const Picture& picture) {
    const Graphics::C2DSize size = picture.GetSize();
    const auto bits = static_cast<std::uint64_t>(std::max(size.width, 0)) *
                      static_cast<std::uint64_t>(std::max(size.height, 0)) *
                      static_cast<std::uint64_t>(std::max(picture.GetBitsPerPixel(), 1));
    return bits / 8;
}

/// What reading a picture costs: the pixels that it holds, or for a film strip its opening, the bytes of its file,
/// which it holds, and a decoding of all its rows, which it does not keep.
std::uint64_t GetPictureUnits(const Graphics::ISharedImage& image) {
    if (const auto* strip = dynamic_cast<const Graphics::CFilmStripImage*>(&image)) {
        return LoadWeights::kFilmStrip + strip->GetSource().file->size() * LoadWeights::kPictureByte +
               strip->GetDecodedBytes() / LoadWeights::kDecodedBytesPerUnit;
    }
    return GetPictureBytes(image) * LoadWeights::kPictureByte;
}

/// A hit mask holds its bits; one made from a film strip decodes the strip once more.
std::uint64_t GetMaskUnits(const Graphics::ISharedBitmap& mask, const Graphics::ISharedImage& image) {
    const auto* strip = dynamic_cast<const Graphics::CFilmStripImage*>(&image);
    return GetPictureBytes(mask) * LoadWeights::kPictureByte +
           (strip ? strip->GetDecodedBytes() / LoadWeights::kDecodedBytesPerUnit : 0);
}

void LoadStateImage(CSkinUIElementsHandler& handler, Graphics::CImageCatalog& catalog, int state,
                    const CElementAttributes& attributes, CSkinUIElementsHandler::NameParts parts, int stripFrames) {
    if (kStateSuffixes[state]) parts.push_back(kStateSuffixes[state]);
    handler.LoadImageWithMasks(attributes, parts, stripFrames).PutInto(catalog, state);
}

}  // namespace

SSkinImage CSkinUIElementsHandler::LoadImageWithMasks(const Attributes& attributes, const NameParts& parts,
                                                      int stripFrames) {
    auto path = m_parser.GetFileAttributeOrDerived(parts, attributes);
    // The parser knows from its listing of the folder, once a load, what the system would search the folder for.
    if (!path || !m_parser.FileExists(path->GetString())) return {};
    auto maskPath = m_parser.GetSuffixedFileAttribute(attributes, parts, {"_mask"});
    auto mousePath = m_parser.GetSuffixedFileAttribute(attributes, parts, {"_mouse", "_mask"});
    // The cache keeps each picture once, under the first spelling of its file.
    for (CSkinParser::FoundPath* found : {&path, &maskPath, &mousePath}) {
        if (*found) *found = m_parser.GetFirstSpelling((*found)->GetString());
    }

    Graphics::CGraphicResourcesManager& cache = m_resources.GetGraphicResources();
    SSkinImage loaded;
    bool maskFailed = false;
    // A strip with a mask of its own is merged with it whole.
    const bool isStrip = stripFrames > 0 && !maskPath;
    if (isStrip) {
        loaded.image = cache.GetFilmStrip(path->GetString(), stripFrames, &loaded.hasAlpha);
    } else {
        loaded.image = cache.GetImageWithMask(Graphics::CMaskPath(OrNull(maskPath)), path->GetString(),
                                              &loaded.hasAlpha, &maskFailed);
    }
    if (loaded.hasAlpha && !mousePath) {
        loaded.mouseMask = isStrip ? cache.GetFilmStripAlphaMask(path->GetString(), stripFrames)
                                   : cache.GetAlphaImage(path->GetString());
    } else {
        loaded.mouseMask = cache.GetMonochromeMask(OrNull(mousePath));
    }
    // The cache shares each picture, so a load pays for it once, whatever the widgets that show it.
    std::uint64_t units = 0;
    const std::string imageKey = std::string(path->GetString()) + "\n" + (maskPath ? maskPath->GetString() : "") +
                                 (isStrip ? "\nstrip " + std::to_string(stripFrames) : "");
    if (loaded.image && m_parser.IsNewPictureOfLoad(imageKey)) units += GetPictureUnits(*loaded.image);
    if (loaded.mouseMask && m_parser.IsNewPictureOfLoad(imageKey + "\n" + (mousePath ? mousePath->GetString() : "")))
        units += GetMaskUnits(*loaded.mouseMask, *loaded.image);
    // A refusal stops the load after this element.
    if (units > 0) m_parser.SpendOnLoad(units, "decoding pictures");

    // A missing file stays silent, as a skin may name pictures that only some installations have. Without its mask,
    // the image is shown plain, and without its hit mask, it takes the mouse wherever it is.
    const auto sayIfThere = [&](const CSkinParser::FoundPath& file) {
        if (IsFile(file->GetString())) m_log.Error("Could not load image " + *file);
    };
    if (!loaded.image) sayIfThere(path);
    if (maskFailed) sayIfThere(maskPath);
    if (mousePath && !loaded.mouseMask && !(maskFailed && mousePath == maskPath)) sayIfThere(mousePath);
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
                                               const NameParts& parts, int count, int stripFrames) {
    for (int state = 0; state < count; ++state) LoadStateImage(*this, catalog, state, attributes, parts, stripFrames);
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
