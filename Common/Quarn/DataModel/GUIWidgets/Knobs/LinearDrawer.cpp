/*
 * Draws a bar by cutting bands out of two sets of images, one for the lit part and one for the
 * rest. The fraction fills the inner length between two margins, and each margin is lit or unlit
 * as a whole. SetFraction and Draw share GetLighting, so a repaint is asked for exactly when the
 * bands would look different.
 */
#include "Quarn/DataModel/GUIWidgets/Knobs/LinearDrawer.h"

#include <algorithm>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {

using Core::C2DRectangle;
using Core::C2DSize;
using Core::ToCoordinate;

void CMultiBitmapLinearDrawer::UpdateSize() {
    const C2DSize plain = m_plainImages.GetMaxImageSize();
    const C2DSize selected = m_selectedImages.GetMaxImageSize();
    // Width and height are maximized separately, so the size may be that of no single image.
    SetSize({std::max(plain.width, selected.width), std::max(plain.height, selected.height)});
}

int CMultiBitmapLinearDrawer::GetInnerLength() const {
    // The subtraction runs in 64 bits, where large margins cannot overflow it. The result is
    // negative if the margins exceed the length, so callers clamp it to 0.
    return ToCoordinate(std::int64_t{GetLength()} - m_marginBefore - m_marginAfter);
}

void CMultiBitmapLinearDrawer::SetFraction(float fraction) {
    // The comparison needs the old fraction, so it comes before the assignment.
    const bool changesLooks = GetLighting(fraction) != GetLighting(m_fraction);
    m_fraction = fraction;
    if (changesLooks) Invalidate();
}

CMultiBitmapLinearDrawer::CLighting CMultiBitmapLinearDrawer::GetLighting(float fraction) const {
    return {.litLength = PositionToIndex(fraction, std::max(GetInnerLength(), 0)),
            .marginBeforeLit = fraction != 0,
            .marginAfterLit = fraction == 1};
}

void CMultiBitmapLinearDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    const C2DRectangle area = IntersectRectangles(GetPaintRect(clip), GetBounds());
    const CLighting lighting = GetLighting(m_fraction);
    const std::int64_t start = m_marginBefore;
    const std::int64_t split = start + lighting.litLength;
    const std::int64_t end = start + std::max(GetInnerLength(), 0);

    // With a length of 100, margins of 10 and a fraction of 0.5, the bands are 0 to 10 lit, 10 to
    // 50 lit, 50 to 90 unlit and 90 to 100 unlit.
    DrawBand(surface, area, 0, start, lighting.marginBeforeLit);
    DrawBand(surface, area, start, split, true);
    DrawBand(surface, area, split, end, false);
    DrawBand(surface, area, end, GetLength(), lighting.marginAfterLit);
}

void CMultiBitmapLinearDrawer::DrawBand(Graphics::IDrawSurface& surface, const C2DRectangle& area, std::int64_t from,
                                        std::int64_t to, bool selected) const {
    const auto [width, height] = GetSize();
    const int length = ToCoordinate(to - from);
    const C2DRectangle band = m_horizontal ? C2DRectangle(ToCoordinate(from), 0, length, height)
                                           : C2DRectangle(0, ToCoordinate(height - to), width, length);
    const C2DRectangle part = IntersectRectangles(band, area);
    // The inequality swaps the two sets when m_reversed is true.
    const Graphics::CImageCatalog& images = selected != m_reversed ? m_selectedImages : m_plainImages;
    if (!part.IsEmpty()) images.Draw(m_imageIndex, surface, part, part.GetTopLeft());
}

bool CMultiBitmapLinearDrawer::HitTest(const Core::C2DPoint& point) const {
    const auto [width, height] = m_plainImages.GetImageSize(m_imageIndex);
    const bool selected = m_horizontal ? point.x < PositionToIndex(m_fraction, width)
                                       : point.y >= height - PositionToIndex(m_fraction, height);
    return (selected ? m_selectedImages : m_plainImages).HitTest(m_imageIndex, point);
}

bool CMultiBitmapLinearDrawer::IsTransparent() const {
    // Both sets must cover the area, because either may show at a given moment.
    return !IsCoveredBy(m_plainImages) || !IsCoveredBy(m_selectedImages);
}

bool CMultiBitmapLinearDrawer::IsCoveredBy(const Graphics::CImageCatalog& images) const {
    const C2DSize image = images.GetImageSize(m_imageIndex);
    // An opaque image that is smaller than the drawer still leaves a strip uncovered, as one 90
    // high does in a drawer 100 high.
    return !images.IsTransparent(m_imageIndex) && image.width >= GetSize().width && image.height >= GetSize().height;
}

}  // namespace Quarn::DataModel::GUIWidgets
