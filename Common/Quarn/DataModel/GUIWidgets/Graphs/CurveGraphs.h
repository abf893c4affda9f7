#pragma once

#include <cstdint>
#include <utility>

#include "Quarn/DataModel/Controls/FunctionViewers.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Plotter.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/Graphics/Bitmap.h"

// Graphs of curves. They read their curves anew at every paint, through viewers that must outlive them. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

/// The pen of a graph, and the way to a surface whose pixels it can write: the given one if possible, else a bitmap
/// that is kept from paint to paint.
class CPlotGraphics : public CZoomableGraphics {
public:
    void SetColor(const Graphics::CRGBColor& color) { SetAppearance(m_color, color); }
    void SetPenStyle(Graphics::ELineStyle style) { SetAppearance(m_penStyle, style); }
    void SetAntiAlias(bool antiAlias) { SetAppearance(m_antiAlias, antiAlias); }
    bool IsAntiAlias() const { return m_antiAlias; }

    /// Draws only what the surface's clip lets show, and through the bitmap only what the given clip covers of that:
    /// its work and its memory follow that part, never the graph's size.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) final;
    bool IsTransparent() const override { return true; }
    /// What the bitmap for surfaces whose pixels the graph cannot write holds now.
    Core::C2DSize GetOffscreenSize() const { return m_offscreen.GetSize(); }

protected:
    /// What the bitmap holds before the plot, and so how it gets back onto the surface.
    enum class EBackdrop { Transparent, CopyOfSurface };

    CPlotGraphics(const Controls::IParamViewerConfig& xAxis, const Controls::IParamViewerConfig& yAxis,
                  EBackdrop backdrop)
        : CZoomableGraphics(xAxis, yAxis), m_backdrop(backdrop) {}

    /// Need draw nothing outside `visible`, a part of the graph that is not empty.
    virtual void Plot(CPlotter& plotter, const Core::C2DRectangle& visible) const = 0;
    bool HasPattern() const { return m_penStyle != Graphics::ELineStyle::Solid; }

private:
    void PlotOn(Graphics::IDrawSurface& surface, const Core::C2DRectangle& visible) const;
    void PlotThroughOffscreen(Graphics::IDrawSurface& surface, const Core::C2DRectangle& area);

    EBackdrop m_backdrop;
    Graphics::CRGBColor m_color = Graphics::kBlack;
    Graphics::ELineStyle m_penStyle = Graphics::ELineStyle::Solid;
    bool m_antiAlias = false;
    Graphics::CDIBBitmap m_offscreen{32};
};

/// One curve over its X axis. What leaves the Y range leaves the graph; where the curve has no value, it has a gap.
class CCurveGraphics : public CPlotGraphics {
public:
    enum class EGraphStyle {
        Curve,
        BarGraph,  ///< Bars from the default of Y to the curve.
    };

    explicit CCurveGraphics(const Controls::ICurveViewer& viewer);

    void SetGraphStyle(EGraphStyle style) { SetAppearance(m_graphStyle, style); }
    /// Samples per pixel. A stepped X axis has one for each of its positions instead.
    void SetSampleRate(float rate) { SetAppearance(m_sampleRate, rate); }

    /// Near the curve, or on a bar. It takes the graph to be horizontal.
    bool HitTest(const Core::C2DPoint& point) const override;

    /// Samples to a pixel along X that the settings ask for; 0 when there are too few to draw.
    double GetSamplesPerPixel() const;
    /// At most this many samples of a pixel are read when the whole graph shows, spread evenly over those that it has.
    std::int64_t GetReadSamplesPerPixel() const;

    /// Up to this many samples to a pixel, the curve runs through each of them. Past it, the samples of each pixel
    /// show together, from the least to the greatest.
    static constexpr int kDistinctSamplesPerPixel = 16;
    /// A paint reads at most this many samples where pixels merge them, shared by the pixel columns that it walks, so
    /// that a curve of up to this many shows whole at any width.
    static constexpr std::int64_t kMaxMergedSamplesPerPaint = 1 << 17;
    /// But each pixel column may read this many, however many columns show.
    static constexpr std::int64_t kMinSamplesPerPixel = 256;
    /// A patterned line whose pixels merge samples goes to the surface in parts of this many columns, each of which
    /// starts the pattern anew: a column adds at most four points, so that a part fits in one of the plotter's.
    static constexpr int kColumnsPerPart = static_cast<int>(CPlotter::kSegmentsPerPart / 4);

private:
    /// Which samples a paint takes along X. The first lies at 0.
    struct SSampling {
        std::int64_t count = 0;
        /// Pixels from one to the next, as a float where each sample shows, the way the graph has always placed them.
        float step = 0;
        double fineStep = 0;  // where pixels merge samples
        bool merges = false;
        /// Whether the last sample falls short of the far edge, which then takes one more.
        bool FallsShort(int length) const;
    };

    void Plot(CPlotter& plotter, const Core::C2DRectangle& visible) const override;
    void PlotLine(CPlotter& plotter, const SSampling& sampling, int first, int end) const;
    void PlotMergedLine(CPlotter& plotter, const SSampling& sampling, int first, int end) const;
    void PlotBars(CPlotter& plotter, const SSampling& sampling, int first, int end) const;
    void PlotMergedBars(CPlotter& plotter, const SSampling& sampling, int first, int end) const;

    bool IsContinuous() const;
    SSampling GetSampling() const;
    /// The pixel columns that a paint of `first` to past `end` walks where pixels merge samples, from the first to the
    /// last.
    std::pair<int, int> GetMergedColumns(const SSampling& sampling, int first, int end) const;
    /// How many samples of each column a paint reads, given the columns of the whole graph, so that the part that a
    /// paint shows takes no other samples than a paint of the whole: all of them where they are few enough in all,
    /// otherwise a share of the whole's reads.
    static std::int64_t GetSamplesPerPixelLimit(const SSampling& sampling, std::pair<int, int> columns);
    /// The pixels along the X axis.
    int GetLength() const { return m_viewer.IsVertical() ? GetSize().height : GetSize().width; }
    /// The curve's position on Y at a distance in pixels from the start of X.
    float ReadCurve(float distance) const;
    Core::C2DFloatPoint Place(const CPlotter& plotter, float distance, float position) const;

    const Controls::ICurveViewer& m_viewer;
    EGraphStyle m_graphStyle = EGraphStyle::Curve;
    float m_sampleRate = 1;
    Core::CScopedListener m_curveListener;
};

class CGUICurveViewer : public TViewerWidget<Controls::CCurveViewer, CCurveGraphics> {
public:
    explicit CGUICurveViewer(const IConstCurve& curve) : TViewerWidget(curve) {}
};

/// Two curves that are read together, and whose values are the coordinates of a point.
struct CCurvePair {
    CCurvePair(const IConstCurve& xCurve, const IConstCurve& yCurve) : x(xCurve), y(yCurve) {}

    Controls::CCurveViewer x;
    Controls::CCurveViewer y;
};

/// One curve against another, both read from the start of their X axes to the end. The extra pixels follow the zoom of
/// their Y axes.
class CXYCurvesGraphics : public CPlotGraphics {
public:
    enum class EGraphStyle { Dots, Curve };

    explicit CXYCurvesGraphics(const CCurvePair& curves);

    /// A number without a name draws dots.
    void SetGraphStyle(EGraphStyle style) { SetAppearance(m_graphStyle, style); }
    EGraphStyle GetGraphStyle() const { return m_graphStyle; }
    /// How many points are plotted.
    void SetPositionsCount(int count) { SetAppearance(m_positionsCount, count); }
    int GetPositionsCount() const { return m_positionsCount; }

    bool HitTest(const Core::C2DPoint&) const override { return true; }

    /// The points that a paint plots: the positions, but at most `kMaxPoints`, spread evenly from start to end.
    int GetPointsCount() const;

    static constexpr int kDefaultPositionsCount = 1024;
    /// Wherever the points fall, each of them is computed to know it: this bounds the work of a paint.
    static constexpr int kMaxPoints = 1 << 17;

private:
    void Plot(CPlotter& plotter, const Core::C2DRectangle& visible) const override;

    const CCurvePair& m_curves;
    EGraphStyle m_graphStyle = EGraphStyle::Dots;
    int m_positionsCount = kDefaultPositionsCount;
    Core::CScopedListener m_xCurveListener;
    Core::CScopedListener m_yCurveListener;
};

class CXYCurvesViewer : public TViewerWidget<CCurvePair, CXYCurvesGraphics> {
public:
    CXYCurvesViewer(const IConstCurve& xCurve, const IConstCurve& yCurve) : TViewerWidget(xCurve, yCurve) {}
};

}  // namespace Quarn::DataModel::GUIWidgets
