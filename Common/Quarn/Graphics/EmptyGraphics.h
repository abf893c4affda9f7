#pragma once

#include "Quarn/Graphics/Graphics2D.h"

namespace Quarn::Graphics {

/// The graphics of an invisible widget: a rectangle that draws nothing but takes the mouse.
class C2DEmptyGraphics : public C2DGraphicsBase {
public:
    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    bool IsTransparent() const override { return true; }

    bool HitTest(const C2DPoint& point) const override {
        return point.x >= 0 && point.x < GetSize().width && point.y >= 0 && point.y < GetSize().height;
    }
};

}  // namespace Quarn::Graphics
