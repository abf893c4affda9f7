#pragma once

#include <type_traits>

#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/DataModel/GUIWidgets/WidgetStates.h"
#include "Quarn/GUI/LightWidgets/LightWidget.h"

// A skinned widget holds, in this order, what binds it to the model, its state, its graphics and its input handlers.
// Input only ever changes the model or the state; the graphics listen to both and ask for the repaint. These bases hold
// all but the handlers. The model object must outlive the widget. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

/// A widget that only shows something, and so lets the mouse through until told otherwise. `Look` is its graphics,
/// built from the viewer.
template <class Viewer, class Look>
class TViewerWidget : public GUI::CLightWidget {
public:
    template <class... Models>
    explicit TViewerWidget(Models&... models) : m_viewer(models...), m_look(m_viewer) {
        SetMouseSensitive(false);
        ConnectGraphics();
    }
    ~TViewerWidget() override { DisconnectGraphics(); }

    Viewer& GetViewer() { return m_viewer; }
    Look& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

private:
    Viewer m_viewer;
    Look m_look;
};

/// A widget that edits one parameter, and takes the focus when the mouse enters it. `Look` is its graphics, built from
/// the control and the state, from the state alone, or from nothing.
template <class Look>
class TParamWidget : public GUI::CLightWidget {
public:
    ~TParamWidget() override { DisconnectGraphics(); }

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_pushableState; }
    Look& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

protected:
    explicit TParamWidget(IParam& param) : m_control(param) {
        SetAutoFocus(true);
        ConnectGraphics();
    }

private:
    Look MakeLook() {
        if constexpr (std::is_constructible_v<Look, Controls::CParamControl&, CPushableWidgetState&>) {
            return Look(m_control, m_pushableState);
        } else if constexpr (std::is_constructible_v<Look, CPushableWidgetState&>) {
            return Look(m_pushableState);
        } else {
            return Look();
        }
    }

    Controls::CParamControl m_control;
    CPushableWidgetState m_pushableState{*this};
    Look m_look = MakeLook();
};

}  // namespace Quarn::DataModel::GUIWidgets
