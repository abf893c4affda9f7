/*
 * Estimates how many pixels quads, meshes and lines cover in a view. A point goes through the
 * combined matrix into clip space, shapes are cut at the near plane there, and only then are they
 * divided by w into pixels, cut at the view's edges and measured. Areas come from the signed sum
 * over a polygon's corners, lengths from the clipped segment. Input that gives NaN in clip space
 * counts for nothing, while results that later lose precision are mostly replaced by an upper
 * bound.
 */
#include "Quarn/GUI/OpenGL/ViewProjection.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "Quarn/GUI/OpenGL/GL.h"

namespace Quarn::GUI {
namespace {

/// Times the view's width and height: an edge clipped to the view is shorter than its diagonal, and a quad's outline,
/// clipped at the near plane, has eight edges at most.
constexpr double kMostEdges = 8;

}  // namespace

C3DViewProjection::C3DViewProjection(const Matrix& matrix, int width, int height)
    : m_matrix(matrix), m_width(std::max(width, 0)), m_height(std::max(height, 0)) {}

// Needs a current context whose model-view matrix already holds the view. Only the viewport's size
// is kept, so pixels count from its lower left corner, wherever it lies in the window.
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
            // Projection times model-view, both column after column, so a point meets the
            // model-view matrix first.
            for (int k = 0; k < 4; ++k)
                product[column * 4 + row] += projection[k * 4 + row] * modelView[column * 4 + k];
        }
    }
    return {product, viewport[2], viewport[3]};
}

// Gives the projection for a scene moved by `offset` before the present matrix applies:
// transforming p with the result equals transforming p + offset with this one. Only the last
// column changes, so an offset of (1, 0, 0) just adds the first column to it.
C3DViewProjection C3DViewProjection::Translated(const VMath::Vector3<float>& offset) const {
    C3DViewProjection moved = *this;
    for (int row = 0; row < 4; ++row) {
        moved.m_matrix[12 + row] +=
            m_matrix[row] * offset.x + m_matrix[4 + row] * offset.y + m_matrix[8 + row] * offset.z;
    }
    return moved;
}

// Leaves out the division by w, since the near plane has to be cut before it.
C3DViewProjection::CClipPoint C3DViewProjection::Transform(const VMath::Vector3<float>& point) const {
    const double in[4] = {point.x, point.y, point.z, 1};
    double out[4] = {};
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column) out[row] += m_matrix[column * 4 + row] * in[column];
    }
    return {out[0], out[1], out[2], out[3]};
}

// Needs a w other than 0, which is why callers deal with the near plane first. In a view 800 wide,
// an x/w of -1 falls at 0, 0.5 at 600 and 1 at 800.
C3DViewProjection::CPoint C3DViewProjection::ToPixels(const CClipPoint& point) const {
    return {(point.x / point.w + 1) / 2 * m_width, (point.y / point.w + 1) / 2 * m_height};
}

C3DViewProjection::TPolygon<C3DViewProjection::CClipPoint> C3DViewProjection::ClipNear(
    const TPolygon<CClipPoint>& polygon) {
    // The near plane is where z = -w; a perspective keeps w above 0 in front of it.
    const auto distance = [](const CClipPoint& point) { return point.z + point.w; };
    TPolygon<CClipPoint> kept;
    // Walks the edges in order, keeping each corner in front and adding a point wherever an edge
    // crosses the plane. A corner exactly on the plane counts as in front.
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const CClipPoint& from = polygon.corners[i];
        const CClipPoint& to = polygon.corners[(i + 1) % polygon.count];
        if (distance(from) >= 0) kept.corners[kept.count++] = from;
        if ((distance(from) >= 0) != (distance(to) >= 0)) {
            // The signs differ here, so the divisor cannot be 0. Distances of 3 and -1 give 3 / 4,
            // a cut three quarters of the way along.
            const double share = distance(from) / (distance(from) - distance(to));
            kept.corners[kept.count++] = {std::lerp(from.x, to.x, share), std::lerp(from.y, to.y, share),
                                          std::lerp(from.z, to.z, share), std::lerp(from.w, to.w, share)};
        }
    }
    return kept;
}

C3DViewProjection::CFill C3DViewProjection::CountQuad(const std::array<VMath::Vector3<float>, 4>& corners) const {
    TPolygon<CClipPoint> quad;
    for (const VMath::Vector3<float>& corner : corners) {
        const CClipPoint point = Transform(corner);
        if (std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z) || std::isnan(point.w)) return {};
        quad.corners[quad.count++] = point;
    }
    const auto& [a, b, c, d] = std::tie(quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]);
    // Either diagonal may split it into the triangles that the system fills.
    const double split = CountTrianglePixels(a, b, c) + CountTrianglePixels(a, c, d);
    const double other = CountTrianglePixels(a, b, d) + CountTrianglePixels(b, c, d);
    // For a flat convex quad both sums agree; for a bent one the larger is taken. No quad counts
    // for more than the whole view.
    CFill fill{std::min(std::max(split, other), GetPixels())};
    // Cut at the near plane only: `CountEdgePixels` trims each side to the view itself, so the
    // view's own borders are not counted as edges.
    const TPolygon<CClipPoint> outline = ClipNear(quad);
    for (std::size_t i = 0; i < outline.count; ++i) {
        fill.edges += CountEdgePixels(ToPixels(outline.corners[i]), ToPixels(outline.corners[(i + 1) % outline.count]));
    }
    // Where the numbers run out of precision, as much as a quad can fill.
    if (!(fill.area >= 0)) fill.area = GetPixels();
    // Written as a negated range because NaN fails every comparison and so takes the bound as
    // well. For a view of 800 by 600 that is 8 * 1400 = 11200.
    if (!(fill.edges >= 0 && fill.edges < kMostEdges * (m_width + m_height))) {
        fill.edges = kMostEdges * (m_width + m_height);
    }
    return fill;
}

// The corners lie column after column, `rows` to a column, with `stride` floats from one to the
// next. With 3 rows and a stride of 6, column 2, row 1 starts at float (2 * 3 + 1) * 6 = 42. Cells
// are added up one by one, so where they overlap on screen the pixels count again and the sum can
// exceed the view.
double C3DViewProjection::CountMeshArea(const float* corners, std::size_t stride, int columns, int rows) const {
    // A cell takes two columns and two rows, so anything smaller has none.
    if (columns < 2 || rows < 2 || GetPixels() == 0) return 0;
    const auto at = [&](int column, int row) {
        const float* corner = corners + (static_cast<std::size_t>(column) * rows + row) * stride;
        return VMath::Vector3<float>{corner[0], corner[1], corner[2]};
    };
    // Each corner placed once: a cell wholly within the view and in front of the near plane is filled as its two
    // triangles are, as `CountTrianglePixels` finds them without a cut; any other as `CountQuad` clips it.
    struct CPlaced {
        CPoint pixel;
        bool inside = false;
        bool number = true;
    };
    const auto width = static_cast<double>(m_width);
    const auto height = static_cast<double>(m_height);
    std::vector<CPlaced> placed(static_cast<std::size_t>(columns) * rows);
    for (int column = 0; column < columns; ++column) {
        for (int row = 0; row < rows; ++row) {
            const CClipPoint point = Transform(at(column, row));
            CPlaced& entry = placed[static_cast<std::size_t>(column) * rows + row];
            entry.number = !(std::isnan(point.x) || std::isnan(point.y) || std::isnan(point.z) || std::isnan(point.w));
            // Such a corner keeps `inside` false, which sends its cells to `CountQuadArea` and
            // keeps `ToPixels` from dividing by a w of 0.
            if (!entry.number || point.z + point.w < 0 || !(point.w > 0)) continue;
            entry.pixel = ToPixels(point);
            // The view is convex, so a cell with all four corners in it needs no cutting.
            entry.inside =
                entry.pixel.x >= 0 && entry.pixel.x <= width && entry.pixel.y >= 0 && entry.pixel.y <= height;
        }
    }
    const auto triangle = [](const CPoint& a, const CPoint& b, const CPoint& c) {
        const double twice = (a.x * b.y - b.x * a.y) + (b.x * c.y - c.x * b.y) + (c.x * a.y - a.x * c.y);
        return std::abs(twice) / 2;
    };
    double area = 0;
    for (int column = 1; column < columns; ++column) {
        for (int row = 1; row < rows; ++row) {
            // In the order that the surface lists a cell's corners.
            const std::size_t indexes[4] = {static_cast<std::size_t>(column - 1) * rows + row - 1,
                                            static_cast<std::size_t>(column) * rows + row - 1,
                                            static_cast<std::size_t>(column) * rows + row,
                                            static_cast<std::size_t>(column - 1) * rows + row};
            bool inside = true;
            bool number = true;
            for (const std::size_t index : indexes) {
                inside &= placed[index].inside;
                number &= placed[index].number;
            }
            // One NaN corner drops every cell that touches it, as `CountQuad` drops its quad.
            if (!number) continue;
            if (!inside) {
                // Transformed again, because `placed` keeps pixels and the cut needs clip
                // coordinates.
                area += CountQuadArea({Transform(at(column - 1, row - 1)), Transform(at(column, row - 1)),
                                       Transform(at(column, row)), Transform(at(column - 1, row))});
                continue;
            }
            const CPoint& a = placed[indexes[0]].pixel;
            const CPoint& b = placed[indexes[1]].pixel;
            const CPoint& c = placed[indexes[2]].pixel;
            const CPoint& d = placed[indexes[3]].pixel;
            const double split = triangle(a, b, c) + triangle(a, c, d);
            const double other = triangle(a, b, d) + triangle(b, c, d);
            area += std::min(std::max(split, other), GetPixels());
        }
    }
    return area;
}

double C3DViewProjection::CountQuadArea(const std::array<CClipPoint, 4>& corners) const {
    // As `CountQuad` has it, and nothing where all the corners lie beyond one edge of the view in front of the near
    // plane.
    const auto beyond = [&](const auto& outside) {
        // Comparing x or y with w tells the side of the view only while w is positive, so a corner
        // with any other w rules out the shortcut.
        return std::ranges::all_of(corners, [&](const CClipPoint& point) { return point.w > 0 && outside(point); });
    };
    if (beyond([](const CClipPoint& point) { return point.x < -point.w; }) ||
        beyond([](const CClipPoint& point) { return point.x > point.w; }) ||
        beyond([](const CClipPoint& point) { return point.y < -point.w; }) ||
        beyond([](const CClipPoint& point) { return point.y > point.w; })) {
        return 0;
    }
    const auto& [a, b, c, d] = corners;
    const double split = CountTrianglePixels(a, b, c) + CountTrianglePixels(a, c, d);
    const double other = CountTrianglePixels(a, b, d) + CountTrianglePixels(b, c, d);
    const double area = std::min(std::max(split, other), GetPixels());
    // NaN fails the comparison too and gives the whole view.
    return area >= 0 ? area : GetPixels();
}

double C3DViewProjection::CountLine(const VMath::Vector3<float>& from, const VMath::Vector3<float>& to) const {
    CClipPoint ends[2] = {Transform(from), Transform(to)};
    for (const CClipPoint& end : ends) {
        if (std::isnan(end.x) || std::isnan(end.y) || std::isnan(end.z) || std::isnan(end.w)) return 0;
    }
    // The near plane is where z = -w, as for a polygon.
    const double near[2] = {ends[0].z + ends[0].w, ends[1].z + ends[1].w};
    // Wholly behind the near plane, so nothing is drawn.
    if (near[0] < 0 && near[1] < 0) return 0;
    if ((near[0] < 0) != (near[1] < 0)) {
        // Works whichever end is behind: distances of -1 and 3 give -1 / -4, a quarter of the way
        // from the first end.
        const double share = near[0] / (near[0] - near[1]);
        const CClipPoint cut{std::lerp(ends[0].x, ends[1].x, share), std::lerp(ends[0].y, ends[1].y, share),
                             std::lerp(ends[0].z, ends[1].z, share), std::lerp(ends[0].w, ends[1].w, share)};
        // The cut replaces the end behind the plane, so both ends can then be turned into pixels.
        ends[near[0] < 0 ? 0 : 1] = cut;
    }
    const double pixels = CountEdgePixels(ToPixels(ends[0]), ToPixels(ends[1]));
    // Where the numbers run out of precision, as much as a line across the view crosses.
    return pixels >= 0 && pixels < kMostEdges * (m_width + m_height) ? pixels : kMostEdges * (m_width + m_height);
}

// The area of the triangle's visible part, whichever way it winds. The near plane can turn three
// corners into four, and the view's edges add up to four more, so a polygon must have room for
// eight.
double C3DViewProjection::CountTrianglePixels(const CClipPoint& a, const CClipPoint& b, const CClipPoint& c) const {
    const TPolygon<CClipPoint> front = ClipNear({{a, b, c}, 3});
    const auto width = static_cast<double>(m_width);
    const auto height = static_cast<double>(m_height);
    TPolygon<CPoint> polygon;
    for (std::size_t i = 0; i < front.count; ++i) polygon.corners[polygon.count++] = ToPixels(front.corners[i]);
    // Cut by each edge of the view in turn, keeping what lies on its inner side; each adds a corner at most.
    const auto cut = [&](double CPoint::*along, double edge, bool below) {
        TPolygon<CPoint> kept;
        const auto inside = [&](const CPoint& point) { return below ? point.*along <= edge : point.*along >= edge; };
        for (std::size_t i = 0; i < polygon.count; ++i) {
            const CPoint& from = polygon.corners[i];
            const CPoint& to = polygon.corners[(i + 1) % polygon.count];
            if (inside(from)) kept.corners[kept.count++] = from;
            if (inside(from) != inside(to)) {
                // The ends lie on different sides, so the divisor is not 0. From 700 to 900 with
                // the edge at 800, the share is 0.5.
                const double share = (edge - from.*along) / (to.*along - from.*along);
                kept.corners[kept.count++] = {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share};
            }
        }
        // Replaced only after the loop, which still reads the old corners.
        polygon = kept;
    };
    cut(&CPoint::x, 0, false);
    cut(&CPoint::x, width, true);
    cut(&CPoint::y, 0, false);
    cut(&CPoint::y, height, true);
    // Adds up twice the signed area: (0, 0), (4, 0), (0, 3) give 12, so 6 pixels. A polygon cut
    // away entirely gives 0.
    double twice = 0;
    for (std::size_t i = 0; i < polygon.count; ++i) {
        const CPoint& from = polygon.corners[i];
        const CPoint& to = polygon.corners[(i + 1) % polygon.count];
        twice += from.x * to.y - to.x * from.y;
    }
    return std::abs(twice) / 2;
}

// Measures plain length, so a segment 3 across and 4 up counts as 5. `enter` and `leave` are the
// shares of the segment where it comes into the view and goes out.
double C3DViewProjection::CountEdgePixels(CPoint from, CPoint to) const {
    // The part of the segment within the view, cut as Liang and Barsky cut it.
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    double enter = 0;
    double leave = 1;
    const auto clip = [&](double towards, double room) {
        // Parallel to this edge, so the segment is either wholly on its inner side or wholly out.
        if (towards == 0) return room >= 0;
        const double at = room / towards;
        if (towards < 0) {
            enter = std::max(enter, at);
        } else {
            leave = std::min(leave, at);
        }
        return enter <= leave;
    };
    // In a view 200 wide, a level segment from x = -100 to 300 enters at 100 / 400 = 0.25 and
    // leaves at 300 / 400 = 0.75, which gives 0.5 * 400 = 200 pixels.
    if (!clip(-dx, from.x) || !clip(dx, m_width - from.x) || !clip(-dy, from.y) || !clip(dy, m_height - from.y)) {
        return 0;
    }
    return (leave - enter) * std::hypot(dx, dy);
}

}  // namespace Quarn::GUI
