/*
 * Paints a filled area or an outline by setting the surface's colours and styles first and then
 * drawing, without putting the earlier settings back.
 */
#include "Quarn/Graphics/ShapeDrawers.h"

namespace Quarn::Graphics {

void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* clip) {
    surface.SetFillColor(m_color);
    surface.FillRectangle(GetPaintRect(clip));
}

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
    if (GetSize() == C2DSize{}) return;
    surface.SetBackgroundMode(true);
    surface.SetColor(m_color);
    surface.SetLineStyle(m_lineStyle);
    surface.DrawRectangle(GetBounds());
}

}  // namespace Quarn::Graphics
