#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "Quarn/Graphics/DrawSurface.h"

namespace Quarn::DataModel::GUIWidgets {

/// Turns the samples of a graph into a surface's anti-aliased or plain lines and points, without allocating. A point
/// with a NaN coordinate is left out, and leaves a gap in a line.
class CPlotter {
public:
    /// `size` is the graph's. The surface must outlive the plotter.
    CPlotter(Graphics::IDrawSurface& surface, const Core::C2DSize& size, bool antiAlias)
        : m_surface(surface), m_size(size), m_antiAlias(antiAlias) {}

    /// Limits a coordinate and, without anti-aliasing, rounds it. The drawing operations expect such coordinates.
    float Snap(float coordinate) const;
    /// Where a position lies from left to right, and from bottom to top; snapped.
    float ToX(float position) const;
    float ToY(float position) const;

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
    void DrawBar(const Core::C2DFloatPoint& base, const Core::C2DFloatPoint& top);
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
    void Add(const Core::C2DFloatPoint& point);
    void Store(const Core::C2DFloatPoint& point);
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
