#include "Quarn/DataModel/GUIWidgets/Graphs/Plotter.h"

#include <algorithm>
#include <utility>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {

using Core::C2DFloatPoint;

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
