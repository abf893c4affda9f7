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
    /// Of a quad whose corners are in this order around it. A quad that reaches behind the eye is counted as if it
    /// covered the view and crossed it four times; one with a corner that is not a number has no fill.
    CFill CountQuad(const std::array<VMath::Vector3<float>, 4>& corners) const;

    bool operator==(const C3DViewProjection&) const = default;

private:
    struct CPoint {
        double x = 0;
        double y = 0;
    };

    double GetViewPixels() const { return static_cast<double>(m_width) * m_height; }
    /// False where the point lies behind the eye or the matrix is not a number.
    bool Project(const VMath::Vector3<float>& point, CPoint& projected) const;
    double CountTrianglePixels(const CPoint& a, const CPoint& b, const CPoint& c) const;
    double CountEdgePixels(CPoint from, CPoint to) const;

    Matrix m_matrix{};
    int m_width = 0;
    int m_height = 0;
};

}  // namespace Quarn::GUI
