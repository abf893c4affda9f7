#pragma once

#include <cstdint>

#include "Quarn/DataModel/Controls/FunctionViewers.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// Two axes that follow descriptors of their own.
struct CAxisPair {
    CAxisPair(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo) : x(xInfo), y(yInfo) {}

    Controls::CParamViewerConfig x;
    Controls::CParamViewerConfig y;
};

/// For each of two axes, an origin line at its default, a grid line at each position counted from there, and
/// subdivisions between those. A continuous axis has a position at every pixel. The axes must outlive it. [GUI thread]
class CGridGraphics : public CZoomableGraphics {
public:
    CGridGraphics(const Controls::IParamViewerConfig& xAxis, const Controls::IParamViewerConfig& yAxis);
    explicit CGridGraphics(const CAxisPair& axes) : CGridGraphics(axes.x, axes.y) {}
    /// X runs from left to right whatever the viewer's orientation.
    explicit CGridGraphics(const Controls::ICurveViewer& viewer)
        : CGridGraphics(viewer.GetConstXConfig(), viewer.GetConstYConfig()) {}

    void SetColor(const Graphics::CRGBColor& color) { SetAppearance(m_gridPen.color, color); }
    void SetPenStyle(Graphics::ELineStyle style) { SetAppearance(m_gridPen.style, style); }
    void SetOriginColor(const Graphics::CRGBColor& color) { SetAppearance(m_originPen.color, color); }
    void SetOriginPenStyle(Graphics::ELineStyle style) { SetAppearance(m_originPen.style, style); }
    void SetSubdivisionColor(const Graphics::CRGBColor& color) { SetAppearance(m_subdivisionPen.color, color); }
    void SetSubdivisionPenStyle(Graphics::ELineStyle style) { SetAppearance(m_subdivisionPen.style, style); }
    /// The number of lines between two neighbouring grid lines.
    void SetXSubdivisionCount(int count) { SetAppearance(m_x.subdivisionCount, count); }
    void SetYSubdivisionCount(int count) { SetAppearance(m_y.subdivisionCount, count); }
    /// Takes away the vertical lines, and the horizontal ones, for good.
    void DisableXLines() { SetAppearance(m_x.hasLines, false); }
    void DisableYLines() { SetAppearance(m_y.hasLines, false); }

    /// Draws only the lines that fall on what the surface lets it change.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return true; }

    /// The positions whose pixels the latest paint computed, along both axes: the work of a paint, which follows what
    /// the window shows of the grid.
    std::int64_t GetVisitedPositions() const { return m_visitedPositions; }

private:
    struct CLinePen {
        Graphics::CRGBColor color = Graphics::kBlack;
        Graphics::ELineStyle style = Graphics::ELineStyle::Solid;
    };
    struct CAxis {
        const Controls::IParamViewerConfig& config;
        Core::CScopedListener listener;
        bool hasLines = true;
        int subdivisionCount = 0;
    };
    class CAxisPainter;
    class CLineBatch;

    CAxis m_x;
    CAxis m_y;
    CLinePen m_gridPen;
    CLinePen m_originPen;
    CLinePen m_subdivisionPen;
    mutable std::int64_t m_visitedPositions = 0;
};

class CGUIGrid : public TViewerWidget<CAxisPair, CGridGraphics> {
public:
    CGUIGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo)
        : TViewerWidget(xInfo, yInfo) {}
};

/// The grid that fits a graph of the same curve with the same axis settings.
class CGUICurveGridViewer : public TViewerWidget<Controls::CCurveViewer, CGridGraphics> {
public:
    explicit CGUICurveGridViewer(const IConstCurve& curve) : TViewerWidget(curve) {}
};

}  // namespace Quarn::DataModel::GUIWidgets
