/*
 * Paints drawers that show one catalog image, one frame of a strip, or a single picture laid
 * plain, tiled or stretched. Each Draw first narrows the clip to a paint rectangle and then maps
 * it to a source rectangle in the image. CImageGraphics also keeps pixels between draws: a grown
 * tile for tiling, or a stretched copy. Both count against the allowance behind m_keptPixels, and
 * when that refuses, drawing goes on with the plain tile or with stretched pieces. Setting a new
 * image marks the stretched copy stale and drops the grown tile, since both hold the old picture.
 */
#include "Quarn/Graphics/ImageDrawers.h"

#include <utility>

#include "Quarn/Graphics/BitmapOperations.h"

namespace Quarn::Graphics {

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) {
    // The image lies unscaled at the drawer's origin, so one rectangle serves as source and
    // destination.
    const C2DRectangle area = GetPaintRect(clip);
    m_catalog.Draw(m_imageIndex, surface, area, area.GetTopLeft());
}

void CMultiFilmStripDrawer::SetImageIndex(int index) {
    const int previous = std::exchange(m_imageIndex, index);
    // The index is already stored, so later draws use the new entry even when no repaint is asked
    // for. Two empty entries do not count as the same image and do invalidate.
    if (index != previous && !m_catalog.IsSameImage(previous, index)) Invalidate();
}

void CMultiFilmStripDrawer::UpdateSize() {
    // The division rounds down, as in GetFrameArea, so the result holds the frame of each strip: a
    // longest strip of 103 with 4 frames gives 25.
    C2DSize size = GetMaxImageSize();
    (m_vertical ? size.height : size.width) /= m_frameCount;
    SetSize(size);
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) {
    // Cutting to the frame before moving into the strip keeps neighbouring frames out of a larger
    // drawer. With a vertical 20 x 100 strip of 5 frames at index 2, the area {0, 0, 20, 20} reads
    // from {0, 40, 20, 20}.
    const C2DRectangle area = IntersectRectangles(GetPaintRect(clip), GetFrameArea());
    if (!area.IsEmpty()) m_catalog.Draw(m_imageIndex, surface, area.MovedBy(GetFrameOffset()), area.GetTopLeft());
}

bool CMultiFilmStripDrawer::HitTest(const C2DPoint& point) const {
    return GetFrameArea().Contains(point) && m_catalog.HitTest(m_imageIndex, point + GetFrameOffset());
}

bool CMultiFilmStripDrawer::IsTransparent() const {
    // Where the frame does not fill the bounds, nothing is painted, so what lies under must show
    // even for an opaque image.
    return CCatalogDrawerBase::IsTransparent() || IntersectRectangles(GetFrameArea(), GetBounds()) != GetBounds();
}

C2DRectangle CMultiFilmStripDrawer::GetFrameArea() const {
    C2DSize frame = m_catalog.GetImageSize(m_imageIndex);
    (m_vertical ? frame.height : frame.width) /= m_frameCount;
    return C2DRectangle(frame);
}

C2DPoint CMultiFilmStripDrawer::GetFrameOffset() const {
    const C2DSize strip = m_catalog.GetImageSize(m_imageIndex);
    const std::int64_t length = m_vertical ? strip.height : strip.width;
    // Multiplying before dividing spreads the remainder over the strip: a length of 103 with 4
    // frames starts them at 0, 25, 51 and 77, where multiples of 25 would drift. The 64-bit length
    // keeps the product from overflowing.
    const int offset = Core::ToCoordinate(length * m_frameIndex / m_frameCount);
    return m_vertical ? C2DPoint{0, offset} : C2DPoint{offset, 0};
}

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* mask) {
    m_catalog.SetImage(0, image, mask);
    m_stretchedIsStale = true;
    DropGrownTile();
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask) {
    m_catalog.SetAlphaImage(0, image, mask);
    m_stretchedIsStale = true;
    DropGrownTile();
}

void CImageGraphics::DropGrownTile() {
    // Only a grown tile holds a share in a tiled drawer; a stretched one keeps its copy's.
    if (std::exchange(m_grownTile, nullptr)) m_keptPixels.Release();
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) {
    const C2DRectangle area = GetPaintRect(clip);
    switch (m_mode) {
        case EImageDrawMode::Tiled: return DrawTiled(surface, area);
        case EImageDrawMode::Stretched: return DrawStretched(surface, area);
        default: return m_catalog.Draw(0, surface, area, area.GetTopLeft());
    }
}

bool CImageGraphics::HitTest(const C2DPoint& point) const {
    if (m_mode == EImageDrawMode::Stretched) return true;
    if (m_mode != EImageDrawMode::Tiled) return m_catalog.HitTest(0, point);
    const C2DSize tile = GetImageSize();
    // Folds the point back into the first tile: with 16 x 16 tiles, {35, 18} tests {3, 2}. The
    // empty check comes first because the remainder would otherwise divide by zero.
    return !tile.IsEmpty() && m_catalog.HitTest(0, {point.x % tile.width, point.y % tile.height});
}

void CImageGraphics::DrawTiled(IDrawSurface& surface, const C2DRectangle& area) {
    // The grid starts at the drawer's origin and does not reach before it.
    const C2DPoint start{std::max(area.x, 0), std::max(area.y, 0)};
    if (start.x >= area.GetRight() || start.y >= area.GetBottom()) return;
    // Only the part that is painted decides how far the tile grows, not the drawer's whole size.
    const CImageElement* const element = GetTile({area.GetRight() - start.x, area.GetBottom() - start.y});
    if (!element) return;
    const C2DSize tile = element->GetImage().GetSize();
    for (int y = start.y; y < area.GetBottom();) {
        // The first piece may begin inside a tile; after it the steps fall on the grid. For tiles
        // 16 wide and an area from 10 to 40, the pieces start at 10, 16 and 32 and are 6, 16 and 8
        // wide.
        const int top = y % tile.height;
        const int height = std::min(tile.height - top, area.GetBottom() - y);
        for (int x = start.x; x < area.GetRight();) {
            const int left = x % tile.width;
            const int width = std::min(tile.width - left, area.GetRight() - x);
            element->Draw(surface, {left, top, width, height}, {x, y});
            x += width;
        }
        y += height;
    }
}

C2DSize CImageGraphics::GetLaidTileSize() const {
    return m_grownTile ? m_grownTile->GetImage().GetSize() : GetImageSize();
}

namespace {

/// The side that `side` reaches by doubling toward `wanted`, within `CImageGraphics::kMaxGrownSide`.
int GrowSide(int side, int wanted) {
    while (side < wanted && side <= CImageGraphics::kMaxGrownSide / 2) side *= 2;
    return side;
}

/// Copies of the image side by side, in a 32-bit bitmap of `size`, a multiple of the image's. Copies of a 32-bit image
/// by the system are exact, so they draw what the image would. Null when the system cannot make them.
std::unique_ptr<ISharedImage> GrowTile(const IImage& image, const C2DSize& size) {
    CDIBBitmap grown(32, size);
    const auto surface = grown.CreateDrawSurface();
    if (!surface) return nullptr;
    const C2DSize tile = image.GetSize();
    surface->DrawImage(image, {}, {}, tile);
    // Each pass copies all that is laid so far next to itself, so source and destination never
    // overlap. From 20 to 160 takes three copies, at 20, 40 and 80. The size is the tile's times a
    // power of two, so the last copy ends exactly at the edge.
    for (int width = tile.width; width < size.width; width *= 2) {
        surface->CopySurface(*surface, {}, {width, 0}, {width, tile.height});
    }
    // The first row of tiles is complete by now, so whole rows are doubled downward.
    for (int height = tile.height; height < size.height; height *= 2) {
        surface->CopySurface(*surface, {}, {0, height}, {size.width, height});
    }
    return grown.CreateSharedImage();
}

}  // namespace

const CImageElement* CImageGraphics::GetTile(const C2DSize& wanted) {
    const CImageElement* const element = m_catalog.GetElement(0);
    const C2DSize tile = GetImageSize();
    if (!element || tile.IsEmpty()) return nullptr;
    // Other depths are drawn with conversions of their own, which copies at 32 bits would not repeat.
    if (element->GetImage().GetBitsPerPixel() != 32) return element;

    const C2DSize laid = GetLaidTileSize();
    // Taking the larger of the new and the laid side means the tile never shrinks while it is
    // kept, so alternating small and large paints do not rebuild it. A laid 160 x 40 and a need
    // for 40 x 80 give 160 x 80.
    const C2DSize size{std::max(GrowSide(tile.width, wanted.width), laid.width),
                       std::max(GrowSide(tile.height, wanted.height), laid.height)};
    if (size == tile) return element;
    if (size == laid) return m_grownTile.get();
    // The copies are kept with what their window keeps for drawing; past its allowance, or where the system
    // cannot make them, the picture is laid as it is.
    const auto grown = m_keptPixels.Keep(size) ? GrowTile(element->GetImage(), size) : nullptr;
    if (!grown) {
        DropGrownTile();
        return element;
    }
    // The copies take the kind of the original, so they blend or replace just as it does. They
    // need no mask, because hit tests go to the catalog's own image.
    if (element->HasAlpha()) {
        m_grownTile = std::make_unique<CAlphaImageElement>(*grown, nullptr);
    } else {
        m_grownTile = std::make_unique<CNormalImageElement>(*grown, nullptr);
    }
    return m_grownTile.get();
}

void CImageGraphics::DrawStretched(IDrawSurface& surface, const C2DRectangle& area) {
    if (!UpdateStretchedCopy()) return DrawStretchedInTiles(surface, area);
    // The copy has the drawer's size, so the same corner is valid in both bitmap and drawer.
    const C2DPoint corner = area.GetTopLeft();
    if (IsTransparent()) {
        surface.DrawBitmapAlpha(m_stretched, corner, corner, area.GetSize(), kOpaque);
    } else {
        surface.DrawBitmap(m_stretched, corner, corner, area.GetSize());
    }
}

bool CImageGraphics::UpdateStretchedCopy() {
    const C2DSize size = GetSize();
    // The product is taken in 64 bits so that a huge drawer cannot wrap under the limit. 4096 x
    // 2048 is exactly the limit and is kept whole; one more row is not.
    if (std::int64_t{size.width} * size.height > kMaxKeptPixels || !m_keptPixels.Keep(size)) return false;
    // The flag is cleared here because the lines below redraw the copy. If they return false,
    // DrawStretchedInTiles raises it again, so a partial bitmap is not taken for the whole
    // picture.
    if (!std::exchange(m_stretchedIsStale, false) && m_stretched.GetSize() == size) return true;
    m_stretched.Resize(size);
    // An empty drawer has no picture to allocate.
    if (!m_stretched.GetHandle() && !size.IsEmpty()) return false;
    const ISharedImage* image = m_catalog.GetFirstImage();
    if (image && m_stretched.GetHandle()) StretchImageOnBitmap(m_stretched, *image, IsTransparent());
    return true;
}

void CImageGraphics::DrawStretchedInTiles(IDrawSurface& surface, const C2DRectangle& area) {
    // Whatever the kept bitmap holds afterwards, it is not the whole picture.
    m_stretchedIsStale = true;
    const ISharedImage* image = m_catalog.GetFirstImage();
    const C2DRectangle whole(GetSize());
    const C2DRectangle part = IntersectRectangles(area, whole);
    if (!image || part.IsEmpty()) return;

    // A small part gets a small bitmap: painting 100 x 30 allocates just that, not 512 x 512.
    const C2DSize tile{std::min(part.width, kTileSide), std::min(part.height, kTileSide)};
    if (m_stretched.GetSize() != tile) m_stretched.Resize(tile);
    if (!m_stretched.GetHandle()) return;
    // Past the window's allowance, not even the tile stays.
    const bool keepsTile = m_keptPixels.Keep(tile);
    // The alpha is extracted once and shared by the tiles below, rather than once for each tile.
    const auto alpha = IsTransparent() ? ExtractAlpha(*image) : nullptr;
    for (int y = part.y; y < part.GetBottom(); y += tile.height) {
        for (int x = part.x; x < part.GetRight(); x += tile.width) {
            // The last column and row are cut to the part: a width of 1200 is drawn as 512, 512
            // and 176.
            const C2DSize size{std::min(tile.width, part.GetRight() - x), std::min(tile.height, part.GetBottom() - y)};
            // The whole picture's rectangle is shifted so that the pixel at {x, y} lands on the
            // bitmap's corner. Each tile thus uses the scale of the whole picture and meets its
            // neighbours.
            StretchImagePartOnBitmap(m_stretched, *image, alpha.get(), {-x, -y, whole.width, whole.height});
            if (alpha) {
                surface.DrawBitmapAlpha(m_stretched, {}, {x, y}, size, kOpaque);
            } else {
                surface.DrawBitmap(m_stretched, {}, {x, y}, size);
            }
        }
    }
    if (!keepsTile) m_stretched.Resize({});
}

}  // namespace Quarn::Graphics
