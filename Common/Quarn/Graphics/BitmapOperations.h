#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "Quarn/Graphics/Bitmap.h"

namespace Quarn::Graphics {

/// The 0xAARRGGBB pixels of a 32-bit DIB section, bottom row first. Empty for any other bitmap.
std::span<std::uint32_t> GetPixels32(HBITMAP bitmap);

/// Blends what the source has at `from` onto the target's `area`, both in logical coordinates, as `AlphaBlend` does
/// with a premultiplied 32-bit source and the opacity as its constant alpha. The target's clip region and origin apply.
void BlendLayer(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity);

/// The same blend without the system, to the byte, when both device contexts hold 32-bit DIB sections (top-down or
/// bottom-up) that differ, neither has any transform other than a moved origin, and the source's rectangle lies inside
/// its bitmap. False, leaving the target alone, otherwise.
bool BlendLayerPixels(HDC target, const C2DRectangle& area, HDC source, const C2DPoint& from, std::uint8_t opacity);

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

/// A copy of the image at another depth. At 1 bit, the system turns each colour into black or white.
std::unique_ptr<ISharedBitmap> CopyImageToDIB(const IImage& source, int bitsPerPixel, const C2DSize& size);

/// A 1-bit bitmap that is white where the image is mostly opaque.
std::unique_ptr<ISharedBitmap> MakeAlphaMask(const IImage& source);

/// The image's colours, premultiplied by an alpha that is the mask's luminance. Both are 32-bit and of one size.
std::unique_ptr<IBitmap> MergeImageAndMask(const IBitmap& mask, const IBitmap& image);

/// The same for images of any depth and size. The result is transparent where the mask does not reach.
std::unique_ptr<ISharedImage> CombineImageAndMask(const IImage& image, const IImage& mask);

}  // namespace Quarn::Graphics
