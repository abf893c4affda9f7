#pragma once

#include <array>

#include "Quarn/GUI/OpenGL/Vector3.h"

namespace Quarn::GUI {

/// Where the matrices of a view put the points of a node in the view's pixels, worked out without a context, so that
/// a view can tell what the nodes of the other views of its window will fill. [any thread]
class C3DViewProjection {
public:
    using Matrix = std::array<double, 16>;  // column after column, as OpenGL keeps it

    /// What the system rasterises of a polygon, in pixels of the view.
    struct CFill {
        /// Counted as often as the polygon covers a pixel.
        double area = 0;
        /// Of the polygon's edges within the view, each of which the system smooths apart.
        double edges = 0;
    };

    /// A view of no pixels, where nothing fills anything.
    C3DViewProjection() = default;
    /// `matrix` is the projection times the model-view.
    C3DViewProjection(const Matrix& matrix, int width, int height);
    /// As the context that is current now has it.
    static C3DViewProjection FromCurrentContext();

    /// With the model-view moved by `offset`, as a node's position moves its drawing.
    C3DViewProjection Translated(const VMath::Vector3<float>& offset) const;
    /// Of a quad whose corners are in this order around it, without what lies nearer than the near plane, as the system
    /// clips it. One with a corner that is not a number has no fill.
    CFill CountQuad(const std::array<VMath::Vector3<float>, 4>& corners) const;
    /// Of the cells of a mesh of `columns` x `rows` corners, column after column, `stride` floats from one corner's x,
    /// y and z to the next one's: the area of each cell as `CountQuad` has it, added up, so that pixels that several
    /// cells cover count as often as the system fills them.
    double CountMeshArea(const float* corners, std::size_t stride, int columns, int rows) const;
    /// The pixels that a line between two points crosses within the view, without what lies nearer than the near plane;
    /// none when either is not a number.
    double CountLine(const VMath::Vector3<float>& from, const VMath::Vector3<float>& to) const;

    /// Of the whole view.
    double GetPixels() const { return static_cast<double>(m_width) * m_height; }

    bool operator==(const C3DViewProjection&) const = default;

private:
    struct CPoint {
        double x = 0;
        double y = 0;
    };
    /// In the system's clip coordinates.
    struct CClipPoint {
        double x = 0;
        double y = 0;
        double z = 0;
        double w = 0;
    };
    /// A polygon of a few corners, as clipping leaves it.
    template <class Point>
    struct TPolygon {
        std::array<Point, 12> corners;
        std::size_t count = 0;
    };

    CClipPoint Transform(const VMath::Vector3<float>& point) const;
    /// The pixel of a point in front of the near plane.
    CPoint ToPixels(const CClipPoint& point) const;
    /// What lies behind the near plane.
    static TPolygon<CClipPoint> ClipNear(const TPolygon<CClipPoint>& polygon);
    double CountTrianglePixels(const CClipPoint& a, const CClipPoint& b, const CClipPoint& c) const;
    /// The area of `CountQuad`, of corners in clip coordinates.
    double CountQuadArea(const std::array<CClipPoint, 4>& corners) const;
    double CountEdgePixels(CPoint from, CPoint to) const;

    Matrix m_matrix{};
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Quarn::GUI
