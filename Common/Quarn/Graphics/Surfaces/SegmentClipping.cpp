/*
 * Cuts a segment down to a box by moving an end that lies outside onto a box edge, until both ends
 * are inside or both lie beyond the same edge. Each ClipSegment overload builds a TClipper for its
 * point type and calls Clip, which works on double copies and writes the ends back only on
 * success. Integer points differ in that Divide truncates each step.
 */
#include "Quarn/Graphics/Surfaces/SegmentClipping.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace Quarn::Graphics {
namespace {

/// Wide enough for the products of any two int or float coordinates.
struct CWidePoint {
    double x;
    double y;
};

template <class Point>
CWidePoint Widen(const Point& point) {
    return {static_cast<double>(point.x), static_cast<double>(point.y)};
}

enum EOutside : unsigned { kRight = 1, kLeft = 2, kBelow = 4, kAbove = 8 };

/// Cohen-Sutherland clipping.
template <class Point>
class TClipper {
public:
    explicit TClipper(const C2DRectangle& box)
        : m_left(box.x), m_right(box.GetRight() - 1.0), m_top(box.y), m_bottom(box.GetBottom() - 1.0) {}

    bool Clip(Point& from, Point& to) const {
        CWidePoint a = Widen(from);
        CWidePoint b = Widen(to);
        // An empty box has its last pixel before its first and stops here, which also gives Narrow
        // the ordered bounds that std::clamp requires. One infinite or NaN coordinate makes the
        // sum non-finite, while finite floats are too small to overflow a double.
        if (m_right < m_left || m_bottom < m_top || !std::isfinite(a.x + a.y + b.x + b.y)) return false;

        for (int move = 0; move < kMaxMoves; ++move) {
            const unsigned outsideA = Locate(a);
            const unsigned outsideB = Locate(b);
            if ((outsideA | outsideB) == 0) break;
            // Past this test the other end is not beyond the edge that Intersect is given, so the
            // two ends differ along that axis and the divisor is not zero.
            if ((outsideA & outsideB) != 0) return false;
            (outsideA != 0 ? a : b) = Intersect(a, b, outsideA != 0 ? outsideA : outsideB);
        }
        from = Narrow(a);
        to = Narrow(b);
        return true;
    }

private:
    using Coordinate = decltype(Point::x);

    // Exact arithmetic needs four moves at most; rounding can send an end around a corner for ever.
    static constexpr int kMaxMoves = 8;

    unsigned Locate(const CWidePoint& point) const {
        unsigned outside = 0;
        if (point.x > m_right) outside |= kRight;
        if (point.x < m_left) outside |= kLeft;
        if (point.y > m_bottom) outside |= kBelow;
        if (point.y < m_top) outside |= kAbove;
        return outside;
    }

    // Sets one coordinate to the edge exactly, so that Locate no longer reports that side. With
    // m_right = 4, the integer segment (0,0)-(10,7) gets x = 4 and y = 0 + trunc(4 * 7 / 10) = 2.
    CWidePoint Intersect(const CWidePoint& a, const CWidePoint& b, unsigned outside) const {
        if ((outside & (kRight | kLeft)) != 0) {
            const double x = (outside & kRight) != 0 ? m_right : m_left;
            return {x, a.y + Divide((x - a.x) * (b.y - a.y), b.x - a.x)};
        }
        const double y = (outside & kBelow) != 0 ? m_bottom : m_top;
        return {a.x + Divide((y - a.y) * (b.x - a.x), b.y - a.y), y};
    }

    static double Divide(double dividend, double divisor) {
        return std::is_integral_v<Coordinate> ? std::trunc(dividend / divisor) : dividend / divisor;
    }

    Point Narrow(const CWidePoint& point) const {
        return {static_cast<Coordinate>(std::clamp(point.x, m_left, m_right)),
                static_cast<Coordinate>(std::clamp(point.y, m_top, m_bottom))};
    }

    double m_left;
    double m_right;
    double m_top;
    double m_bottom;
};

}  // namespace

bool ClipSegment(C2DFloatPoint& from, C2DFloatPoint& to, const C2DRectangle& box) {
    return TClipper<C2DFloatPoint>(box).Clip(from, to);
}

bool ClipSegment(C2DPoint& from, C2DPoint& to, const C2DRectangle& box) {
    return TClipper<C2DPoint>(box).Clip(from, to);
}

}  // namespace Quarn::Graphics
