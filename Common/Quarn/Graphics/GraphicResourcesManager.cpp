#include "Quarn/Graphics/GraphicResourcesManager.h"

#include <utility>

#include "Quarn/Core/Text.h"
#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/ImageFile.h"

namespace Quarn::Graphics {

using Core::IsNullOrEmpty;

std::unique_ptr<ISharedImage> CGraphicResourcesManager::CImageEntry::Share(bool* alpha) const {
    if (alpha) *alpha = hasAlpha;
    return image ? image->Clone() : nullptr;
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::LoadImage(const char* path, bool& hasAlpha) {
    auto bitmap = LoadImageFile(path, hasAlpha);
    return bitmap ? std::make_unique<CSharedImage>(std::move(bitmap)) : nullptr;
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::GetImage(const char* path, bool* hasAlpha) {
    if (hasAlpha) *hasAlpha = false;
    if (IsNullOrEmpty(path)) return nullptr;
    if (const auto cached = m_images.find(path); cached != m_images.end()) return cached->second.Share(hasAlpha);

    CImageEntry entry;
    entry.image = LoadImage(path, entry.hasAlpha);
    if (!entry.image) return nullptr;
    return (m_images[path] = std::move(entry)).Share(hasAlpha);
}

std::unique_ptr<ISharedImage> CGraphicResourcesManager::GetImageWithMask(CMaskPath mask, const char* imagePath,
                                                                         bool* hasAlpha) {
    if (IsNullOrEmpty(mask.path) || IsNullOrEmpty(imagePath)) return GetImage(imagePath, hasAlpha);
    const std::string key = std::string(imagePath) + "<+>" + mask.path;
    if (const auto cached = m_images.find(key); cached != m_images.end()) return cached->second.Share(hasAlpha);

    bool maskMissing = false;
    CImageEntry entry = CombineImageAndMask(mask, imagePath, maskMissing);
    auto image = entry.Share(hasAlpha);
    if (!maskMissing) m_images[key] = std::move(entry);
    return image;
}

CGraphicResourcesManager::CImageEntry CGraphicResourcesManager::CombineImageAndMask(CMaskPath mask,
                                                                                    const char* imagePath,
                                                                                    bool& maskMissing) {
    CImageEntry plain;
    plain.image = GetImage(imagePath, &plain.hasAlpha);
    if (!plain.image) return plain;

    const auto maskImage = GetImage(mask.path);
    maskMissing = !maskImage;
    if (maskMissing) return plain;
    return {Graphics::CombineImageAndMask(*plain.image, *maskImage), true};
}

template <class MakeMask>
std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetMask(const char* path, const char* keySuffix,
                                                                 MakeMask makeMask) {
    if (IsNullOrEmpty(path)) return nullptr;
    const std::string key = std::string(path) + keySuffix;
    if (const auto cached = m_masks.find(key); cached != m_masks.end()) return cached->second->Clone();

    bool hasAlpha = false;
    const auto image = GetImage(path, &hasAlpha);
    auto mask = image ? makeMask(*image, hasAlpha) : nullptr;
    if (mask) m_masks[key] = mask->Clone();
    return mask;
}

std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetAlphaImage(const char* imagePath) {
    return GetMask(imagePath, ":alpha",
                   [](const IImage& image, bool hasAlpha) { return hasAlpha ? MakeAlphaMask(image) : nullptr; });
}

std::unique_ptr<ISharedBitmap> CGraphicResourcesManager::GetMonochromeMask(const char* maskPath) {
    return GetMask(maskPath, "", [](const IImage& image, bool) { return CopyImageToDIB(image, 1, image.GetSize()); });
}

void CGraphicResourcesManager::Clear(bool all) {
    const auto isDropped = [all](const auto& shared) { return all || (shared && shared->GetShareCount() == 1); };
    std::erase_if(m_images, [&](const auto& entry) { return isDropped(entry.second.image); });
    std::erase_if(m_masks, [&](const auto& entry) { return isDropped(entry.second); });
}

}  // namespace Quarn::Graphics
