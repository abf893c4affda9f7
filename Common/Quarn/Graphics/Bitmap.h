#pragma once

#include <memory>

#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/Image.h"

namespace Quarn::Graphics {

/// Reads and writes single pixels. The points must lie inside the bitmap. Written pixels are opaque.
class IRGBPixelAccess {
public:
    virtual CRGBColor GetPixel(const C2DPoint& point) const = 0;
    virtual void SetPixel(const C2DPoint& point, const CRGBColor& color) = 0;
    virtual ~IRGBPixelAccess() = default;
};

/// A bitmap to draw on. Without one, the queries answer zeros or null. Its surfaces and pixel accessors must be
/// destroyed before it is. While a surface on it lives, it can be no other surface's target or source. [GUI thread]
class IBitmap {
public:
    virtual HBITMAP GetHandle() const = 0;
    virtual C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    /// The rows, bottom row first and each padded to 4 bytes, with all drawing so far complete. Null unless the bitmap
    /// is a DIB section.
    virtual void* GetBits() = 0;
    virtual const void* GetConstBits() const = 0;
    /// A surface compatible with `reference`, or else with the screen. Null unless the bitmap is a DIB section.
    virtual std::unique_ptr<IDrawSurface> CreateDrawSurface(const IDrawSurface* reference = nullptr) = 0;
    virtual std::unique_ptr<IDrawSurface> CreateConstDrawSurface(const IDrawSurface* reference = nullptr) const = 0;
    /// Zeroes a bitmap of 8 bits per pixel or more.
    virtual void Clear() = 0;
    /// An image that shares this bitmap and keeps it alive.
    virtual std::unique_ptr<ISharedImage> CreateSharedImage() const = 0;
    /// Null unless the bitmap is a DIB section.
    virtual std::unique_ptr<const IRGBPixelAccess> CreateConstDIBPixelAccess() const = 0;
    virtual std::unique_ptr<IRGBPixelAccess> CreateDIBPixelAccess() = 0;
    virtual ~IBitmap() = default;
};

/// A bitmap whose clones have the same pixels, which live as long as the last of them.
class ISharedBitmap : public virtual IBitmap {
public:
    virtual std::unique_ptr<ISharedBitmap> Clone() const = 0;
    virtual std::unique_ptr<const ISharedBitmap> CloneConst() const = 0;
    virtual int GetShareCount() const = 0;
};

class CBitmap : public virtual IBitmap {
public:
    CBitmap() = default;
    explicit CBitmap(TGdiObject<HBITMAP> handle) : m_resource(std::move(handle)) {}
    explicit CBitmap(TSharedGdiObject<HBITMAP> resource) : m_resource(std::move(resource)) {}
    CBitmap(const CBitmap&) = delete;
    CBitmap& operator=(const CBitmap&) = delete;

    /// Replaces the bitmap. Those who share the old one keep it.
    void Attach(TGdiObject<HBITMAP> handle) { m_resource = TSharedGdiObject<HBITMAP>(std::move(handle)); }

    HBITMAP GetHandle() const override { return m_resource.Get(); }
    C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    void* GetBits() override;
    const void* GetConstBits() const override;
    std::unique_ptr<IDrawSurface> CreateDrawSurface(const IDrawSurface* reference = nullptr) override;
    std::unique_ptr<IDrawSurface> CreateConstDrawSurface(const IDrawSurface* reference = nullptr) const override;
    void Clear() override;
    std::unique_ptr<ISharedImage> CreateSharedImage() const override;
    std::unique_ptr<const IRGBPixelAccess> CreateConstDIBPixelAccess() const override;
    std::unique_ptr<IRGBPixelAccess> CreateDIBPixelAccess() override;

protected:
    TSharedGdiObject<HBITMAP> m_resource;
};

/// Shows somebody else's bitmap as an `IBitmap`, and never deletes it.
class CBitmapAdapter : public CBitmap {
public:
    explicit CBitmapAdapter(HBITMAP handle) : CBitmap(TGdiObject<HBITMAP>(handle)) {}
    ~CBitmapAdapter() override { Detach(); }

    /// Lets go of the bitmap. Images made from this object become empty.
    HBITMAP Detach() { return m_resource.Detach(); }
};

class CSharedBitmap : public CBitmap, public ISharedBitmap {
public:
    using CBitmap::CBitmap;

    std::unique_ptr<ISharedBitmap> Clone() const override;
    std::unique_ptr<const ISharedBitmap> CloneConst() const override { return Clone(); }
    int GetShareCount() const override { return m_resource.GetShareCount(); }
};

/// A zero-filled DIB section. It holds no bitmap while its size is empty or too large to be allocated.
class CDIBBitmap : public CSharedBitmap {
public:
    explicit CDIBBitmap(int bitsPerPixel, const C2DSize& size = {});

    /// Replaces the bitmap by a zero-filled one, unless it already has that size.
    void Resize(const C2DSize& size);

    /// The requested depth while there is no bitmap.
    int GetBitsPerPixel() const override;

private:
    int m_bitsPerPixel;
};

/// Bottom-up and zero-filled; depth 1 is black and white, depth 8 a grey ramp. Null for an empty or excessive size.
TGdiObject<HBITMAP> CreateDIBSectionBitmap(const C2DSize& size, int bitsPerPixel);

}  // namespace Quarn::Graphics
