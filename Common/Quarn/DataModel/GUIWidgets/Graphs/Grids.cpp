#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {

namespace {

/// An axis that takes at most this many steps from its origin to its far edge is walked by repeated addition, which is
/// what has always placed its lines. One of more steps is laid out from what the window shows: positions are computed
/// from their number, and only those whose lines may fall on the visible pixels.
constexpr double kMaxWalkedSteps = 4096;

}  // namespace

/// Hands lines of one pen to the surface together, which costs far less than a call for each. Their pixels are those of
/// the lines drawn one after another: a change of pen first draws the lines that wait, so that a crossing keeps the
/// colour of the line drawn last, and the lines of one pen stay in their order.
class CGridGraphics::CLineBatch {
public:
    explicit CLineBatch(Graphics::IDrawSurface& surface) : m_surface(surface) {}

    void Add(const Core::C2DPoint& from, const Core::C2DPoint& to, const CLinePen& pen) {
        if (m_count > 0 && (pen.color != m_pen.color || pen.style != m_pen.style || m_count == m_ends.size())) Draw();
        m_pen = pen;
        m_ends[m_count++] = from;
        m_ends[m_count++] = to;
    }
    /// Draws the lines that wait.
    void Draw() {
        if (m_count == 0) return;
        m_surface.SetColor(m_pen.color);
        m_surface.SetLineStyle(m_pen.style);
        m_surface.DrawSegments(std::span(m_ends.data(), std::exchange(m_count, 0)));
    }

private:
    Graphics::IDrawSurface& m_surface;
    CLinePen m_pen;
    std::array<Core::C2DPoint, 64> m_ends;
    std::size_t m_count = 0;
};

/// Draws the lines across one axis. Its pixels count from the start of that axis: the left edge, or the bottom.
class CGridGraphics::CAxisPainter {
public:
    CAxisPainter(const CGridGraphics& grid, const CAxis& axis, Graphics::IDrawSurface& surface, CLineBatch& lines)
        : m_grid(grid),
          m_axis(axis),
          m_surface(surface),
          m_lines(lines),
          m_isX(&axis == &grid.m_x),
          m_length(m_isX ? grid.GetSize().width : grid.GetSize().height),
          m_count(axis.hasLines ? GetVisiblePositionsOr(axis.config, m_length) : 0),
          m_origin(axis.config.GetNormalizedDefault(false)),
          m_visible(GetVisibleSpan()) {}

    /// The positions that get lines.
    float GetCount() const { return m_count; }

    void DrawOriginLine() const {
        if (std::isfinite(m_origin)) DrawLine(ToPixel(m_origin), m_grid.m_originPen);
    }

    void DrawGridLines() const {
        if (m_count <= 1 || m_visible.first >= m_visible.second) return;
        // Every position falls on the only pixel, so walking would never reach an edge.
        if (m_length == 1) return DrawLine(0, m_grid.m_gridPen);

        const float step = 1 / (m_count - 1);
        const std::vector<int> offsets = GetSubdivisionOffsets(step);
        for (const float signedStep : {step, -step}) {
            const int direction = signedStep > 0 ? 1 : -1;
            const double reach = direction > 0 ? 1 - static_cast<double>(m_origin) : 1 + static_cast<double>(m_origin);
            if (reach / step + 2 <= kMaxWalkedSteps) {
                DrawOutwards(signedStep, offsets);
            } else if (std::isfinite(m_origin)) {
                DrawVisibleOutwards(step, direction, offsets);
            }
        }
    }

private:
    int ToPixel(float position) const {
        ++m_grid.m_visitedPositions;
        return RoundToPixel(position * static_cast<float>(m_length - 1));
    }

    /// The pixels along the axis, from its start, that the surface lets a paint change, from the first to past the
    /// last.
    std::pair<int, int> GetVisibleSpan() const {
        const Core::C2DRectangle area = m_surface.GetClipRect();
        if (area.IsEmpty()) return {0, 0};
        const int height = m_grid.GetSize().height;
        const std::pair<int, int> span = m_isX ? std::pair{area.x, area.GetRight()}
                                               : std::pair{Core::ToCoordinate(std::int64_t{height} - area.GetBottom()),
                                                           Core::ToCoordinate(std::int64_t{height} - area.y)};
        return {std::max(span.first, 0), std::min(span.second, m_length)};
    }

    /// The distinct distances of the subdivisions from their grid line.
    std::vector<int> GetSubdivisionOffsets(float step) const {
        constexpr int kMaxSubdivisions = 1 << 16;  // leaves no pixel free already
        const int count = std::min(m_axis.subdivisionCount, kMaxSubdivisions);
        std::vector<int> offsets;
        for (int k = 1; k <= count; ++k) {
            const int offset = RoundToPixel(static_cast<float>(k) * step / static_cast<float>(count + 1) *
                                            static_cast<float>(m_length - 1));
            if (offsets.empty() || offsets.back() != offset) offsets.push_back(offset);
        }
        return offsets;
    }

    /// From the origin to the first position beyond the edge, whose subdivisions may still lie inside.
    void DrawOutwards(float step, const std::vector<int>& offsets) const {
        const int direction = step > 0 ? 1 : -1;
        std::optional<int> previous;
        Walk(m_origin + step, step, [&](float position) {
            const int pixel = ToPixel(position);
            if (std::exchange(previous, pixel) != pixel) {
                for (const int offset : offsets) DrawLine(pixel - direction * offset, m_grid.m_subdivisionPen);
                DrawLine(pixel, m_grid.m_gridPen);
            }
            return direction > 0 ? pixel < m_length : pixel >= 0;
        });
    }

    /// As `DrawOutwards`, with the positions counted from the origin in place of added up, and only the lines that
    /// fall on visible pixels. Distances run outwards from the origin: `direction` times the pixel.
    void DrawVisibleOutwards(float step, int direction, const std::vector<int>& offsets) const {
        const auto distanceAt = [&](std::int64_t k) {
            const double position = static_cast<double>(m_origin) + static_cast<double>(direction) * step * k;
            return direction * ToPixel(static_cast<float>(position));
        };
        // The first position at least `distance` away, of those up to `last`, or none.
        const auto firstReaching = [&](int distance, std::int64_t first,
                                       std::int64_t last) -> std::optional<std::int64_t> {
            if (distanceAt(last) < distance) return std::nullopt;
            while (first < last) {
                const std::int64_t middle = first + (last - first) / 2;
                if (distanceAt(middle) < distance)
                    first = middle + 1;
                else
                    last = middle;
            }
            return first;
        };

        // Beyond the far edge by two pixels, wherever the origin lies.
        const double beyond = 1 + 2 / static_cast<double>(m_length - 1);
        const double span = direction > 0 ? beyond - m_origin : m_origin + beyond;
        const std::int64_t farthest = std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(span / step)) + 1);
        const int edge = direction > 0 ? m_length : 1;
        const std::int64_t end = firstReaching(edge, 1, farthest).value_or(farthest);

        const auto [first, last] = direction > 0 ? m_visible : std::pair{1 - m_visible.second, 1 - m_visible.first};
        const int widest = offsets.empty() ? 0 : offsets.back();
        std::int64_t k = 1;
        for (int distance = first;;) {
            const std::optional<std::int64_t> reaching = firstReaching(distance, k, end);
            if (!reaching) return;
            k = *reaching;
            const int line = distanceAt(k);
            if (static_cast<std::int64_t>(line) - widest >= last) return;
            // Subdivisions nearer the origin, then the line, as the walk draws them.
            const auto from = std::lower_bound(offsets.begin(), offsets.end(), line - last + 1);
            const auto to = std::upper_bound(offsets.begin(), offsets.end(), line - first);
            for (auto offset = from; offset < to; ++offset) {
                DrawLine(direction * (line - *offset), m_grid.m_subdivisionPen);
            }
            DrawLine(direction * line, m_grid.m_gridPen);
            if (k == end) return;
            distance = line + 1;
        }
    }

    void DrawLine(int pixel, const CLinePen& pen) const {
        if (pixel < m_visible.first || pixel >= m_visible.second) return;
        const auto [width, height] = m_grid.GetSize();
        if (m_isX) return m_lines.Add({pixel, 0}, {pixel, height}, pen);
        const int row = height - 1 - pixel;
        m_lines.Add({0, row}, {width, row}, pen);
    }

    const CGridGraphics& m_grid;
    const CAxis& m_axis;
    Graphics::IDrawSurface& m_surface;
    CLineBatch& m_lines;
    bool m_isX;
    int m_length;
    float m_count;
    float m_origin;
    std::pair<int, int> m_visible;
};

CGridGraphics::CGridGraphics(const Controls::IParamViewerConfig& xAxis, const Controls::IParamViewerConfig& yAxis)
    : CZoomableGraphics(xAxis, yAxis),
      m_x{xAxis, {xAxis.GetConfigChangedEvent(), [this] { Invalidate(); }}},
      m_y{yAxis, {yAxis.GetConfigChangedEvent(), [this] { Invalidate(); }}} {}

void CGridGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    if (GetSize().IsEmpty()) return;
    const Graphics::CScopedSurfaceState state(surface);
    // A pixel surface draws the far end of a line too, which lies just beyond the edge.
    surface.IntersectClipRect(GetBounds());
    surface.SetBackgroundMode(true);

    // The order decides which colour a crossing has.
    m_visitedPositions = 0;
    CLineBatch lines(surface);
    const CAxisPainter x(*this, m_x, surface, lines);
    const CAxisPainter y(*this, m_y, surface, lines);
    x.DrawGridLines();
    if (y.GetCount() > 1) y.DrawOriginLine();
    y.DrawGridLines();
    if (x.GetCount() > 0) x.DrawOriginLine();
    lines.Draw();
}

}  // namespace Quarn::DataModel::GUIWidgets
