#pragma once

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/Region.h"

namespace Quarn::Graphics {

class IConst2DSize {
public:
    virtual C2DSize GetSize() const = 0;
    /// Fires after the new size is stored.
    virtual Core::IEventProvider& GetSizeChangedEvent() const = 0;
    virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize {
public:
    virtual void SetSize(const C2DSize& size) = 0;
};

/// Paints itself with its top-left corner at the surface's origin. [GUI thread]
class I2DDrawer {
public:
    /// `clip` is the part to repaint, in the drawer's coordinates; null is all of it.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) = 0;
    virtual bool HitTest(const C2DPoint& point) const = 0;
    virtual ~I2DDrawer() = default;
};

/// What a widget shows. It never repaints by itself, but asks for it through its invalidate event.
class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize {
public:
    /// Passes the rectangle to repaint, in the object's own coordinates.
    virtual Core::TIArgEventProvider<const C2DRectangle&>& GetInvalidateEvent() const = 0;
    /// Whether what lies behind shows through somewhere, and so must be painted first.
    virtual bool IsTransparent() const = 0;
};

class C2DGraphicsBase : public virtual I2DGraphics {
public:
    C2DGraphicsBase() = default;
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

    /// Notifies when the request differs from the current size. A negative width or height is stored as 0.
    void SetSize(const C2DSize& size) override;
    C2DSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }
    Core::TIArgEventProvider<const C2DRectangle&>& GetInvalidateEvent() const override { return m_invalidated; }

    /// Asks for all of the object, or a part of it, to be repainted.
    void Invalidate() const { Invalidate(GetBounds()); }
    void Invalidate(const C2DRectangle& rectangle) const { m_invalidated.Notify(rectangle); }

protected:
    C2DRectangle GetBounds() const { return C2DRectangle(m_size); }
    /// What `Draw` has to cover when it is given this clip.
    C2DRectangle GetPaintRect(const ISimple2DRegion* clip) const {
        return clip ? clip->GetBoundingRect() : GetBounds();
    }

    /// Stores a value that affects the looks, and invalidates when it differs.
    template <class T>
    void SetAppearance(T& stored, const T& value) {
        if (stored == value) return;
        stored = value;
        Invalidate();
    }

private:
    C2DSize m_size;
    mutable Core::CEventProvider m_sizeChanged;
    mutable Core::TArgEventProvider<const C2DRectangle&> m_invalidated;
};

}  // namespace Quarn::Graphics
