#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>

#include "Quarn/Graphics/Bitmap.h"

namespace Quarn::Graphics {

/// The 0xAARRGGBB pixels of a 32-bit DIB section, bottom row first. Empty for any other bitmap.
std::span<std::uint32_t> GetPixels32(HBITMAP bitmap);

/// Blends what the source has at `from` onto the target's `area`, both in logical coordinates, as `AlphaBlend` does
/// with a premultiplied 32-bit source and the opacity as its constant alpha. The target's clip region and origin apply.
/// Through `BlendLayerPixels` where that has proven itself on this system (`GetLayerBlender`), and through the system
/// everywhere else. [any thread]
void BlendLayer(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity);

/// The same blend without the system, when both device contexts hold 32-bit DIB sections (top-down or bottom-up) that
/// differ, neither has any transform other than a moved origin, and the source's rectangle lies inside its bitmap.
/// False, leaving the target alone, otherwise. Its formula and its reading of a DIB's row order were measured on one
/// system, so only `BlendLayer` after its check may rely on getting the system's bytes from it.
bool BlendLayerPixels(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity);

/// A blend of the shape of `BlendLayerPixels`: true when it has blended, false when it left the target alone.
using TLayerBlend = bool (*)(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from,
                             std::uint8_t opacity);

/// Whether the blend gives `AlphaBlend`'s bytes on a few hundred pixels that cover the system's rounding, with the rows
/// of either DIB in either order: sources premultiplied or not, at alphas 0, 1, 127, 128, 254, 255 and others, over
/// several destinations, and opaque pixels that repeat as a filled shape gives them, at constant alphas from 0 to 255
/// with the skin's among them. Also whether a DIB's row order is read as it was made. [any thread]
bool MatchesSystemBlend(TLayerBlend blend);

/// Blends layers with a blend of our own once it has matched the system's (`MatchesSystemBlend`), and through
/// `AlphaBlend` if it did not or where it cannot blend. The check runs once, at the first blend or question, on
/// whichever thread comes first while any others wait; its answer is kept for the object's life and has no key, as it
/// depends on the system alone, so it never goes stale. [any thread]
class CLayerBlender {
public:
    explicit CLayerBlender(TLayerBlend blend) : m_blend(blend) {}
    CLayerBlender(const CLayerBlender&) = delete;
    CLayerBlender& operator=(const CLayerBlender&) = delete;

    void Blend(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity) const;
    bool UsesOwnBlend() const;

private:
    TLayerBlend m_blend;
    mutable std::once_flag m_checked;
    mutable bool m_matches = false;  // written once, under m_checked
};

/// The process's blender over `BlendLayerPixels`, for `BlendLayer`; it lives until the process ends. [any thread]
const CLayerBlender& GetLayerBlender();

/// Sets the alpha of every pixel of a 32-bit DIB section to 255, or of those that lie in an area.
void MakeOpaque(HBITMAP bitmap);
void MakeOpaque(HBITMAP bitmap, const C2DRectangle& area);

/// Multiplies the colours of a 32-bit DIB section by their alpha.
void PremultiplyAlpha(HBITMAP bitmap);

/// An opaque 32-bit copy of a 24-bit bitmap. Any other bitmap comes back as it is.
TGdiObject<HBITMAP> ConvertTo32BitDIB(TGdiObject<HBITMAP> bitmap);

/// Black outside the bitmap, and where its pixels cannot be read.
CRGBColor GetBitmapPixel(const IBitmap& bitmap, const C2DPoint& point);

/// Draws what the image has inside `part` with its top-left corner at `destination`.
void DrawImagePart(const IImage& image, IDrawSurface& surface, const C2DRectangle& part, const C2DPoint& destination);
void DrawImagePartAlpha(const IImage& image, IDrawSurface& surface, const C2DRectangle& part,
                        const C2DPoint& destination, std::uint8_t opacity);

/// Copies the whole image. The surface may be null.
void DrawImageAndDiscardSurface(const IImage& image, std::unique_ptr<IDrawSurface> surface,
                                const C2DPoint& destination);

/// Blends the whole image onto the bitmap.
void DrawImageOnBitmap(IBitmap& target, const IImage& source, const C2DPoint& destination);

/// Fills a 32-bit bitmap with the stretched image, and with its stretched alpha channel if `hasAlpha`; else opaquely.
void StretchImageOnBitmap(IBitmap& target, const IImage& source, bool hasAlpha);

/// An opaque grey picture of the image's alpha channel.
std::unique_ptr<ISharedImage> ExtractAlpha(const IImage& source);

/// Fills a 32-bit bitmap with what falls on it of the image stretched over `destination`, a rectangle in the bitmap's
/// coordinates that may reach far past it; the system makes only the bitmap's own pixels. `alpha` is the image's
/// `ExtractAlpha`, or null for an opaque image.
void StretchImagePartOnBitmap(IBitmap& target, const IImage& source, const IImage* alpha,
                              const C2DRectangle& destination);

/// A copy of the image at another depth. At 1 bit, the system turns each colour into black or white.
std::unique_ptr<ISharedBitmap> CopyImageToDIB(const IImage& source, int bitsPerPixel, const C2DSize& size);

/// A 1-bit bitmap that is white where the image is mostly opaque.
std::unique_ptr<ISharedBitmap> MakeAlphaMask(const IImage& source);

/// The image's colours, premultiplied by an alpha that is the mask's luminance. Both are 32-bit and of one size.
std::unique_ptr<IBitmap> MergeImageAndMask(const IBitmap& mask, const IBitmap& image);

/// The same for images of any depth and size. The result is transparent where the mask does not reach.
std::unique_ptr<ISharedImage> CombineImageAndMask(const IImage& image, const IImage& mask);

}  // namespace Quarn::Graphics
