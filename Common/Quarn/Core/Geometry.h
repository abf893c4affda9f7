#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>

// Pixel geometry: x grows to the right, y downwards. Skins choose these numbers freely, so sums saturate instead of
// overflowing.

namespace Quarn::Core {

/// The coordinate nearest to a value that was computed wide.
constexpr int ToCoordinate(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

struct C2DPoint {
    int x = 0;
    int y = 0;

    constexpr bool operator==(const C2DPoint&) const = default;
    constexpr C2DPoint operator-() const { return {ToCoordinate(-std::int64_t{x}), ToCoordinate(-std::int64_t{y})}; }
    constexpr C2DPoint operator+(const C2DPoint& other) const {
        return {ToCoordinate(std::int64_t{x} + other.x), ToCoordinate(std::int64_t{y} + other.y)};
    }
    constexpr C2DPoint operator-(const C2DPoint& other) const { return *this + -other; }
    constexpr C2DPoint& operator+=(const C2DPoint& other) { return *this = *this + other; }
    constexpr C2DPoint& operator-=(const C2DPoint& other) { return *this = *this - other; }
    constexpr C2DPoint& Negate() { return *this = -*this; }
};

/// May be negative: owners clamp where they need to.
struct C2DSize {
    int width = 0;
    int height = 0;

    constexpr bool operator==(const C2DSize&) const = default;
    constexpr C2DSize operator-() const {
        return {ToCoordinate(-std::int64_t{width}), ToCoordinate(-std::int64_t{height})};
    }
    constexpr C2DSize operator+(const C2DSize& other) const {
        return {ToCoordinate(std::int64_t{width} + other.width), ToCoordinate(std::int64_t{height} + other.height)};
    }
    constexpr C2DSize& operator+=(const C2DSize& other) { return *this = *this + other; }
    constexpr C2DSize& Negate() { return *this = -*this; }
    constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
};

struct C2DFloatPoint {
    float x = 0.0f;
    float y = 0.0f;

    constexpr bool operator==(const C2DFloatPoint&) const = default;
};

/// Half-open: the right and bottom edges lie outside. Covers nothing unless both width and height are positive.
struct C2DRectangle {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    constexpr C2DRectangle() = default;
    constexpr C2DRectangle(int left, int top, int w, int h) : x(left), y(top), width(w), height(h) {}
    constexpr C2DRectangle(const C2DPoint& topLeft, const C2DSize& size)
        : C2DRectangle(topLeft.x, topLeft.y, size.width, size.height) {}
    /// A rectangle of that size at (0, 0).
    constexpr explicit C2DRectangle(const C2DSize& size) : C2DRectangle(C2DPoint{}, size) {}
    /// Both corners lie inside.
    constexpr C2DRectangle(const C2DPoint& first, const C2DPoint& last)
        : C2DRectangle(first.x, first.y, ToCoordinate(std::int64_t{last.x} - first.x + 1),
                       ToCoordinate(std::int64_t{last.y} - first.y + 1)) {}

    constexpr bool operator==(const C2DRectangle&) const = default;

    constexpr C2DPoint GetTopLeft() const { return {x, y}; }
    constexpr C2DSize GetSize() const { return {width, height}; }
    /// The first column outside.
    constexpr int GetRight() const { return ToCoordinate(std::int64_t{x} + width); }
    /// The first row outside.
    constexpr int GetBottom() const { return ToCoordinate(std::int64_t{y} + height); }
    constexpr bool IsEmpty() const { return GetSize().IsEmpty(); }
    constexpr C2DRectangle MovedBy(const C2DPoint& offset) const { return {GetTopLeft() + offset, GetSize()}; }

    constexpr bool Contains(const C2DPoint& point) const {
        return x <= point.x && point.x < GetRight() && y <= point.y && point.y < GetBottom();
    }

    /// Turns a negative width or height into the positive one between the same edges.
    constexpr C2DRectangle& Normalize() {
        const C2DSize negated = -GetSize();
        return *this = {std::min(x, GetRight()), std::min(y, GetBottom()), std::max(width, negated.width),
                        std::max(height, negated.height)};
    }

    /// Removes what `other` covers, provided that a single rectangle (possibly empty) remains; else changes nothing.
    constexpr void Exclude(const C2DRectangle& other) {
        if (other.x <= x && other.GetRight() >= GetRight()) {
            CutSpan(y, height, other.y, other.GetBottom());
        } else if (other.y <= y && other.GetBottom() >= GetBottom()) {
            CutSpan(x, width, other.x, other.GetRight());
        }
    }

private:
    static constexpr void CutSpan(int& start, int& length, int cutStart, int cutEnd) {
        const std::int64_t end = std::int64_t{start} + length;
        if (cutStart <= start) {
            start = std::max(start, cutEnd);
            length = ToCoordinate(end - start);
        } else if (cutEnd >= end && cutStart < end) {
            length = ToCoordinate(std::int64_t{cutStart} - start);
        }
    }
};

/// The common part. Its width and height are never negative.
constexpr C2DRectangle IntersectRectangles(const C2DRectangle& a, const C2DRectangle& b) {
    const int x = std::max(a.x, b.x);
    const int y = std::max(a.y, b.y);
    const int width = ToCoordinate(std::int64_t{std::min(a.GetRight(), b.GetRight())} - x);
    const int height = ToCoordinate(std::int64_t{std::min(a.GetBottom(), b.GetBottom())} - y);
    return {x, y, std::max(0, width), std::max(0, height)};
}

}  // namespace Quarn::Core
