#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "Quarn/Graphics/Bitmap.h"

namespace Quarn::Graphics {

/// The path of a mask file: a type of its own, so that it cannot change places with the image's path.
struct CMaskPath {
    explicit CMaskPath(const char* maskPath) : path(maskPath) {}
    const char* path;
};

/// Loads each picture once and hands out references to it. Paths are compared exactly, case included. The result is
/// null for a null or empty path and for a file that does not load. `hasAlpha` may be null. [GUI thread]
class CGraphicResourcesManager {
public:
    /// Reads the file, bypassing the cache.
    static std::unique_ptr<ISharedImage> LoadImage(const char* path, bool& hasAlpha);

    /// A file that fails is tried again by the next call.
    std::unique_ptr<ISharedImage> GetImage(const char* path, bool* hasAlpha = nullptr);

    /// The image with the mask's luminance as its alpha; the plain image when the mask is not named or does not load.
    /// An image that fails is remembered for this pair of paths until `Clear(true)`.
    std::unique_ptr<ISharedImage> GetImageWithMask(CMaskPath mask, const char* imagePath, bool* hasAlpha = nullptr);

    /// A 1-bit hit mask from the image's alpha channel; null for an image without one.
    std::unique_ptr<ISharedBitmap> GetAlphaImage(const char* imagePath);

    /// A 1-bit hit mask from the image's colours.
    std::unique_ptr<ISharedBitmap> GetMonochromeMask(const char* maskPath);

    /// Forgets every picture, or only those that nobody else holds.
    void Clear(bool all);

private:
    struct CImageEntry {
        std::unique_ptr<ISharedImage> image;  ///< Null for a remembered failure.
        bool hasAlpha = false;

        std::unique_ptr<ISharedImage> Share(bool* alpha) const;
    };

    CImageEntry CombineImageAndMask(CMaskPath mask, const char* imagePath, bool& maskMissing);

    template <class MakeMask>
    std::unique_ptr<ISharedBitmap> GetMask(const char* path, const char* keySuffix, MakeMask makeMask);

    std::unordered_map<std::string, CImageEntry> m_images;
    std::unordered_map<std::string, std::unique_ptr<ISharedBitmap>> m_masks;
};

}  // namespace Quarn::Graphics
