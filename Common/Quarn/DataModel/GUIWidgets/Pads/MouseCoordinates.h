#pragma once

#include "Quarn/DataModel/GUIWidgets/Input/InputGesture.h"
#include "Quarn/Graphics/EmptyGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// Writes where the pointer is over a widget, from left to right and from bottom to top, without a gesture. It is a
/// member of the widget, after the controls.
class CMouseCoordinatesMouseControl : public GUI::CMouseTarget {
public:
    CMouseCoordinatesMouseControl(const GUI::CLightWidget& widget, Controls::IParamControl& x,
                                  Controls::IParamControl& y)
        : m_widget(widget), m_x(x), m_y(y) {}

    /// Ignores the moves that belong to a drag.
    void OnMouseMove(const GUI::IMouseEvent& event) override;

protected:
    /// Writes nothing for a point outside the widget, nor for a direction in which it measures one pixel.
    void WritePointer(const Core::C2DPoint& point) const;

private:
    const GUI::CLightWidget& m_widget;
    Controls::IParamControl& m_x;
    Controls::IParamControl& m_y;
};

/// An invisible area that reports the pointer in two parameters, which must outlive it. [GUI thread]
class CGUIParamMouseCoordinates : public GUI::CLightWidget {
public:
    CGUIParamMouseCoordinates(IParam& x, IParam& y) : m_x(x), m_y(y) { ConnectGraphics(); }
    ~CGUIParamMouseCoordinates() override { DisconnectGraphics(); }

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }

    Graphics::I2DGraphics& GetGraphics() final { return m_look; }
    GUI::IMouseTarget& GetMouseHandler() final { return m_mouse; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Graphics::C2DEmptyGraphics m_look;
    CMouseCoordinatesMouseControl m_mouse{*this, m_x, m_y};
};

}  // namespace Quarn::DataModel::GUIWidgets
