#pragma once

#include "Quarn/DataModel/GUIWidgets/Knobs/FilmStripGraphics.h"
#include "Quarn/DataModel/GUIWidgets/Knobs/LinearGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// Shows a parameter, which must outlive it, as one frame of a film strip. It lets the mouse through until told
/// otherwise.
class CGUIImageParamMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamMeter(const IConstParam& param) : m_viewer(param) {
        SetMouseSensitive(false);
        ConnectGraphics();
    }
    ~CGUIImageParamMeter() override { DisconnectGraphics(); }

    Controls::CParamViewer& GetViewer() { return m_viewer; }
    CGUIImageParamMeterGraphics& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_inactiveState{*this};
    CGUIImageParamMeterGraphics m_look{m_viewer, m_inactiveState};
};

/// Shows a parameter as a partly lit track.
class CGUIImageParamLinearMeter : public TViewerWidget<Controls::CParamViewer, CGUIImageParamLinearMeterGraphics> {
public:
    explicit CGUIImageParamLinearMeter(const IConstParam& param) : TViewerWidget(param) {}

    void SetHorizontal(bool horizontal) { GetLook().GetTrack().SetHorizontal(horizontal); }
};

}  // namespace Quarn::DataModel::GUIWidgets
