#pragma once

#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"
#include "Quarn/SkinEngine/UI/SkinUIElementsHandler.h"

// What the flat graphs and their counterparts in a 3D view read alike.
namespace Quarn::SkinEngine {

/// Binds the two curves of a plot of one against the other, and reads their scales.
inline bool ReadCurvePair(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                          DataModel::GUIWidgets::CCurvePair& curves) {
    handler.LookupCurve(curves.x, attributes, "x_");
    handler.LookupCurve(curves.y, attributes, "y_");
    const bool ok = handler.ReadOrientation(curves.x, attributes, "x_curve.");
    return handler.ReadOrientation(curves.y, attributes, "y_curve.") && ok;
}

/// How many points such a plot has.
template <class Plot>
bool ReadPositionsCount(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, Plot& plot) {
    plot.SetPositionsCount(attributes.GetInt("positions_count", plot.GetPositionsCount()));
    return handler.ExposeProperty(attributes, "positions_count", SProperty::Count(), plot, &Plot::GetPositionsCount,
                                  &Plot::SetPositionsCount);
}

/// Binds an axis to the descriptor that `prefix` and "param_info_id" name, and reads its scale.
inline bool ReadAxis(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                     DataModel::Controls::CParamViewerConfig& axis, const Core::CCharString& prefix = {}) {
    handler.LookupParamInfo(axis, attributes, prefix);
    return handler.ReadScaleAttributes(axis, attributes, prefix);
}

inline bool ReadSurface(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
                        DataModel::Controls::CSurfaceViewer& viewer) {
    handler.LookupSurface(viewer, attributes);
    return handler.ReadZoomAttributes(viewer, attributes);
}

template <class ColorMap>
void ReadColorRange(const CElementAttributes& attributes, ColorMap& map) {
    map.SetLowColor(attributes.GetColor("low_color", Graphics::kBlack));
    map.SetHighColor(attributes.GetColor("high_color", Graphics::kWhite));
}

}  // namespace Quarn::SkinEngine
