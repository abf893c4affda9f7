#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"

#include "Quarn/DataModel/Controls/ParamViewerConfig.h"

namespace Quarn::DataModel::GUIWidgets {

CPushableImageWidgetGraphics::CPushableImageWidgetGraphics(const IConstPushableState& state) {
    const auto showState = [this, &state] { m_drawer.SetImageIndex(state.GetValue()); };
    m_drawer.GetCatalog().SetCount(PushableWidget::kStatesCount);
    m_stateListener = {state.GetValueChangedEvent(), showState};
    showState();
}

CZoomableGraphics::CZoomableGraphics(const Controls::IParamViewerConfig& xAxis,
                                     const Controls::IParamViewerConfig& yAxis)
    : m_xAxis(xAxis), m_yAxis(yAxis) {
    const auto announce = [this] { m_extraPixelsChanged.Notify(); };
    m_xZoomListener = {xAxis.GetZoomChangedEvent(), announce};
    m_yZoomListener = {yAxis.GetZoomChangedEvent(), announce};
    m_sizeListener = {GetSizeChangedEvent(), announce};
}

float CZoomableGraphics::GetXExtraPixels() const {
    return (m_xAxis.GetZoom() - 1) * static_cast<float>(GetSize().width);
}

float CZoomableGraphics::GetYExtraPixels() const {
    return (m_yAxis.GetZoom() - 1) * static_cast<float>(GetSize().height);
}

}  // namespace Quarn::DataModel::GUIWidgets
