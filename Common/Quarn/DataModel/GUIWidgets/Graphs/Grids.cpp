#include "Quarn/DataModel/GUIWidgets/Graphs/Grids.h"

#include <optional>
#include <vector>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {

/// Draws the lines across one axis. Its pixels count from the start of that axis: the left edge, or the bottom.
class CGridGraphics::CAxisPainter {
public:
    CAxisPainter(const CGridGraphics& grid, const CAxis& axis, Graphics::IDrawSurface& surface)
        : m_grid(grid),
          m_axis(axis),
          m_surface(surface),
          m_isX(&axis == &grid.m_x),
          m_length(m_isX ? grid.GetSize().width : grid.GetSize().height),
          m_count(axis.hasLines ? GetVisiblePositionsOr(axis.config, m_length) : 0),
          m_origin(axis.config.GetNormalizedDefault(false)) {}

    /// The positions that get lines.
    float GetCount() const { return m_count; }

    void DrawOriginLine() const {
        if (std::isfinite(m_origin)) DrawLine(ToPixel(m_origin), m_grid.m_originPen);
    }

    void DrawGridLines() const {
        if (m_count <= 1) return;
        // Every position falls on the only pixel, so walking would never reach an edge.
        if (m_length == 1) return DrawLine(0, m_grid.m_gridPen);

        const float step = 1 / (m_count - 1);
        const std::vector<int> offsets = GetSubdivisionOffsets(step);
        DrawOutwards(step, offsets);
        DrawOutwards(-step, offsets);
    }

private:
    int ToPixel(float position) const { return RoundToPixel(position * static_cast<float>(m_length - 1)); }

    /// The distinct distances of the subdivisions from their grid line.
    std::vector<int> GetSubdivisionOffsets(float step) const {
        constexpr int kMaxSubdivisions = 1 << 16;  // leaves no pixel free already
        const int count = std::min(m_axis.subdivisionCount, kMaxSubdivisions);
        std::vector<int> offsets;
        for (int k = 1; k <= count; ++k) {
            const int offset = ToPixel(static_cast<float>(k) * step / static_cast<float>(count + 1));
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

    void DrawLine(int pixel, const CLinePen& pen) const {
        if (pixel < 0 || pixel >= m_length) return;
        m_surface.SetColor(pen.color);
        m_surface.SetLineStyle(pen.style);
        const auto [width, height] = m_grid.GetSize();
        if (m_isX) return m_surface.DrawLine({pixel, 0}, {pixel, height});
        const int row = height - 1 - pixel;
        m_surface.DrawLine({0, row}, {width, row});
    }

    const CGridGraphics& m_grid;
    const CAxis& m_axis;
    Graphics::IDrawSurface& m_surface;
    bool m_isX;
    int m_length;
    float m_count;
    float m_origin;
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
    const CAxisPainter x(*this, m_x, surface);
    const CAxisPainter y(*this, m_y, surface);
    x.DrawGridLines();
    if (y.GetCount() > 1) y.DrawOriginLine();
    y.DrawGridLines();
    if (x.GetCount() > 0) x.DrawOriginLine();
}

}  // namespace Quarn::DataModel::GUIWidgets
