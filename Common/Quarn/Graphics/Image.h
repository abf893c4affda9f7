#pragma once

#include <functional>
#include <memory>

#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

/// A read-only view of a bitmap. Without one, the handle is null and the queries answer zeros. [GUI thread]
class IImage {
public:
    virtual HBITMAP GetConstHandle() const = 0;
    virtual HBITMAP GetHandle() const = 0;
    virtual C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual ~IImage() = default;

    /// What draws a part of an image: the image that holds the part, the part in it and where it goes.
    using TPartDraw = std::function<void(const IImage& image, const C2DRectangle& part, const C2DPoint& destination)>;

    /// Hands what the image has inside `part` to `draw`, which clips what it is given to the image that it is given,
    /// with the destination of the part's clipped top-left corner at `destination`: in one piece from the image itself,
    /// or, for an image that decodes its rows when they are drawn, clipped first and a band of rows at a time, each
    /// from an image of its band. Copies and blends of those pieces give the bytes of one of the whole part.
    virtual void DrawParts(const C2DRectangle& part, const C2DPoint& destination, const TPartDraw& draw) const {
        draw(*this, part, destination);
    }
    /// Equal for images that show one bitmap, or one film strip, as the clones of an image do.
    virtual const void* GetIdentity() const { return GetConstHandle(); }
};

/// An image whose clones show the same bitmap, which lives as long as the last of them.
class ISharedImage : public virtual IImage {
public:
    virtual std::unique_ptr<ISharedImage> Clone() const = 0;
    virtual std::unique_ptr<const ISharedImage> CloneConst() const = 0;
    virtual int GetShareCount() const = 0;
};

class CImage : public virtual IImage {
public:
    explicit CImage(TGdiObject<HBITMAP> handle) : m_resource(std::move(handle)) {}
    explicit CImage(TSharedGdiObject<HBITMAP> resource) : m_resource(std::move(resource)) {}

    HBITMAP GetConstHandle() const override { return m_resource.Get(); }
    HBITMAP GetHandle() const override { return m_resource.Get(); }
    C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;

protected:
    const TSharedGdiObject<HBITMAP>& GetResource() const { return m_resource; }

private:
    TSharedGdiObject<HBITMAP> m_resource;
};

class CSharedImage : public CImage, public ISharedImage {
public:
    using CImage::CImage;

    std::unique_ptr<ISharedImage> Clone() const override;
    std::unique_ptr<const ISharedImage> CloneConst() const override { return Clone(); }
    int GetShareCount() const override { return GetResource().GetShareCount(); }
};

}  // namespace Quarn::Graphics
