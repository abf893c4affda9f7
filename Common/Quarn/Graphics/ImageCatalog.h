#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Quarn/Graphics/Bitmap.h"

namespace Quarn::Graphics {

/// An image with its optional hit mask, which is never drawn. The element keeps its own references to both.
class CImageElement {
public:
    CImageElement(const ISharedImage& image, const ISharedBitmap* mask);
    virtual ~CImageElement() = default;

    /// Draws what the image has inside `source` with its top-left corner at `destination`.
    virtual void Draw(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const = 0;
    virtual bool HasAlpha() const = 0;

    /// Draws the whole image.
    void DrawAt(IDrawSurface& surface, const C2DPoint& destination) const;

    /// Whether the mask is at least one fifth bright at the point; without a mask, whether the image covers it.
    bool HitTest(const C2DPoint& point) const;

    const ISharedImage& GetImage() const { return *m_image; }

private:
    std::unique_ptr<ISharedImage> m_image;
    std::unique_ptr<ISharedBitmap> m_mask;
};

/// How many times image elements have drawn, in this process so far: the work of a frame of pictures. [any thread]
std::uint64_t CountImageDraws();

/// Replaces what lies under it.
class CNormalImageElement : public CImageElement {
public:
    using CImageElement::CImageElement;

    void Draw(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const override;
    bool HasAlpha() const override { return false; }
};

/// Is blended over what lies under it.
class CAlphaImageElement : public CImageElement {
public:
    using CImageElement::CImageElement;

    void Draw(IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const override;
    bool HasAlpha() const override { return true; }
};

/// Images by index. An entry may be empty: it then measures 0 x 0, is transparent, draws nothing and is never hit. An
/// index outside the catalog reads as an empty entry and is ignored by the setters. [GUI thread]
class CImageCatalog {
public:
    explicit CImageCatalog(int count) { SetCount(count); }

    int GetCount() const { return static_cast<int>(m_elements.size()); }
    /// New entries are empty.
    void SetCount(int count);

    /// The catalog takes its own references to the image and the hit mask, which may be null.
    void SetImage(int index, const ISharedImage& image, const ISharedBitmap* mask = nullptr);
    void SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* mask = nullptr);

    /// Null for an empty entry.
    const CImageElement* GetElement(int index) const;
    const ISharedImage* GetFirstImage() const;
    C2DSize GetImageSize(int index) const;
    /// The largest width and the largest height, which may be those of different images.
    C2DSize GetMaxImageSize() const;
    bool IsTransparent(int index) const;
    /// Whether both entries are filled and show one bitmap, or one film strip.
    bool IsSameImage(int first, int second) const;

    void Draw(int index, IDrawSurface& surface, const C2DRectangle& source, const C2DPoint& destination) const;
    /// Tests the image placed with its top-left corner at `origin`.
    bool HitTest(int index, const C2DPoint& point, const C2DPoint& origin = {}) const;

private:
    bool Contains(int index) const { return index >= 0 && index < GetCount(); }

    std::vector<std::unique_ptr<CImageElement>> m_elements;
};

/// A catalog that starts without entries, for owners that learn their number later.
class CDynamicImageCatalog : public CImageCatalog {
public:
    CDynamicImageCatalog() : CImageCatalog(0) {}
};

}  // namespace Quarn::Graphics
