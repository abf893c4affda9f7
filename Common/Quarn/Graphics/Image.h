#pragma once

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
