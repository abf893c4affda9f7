/*
 * Defines two simple drawers, a filled area and an outline, on a common base that supplies their
 * bounds. Setters pass the field and its new value to the base's SetAppearance instead of
 * assigning the field themselves.
 */
#pragma once

#include "Quarn/Graphics/Graphics2D.h"

namespace Quarn::Graphics {

/// Fills its area with one colour.
class CColorDrawer : public C2DGraphicsBase {
public:
    /// `hit` is the answer of `HitTest` for every point.
    CColorDrawer(const CRGBColor& color, bool hit) : m_color(color), m_hit(hit) {}

    void SetColor(const CRGBColor& color) { SetAppearance(m_color, color); }
    CRGBColor GetColor() const { return m_color; }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const C2DPoint&) const override { return m_hit; }
    bool IsTransparent() const override { return false; }

private:
    CRGBColor m_color;
    bool m_hit;
};

/// Draws the outline of its area.
class C2DRectangleGraphics : public C2DGraphicsBase {
public:
    void SetColor(const CRGBColor& color) { SetAppearance(m_color, color); }
    CRGBColor GetColor() const { return m_color; }
    void SetLineStyle(ELineStyle style) { SetAppearance(m_lineStyle, style); }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    // Even a point on the line itself is no hit.
    bool HitTest(const C2DPoint&) const override { return false; }
    // The inside is left unpainted, so what lies beneath must still be drawn.
    bool IsTransparent() const override { return true; }

private:
    // Until a setter is called, the outline is solid white.
    CRGBColor m_color = kWhite;
    ELineStyle m_lineStyle = ELineStyle::Solid;
};

}  // namespace Quarn::Graphics
