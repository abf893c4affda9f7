/*
 * Keeps images by index and passes drawing and hit tests on to the element at that index. A setter
 * clones the image and mask into a new element, whose class decides whether its pixels replace or
 * blend. The catalog's queries go through GetElement, so an empty entry and an index out of range
 * take one path. An element's Draw counts itself, then lets the image's DrawParts call back with
 * the pieces to put on the surface.
 */
#include "Quarn/Graphics/ImageCatalog.h"

#include <algorithm>
#include <atomic>

#include "Quarn/Graphics/BitmapOperations.h"

namespace Quarn::Graphics {
namespace {

std::atomic<std::uint64_t> g_imageDraws = 0;

// Relaxed order is enough: the counter stands alone and orders no other data between threads.
void CountImageDraw() { g_imageDraws.fetch_add(1, std::memory_order_relaxed); }

}  // namespace

std::uint64_t CountImageDraws() { return g_imageDraws.load(std::memory_order_relaxed); }

CImageElement::CImageElement(const ISharedImage& image, const ISharedBitmap* mask)
    : m_image(image.Clone()), m_mask(mask ? mask->Clone() : nullptr) {}

void CImageElement::DrawAt(IDrawSurface& surface, const C2DPoint& destination) const {
    Draw(surface, C2DRectangle(m_image->GetSize()), destination);
}

bool CImageElement::HitTest(const C2DPoint& point) const {
    constexpr int kHitLuminance = 255 / 5;
    // The threshold is 51, so a mask pixel of luminance 51 is hit and one of 50 is not.
    if (m_mask) return GetBitmapPixel(*m_mask, point).GetLuminance() >= kHitLuminance;
    return C2DRectangle(m_image->GetSize()).Contains(point);
}

void CNormalImageElement::Draw(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const {
    CountImageDraw();
    // The callback may run several times for an image that decodes in bands, yet the draw was
    // counted once.
    GetImage().DrawParts(source, destination, [&](const IImage& image, const C2DRectangle& part, const C2DPoint& at) {
        DrawImagePart(image, surface, part, at);
    });
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const {
    CountImageDraw();
    GetImage().DrawParts(source, destination, [&](const IImage& image, const C2DRectangle& part, const C2DPoint& at) {
        DrawImagePartAlpha(image, surface, part, at, kOpaque);
    });
}

void CImageCatalog::SetCount(int count) { m_elements.resize(static_cast<std::size_t>(std::max(count, 0))); }

void CImageCatalog::SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask) {
    // Replacing an entry destroys its old element, so pointers taken earlier from GetElement or
    // GetFirstImage for it end here.
    if (Contains(index)) m_elements[index] = std::make_unique<CNormalImageElement>(image, mask);
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask) {
    if (Contains(index)) m_elements[index] = std::make_unique<CAlphaImageElement>(image, mask);
}

const CImageElement* CImageCatalog::GetElement(int index) const {
    return Contains(index) ? m_elements[index].get() : nullptr;
}

const ISharedImage* CImageCatalog::GetFirstImage() const {
    const CImageElement* element = GetElement(0);
    return element ? &element->GetImage() : nullptr;
}

C2DSize CImageCatalog::GetImageSize(int index) const {
    const CImageElement* element = GetElement(index);
    return element ? element->GetImage().GetSize() : C2DSize{};
}

C2DSize CImageCatalog::GetMaxImageSize() const {
    C2DSize largest;
    for (int i = 0; i < GetCount(); ++i) {
        const C2DSize size = GetImageSize(i);
        // Each side grows on its own: 10 x 40 and 30 x 20 give 30 x 40.
        largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
    }
    return largest;
}

bool CImageCatalog::IsTransparent(int index) const {
    const CImageElement* element = GetElement(index);
    return !element || element->HasAlpha();
}

bool CImageCatalog::IsSameImage(int first, int second) const {
    const CImageElement* a = GetElement(first);
    const CImageElement* b = GetElement(second);
    return a && b && a->GetImage().GetIdentity() == b->GetImage().GetIdentity();
}

void CImageCatalog::Draw(int index, IDrawSurface& surface, const C2DRectangle& source,
                         const C2DPoint& destination) const {
    if (const CImageElement* element = GetElement(index)) element->Draw(surface, source, destination);
}

bool CImageCatalog::HitTest(int index, const C2DPoint& point, const C2DPoint& origin) const {
    const CImageElement* element = GetElement(index);
    // Moves the point into the image's own coordinates: {25, 12} with the origin {20, 10} tests
    // {5, 2}.
    return element && element->HitTest(point - origin);
}

}  // namespace Quarn::Graphics
