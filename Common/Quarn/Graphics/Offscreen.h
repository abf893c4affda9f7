#pragma once

#include <memory>

#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/GdiObject.h"

namespace Quarn::Graphics {

/// A device-dependent bitmap to paint a window into. Its surfaces must be destroyed before it is. [GUI thread]
class IOffscreen {
public:
    virtual HBITMAP GetConstHandle() const = 0;
    virtual HBITMAP GetHandle() const = 0;
    virtual C2DSize GetSize() const = 0;
    /// A surface compatible with `reference`, or else with the screen. Null when there is no bitmap.
    virtual std::unique_ptr<IDrawSurface> CreateDrawSurface(const IDrawSurface* reference = nullptr) = 0;
    virtual std::unique_ptr<IDrawSurface> CreateConstDrawSurface(const IDrawSurface* reference = nullptr) const = 0;
    virtual ~IOffscreen() = default;
};

class COffscreen : public IOffscreen {
public:
    explicit COffscreen(TGdiObject<HBITMAP> handle) : m_resource(std::move(handle)) {}

    HBITMAP GetConstHandle() const override { return m_resource.Get(); }
    HBITMAP GetHandle() const override { return m_resource.Get(); }
    C2DSize GetSize() const override;
    std::unique_ptr<IDrawSurface> CreateDrawSurface(const IDrawSurface* reference = nullptr) override;
    std::unique_ptr<IDrawSurface> CreateConstDrawSurface(const IDrawSurface* reference = nullptr) const override;

private:
    TSharedGdiObject<HBITMAP> m_resource;
};

/// An offscreen in the pixel format of `reference`, or else of the screen. It holds no bitmap for an empty size.
class CDDBOffscreen : public COffscreen {
public:
    explicit CDDBOffscreen(const C2DSize& size, const IDrawSurface* reference = nullptr);
};

}  // namespace Quarn::Graphics
