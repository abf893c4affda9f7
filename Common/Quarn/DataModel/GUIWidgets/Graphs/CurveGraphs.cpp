#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"

#include <algorithm>
#include <climits>

#include "Quarn/DataModel/GUIWidgets/Graphs/Plotter.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Graphics::IDrawSurface;

void CPlotGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    const int count = GetSamplesCount();
    if (GetSize().IsEmpty() || count < 2 || count > kMaxSamples) return;

    const Graphics::IBitmap* const bitmap = surface.GetConstBitmap();
    if (bitmap && bitmap->GetConstBits()) return PlotOn(surface);
    PlotThroughOffscreen(surface, IntersectRectangles(GetPaintRect(clip), GetBounds()));
}

void CPlotGraphics::PlotOn(IDrawSurface& surface) const {
    const Graphics::CScopedSurfaceState state(surface);
    surface.SetBackgroundMode(true);
    surface.SetColor(m_color);
    surface.SetLineStyle(m_penStyle);
    CPlotter plotter(surface, GetSize(), m_antiAlias);
    Plot(plotter);
}

void CPlotGraphics::PlotThroughOffscreen(IDrawSurface& surface, const Core::C2DRectangle& area) {
    m_offscreen.Resize(GetSize());
    auto offscreen = m_offscreen.CreateDrawSurface(&surface);
    if (!offscreen) return;

    const C2DPoint corner = area.GetTopLeft();
    const bool blends = m_backdrop == EBackdrop::Transparent;
    offscreen->IntersectClipRect(area);
    blends ? m_offscreen.Clear() : offscreen->CopySurface(surface, corner, corner, area.GetSize());
    PlotOn(*offscreen);

    offscreen.reset();  // until then the bitmap cannot be a source
    if (blends) {
        surface.DrawBitmapAlpha(m_offscreen, corner, corner, area.GetSize(), Graphics::kOpaque);
    } else {
        surface.DrawBitmap(m_offscreen, corner, corner, area.GetSize());
    }
}

CCurveGraphics::CCurveGraphics(const Controls::ICurveViewer& viewer)
    : CPlotGraphics(viewer.GetConstXConfig(), viewer.GetConstYConfig(), EBackdrop::Transparent),
      m_viewer(viewer),
      m_curveListener(viewer.GetChangedEvent(), [this] { Invalidate(); }) {}

bool CCurveGraphics::IsContinuous() const {
    return m_viewer.GetConstXConfig().GetVisiblePositionsCount() == Controls::kContinuous;
}

int CCurveGraphics::GetSamplesCount() const {
    if (IsContinuous()) return Core::SaturateToInt(static_cast<float>(GetLength()) * GetSampleRate() + 0.5f);
    return LimitSamples(Core::SaturateToInt(GetWantedSamplesCount()), GetLength(), kCurveSamplesPerPixel);
}

float CCurveGraphics::GetWantedSamplesCount() const {
    if (IsContinuous()) return static_cast<float>(GetLength()) * m_sampleRate;
    const bool hasRoomForSteps = GetSize().width > 1 && GetSize().height > 1;
    return hasRoomForSteps ? m_viewer.GetConstXConfig().GetVisiblePositionsCount() : 0;
}

float CCurveGraphics::GetSampleRate() const {
    constexpr auto kMaxRate = static_cast<float>(kCurveSamplesPerPixel);
    return m_sampleRate > kMaxRate ? kMaxRate : m_sampleRate;
}

float CCurveGraphics::GetStep() const {
    if (IsContinuous()) return 1 / GetSampleRate();
    return static_cast<float>(GetLength() - 1) / static_cast<float>(GetSamplesCount() - 1);
}

float CCurveGraphics::ReadCurve(float distance) const {
    return m_viewer.GetCurvePosition(distance / static_cast<float>(GetLength() - 1), false);
}

C2DFloatPoint CCurveGraphics::Place(const CPlotter& plotter, float distance, float position) const {
    if (m_viewer.IsVertical()) return {plotter.ToX(position), plotter.Snap(distance)};
    return {plotter.Snap(distance), plotter.ToY(position)};
}

void CCurveGraphics::Plot(CPlotter& plotter) const {
    m_graphStyle == EGraphStyle::BarGraph ? PlotBars(plotter) : PlotLine(plotter);
}

void CCurveGraphics::PlotLine(CPlotter& plotter) const {
    const int count = GetSamplesCount();
    const float step = GetStep();
    const auto farEdge = static_cast<float>(GetLength() - 1);
    const bool fallsShort = static_cast<float>(count - 1) * step < farEdge;
    plotter.DrawCurve(fallsShort ? count + 1 : count, [&](int i) {
        const float distance = i < count ? static_cast<float>(i) * step : farEdge;
        return Place(plotter, distance, ReadCurve(distance));
    });
}

void CCurveGraphics::PlotBars(CPlotter& plotter) const {
    const float base = m_viewer.GetConstYConfig().GetNormalizedDefault(false);
    Walk(0.0f, GetStep(), [&](float distance) {
        if (distance >= static_cast<float>(GetLength())) return false;
        plotter.DrawBar(Place(plotter, distance, base), Place(plotter, distance, ReadCurve(plotter.Snap(distance))));
        return true;
    });
    plotter.DrawWaitingBars();
}

bool CCurveGraphics::HitTest(const C2DPoint& point) const {
    const auto toRow = [this](float position) {
        return RoundToPixel((1 - position) * static_cast<float>(GetSize().height - 1));
    };
    const float position =
        m_viewer.GetCurvePosition(static_cast<float>(point.x) / static_cast<float>(GetSize().width - 1), false);
    if (std::isnan(position)) return false;

    constexpr int kReach = 2;
    const int row = toRow(position);
    if (m_graphStyle != EGraphStyle::BarGraph) return row - kReach <= point.y && point.y < row + kReach;
    const int baseRow = toRow(m_viewer.GetConstYConfig().GetNormalizedDefault(false));
    return point.y < baseRow ? point.y >= row : point.y <= row;
}

CXYCurvesGraphics::CXYCurvesGraphics(const CCurvePair& curves)
    : CPlotGraphics(curves.x.GetConstYConfig(), curves.y.GetConstYConfig(), EBackdrop::CopyOfSurface),
      m_curves(curves),
      m_xCurveListener(curves.x.GetChangedEvent(), [this] { Invalidate(); }),
      m_yCurveListener(curves.y.GetChangedEvent(), [this] { Invalidate(); }) {}

int CXYCurvesGraphics::GetSamplesCount() const {
    const int side = std::max(GetSize().width, GetSize().height);
    return std::min(m_positionsCount,
                    std::max(LimitSamples(INT_MAX, side, kCurveSamplesPerPixel), kDefaultPositionsCount));
}

void CXYCurvesGraphics::Plot(CPlotter& plotter) const {
    const int count = GetSamplesCount();
    const auto getPoint = [&](int i) {
        const float t = GetSamplePosition(i, count);
        return C2DFloatPoint{plotter.ToX(m_curves.x.GetCurvePosition(t, false)),
                             plotter.ToY(m_curves.y.GetCurvePosition(t, false))};
    };
    if (m_graphStyle == EGraphStyle::Curve) return plotter.DrawCurve(count, getPoint);
    plotter.DrawDots(count, getPoint);
}

}  // namespace Quarn::DataModel::GUIWidgets
