#include "Quarn/GUI/OpenGL/ViewProjection.h"

#include <algorithm>
#include <cmath>

#include "Quarn/GUI/OpenGL/GL.h"

namespace Quarn::GUI {

C3DViewProjection::C3DViewProjection(const Matrix& matrix, int width, int height)
    : m_matrix(matrix), m_width(std::max(width, 0)), m_height(std::max(height, 0)) {}

C3DViewProjection C3DViewProjection::FromCurrentContext() {
    GLdouble modelView[16];
    GLdouble projection[16];
    GLint viewport[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, modelView);
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Matrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            for (int k = 0; k < 4; ++k)
                product[column * 4 + row] += projection[k * 4 + row] * modelView[column * 4 + k];
        }
    }
    return {product, viewport[2], viewport[3]};
}

C3DViewProjection C3DViewProjection::Translated(const VMath::Vector3<float>& offset) const {
    C3DViewProjection moved = *this;
    for (int row = 0; row < 4; ++row) {
        moved.m_matrix[12 + row] +=
            m_matrix[row] * offset.x + m_matrix[4 + row] * offset.y + m_matrix[8 + row] * offset.z;
    }
    return moved;
}

bool C3DViewProjection::Project(const VMath::Vector3<float>& point, CPoint& projected) const {
    const double in[4] = {point.x, point.y, point.z, 1};
    double out[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out[row] += m_matrix[column * 4 + row] * in[column];
    }
    constexpr double kNearest = 1e-6;
    if (!(out[3] > kNearest)) return false;
    projected = {(out[0] / out[3] + 1) / 2 * m_width, (out[1] / out[3] + 1) / 2 * m_height};
    return !std::isnan(projected.x) && !std::isnan(projected.y);
}

C3DViewProjection::CFill C3DViewProjection::CountQuad(const std::array<VMath::Vector3<float>, 4>& corners) const {
    std::array<CPoint, 4> points;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        if (std::isnan(corners[i].x) || std::isnan(corners[i].y) || std::isnan(corners[i].z)) return {};
        if (!Project(corners[i], points[i])) {
            return {GetViewPixels(), 4 * std::hypot(static_cast<double>(m_width), static_cast<double>(m_height))};
        }
    }
    // Either diagonal may split it into the triangles that the system fills.
    const double split =
        CountTrianglePixels(points[0], points[1], points[2]) + CountTrianglePixels(points[0], points[2], points[3]);
    const double other =
        CountTrianglePixels(points[0], points[1], points[3]) + CountTrianglePixels(points[1], points[2], points[3]);
    CFill fill{std::min(std::max(split, other), GetViewPixels())};
    for (std::size_t i = 0; i < points.size(); ++i) fill.edges += CountEdgePixels(points[i], points[(i + 1) % 4]);
    return fill;
}

double C3DViewProjection::CountTrianglePixels(const CPoint& a, const CPoint& b, const CPoint& c) const {
    const auto width = static_cast<double>(m_width);
    const auto height = static_cast<double>(m_height);
    // Each edge of the view cuts a corner at most, so that a cut triangle keeps seven corners at most.
    std::array<CPoint, 8> polygon{a, b, c};
    std::size_t corners = 3;
    const auto area = [&] {
        double twice = 0;
        for (std::size_t i = 0; i < corners; ++i) {
            const CPoint& from = polygon[i];
            const CPoint& to = polygon[(i + 1) % corners];
            twice += from.x * to.y - to.x * from.y;
        }
        return std::abs(twice) / 2;
    };
    const auto within = [&](const CPoint& point) {
        return point.x >= 0 && point.x <= width && point.y >= 0 && point.y <= height;
    };
    if (within(a) && within(b) && within(c)) return area();
    // Cut by each edge of the view in turn, keeping what lies on its inner side.
    const auto cut = [&](double CPoint::*along, double edge, bool below) {
        std::array<CPoint, 8> kept;
        std::size_t count = 0;
        const auto inside = [&](const CPoint& point) { return below ? point.*along <= edge : point.*along >= edge; };
        for (std::size_t i = 0; i < corners; ++i) {
            const CPoint& from = polygon[i];
            const CPoint& to = polygon[(i + 1) % corners];
            if (inside(from)) kept[count++] = from;
            if (inside(from) != inside(to)) {
                const double share = (edge - from.*along) / (to.*along - from.*along);
                kept[count++] = {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
            }
        }
        polygon = kept;
        corners = count;
    };
    cut(&CPoint::x, 0, false);
    cut(&CPoint::x, width, true);
    cut(&CPoint::y, 0, false);
    cut(&CPoint::y, height, true);
    return area();
}

double C3DViewProjection::CountEdgePixels(CPoint from, CPoint to) const {
    // The part of the segment within the view, cut as Liang and Barsky cut it.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double enter = 0;
    double leave = 1;
    const auto clip = [&](double towards, double room) {
        if (towards == 0) return room >= 0;
        const double at = room / towards;
        if (towards < 0) {
            enter = std::max(enter, at);
        } else {
            leave = std::min(leave, at);
        }
        return enter <= leave;
    };
    if (!clip(-dx, from.x) || !clip(dx, m_width - from.x) || !clip(-dy, from.y) || !clip(dy, m_height - from.y)) {
        return 0;
    }
    return (leave - enter) * std::hypot(dx, dy);
}

}  // namespace Quarn::GUI
