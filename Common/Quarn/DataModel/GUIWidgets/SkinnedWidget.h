#pragma once

#include <type_traits>

#include "Quarn/DataModel/Controls/ParamControl.h"
#include "Quarn/DataModel/GUIWidgets/WidgetStates.h"
#include "Quarn/GUI/LightWidgets/LightWidget.h"

// A skinned widget holds, in this order, what binds it to the model, its state, its graphics and its input handlers.
// Input only ever changes the model or the state; the graphics listen to both and ask for the repaint. These bases hold
// all but the handlers. The model object must outlive the widget. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

using IConstWidgetState = Core::TIConstValue<GUI::IWidgetBase::EWidgetState>;

/// Graphics that show a pushable state, or that have no use for one.
template <class Look>
Look MakePushableLook(CPushableWidgetState& state) {
    if constexpr (std::is_constructible_v<Look, CPushableWidgetState&>) {
        return Look(state);
    } else {
        return Look();
    }
}

/// A widget that only shows something, and so lets the mouse through until told otherwise. `Look` is its graphics,
/// built from the viewer and, if it takes that too, the light widget's state.
template <class Viewer, class Look>
class TViewerWidget : public GUI::CLightWidget {
public:
    template <class... Models>
    explicit TViewerWidget(Models&... models) : m_viewer(models...) {
        SetMouseSensitive(false);
        ConnectGraphics();
    }
    ~TViewerWidget() override { DisconnectGraphics(); }

    Viewer& GetViewer() { return m_viewer; }
    Look& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

private:
    Look MakeLook() {
        if constexpr (std::is_constructible_v<Look, Viewer&, IConstWidgetState&>) {
            return Look(m_viewer, GetWidgetState());
        } else {
            return Look(m_viewer);
        }
    }

    Viewer m_viewer;
    Look m_look = MakeLook();
};

/// A widget that edits one parameter, and takes the focus when the mouse enters it. `Look` is its graphics, built from
/// the control and either its own or the light widget's state, from its state alone, or from nothing.
template <class Look>
class TParamWidget : public GUI::CLightWidget {
public:
    ~TParamWidget() override { DisconnectGraphics(); }

    Controls::CParamControl& GetControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_pushableState; }
    Look& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

protected:
    explicit TParamWidget(IParam& param) : m_control(param) { Start(); }
    /// Builds the graphics from `source` and the state instead.
    template <class Source>
    TParamWidget(IParam& param, Source& source) : m_control(param), m_look(source, m_pushableState) {
        Start();
    }

private:
    void Start() {
        SetAutoFocus(true);
        ConnectGraphics();
    }

    Look MakeLook() {
        if constexpr (std::is_constructible_v<Look, Controls::CParamControl&, CPushableWidgetState&>) {
            return Look(m_control, m_pushableState);
        } else if constexpr (std::is_constructible_v<Look, Controls::CParamControl&, IConstWidgetState&>) {
            return Look(m_control, GetWidgetState());
        } else {
            return MakePushableLook<Look>(m_pushableState);
        }
    }

    Controls::CParamControl m_control;
    CPushableWidgetState m_pushableState{*this};
    Look m_look = MakeLook();
};

}  // namespace Quarn::DataModel::GUIWidgets
