#include "Quarn/DataModel/GUIWidgets/Graphs/Plotter.h"

#include <algorithm>
#include <utility>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {

using Core::C2DFloatPoint;

float CPlotter::Snap(float coordinate) const {
    return m_antiAlias || std::isnan(coordinate) ? LimitCoordinate(coordinate)
                                                 : static_cast<float>(RoundToPixel(coordinate));
}

float CPlotter::ToX(float position) const { return Snap(position * static_cast<float>(m_size.width - 1)); }

float CPlotter::ToY(float position) const {
    const auto bottom = static_cast<float>(m_size.height - 1);
    return bottom - Snap(position * bottom);
}

namespace {

bool IsNaN(const C2DFloatPoint& point) { return std::isnan(point.x) || std::isnan(point.y); }

}  // namespace

void CPlotter::DrawBar(const C2DFloatPoint& base, const C2DFloatPoint& top) {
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

void CPlotter::Add(const C2DFloatPoint& point) {
    if (IsNaN(point)) return Flush();
    if (m_count == kBatchSize) {
        Flush();
        if (m_shape == EShape::Line) Store(m_points.back());
    }
    Store(point);
}

void CPlotter::Store(const C2DFloatPoint& point) {
    m_points[m_count] = point;
    m_pixels[m_count++] = {Core::SaturateToInt(point.x), Core::SaturateToInt(point.y)};
}

void CPlotter::DrawAntiAliasedDots(std::span<const C2DFloatPoint> points) {
    // A graph painted whole is clipped to itself, and its anti-aliased dots have always kept off the outermost pixels
    // of the clip. They keep off the graph's own in a paint of any part, which the surface alone clips.
    const auto [width, height] = m_size;
    const auto isInside = [&](const C2DFloatPoint& point) {
        // The pixels of a dot are those of its position and the next ones right and down.
        return point.x >= 1 && point.x < static_cast<float>(width - 2) && point.y >= 1 &&
               point.y < static_cast<float>(height - 2);
    };
    if (std::all_of(points.begin(), points.end(), isInside)) return m_surface.DrawAntiAliasedPoints(points);
    const Graphics::CScopedSurfaceState state(m_surface);
    m_surface.IntersectClipRect({1, 1, std::max(width - 2, 0), std::max(height - 2, 0)});
    m_surface.DrawAntiAliasedPoints(points);
}

void CPlotter::Flush() {
    const std::size_t count = std::exchange(m_count, 0);
    if (count == 0) return;
    const std::span points(m_points.data(), count);
    const std::span pixels(m_pixels.data(), count);
    switch (m_shape) {
        case EShape::Dots: return m_antiAlias ? DrawAntiAliasedDots(points) : m_surface.DrawPoints(pixels);
        case EShape::Line:
            return m_antiAlias ? m_surface.DrawAntiAliasedPolyline(points) : m_surface.DrawPolyline(pixels);
        case EShape::Segments:
            return m_antiAlias ? m_surface.DrawAntiAliasedSegments(points) : m_surface.DrawSegments(pixels);
    }
}

}  // namespace Quarn::DataModel::GUIWidgets
