#include "Quarn/DataModel/GUIWidgets/Graphs/Plotter.h"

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

void CPlotter::DrawBar(const C2DFloatPoint& base, const C2DFloatPoint& top) {
    const auto getEnd = [&](int i) { return i == 0 ? base : top; };
    if (base == top) return DrawDots(1, getEnd);
    DrawCurve(2, getEnd);
}

void CPlotter::Add(const C2DFloatPoint& point) {
    if (std::isnan(point.x) || std::isnan(point.y)) return Flush();
    if (m_count == kBatchSize) {
        Flush();
        if (m_joined) Add(m_points.back());
    }
    m_points[m_count] = point;
    m_pixels[m_count++] = {Core::SaturateToInt(point.x), Core::SaturateToInt(point.y)};
}

void CPlotter::Flush() {
    const std::size_t count = std::exchange(m_count, 0);
    if (count == 0) return;
    if (m_antiAlias) {
        const std::span points(m_points.data(), count);
        m_joined ? m_surface.DrawAntiAliasedPolyline(points) : m_surface.DrawAntiAliasedPoints(points);
    } else {
        const std::span pixels(m_pixels.data(), count);
        m_joined ? m_surface.DrawPolyline(pixels) : m_surface.DrawPoints(pixels);
    }
}

}  // namespace Quarn::DataModel::GUIWidgets
