#pragma once

#include "Quarn/DataModel/GUIWidgets/Pads/MouseCoordinates.h"
#include "Quarn/Graphics/ShapeDrawers.h"

namespace Quarn::DataModel::GUIWidgets {

class CGUIXYZoomSelector;

/// Nothing but the outline of a selection, which is empty at first.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase {
public:
    /// White at first.
    void SetColor(const Graphics::CRGBColor& color) { m_selectionDrawer.SetColor(color); }
    /// Repaints the old and the new rectangle only.
    void SetSelection(const Core::C2DRectangle& selection);
    Core::C2DRectangle GetSelection() const { return {m_selectionCorner, m_selectionDrawer.GetSize()}; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return true; }

private:
    Graphics::C2DRectangleGraphics m_selectionDrawer;
    Core::C2DPoint m_selectionCorner;
    Core::TScopedArgListener<const Core::C2DRectangle&> m_drawerListener{
        m_selectionDrawer.GetInvalidateEvent(), [this](const Core::C2DRectangle&) { Invalidate(GetSelection()); }};
};

/// A member of the selector, after its controls and its graphics.
class CGUIXYZoomSelectorMouseControl final : public CMouseCoordinatesMouseControl {
public:
    explicit CGUIXYZoomSelectorMouseControl(CGUIXYZoomSelector& selector);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent&) override { m_resetGesture.Begin(); }
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;

private:
    void ZoomToSelection(const Core::C2DPoint& end);
    void EndSelection();

    CGUIXYZoomSelector& m_selector;
    const ControlList m_viewControls;  // the zooms and the offsets
    bool m_selecting = false;
    Core::C2DPoint m_start;
    CInputGesture m_selectGesture;
    CInputGesture m_resetGesture;
};

/// An invisible area over a display whose zooms and offsets are parameters. Dragging a rectangle makes it fill the
/// display, a click centres it on the point, and the right button or Alt with the left one resets it. X and Y report
/// the pointer; the zoom and the offset of their controls tell what the display shows at present. The parameters must
/// outlive the widget. [GUI thread]
class CGUIXYZoomSelector : public GUI::CLightWidget {
public:
    CGUIXYZoomSelector(IParam& x, IParam& y, IParam& xZoom, IParam& xOffset, IParam& yZoom, IParam& yOffset);
    ~CGUIXYZoomSelector() override { DisconnectGraphics(); }

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }
    Controls::CParamControl& GetXZoomControl() { return m_xZoom; }
    Controls::CParamControl& GetYZoomControl() { return m_yZoom; }
    Controls::CParamControl& GetXOffsetControl() { return m_xOffset; }
    Controls::CParamControl& GetYOffsetControl() { return m_yOffset; }
    CGUIXYZoomSelectorGraphics& GetLook() { return m_look; }

    Graphics::I2DGraphics& GetGraphics() final { return m_look; }
    GUI::IMouseTarget& GetMouseHandler() final { return m_mouse; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_xZoom;
    Controls::CParamControl m_yZoom;
    Controls::CParamControl m_xOffset;
    Controls::CParamControl m_yOffset;
    CGUIXYZoomSelectorGraphics m_look;
    CGUIXYZoomSelectorMouseControl m_mouse{*this};
};

}  // namespace Quarn::DataModel::GUIWidgets
