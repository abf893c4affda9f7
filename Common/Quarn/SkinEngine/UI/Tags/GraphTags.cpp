// The tags of curves, grids, rulers, scales and colour maps.

#include <cmath>
#include <string>

#include "Quarn/DataModel/GUIWidgets/Graphs/ColorMaps.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"
#include "Quarn/SkinEngine/UI/Tags/PlotReaders.h"
#include "Quarn/SkinEngine/UI/Tags/TagReaders.h"

namespace Quarn::SkinEngine {
namespace {

using namespace DataModel::GUIWidgets;

// Grids, rulers and colour scales need a parameter info when they are constructed, before their
// attributes are read. This one fills the place until ReadAxis has run.
const DataModel::Objects::IConstParamInfo& GetNotFoundInfo(CSkinUIElementsHandler& handler) {
    return handler.GetModel().GetNotFoundParam().GetConstInfo();
}

bool ReadCurve(CSkinUIElementsHandler& handler, const CElementAttributes& attributes,
               DataModel::Controls::CCurveViewer& viewer) {
    // The lookup gives no result here, so a false return tells only of the orientation.
    handler.LookupCurve(viewer, attributes);
    return handler.ReadOrientation(viewer, attributes);
}

/// Inserts a graph, and tells the skin how far its zoomed content reaches beyond it.
bool AddZoomableWidget(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, GUI::ILightWidget& widget,
                       CZoomableGraphics& look) {
    // Both counts are exposed for reading only, and one event serves as the notice of change for
    // either.
    const auto expose = [&](const char* name, auto getter) {
        return handler.ExposeConstProperty(attributes, name, SProperty::Count(), look, getter,
                                           {&look.GetExtraPixelsEvent()});
    };
    bool ok = expose("x_extra_pixels", &CZoomableGraphics::GetXExtraPixels);
    ok &= expose("y_extra_pixels", &CZoomableGraphics::GetYExtraPixels);
    return AddSizedWidget(handler, attributes, widget, EMouseDefault::Ignores) && ok;
}

/// Notes, in the parse log only, that a widget's size shows less than the skin asks for: its picture is what it always
/// was, but not everything that it holds shows distinctly. A size that the layout gives later is not known yet.
void NoteOfBound(CSkinUIElementsHandler& handler, const Core::C2DSize& size, bool isBounded, const std::string& shown,
                 const std::string& asked) {
    // An empty size means that the layout has yet to decide, so no count would be meaningful.
    if (size.IsEmpty() || !isBounded) return;
    handler.GetLog().Information(Core::CCharString(handler.GetParser().GetCurrentElementName()) + ", shows " +
                                 Core::CCharString(shown) + " of " + Core::CCharString(asked));
}

/// Of a curve, both when the samples of a pixel show together and when only some of them are read. A paint of a part
/// of the graph reads the same samples of each pixel as a paint of the whole.
void NoteOfBoundedSamples(CSkinUIElementsHandler& handler, const CCurveGraphics& look) {
    const double wanted = look.GetSamplesPerPixel();
    const std::int64_t read = look.GetReadSamplesPerPixel();
    // The wanted count may be a fraction while the read count is whole, so it is rounded up first.
    // With 2.5 samples wanted, reading 3 counts as reading them all, and reading 2 is noted as a
    // bound.
    if (static_cast<double>(read) < std::ceil(wanted)) {
        return NoteOfBound(handler, look.GetSize(), true, std::to_string(read) + " samples a pixel",
                           FormatCount(wanted));
    }
    // From here on every sample is read, and the question is only whether they show apart. A count
    // equal to the limit still does. The size is checked again because this note goes straight to
    // the log and not through NoteOfBound.
    if (look.GetSize().IsEmpty() || wanted <= CCurveGraphics::kDistinctSamplesPerPixel) return;
    handler.GetLog().Information(Core::CCharString(handler.GetParser().GetCurrentElementName()) + ", shows " +
                                 Core::CCharString(FormatCount(wanted)) + " samples a pixel together");
}

void NoteOfBoundedSamples(CSkinUIElementsHandler& handler, const CXYCurvesGraphics& look) {
    const int points = look.GetPointsCount();
    // With 200 points for 1000 positions, the note reads "shows 200 points of 1000" after the
    // element's name.
    NoteOfBound(handler, look.GetSize(), points < look.GetPositionsCount(), std::to_string(points) + " points",
                std::to_string(look.GetPositionsCount()));
}

void NoteOfBoundedSamples(CSkinUIElementsHandler& handler, const CColorScaleGraphics& look) {
    const int samples = look.GetSamplesCount();
    const float wanted = look.GetWantedSamplesCount();
    // A float beyond the range of int cannot be cast to it with a defined result. Saturating keeps
    // a huge wanted count comparable, and it still exceeds the samples.
    NoteOfBound(handler, look.GetSize(), Core::SaturateToInt(wanted) > samples, std::to_string(samples) + " samples",
                FormatCount(wanted));
}

bool ReadPlotPen(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, CPlotGraphics& look) {
    // A pen without a color attribute takes the text colour in force at this element, so it
    // follows the enclosing text style.
    look.SetColor(attributes.GetColor("color", handler.GetCurrentTextColor()));
    look.SetPenStyle(attributes.ReadPenStyle("pen_style"));
    look.SetAntiAlias(attributes.GetFlag("anti_alias", true));
    // The attribute gives the starting state, and the property lets it be switched afterwards.
    // Only this exposure can make the function fail.
    return handler.ExposeProperty(attributes, "anti_alias", SProperty::Switch("Off;On"), look,
                                  &CPlotGraphics::IsAntiAlias, &CPlotGraphics::SetAntiAlias);
}

bool OpenCurveGraph(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    using enum CCurveGraphics::EGraphStyle;
    auto& graph = handler.CreateWidget<CGUICurveViewer>(handler.GetModel().GetNotFoundCurve());
    CCurveGraphics& look = graph.GetLook();
    // Results are joined with `&=`, which does not skip its right-hand side as `&&` would. A graph
    // whose orientation failed still gets its pen and its place, and the tag then reports the
    // failure.
    bool ok = ReadCurve(handler, attributes, graph.GetViewer());
    ok &= ReadPlotPen(handler, attributes, look);
    // Any other value, or none, gives a curve. The XY graph falls back the other way: there
    // everything but "curve" gives dots.
    look.SetGraphStyle(attributes.Is("graph_style", "bargraph") ? BarGraph : Curve);
    look.SetSampleRate(attributes.GetFloat("sample_rate", 1));
    ok &= AddZoomableWidget(handler, attributes, graph, look);
    // Has to follow the insertion, since the note depends on the look's size and stays silent
    // while that is empty.
    NoteOfBoundedSamples(handler, look);
    return ok;
}

bool OpenXYCurvesGraph(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    using enum CXYCurvesGraphics::EGraphStyle;
    // One not-found curve stands for both members of the pair until ReadCurvePair has looked them
    // up.
    const DataModel::IConstCurve& none = handler.GetModel().GetNotFoundCurve();
    auto& graph = handler.CreateWidget<CXYCurvesViewer>(none, none);
    CXYCurvesGraphics& look = graph.GetLook();
    bool ok = ReadCurvePair(handler, attributes, graph.GetViewer());
    ok &= ReadPlotPen(handler, attributes, look);
    ok &= ReadPositionsCount(handler, attributes, look);
    look.SetGraphStyle(attributes.Is("graph_style", "curve") ? Curve : Dots);
    // The names stand in the order of the values, 0 for Dots and 1 for Curve, so they must be kept
    // in step with the enumeration.
    ok &= handler.ExposeProperty(attributes, "graph_style", SProperty::Choice(0, 1, "Dots;Curve"), look,
                                 &CXYCurvesGraphics::GetGraphStyle, &CXYCurvesGraphics::SetGraphStyle);
    ok &= AddZoomableWidget(handler, attributes, graph, look);
    NoteOfBoundedSamples(handler, look);
    return ok;
}

bool AddGrid(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, GUI::ILightWidget& grid,
             CGridGraphics& look) {
    // Kept in a variable because subdivisions fall back on it, whereas the origin falls back on
    // the text colour. With only color given as red, the grid lines and subdivisions are red and
    // the origin lines have the text colour.
    const Graphics::CRGBColor color = attributes.GetColor("color", handler.GetCurrentTextColor());
    look.SetColor(color);
    look.SetPenStyle(attributes.ReadPenStyle("pen_style"));
    look.SetOriginColor(attributes.GetColor("origin_color", handler.GetCurrentTextColor()));
    look.SetOriginPenStyle(attributes.ReadPenStyle("origin_pen_style"));
    look.SetSubdivisionColor(attributes.GetColor("subdiv_color", color));
    look.SetSubdivisionPenStyle(attributes.ReadPenStyle("subdiv_pen_style"));
    look.SetXSubdivisionCount(attributes.GetInt("x_subdiv_count", 0));
    look.SetYSubdivisionCount(attributes.GetInt("y_subdiv_count", 0));
    return AddZoomableWidget(handler, attributes, grid, look);
}

bool OpenCurveGrid(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& grid = handler.CreateWidget<CGUICurveGridViewer>(handler.GetModel().GetNotFoundCurve());
    const bool ok = ReadCurve(handler, attributes, grid.GetViewer());
    return AddGrid(handler, attributes, grid, grid.GetLook()) && ok;
}

bool OpenGrid(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& grid = handler.CreateWidget<CGUIGrid>(GetNotFoundInfo(handler), GetNotFoundInfo(handler));
    bool ok = true;
    // An axis without its attribute is not read at all, and its lines are turned off. A grid with
    // only x_param_info_id thus reads the x axis and disables the y lines. The prefix tells
    // ReadAxis which set of attributes to use.
    if (attributes.Has("x_param_info_id")) {
        ok &= ReadAxis(handler, attributes, grid.GetViewer().x, "x_");
    } else {
        grid.GetLook().DisableXLines();
    }
    if (attributes.Has("y_param_info_id")) {
        ok &= ReadAxis(handler, attributes, grid.GetViewer().y, "y_");
    } else {
        grid.GetLook().DisableYLines();
    }
    // This leaves `ok` alone, so a grid with neither attribute is still added, with the lines of
    // both axes disabled.
    WarnIfUnconnected(handler, attributes, {"x_param_info_id", "y_param_info_id"},
                      ", not connected to any parameter information (x or y)");
    return AddGrid(handler, attributes, grid, grid.GetLook()) && ok;
}

/// Of the margins and the alignments, only those along the ruler count.
bool ReadLabels(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, CGUIRulerGraphics& look,
                bool isVertical, int defaultMargin) {
    look.SetTextColor(attributes.GetColor("color", handler.GetCurrentTextColor()));
    look.SetFont(handler.GetCurrentFont());
    // The default applies when the margin along the ruler is absent. A vertical RULER with margin
    // 4 and v_margin 10 uses 10; with margin 4 and h_margin 10 it uses 4, because h_margin is not
    // looked at.
    look.SetMargin(attributes.GetInt(isVertical ? "v_margin" : "h_margin", defaultMargin));
    look.SetCentered(attributes.Is(isVertical ? "text_v_align" : "text_h_align", "center"));
    return handler.GetModelFactory().ReadValueFormat(attributes, look.GetConverter());
}

template <class Ruler>
bool CreateCurveScale(CSkinUIElementsHandler& handler, const CElementAttributes& attributes, bool isVertical) {
    // The tag fixes the direction here, so `isVertical` must match the Ruler type that the caller
    // names. It only selects which margin and alignment attributes are read.
    auto& ruler = handler.CreateWidget<Ruler>(handler.GetModel().GetNotFoundCurve());
    bool ok = ReadCurve(handler, attributes, ruler.GetViewer());
    // Curve scales pass 0 as the default margin, and do not read the plain margin attribute that
    // RULER accepts.
    ok &= ReadLabels(handler, attributes, ruler.GetLook(), isVertical, 0);
    return AddSizedWidget(handler, attributes, ruler, EMouseDefault::Ignores) && ok;
}

bool OpenCurveXScale(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return CreateCurveScale<CGUIXCurveRuler>(handler, attributes, /*isVertical=*/false);
}

bool OpenCurveYScale(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    return CreateCurveScale<CGUIYCurveRuler>(handler, attributes, /*isVertical=*/true);
}

bool OpenRuler(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& ruler = handler.CreateWidget<CGUIRuler>(GetNotFoundInfo(handler));
    CGUIRulerGraphics& look = ruler.GetLook();
    const bool isVertical = attributes.Is("orientation", "vertical");
    look.SetVertical(isVertical);
    bool ok = ReadAxis(handler, attributes, ruler.GetViewer());
    ok &= ReadLabels(handler, attributes, look, isVertical, attributes.GetInt("margin", 0));

    // Needs the font that ReadLabels has just set, so it cannot move above that call.
    look.FitHeightToText();
    // The fitted size serves as the default, so a ruler without a height stays as high as its
    // text, while a given height replaces it.
    look.SetSize(attributes.GetSize(look.GetSize()));
    // Only the width is ever left to the layout, and only if the skin gives none. The height is
    // settled by now, from the attribute or from the text, whichever way the ruler is oriented.
    const SSizeRequest size{.size = look.GetSize(), .autoWidth = !attributes.FindLength("width")};
    return handler.AddWidget(attributes, ruler, EMouseDefault::Ignores, size) && ok;
}

bool OpenColorScale(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& scale = handler.CreateWidget<CGUIColorScaleViewer>(GetNotFoundInfo(handler));
    const bool ok = ReadAxis(handler, attributes, scale.GetViewer());
    ReadColorRange(attributes, scale.GetLook());
    // The orientation is set before the insertion and the note, so that both deal with the scale
    // in its final direction.
    if (attributes.Is("orientation", "vertical")) scale.GetLook().SetVertical();
    const bool added = AddSizedWidget(handler, attributes, scale, EMouseDefault::Ignores);
    NoteOfBoundedSamples(handler, scale.GetLook());
    return added && ok;
}

bool OpenSurfaceColormap2DPlot(CSkinUIElementsHandler& handler, const CElementAttributes& attributes) {
    auto& map = handler.CreateWidget<CGUISurfaceColorMap>(handler.GetModel().GetNotFoundSurface());
    CGUISurfaceColorMapDrawer& look = map.GetLook();
    const bool ok = ReadSurface(handler, attributes, map.GetViewer());
    ReadColorRange(attributes, look);
    look.SetAntiAlias(attributes.GetFlag("anti_alias", true));
    look.SetSampleRate(attributes.GetFloat("sample_rate", 1));
    // Held in a variable, because the sample counts below are to be read after the insertion but
    // before returning.
    const bool added = AddZoomableWidget(handler, attributes, map, look);

    const Core::C2DSize samples = look.GetSamplesCount();
    const auto [columns, rows] = look.GetWantedSamplesCount();
    // Falling short in one direction is enough for a note. With 800 x 300 samples wanted and 512 x
    // 300 shown, the columns alone cause it, and the message gives both directions.
    NoteOfBound(handler, look.GetSize(),
                Core::SaturateToInt(columns) > samples.width || Core::SaturateToInt(rows) > samples.height,
                std::to_string(samples.width) + " x " + std::to_string(samples.height) + " samples",
                FormatCount(columns) + " x " + FormatCount(rows));
    return added && ok;
}

// The last function of each row runs in the pre-pass, and has to cover the ids that the open
// function looks up: one curve for CURVE_GRAPH, a pair for XY_CURVES_GRAPH, parameter infos for
// GRID. If an open function starts to read another id, its pre-pass function must report that id
// too.
const CSkinTags kTags{
    {"CURVE_GRAPH", OpenCurveGraph, PreParseCurveRef},
    {"XY_CURVES_GRAPH", OpenXYCurvesGraph, PreParseXYCurveRefs},
    {"CURVE_GRID", OpenCurveGrid, PreParseCurveRef},
    {"GRID", OpenGrid, PreParseXYZParamInfoRefs},
    {"CURVE_XSCALE", OpenCurveXScale, PreParseCurveRef},
    {"CURVE_YSCALE", OpenCurveYScale, PreParseCurveRef},
    {"RULER", OpenRuler, PreParseParamInfoRef},
    {"COLOR_SCALE", OpenColorScale, PreParseParamInfoRef},
    {"SURFACE_COLORMAP_2DPLOT", OpenSurfaceColormap2DPlot, PreParseSurfaceRef},
};

}  // namespace
}  // namespace Quarn::SkinEngine
