#pragma once

#include <memory>
#include <vector>

#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

/// The area that a drawer is asked to repaint. [GUI thread]
class ISimple2DRegion {
public:
    /// All zeros for an empty region.
    virtual C2DRectangle GetBoundingRect() const = 0;
    virtual bool IsEmpty() const = 0;
    virtual std::unique_ptr<ISimple2DRegion> Clone() const = 0;
    virtual void IntersectRect(const C2DRectangle& rectangle) = 0;
    virtual void Offset(const C2DPoint& offset) = 0;
    /// The bounding rectangle of what the region has in common with `rectangle`.
    virtual C2DRectangle GetIntersectionBounds(const C2DRectangle& rectangle) const = 0;
    virtual ~ISimple2DRegion() = default;
};

class CSimple2DRegion : public ISimple2DRegion {
public:
    explicit CSimple2DRegion(const C2DRectangle& rectangle = {});

    /// Stays the region's own. The system may fill it, for instance with a window's update region.
    HRGN GetHandle() const { return m_handle.get(); }

    C2DRectangle GetBoundingRect() const override;
    bool IsEmpty() const override;
    std::unique_ptr<ISimple2DRegion> Clone() const override;
    void IntersectRect(const C2DRectangle& rectangle) override;
    void Offset(const C2DPoint& offset) override;
    C2DRectangle GetIntersectionBounds(const C2DRectangle& rectangle) const override;

private:
    TGdiObject<HRGN> m_handle;
};

/// Also true for a handle that is not a region.
bool IsRegionEmpty(HRGN region);

/// The rectangles that make up a region, none when it cannot be read.
std::vector<C2DRectangle> GetRegionRectangles(HRGN region);

}  // namespace Quarn::Graphics
