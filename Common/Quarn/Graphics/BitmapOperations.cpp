#include "Quarn/Graphics/BitmapOperations.h"

#include <algorithm>

#include "Quarn/Graphics/Surfaces/PixelFormats.h"

namespace Quarn::Graphics {
namespace {

using Format = CDIB32BGRIterator;

std::uint32_t WithAlpha(std::uint32_t pixel, std::uint8_t alpha) {
    return Format::FromColor(Format::ToColor(pixel), alpha);
}

std::uint32_t Premultiplied(std::uint32_t pixel, std::uint8_t alpha) {
    const auto scaled = [alpha](std::uint8_t channel) { return static_cast<std::uint8_t>(channel * alpha / 255); };
    const CRGBColor color = Format::ToColor(pixel);
    return Format::FromColor({scaled(color.red), scaled(color.green), scaled(color.blue)}, alpha);
}

/// Sets each pixel of `target` to `combine(pixel of colors, luminance of mask)`.
template <class Combine>
void ApplyMask(IBitmap& target, const IBitmap& colors, const IBitmap& mask, Combine combine) {
    const auto targetPixels = GetPixels32(target.GetHandle());
    const auto colorPixels = GetPixels32(colors.GetHandle());
    const auto maskPixels = GetPixels32(mask.GetHandle());
    const std::size_t count = std::min({targetPixels.size(), colorPixels.size(), maskPixels.size()});
    for (std::size_t i = 0; i < count; ++i) {
        targetPixels[i] = combine(colorPixels[i], Format::ToColor(maskPixels[i]).GetLuminance());
    }
}

/// An opaque grey picture of the image's alpha channel.
std::unique_ptr<ISharedImage> ExtractAlpha(const IImage& source) {
    CDIBBitmap grey(32, source.GetSize());
    DrawImageOnBitmap(grey, source, {});
    for (std::uint32_t& pixel : GetPixels32(grey.GetHandle())) {
        const std::uint8_t alpha = Format::GetAlpha(pixel);
        pixel = Format::FromColor({alpha, alpha, alpha});
    }
    return grey.CreateSharedImage();
}

void StretchColors(IBitmap& target, const IImage& source) {
    if (const auto surface = target.CreateDrawSurface()) {
        surface->StretchWholeImage(source, C2DRectangle(target.GetSize()));
    }
}

C2DRectangle ClipToImage(const C2DRectangle& part, const IImage& image) {
    return IntersectRectangles(part, C2DRectangle(image.GetSize()));
}

}  // namespace

std::span<std::uint32_t> GetPixels32(HBITMAP bitmap) {
    const BITMAP header = ReadBitmapHeader(bitmap);
    if (!header.bmBits || header.bmBitsPixel != 32) return {};
    return {static_cast<std::uint32_t*>(header.bmBits),
            static_cast<std::size_t>(header.bmWidth) * static_cast<std::size_t>(header.bmHeight)};
}

void MakeOpaque(HBITMAP bitmap) { MakeOpaque(bitmap, C2DRectangle(GetBitmapSize(bitmap))); }

void MakeOpaque(HBITMAP bitmap, const C2DRectangle& area) {
    const auto pixels = GetPixels32(bitmap);
    const C2DSize size = GetBitmapSize(bitmap);
    const C2DRectangle part = IntersectRectangles(area, C2DRectangle(size));
    if (pixels.empty() || part.IsEmpty()) return;
    for (int y = part.y; y < part.GetBottom(); ++y) {
        const auto row = pixels.subspan((size.height - 1 - y) * size.width + part.x, part.width);
        for (std::uint32_t& pixel : row) pixel |= Format::FromColor(kBlack);
    }
}

void PremultiplyAlpha(HBITMAP bitmap) {
    for (std::uint32_t& pixel : GetPixels32(bitmap)) pixel = Premultiplied(pixel, Format::GetAlpha(pixel));
}

TGdiObject<HBITMAP> ConvertTo32BitDIB(TGdiObject<HBITMAP> bitmap) {
    if (ReadBitmapHeader(bitmap.get()).bmBitsPixel != 24) return bitmap;
    const C2DSize size = GetBitmapSize(bitmap.get());
    auto converted = CreateDIBSectionBitmap(size, 32);
    if (!converted) return bitmap;

    BitBlt(CMemoryDC(nullptr, converted.get()).Get(), 0, 0, size.width, size.height,
           CMemoryDC(nullptr, bitmap.get()).Get(), 0, 0, SRCCOPY);
    MakeOpaque(converted.get());
    return converted;
}

CRGBColor GetBitmapPixel(const IBitmap& bitmap, const C2DPoint& point) {
    if (!C2DRectangle(bitmap.GetSize()).Contains(point)) return kBlack;
    const auto access = bitmap.CreateConstDIBPixelAccess();
    return access ? access->GetPixel(point) : kBlack;
}

void DrawImagePart(const IImage& image, IDrawSurface& surface, const C2DRectangle& part, const C2DPoint& destination) {
    const C2DRectangle source = ClipToImage(part, image);
    surface.DrawImage(image, source.GetTopLeft(), destination, source.GetSize());
}

void DrawImagePartAlpha(const IImage& image, IDrawSurface& surface, const C2DRectangle& part,
                        const C2DPoint& destination, std::uint8_t opacity) {
    const C2DRectangle source = ClipToImage(part, image);
    surface.DrawImageAlpha(image, source.GetTopLeft(), destination, source.GetSize(), opacity);
}

void DrawImageAndDiscardSurface(const IImage& image, std::unique_ptr<IDrawSurface> surface,
                                const C2DPoint& destination) {
    if (surface) surface->DrawWholeImage(image, destination);
}

void DrawImageOnBitmap(IBitmap& target, const IImage& source, const C2DPoint& destination) {
    if (const auto surface = target.CreateDrawSurface()) surface->DrawWholeImageAlpha(source, destination, kOpaque);
}

void StretchImageOnBitmap(IBitmap& target, const IImage& source, bool hasAlpha) {
    StretchColors(target, source);
    if (!hasAlpha) return;

    // GDI's filter drops the alpha channel, so that goes through the same filter as a grey picture.
    CDIBBitmap alpha(32, target.GetSize());
    StretchColors(alpha, *ExtractAlpha(source));
    ApplyMask(target, target, alpha, WithAlpha);
}

std::unique_ptr<ISharedBitmap> CopyImageToDIB(const IImage& source, int bitsPerPixel, const C2DSize& size) {
    auto copy = std::make_unique<CDIBBitmap>(bitsPerPixel, size);
    DrawImageAndDiscardSurface(source, copy->CreateDrawSurface(), {});
    return copy;
}

std::unique_ptr<ISharedBitmap> MakeAlphaMask(const IImage& source) {
    return CopyImageToDIB(*ExtractAlpha(source), 1, source.GetSize());
}

std::unique_ptr<IBitmap> MergeImageAndMask(const IBitmap& mask, const IBitmap& image) {
    auto merged = std::make_unique<CDIBBitmap>(32, image.GetSize());
    ApplyMask(*merged, image, mask, Premultiplied);
    return merged;
}

std::unique_ptr<ISharedImage> CombineImageAndMask(const IImage& image, const IImage& mask) {
    const C2DSize size = image.GetSize();
    return MergeImageAndMask(*CopyImageToDIB(mask, 32, size), *CopyImageToDIB(image, 32, size))->CreateSharedImage();
}

}  // namespace Quarn::Graphics
