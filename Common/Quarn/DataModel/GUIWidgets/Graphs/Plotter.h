#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"
#include "Quarn/Graphics/DrawSurface.h"

namespace Quarn::DataModel::GUIWidgets {

/// Turns the samples of a graph into a surface's anti-aliased or plain lines and points, without allocating. A point
/// with a NaN coordinate is left out, and leaves a gap in a line.
class CPlotter {
public:
    /// `size` is the graph's. The surface must outlive the plotter.
    CPlotter(Graphics::IDrawSurface& surface, const Core::C2DSize& size, bool antiAlias)
        : m_surface(surface), m_size(size), m_antiAlias(antiAlias) {}

    // What a graph does for each of its samples is defined here, where the graph's loops can inline it.

    /// Limits a coordinate and, without anti-aliasing, rounds it. The drawing operations expect such coordinates.
    float Snap(float coordinate) const {
        return m_antiAlias || std::isnan(coordinate) ? LimitCoordinate(coordinate)
                                                     : static_cast<float>(RoundToPixel(coordinate));
    }
    /// Where a position lies from left to right, and from bottom to top; snapped.
    float ToX(float position) const { return Snap(position * static_cast<float>(m_size.width - 1)); }
    float ToY(float position) const {
        const auto bottom = static_cast<float>(m_size.height - 1);
        return bottom - Snap(position * bottom);
    }

    /// These ask `getPoint` for the points 0 to `count - 1`, once each and in order. They draw the bars that wait
    /// first.
    template <class GetPoint>
    void DrawCurve(int count, GetPoint getPoint) {
        Plot(count, getPoint, EShape::Line);
    }
    template <class GetPoint>
    void DrawDots(int count, GetPoint getPoint) {
        Plot(count, getPoint, EShape::Dots);
    }
    /// A line whose points come one at a time, through `Extend`, until `DrawWaiting`.
    void StartLine() {
        Flush();
        m_shape = EShape::Line;
    }
    void Extend(const Core::C2DFloatPoint& point) { Add(point); }

    /// A bar of no length is a dot, and one with a NaN end is left out. Bars wait in a batch, in their order, until
    /// `DrawWaiting` or the next curve or dots.
    void DrawBar(const Core::C2DFloatPoint& base, const Core::C2DFloatPoint& top) {
        // A line from a point to a gap draws nothing.
        if (IsNaN(base) || IsNaN(top)) return;
        const EShape shape = base == top ? EShape::Dots : EShape::Segments;
        if (shape != m_shape || m_count + 2 > kBatchSize) {
            Flush();
            m_shape = shape;
        }
        Store(base);
        if (shape == EShape::Segments) Store(top);
    }
    void DrawWaiting() { Flush(); }

    /// A line goes to the surface in parts of this many segments, each of which starts the pen's pattern anew. A part
    /// of a line that starts at a multiple of it, after no gap, therefore looks as it does in the whole line.
    static constexpr std::size_t kSegmentsPerPart = 511;

private:
    static constexpr std::size_t kBatchSize = kSegmentsPerPart + 1;

    /// What the batch holds.
    enum class EShape { Dots, Line, Segments };

    template <class GetPoint>
    void Plot(int count, GetPoint getPoint, EShape shape) {
        Flush();
        m_shape = shape;
        for (int i = 0; i < count; ++i) Add(getPoint(i));
        Flush();
    }
    static bool IsNaN(const Core::C2DFloatPoint& point) { return std::isnan(point.x) || std::isnan(point.y); }
    void Add(const Core::C2DFloatPoint& point) {
        if (IsNaN(point)) return Flush();
        if (m_count == kBatchSize) {
            Flush();
            if (m_shape == EShape::Line) Store(m_points.back());
        }
        Store(point);
    }
    void Store(const Core::C2DFloatPoint& point) {
        m_points[m_count] = point;
        m_pixels[m_count++] = {Core::SaturateToInt(point.x), Core::SaturateToInt(point.y)};
    }
    void Flush();
    void DrawAntiAliasedDots(std::span<const Core::C2DFloatPoint> points);

    Graphics::IDrawSurface& m_surface;
    Core::C2DSize m_size;
    bool m_antiAlias;
    EShape m_shape = EShape::Dots;
    std::size_t m_count = 0;  // of the batch
    std::array<Core::C2DFloatPoint, kBatchSize> m_points;
    std::array<Core::C2DPoint, kBatchSize> m_pixels;  // the same points, for plain drawing
};

}  // namespace Quarn::DataModel::GUIWidgets
