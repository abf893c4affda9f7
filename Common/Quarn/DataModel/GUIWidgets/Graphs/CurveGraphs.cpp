#include "Quarn/DataModel/GUIWidgets/Graphs/CurveGraphs.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <utility>

#include "Quarn/DataModel/GUIWidgets/Graphs/Plotter.h"
#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {

using Core::C2DFloatPoint;
using Core::C2DPoint;
using Core::C2DRectangle;
using Graphics::IDrawSurface;

void CPlotGraphics::Draw(IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    if (GetSize().IsEmpty()) return;
    const C2DRectangle shown = IntersectRectangles(surface.GetClipRect(), GetBounds());
    const Graphics::IBitmap* const bitmap = surface.GetConstBitmap();
    if (bitmap && bitmap->GetConstBits()) {
        if (!shown.IsEmpty()) PlotOn(surface, shown);
        return;
    }
    PlotThroughOffscreen(surface, IntersectRectangles(GetPaintRect(clip), shown));
}

void CPlotGraphics::PlotOn(IDrawSurface& surface, const C2DRectangle& visible) const {
    const Graphics::CScopedSurfaceState state(surface);
    surface.SetBackgroundMode(true);
    surface.SetColor(m_color);
    surface.SetLineStyle(m_penStyle);
    CPlotter plotter(surface, GetSize(), m_antiAlias);
    Plot(plotter, visible);
}

void CPlotGraphics::PlotThroughOffscreen(IDrawSurface& surface, const C2DRectangle& area) {
    // The bitmap holds only the area, moved to its corner.
    if (area.IsEmpty()) return;
    m_offscreen.Resize(area.GetSize());
    auto offscreen = m_offscreen.CreateDrawSurface(&surface);
    if (!offscreen) return;

    const C2DPoint corner = area.GetTopLeft();
    const bool blends = m_backdrop == EBackdrop::Transparent;
    offscreen->OffsetOrigin(-corner);
    offscreen->IntersectClipRect(area);
    blends ? m_offscreen.Clear() : offscreen->CopySurface(surface, corner, corner, area.GetSize());
    PlotOn(*offscreen, area);

    offscreen.reset();  // until then the bitmap cannot be a source
    if (blends) {
        surface.DrawBitmapAlpha(m_offscreen, {}, corner, area.GetSize(), Graphics::kOpaque);
    } else {
        surface.DrawBitmap(m_offscreen, {}, corner, area.GetSize());
    }
}

namespace {

/// The index of the last sample at or before a distance, within the samples.
std::int64_t GetIndexAt(double distance, double step, std::int64_t count) {
    const double index = std::floor(distance / step);
    if (!(index > 0)) return 0;
    return index >= static_cast<double>(count - 1) ? count - 1 : static_cast<std::int64_t>(index);
}

/// The samples whose distances round to a column, from the first to past the last.
std::pair<std::int64_t, std::int64_t> GetColumnSamples(int column, double step, std::int64_t count) {
    const auto firstAtOrAfter = [&](double distance) {
        const double index = std::ceil(distance / step);
        if (!(index > 0)) return std::int64_t{0};
        return index >= static_cast<double>(count) ? count : static_cast<std::int64_t>(index);
    };
    return {firstAtOrAfter(column - 0.5), firstAtOrAfter(column + 0.5)};
}

/// Visits the samples from `begin` to past `end`, or `limit` of them spread evenly from the first to the last.
template <class Visit>
void VisitSpread(std::int64_t begin, std::int64_t end, std::int64_t limit, Visit visit) {
    const std::int64_t count = end - begin;
    if (count <= limit) {
        for (std::int64_t i = begin; i < end; ++i) visit(i);
        return;
    }
    for (std::int64_t j = 0; j < limit; ++j) visit(begin + j * (count - 1) / (limit - 1));
}

bool IsGap(const C2DFloatPoint& point) { return std::isnan(point.x) || std::isnan(point.y); }

/// Gathers the distances from the start of X at which a graph reads its curve, and reads them together, in batches
/// that go to `use(distance, position)` in their order when they are full or flushed. Reading a curve has no side
/// effects, so that this draws what reading at each distance in turn draws. It lives on the stack of a paint.
template <class Use>
class TCurveReads {
public:
    TCurveReads(const Controls::ICurveViewer& viewer, int length, Use use)
        : m_viewer(viewer), m_farEdge(static_cast<float>(length - 1)), m_use(use) {}
    TCurveReads(const TCurveReads&) = delete;
    TCurveReads& operator=(const TCurveReads&) = delete;

    void Add(float distance) {
        if (m_count == kBatchSize) Flush();
        m_distances[m_count++] = distance;
    }

    void Flush() {
        const std::span<float> positions = std::span(m_positions).first(m_count);
        for (std::size_t i = 0; i < m_count; ++i) positions[i] = m_distances[i] / m_farEdge;
        m_viewer.GetCurvePositions(positions, positions, false);
        for (std::size_t i = 0; i < m_count; ++i) m_use(m_distances[i], positions[i]);
        m_count = 0;
    }

private:
    /// A whole graph of the usual widths in one batch, in 8 KB of the stack.
    static constexpr std::size_t kBatchSize = 1024;

    const Controls::ICurveViewer& m_viewer;
    float m_farEdge;
    Use m_use;
    std::size_t m_count = 0;
    std::array<float, kBatchSize> m_distances;
    std::array<float, kBatchSize> m_positions;
};

/// Samples of a line that fall to one pixel, reduced to the points that draw what a line through all of them draws
/// there: the first, the least and the greatest in the order that they came, and the last. A gap ends the run.
class CMergedRun {
public:
    CMergedRun(CPlotter& plotter, bool vertical) : m_plotter(plotter), m_vertical(vertical) {}

    void Add(const C2DFloatPoint& point) {
        if (IsGap(point)) {
            End();
            return m_plotter.Extend(point);
        }
        if (m_size++ == 0) {
            m_first = m_least = m_greatest = point;
            m_leastComesFirst = true;
        } else if (GetValue(point) < GetValue(m_least)) {
            m_least = point;
            m_leastComesFirst = false;
        } else if (GetValue(point) > GetValue(m_greatest)) {
            m_greatest = point;
            m_leastComesFirst = true;
        }
        m_last = point;
    }

    void End() {
        if (std::exchange(m_size, 0) == 0) return;
        Emit(m_first);
        Emit(m_leastComesFirst ? m_least : m_greatest);
        Emit(m_leastComesFirst ? m_greatest : m_least);
        Emit(m_last);
        m_hasEmitted = false;
    }

private:
    float GetValue(const C2DFloatPoint& point) const { return m_vertical ? point.x : point.y; }
    void Emit(const C2DFloatPoint& point) {
        if (m_hasEmitted && point == m_emitted) return;
        m_plotter.Extend(point);
        m_emitted = point;
        m_hasEmitted = true;
    }

    CPlotter& m_plotter;
    bool m_vertical;
    int m_size = 0;
    C2DFloatPoint m_first, m_least, m_greatest, m_last, m_emitted;
    bool m_leastComesFirst = true;
    bool m_hasEmitted = false;
};

}  // namespace

CCurveGraphics::CCurveGraphics(const Controls::ICurveViewer& viewer)
    : CPlotGraphics(viewer.GetConstXConfig(), viewer.GetConstYConfig(), EBackdrop::Transparent),
      m_viewer(viewer),
      m_curveListener(viewer.GetChangedEvent(), [this] { Invalidate(); }) {}

bool CCurveGraphics::IsContinuous() const {
    return m_viewer.GetConstXConfig().GetVisiblePositionsCount() == Controls::kContinuous;
}

bool CCurveGraphics::SSampling::FallsShort(int length) const {
    if (merges) return static_cast<double>(count - 1) * fineStep < length - 1;
    return static_cast<float>(count - 1) * step < static_cast<float>(length - 1);
}

CCurveGraphics::SSampling CCurveGraphics::GetSampling() const {
    const int length = GetLength();
    constexpr auto kDistinct = static_cast<float>(kDistinctSamplesPerPixel);
    if (IsContinuous()) {
        if (!(m_sampleRate > 0)) return {};
        if (m_sampleRate <= kDistinct) {
            return {.count = Core::SaturateToInt(static_cast<float>(length) * m_sampleRate + 0.5f),
                    .step = 1 / m_sampleRate};
        }
        // Far past what is read of a pixel, and short of what overflows the count.
        constexpr double kFinest = 1 << 30;
        const double rate = std::min(double{m_sampleRate}, kFinest);
        return {.count = static_cast<std::int64_t>(length * rate + 0.5), .fineStep = 1 / rate, .merges = true};
    }
    if (GetSize().width <= 1 || GetSize().height <= 1) return {};
    const std::int64_t count = Core::SaturateToInt(m_viewer.GetConstXConfig().GetVisiblePositionsCount());
    if (count < 2) return {};
    if (count <= std::int64_t{kDistinctSamplesPerPixel} * length) {
        return {.count = count, .step = static_cast<float>(length - 1) / static_cast<float>(count - 1)};
    }
    return {.count = count, .fineStep = (length - 1.0) / static_cast<double>(count - 1), .merges = true};
}

double CCurveGraphics::GetSamplesPerPixel() const {
    const SSampling sampling = GetSampling();
    if (sampling.count < 2) return 0;
    return sampling.merges ? 1 / sampling.fineStep : 1 / double{sampling.step};
}

std::pair<int, int> CCurveGraphics::GetMergedColumns(const SSampling& sampling, int first, int end) const {
    const int length = GetLength();
    if (m_graphStyle == EGraphStyle::BarGraph) return {std::max(first - 1, 0), std::min(end, length - 1)};
    // Past the far edge too, where the last samples of a line may round to; and beside the visible columns only for
    // the lines that join them.
    const double lastDistance = static_cast<double>(sampling.count - 1) * sampling.fineStep;
    return {std::max(first - 1, 0),
            std::min(end, std::max(RoundToPixel(static_cast<float>(lastDistance)), length - 1))};
}

std::int64_t CCurveGraphics::GetSamplesPerPixelLimit(const SSampling& sampling, std::pair<int, int> columns) {
    const std::int64_t held = GetColumnSamples(columns.second, sampling.fineStep, sampling.count).second -
                              GetColumnSamples(columns.first, sampling.fineStep, sampling.count).first;
    if (held <= kMaxMergedSamplesPerPaint) return kMaxMergedSamplesPerPaint;
    const std::int64_t count = std::max(columns.second - columns.first + 1, 1);
    return std::max(kMinSamplesPerPixel, kMaxMergedSamplesPerPaint / count);
}

std::int64_t CCurveGraphics::GetReadSamplesPerPixel() const {
    const SSampling sampling = GetSampling();
    if (sampling.count < 2) return 0;
    // A pixel holds the samples of a distance of one, which are at most as many as one over the step rounded up.
    const double held = std::ceil(sampling.merges ? 1 / sampling.fineStep : 1 / double{sampling.step});
    if (!sampling.merges) return static_cast<std::int64_t>(held);
    const std::int64_t limit = GetSamplesPerPixelLimit(sampling, GetMergedColumns(sampling, 0, GetLength()));
    return held >= static_cast<double>(limit) ? limit : static_cast<std::int64_t>(held);
}

float CCurveGraphics::ReadCurve(float distance) const {
    return m_viewer.GetCurvePosition(distance / static_cast<float>(GetLength() - 1), false);
}

C2DFloatPoint CCurveGraphics::Place(const CPlotter& plotter, float distance, float position) const {
    if (m_viewer.IsVertical()) return {plotter.ToX(position), plotter.Snap(distance)};
    return {plotter.Snap(distance), plotter.ToY(position)};
}

void CCurveGraphics::Plot(CPlotter& plotter, const C2DRectangle& visible) const {
    const SSampling sampling = GetSampling();
    if (sampling.count < 2) return;
    const bool vertical = m_viewer.IsVertical();
    const int first = vertical ? visible.y : visible.x;
    const int end = vertical ? visible.GetBottom() : visible.GetRight();
    if (m_graphStyle == EGraphStyle::BarGraph) {
        return sampling.merges ? PlotMergedBars(plotter, sampling, first, end)
                               : PlotBars(plotter, sampling, first, end);
    }
    sampling.merges ? PlotMergedLine(plotter, sampling, first, end) : PlotLine(plotter, sampling, first, end);
}

void CCurveGraphics::PlotLine(CPlotter& plotter, const SSampling& sampling, int first, int end) const {
    // From the sample before what a pixel outside the visible part reaches to the one after. A pattern starts anew at
    // each part of the line, which begins at the same sample in every paint, whatever gaps lie before it.
    const std::int64_t part = HasPattern() ? static_cast<std::int64_t>(CPlotter::kSegmentsPerPart) : 1;
    const std::int64_t last = sampling.count - 1;
    const std::int64_t from = GetIndexAt(first - 2.0, sampling.step, sampling.count) / part * part;
    const std::int64_t to = std::min(GetIndexAt(end + 1.0, sampling.step, sampling.count) + 1, last);
    const auto farEdge = static_cast<float>(GetLength() - 1);
    plotter.StartLine();
    std::int64_t i = from;  // of the sample that the reads hand over, past `to` at the far edge
    TCurveReads reads(m_viewer, GetLength(), [&](float distance, float position) {
        const C2DFloatPoint point = Place(plotter, distance, position);
        if (part > 1 && i > from && i <= to && i % part == 0) {
            // The part before ends at the point that starts the next.
            plotter.Extend(point);
            plotter.StartLine();
        }
        plotter.Extend(point);
        ++i;
    });
    for (std::int64_t j = from; j <= to; ++j) reads.Add(static_cast<float>(j) * sampling.step);
    if (to == last && sampling.FallsShort(GetLength())) reads.Add(farEdge);
    reads.Flush();
    plotter.DrawWaiting();
}

void CCurveGraphics::PlotMergedLine(CPlotter& plotter, const SSampling& sampling, int first, int end) const {
    const int length = GetLength();
    const auto farEdge = static_cast<float>(length - 1);
    const bool fallsShort = sampling.FallsShort(length);
    CMergedRun run(plotter, m_viewer.IsVertical());
    const auto sampleAt = [&](std::int64_t i) {
        return static_cast<float>(static_cast<double>(i) * sampling.fineStep);
    };
    std::optional<C2DFloatPoint> latest;  // the line's, unless it ends in a gap
    TCurveReads reads(m_viewer, length, [&](float distance, float position) {
        const C2DFloatPoint point = Place(plotter, distance, position);
        latest = IsGap(point) ? std::nullopt : std::optional(point);
        run.Add(point);
    });
    const auto add = [&](float distance) { reads.Add(distance); };
    std::pair<int, int> columns = GetMergedColumns(sampling, first, end);
    const std::int64_t limit = GetSamplesPerPixelLimit(sampling, GetMergedColumns(sampling, 0, length));
    // A pattern starts anew at every part of the line, which begins at the same column in every paint, from where the
    // column before it ends.
    const bool hasParts = HasPattern();
    if (hasParts) {
        columns.first = columns.first / kColumnsPerPart * kColumnsPerPart;
        if (columns.first > 0) {
            const std::int64_t past = GetColumnSamples(columns.first - 1, sampling.fineStep, sampling.count).second;
            const float distance = sampleAt(past - 1);
            const C2DFloatPoint point = Place(plotter, distance, ReadCurve(distance));
            if (!IsGap(point)) latest = point;
        }
    }
    plotter.StartLine();
    for (int column = columns.first; column <= columns.second; ++column) {
        if (hasParts && column % kColumnsPerPart == 0) {
            plotter.StartLine();
            if (latest) plotter.Extend(*latest);
        }
        const auto [begin, past] = GetColumnSamples(column, sampling.fineStep, sampling.count);
        VisitSpread(begin, past, limit, [&](std::int64_t i) { add(sampleAt(i)); });
        if (column == length - 1 && fallsShort) add(farEdge);
        reads.Flush();
        run.End();
    }
    plotter.DrawWaiting();
}

void CCurveGraphics::PlotBars(CPlotter& plotter, const SSampling& sampling, int first, int end) const {
    const float base = m_viewer.GetConstYConfig().GetNormalizedDefault(false);
    const auto length = static_cast<float>(GetLength());
    // Each bar shows its own sample, also where several share a pixel column.
    TCurveReads reads(m_viewer, GetLength(), [&](float distance, float position) {
        plotter.DrawBar(Place(plotter, distance, base), Place(plotter, distance, position));
    });
    const auto drawBar = [&](float distance) { reads.Add(distance); };
    constexpr float kMaxWalkedBars = 1 << 16;
    if (length / sampling.step <= kMaxWalkedBars) {
        // Bars have always been placed by adding up the step, which its multiples do not always match.
        const auto isVisible = [&](float distance) {
            return distance >= static_cast<float>(first) - 2 && distance < static_cast<float>(end) + 1;
        };
        Walk(0.0f, sampling.step, [&](float distance) {
            if (distance >= length) return false;
            if (isVisible(distance)) drawBar(distance);
            return true;
        });
    } else {
        const std::int64_t to = GetIndexAt(end + 1.0, sampling.step, sampling.count);
        for (std::int64_t i = GetIndexAt(first - 2.0, sampling.step, sampling.count); i <= to; ++i) {
            const float distance = static_cast<float>(i) * sampling.step;
            if (distance >= length) break;
            drawBar(distance);
        }
    }
    reads.Flush();
    plotter.DrawWaiting();
}

void CCurveGraphics::PlotMergedBars(CPlotter& plotter, const SSampling& sampling, int first, int end) const {
    const float base = m_viewer.GetConstYConfig().GetNormalizedDefault(false);
    const bool vertical = m_viewer.IsVertical();
    const std::pair<int, int> columns = GetMergedColumns(sampling, first, end);
    const std::int64_t limit = GetSamplesPerPixelLimit(sampling, GetMergedColumns(sampling, 0, GetLength()));
    const auto value = [vertical](const C2DFloatPoint& point) { return vertical ? point.x : point.y; };
    float firstDistance = 0;
    std::optional<C2DFloatPoint> least, greatest;
    TCurveReads reads(m_viewer, GetLength(), [&](float, float position) {
        const C2DFloatPoint top = Place(plotter, firstDistance, position);
        if (IsGap(top)) return;
        if (!least || value(top) < value(*least)) least = top;
        if (!greatest || value(top) > value(*greatest)) greatest = top;
    });
    for (int column = columns.first; column <= columns.second; ++column) {
        const auto [begin, past] = GetColumnSamples(column, sampling.fineStep, sampling.count);
        if (begin == past) continue;
        firstDistance = static_cast<float>(static_cast<double>(begin) * sampling.fineStep);
        least = greatest = std::nullopt;
        VisitSpread(begin, past, limit,
                    [&](std::int64_t i) { reads.Add(static_cast<float>(static_cast<double>(i) * sampling.fineStep)); });
        reads.Flush();
        if (!least) continue;
        plotter.DrawBar(Place(plotter, firstDistance, base), *least);
        if (*greatest != *least) plotter.DrawBar(Place(plotter, firstDistance, base), *greatest);
    }
    plotter.DrawWaiting();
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

int CXYCurvesGraphics::GetPointsCount() const { return std::min(m_positionsCount, kMaxPoints); }

void CXYCurvesGraphics::Plot(CPlotter& plotter, const C2DRectangle&) const {
    const int count = GetPointsCount();
    if (count < 2) return;
    const auto getPoint = [&](int i) {
        const float t = GetSamplePosition(i, count);
        return C2DFloatPoint{plotter.ToX(m_curves.x.GetCurvePosition(t, false)),
                             plotter.ToY(m_curves.y.GetCurvePosition(t, false))};
    };
    if (m_graphStyle == EGraphStyle::Curve) return plotter.DrawCurve(count, getPoint);
    plotter.DrawDots(count, getPoint);
}

}  // namespace Quarn::DataModel::GUIWidgets
