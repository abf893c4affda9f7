#pragma once

#include "Quarn/Graphics/Graphics2D.h"
#include "Quarn/Graphics/ImageCatalog.h"
#include "Quarn/Graphics/KeptPixels.h"

// Filling a drawer's catalog neither resizes nor invalidates the drawer: its owner calls `UpdateSize` when it is done.

namespace Quarn::Graphics {

/// What the drawers that choose among several images have in common.
class CCatalogDrawerBase : public C2DGraphicsBase {
public:
    CDynamicImageCatalog& GetCatalog() { return m_catalog; }
    const CDynamicImageCatalog& GetCatalog() const { return m_catalog; }
    int GetImageIndex() const { return m_imageIndex; }
    C2DSize GetMaxImageSize() const { return m_catalog.GetMaxImageSize(); }

    bool IsTransparent() const override { return m_catalog.IsTransparent(m_imageIndex); }

protected:
    CDynamicImageCatalog m_catalog;
    int m_imageIndex = 0;
};

/// Shows one image of its catalog.
class CMultiImageDrawer : public CCatalogDrawerBase {
public:
    void SetImageIndex(int index) { SetAppearance(m_imageIndex, index); }
    /// Takes the size that holds every image.
    void UpdateSize() { SetSize(GetMaxImageSize()); }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const C2DPoint& point) const override { return m_catalog.HitTest(m_imageIndex, point); }
};

/// Shows one frame of one image of its catalog, each image being a strip of equal frames.
class CMultiFilmStripDrawer : public CCatalogDrawerBase {
public:
    /// Below 1 counts as 1. Call `UpdateSize` after changing the count or the orientation.
    void SetFrameCount(int count) { m_frameCount = std::max(count, 1); }
    int GetFrameCount() const { return m_frameCount; }
    /// Whether the frames run from top to bottom, or else from left to right.
    void SetVertical(bool vertical) { m_vertical = vertical; }
    bool IsVertical() const { return m_vertical; }

    /// Does not invalidate when both entries show the same bitmap.
    void SetImageIndex(int index);
    void SetFrameIndex(int index) { SetAppearance(m_frameIndex, index); }
    int GetFrameIndex() const { return m_frameIndex; }
    /// Takes the size that holds a frame of every image.
    void UpdateSize();

    /// Only the current frame is drawn and hit, even where the drawer is larger than a frame.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const C2DPoint& point) const override;
    /// Also where the drawer reaches beyond the frame.
    bool IsTransparent() const override;

    /// Where the current frame lies in the current image.
    C2DRectangle GetFrameSource() const { return GetFrameArea().MovedBy(GetFrameOffset()); }

private:
    /// Where a frame of the current image lies in the drawer.
    C2DRectangle GetFrameArea() const;
    /// Where the current frame lies in the current image.
    C2DPoint GetFrameOffset() const;

    int m_frameCount = 1;
    bool m_vertical = true;
    int m_frameIndex = 0;
};

enum class EImageDrawMode { Plain = 0, Tiled = 1, Stretched = 2 };

/// Shows a single image: once at its origin, repeated, or stretched over its whole size.
class CImageGraphics : public C2DGraphicsBase {
public:
    void SetImage(const ISharedImage& image, const ISharedBitmap* mask = nullptr);
    void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* mask = nullptr);
    C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
    void UpdateSize() { SetSize(GetImageSize()); }

    void SetDrawMode(EImageDrawMode mode) { SetAppearance(m_mode, mode); }
    EImageDrawMode GetDrawMode() const { return m_mode; }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    /// A stretched image is hit everywhere, whatever its mask.
    bool HitTest(const C2DPoint& point) const override;
    bool IsTransparent() const override { return m_catalog.IsTransparent(0); }

    /// A stretched picture is kept whole, at the drawer's size, up to this many pixels: four times a full-HD window.
    /// A larger drawer, one whose whole picture the system cannot allocate, or one past the allowance of its window
    /// (`CPixelAllowance`), is stretched a tile at a time, for only the part that is painted.
    static constexpr std::int64_t kMaxKeptPixels = std::int64_t{1} << 23;
    static constexpr int kTileSide = 512;
    /// The stretched picture kept between draws: the whole one, or the last tile.
    C2DSize GetKeptSize() const { return m_stretched.GetSize(); }

    /// A small tiled image is laid as a larger tile of its own copies, doubled along each side while that stays within
    /// this and the painted area wants more, so that a frame costs a few draws whatever the image's size. The larger
    /// tile holds at most 1 MB, and gives the same bytes as the image's own copies would.
    static constexpr int kMaxGrownSide = 512;
    /// The tile that is laid: the image's size, or that of its copies.
    C2DSize GetLaidTileSize() const;

private:
    void DrawTiled(IDrawSurface& surface, const C2DRectangle& area);
    /// The element to lay over `wanted`: the image's own, or one of its copies grown for it. Null without an image.
    const CImageElement* GetTile(const C2DSize& wanted);
    void DropGrownTile();
    void DrawStretched(IDrawSurface& surface, const C2DRectangle& area);
    void DrawStretchedInTiles(IDrawSurface& surface, const C2DRectangle& area);
    /// False when the whole copy cannot be had.
    bool UpdateStretchedCopy();

    CImageCatalog m_catalog{1};
    EImageDrawMode m_mode = EImageDrawMode::Plain;
    CDIBBitmap m_stretched{32};
    bool m_stretchedIsStale = false;
    CKeptPixels m_keptPixels;  // of m_stretched, or of m_grownTile where it is tiled
    // The copies of the image, kept until the image is replaced or a larger area is painted.
    std::unique_ptr<CImageElement> m_grownTile;
};

}  // namespace Quarn::Graphics
