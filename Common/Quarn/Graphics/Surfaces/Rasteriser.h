#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <utility>

#include "Quarn/Core/Numeric.h"
#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/Surfaces/LinePattern.h"
#include "Quarn/Graphics/Surfaces/SegmentClipping.h"

namespace Quarn::Graphics {

/// Draws lines and points in one opaque colour on `TDIBPixels` or `CDCPixels`. Whatever the coordinates, it touches no
/// pixel outside the clip box. Anti-aliased lines are always solid.
template <class Pixels>
class TRasteriser {
public:
    /// `origin` is added to every point; `clip` is in the coordinates of the pixels.
    TRasteriser(const Pixels& pixels, const CRGBColor& color, const C2DPoint& origin, const C2DRectangle& clip,
                const CLineLook& look = {})
        : m_pixels(pixels),
          m_color(Pixels::FromColor(color)),
          m_pattern(look.pattern),
          m_gapColor(look.gapColor ? std::optional(Pixels::FromColor(*look.gapColor)) : std::nullopt),
          m_origin(origin),
          m_clip(clip),
          m_edges{clip.x, clip.y, clip.GetRight(), clip.GetBottom()},
          m_wellInside{m_edges.left + 2.0, m_edges.top + 2.0, m_edges.right - 3.0, m_edges.bottom - 3.0} {}

    void DrawPoints(std::span<const C2DPoint> points) const {
        for (const C2DPoint& point : points) Store(point + m_origin);
    }

    /// Both ends are drawn. A pattern runs on from one segment into the next, which alone draws the corner between
    /// them.
    void DrawPolyline(std::span<const C2DPoint> points) const {
        if (m_pattern.IsSolid()) {
            for (std::size_t i = 1; i < points.size(); ++i) DrawLine(points[i - 1] + m_origin, points[i] + m_origin);
            return;
        }
        std::int64_t steps = 0;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const bool isLast = i + 1 == points.size();
            steps = DrawPatternedLine(points[i - 1] + m_origin, points[i] + m_origin, steps, isLast);
        }
    }

    /// Each pair of ends as `DrawPolyline` draws it, so that a pattern starts anew at each. In one solid colour the
    /// pixels of all of them are the same whatever their order, and four columns side by side, as the bars of a graph
    /// lie, are written a row of four at a time where all four reach.
    void DrawSegments(std::span<const C2DPoint> ends) const {
        const std::size_t count = ends.size() / 2;
        for (std::size_t i = 0; i < count; ++i) {
            if (m_pattern.IsSolid() && i + 4 <= count && DrawFourColumns(ends.subspan(2 * i, 8))) {
                i += 3;
                continue;
            }
            DrawPolyline(ends.subspan(2 * i, 2));
        }
    }

    void DrawAntiAliasedPoints(std::span<const C2DFloatPoint> points) const {
        for (const C2DFloatPoint& point : points) DrawAntiAliasedPoint(Place(point));
    }

    void DrawAntiAliasedPolyline(std::span<const C2DFloatPoint> points) const {
        for (std::size_t i = 1; i < points.size(); ++i) DrawAntiAliasedLine(Place(points[i - 1]), Place(points[i]));
    }

private:
    /// Lines are walked along x. A steep one is walked with x and y exchanged, which this undoes for each pixel.
    struct CAxes {
        bool exchanged;

        C2DPoint operator()(int major, int minor) const {
            return exchanged ? C2DPoint{minor, major} : C2DPoint{major, minor};
        }
    };

    /// Turns the ends into those of a line that runs to the right, at 45 degrees or less.
    template <class Point>
    static CAxes Orient(Point& from, Point& to) {
        // Ends of ints may lie further apart than an int holds.
        using Length = std::conditional_t<std::is_integral_v<decltype(from.x)>, std::int64_t, decltype(from.x)>;
        const bool steep = std::abs(Length{to.y} - from.y) > std::abs(Length{to.x} - from.x);
        if (steep) {
            std::swap(from.x, from.y);
            std::swap(to.x, to.y);
        }
        if (from.x > to.x) std::swap(from, to);
        return {steep};
    }

    static int Truncate(double value) { return Core::SaturateToInt(value); }

    /// The level truncated and held within a byte, none for NaN: what clamping the saturated int gives, without the
    /// int's bounds, since lines weigh several pixels a column. Weights are words: a byte that the compiler kept on the
    /// stack and read back as a word made the read wait until the byte was written.
    static unsigned ToWeight(double level) {
        if (!(level > 0)) return 0;
        return level < 255 ? static_cast<unsigned>(static_cast<int>(level)) : 255u;
    }

    C2DFloatPoint Place(const C2DFloatPoint& point) const {
        return {point.x + static_cast<float>(m_origin.x), point.y + static_cast<float>(m_origin.y)};
    }

    void Store(const C2DPoint& point) const { Store(point, m_color); }
    void Store(const C2DPoint& point, std::uint32_t pixel) const {
        if (m_edges.Contains(point)) m_pixels.Write(point.x, point.y, pixel);
    }

    [[gnu::always_inline]] void Blend(const C2DPoint& point, unsigned weight) const {
        m_pixels.Write(point.x, point.y, Pixels::Blend(m_color, m_pixels.Read(point.x, point.y), weight));
    }

    /// Unchecked only where the caller knows that the point lies inside the clip box.
    template <bool kChecked = true>
    [[gnu::always_inline]] void Plot(const C2DPoint& point, unsigned weight) const {
        if (weight != 0 && (!kChecked || m_edges.Contains(point))) Blend(point, weight);
    }

    void DrawLine(const C2DPoint& from, const C2DPoint& to) const {
        if (from.x == to.x) return DrawColumn(from.x, std::min(from.y, to.y), std::max(from.y, to.y));
        WalkLine(from, to, [this](const C2DPoint& pixel) { m_pixels.Write(pixel.x, pixel.y, m_color); });
    }

    /// The pixels that the walk would visit from `top` to `bottom`, without it: the bars of a graph are columns, and
    /// they are most of what it draws.
    void DrawColumn(int x, int top, int bottom) const {
        if (x < m_edges.left || x >= m_edges.right) return;
        m_pixels.WriteColumn(x, std::max(top, m_edges.top), std::min(bottom, m_edges.bottom - 1), m_color);
    }

    /// Where the four pairs of ends are columns in four adjacent columns of the clip box, from left to right, writes
    /// the pixels that `DrawColumn` gives each of them; otherwise answers false, having written nothing.
    bool DrawFourColumns(std::span<const C2DPoint> ends) const {
        if constexpr (!requires { m_pixels.WriteRow(0, 0, 4, m_color); }) {
            return false;
        } else {
            constexpr int kColumns = 4;
            const C2DPoint start = ends[0] + m_origin;
            if (start.x < m_edges.left || std::int64_t{start.x} + kColumns > m_edges.right) return false;
            std::array<int, kColumns> tops{};
            std::array<int, kColumns> bottoms{};
            for (int i = 0; i < kColumns; ++i) {
                const C2DPoint from = ends[2 * i] + m_origin;
                const C2DPoint to = ends[2 * i + 1] + m_origin;
                if (from.x != to.x || std::int64_t{from.x} - start.x != i) return false;
                tops[i] = std::max(std::min(from.y, to.y), m_edges.top);
                bottoms[i] = std::min(std::max(from.y, to.y), m_edges.bottom - 1);
            }
            // The rows that all four reach, and what each reaches above and below them.
            const int top = *std::max_element(tops.begin(), tops.end());
            const int bottom = *std::min_element(bottoms.begin(), bottoms.end());
            for (int y = top; y <= bottom; ++y) m_pixels.WriteRow(start.x, y, kColumns, m_color);
            for (int i = 0; i < kColumns; ++i) {
                if (top > bottom) {
                    m_pixels.WriteColumn(start.x + i, tops[i], bottoms[i], m_color);
                    continue;
                }
                m_pixels.WriteColumn(start.x + i, tops[i], top - 1, m_color);
                m_pixels.WriteColumn(start.x + i, bottom + 1, bottoms[i], m_color);
            }
            return true;
        }
    }

    /// Draws the line as if `steps` pixels of the pattern lay before its start, its end only when `withEnd`. Returns
    /// the steps at its end, having counted each pixel along its longer axis, also those that the clip box cuts off.
    std::int64_t DrawPatternedLine(const C2DPoint& from, const C2DPoint& to, std::int64_t steps, bool withEnd) const {
        const bool steep = std::abs(std::int64_t{to.y} - from.y) > std::abs(std::int64_t{to.x} - from.x);
        const auto major = [steep](const C2DPoint& point) { return std::int64_t{steep ? point.y : point.x}; };
        WalkLine(from, to, [&](const C2DPoint& pixel) {
            if (!withEnd && major(pixel) == major(to)) return;
            const std::int64_t step = steps + std::abs(major(pixel) - major(from));
            if (m_pattern.Covers(step)) {
                m_pixels.Write(pixel.x, pixel.y, m_color);
            } else if (m_gapColor) {
                m_pixels.Write(pixel.x, pixel.y, *m_gapColor);
            }
        });
        return steps + std::abs(major(to) - major(from));
    }

    /// Bresenham's line, both ends included: `visit` gets each of its pixels inside the clip box, and no others. They
    /// are those of the whole line however the box cuts it, so that a part of a picture gets what the whole draws.
    template <class Visit>
    void WalkLine(C2DPoint from, C2DPoint to, Visit visit) const {
        if (m_clip.IsEmpty()) return;
        const CAxes axes = Orient(from, to);
        // The box's first and last pixels, with the line's longer axis as x.
        const bool exchanged = axes.exchanged;
        const C2DPoint clipStart{exchanged ? m_clip.y : m_clip.x, exchanged ? m_clip.x : m_clip.y};
        const C2DPoint clipEnd{exchanged ? m_clip.GetBottom() - 1 : m_clip.GetRight() - 1,
                               exchanged ? m_clip.GetRight() - 1 : m_clip.GetBottom() - 1};
        std::int64_t begin = std::max(from.x, clipStart.x);
        std::int64_t end = std::min(to.x, clipEnd.x);
        // The pixels of the walk lie less than one from the ideal line: only where that is within one of the box's rows
        // can they be inside it.
        if (from.y == to.y) {
            if (from.y < clipStart.y || from.y > clipEnd.y) return;
        } else {
            const double slope = (static_cast<double>(to.y) - from.y) / (static_cast<double>(to.x) - from.x);
            double enters = from.x + (clipStart.y - 1.0 - from.y) / slope;
            double leaves = from.x + (clipEnd.y + 1.0 - from.y) / slope;
            if (enters > leaves) std::swap(enters, leaves);
            begin = std::max(begin, static_cast<std::int64_t>(std::max(std::floor(enters), double{INT_MIN})));
            end = std::min(end, static_cast<std::int64_t>(std::min(std::ceil(leaves), double{INT_MAX})));
        }
        if (begin > end) return;

        // The walk's state after `begin - from.x` steps from the start, in unsigned arithmetic that holds the product
        // of any two lengths of ints.
        const std::uint64_t length = static_cast<std::uint64_t>(std::int64_t{to.x} - from.x);
        const std::uint64_t rise = static_cast<std::uint64_t>(std::abs(std::int64_t{to.y} - from.y));
        const std::int64_t step = to.y > from.y ? 1 : -1;
        const std::uint64_t steps = static_cast<std::uint64_t>(begin - from.x);
        const std::uint64_t start = length / 2;
        const std::uint64_t fallen = steps * rise;
        const std::uint64_t climbs = fallen > start ? (fallen - start + length - 1) / length : 0;
        std::int64_t error = static_cast<std::int64_t>(start + climbs * length - fallen);
        std::int64_t y = from.y + step * static_cast<std::int64_t>(climbs);
        const auto signedLength = static_cast<std::int64_t>(length);
        const auto signedRise = static_cast<std::int64_t>(rise);
        const auto walk = [&](auto isInside) {
            for (std::int64_t x = begin; x <= end; ++x) {
                const C2DPoint pixel = axes(static_cast<int>(x), static_cast<int>(y));
                if (isInside(pixel)) visit(pixel);
                error -= signedRise;
                if (error < 0) {
                    error += signedLength;
                    y += step;
                }
            }
        };
        // The walk runs from `begin` to `end` inside the box along x, and only onwards along y: when both of its ends
        // lie inside the box along y, all of it does, and no pixel needs checking.
        const std::uint64_t lastFallen = static_cast<std::uint64_t>(end - from.x) * rise;
        const std::int64_t lastY =
            from.y +
            step * static_cast<std::int64_t>(lastFallen > start ? (lastFallen - start + length - 1) / length : 0);
        const auto isInRows = [&](std::int64_t row) { return row >= clipStart.y && row <= clipEnd.y; };
        if (isInRows(y) && isInRows(lastY)) return walk([](const C2DPoint&) { return true; });
        walk([this](const C2DPoint& pixel) { return m_edges.Contains(pixel); });
    }

    /// Wu's line. Its pixels are those of the whole line, whatever part of it the clip box shows: the box, with the
    /// pixel beyond each side that the line may still reach, only tells which columns to compute. It grows by none into
    /// negative coordinates, where truncation would move a pixel.
    ///
    /// It and its parts are inlined into the loop over a polyline's segments, which are mostly a pixel or two long: a
    /// call of each saved and restored, for every segment, the many registers that it uses.
    [[gnu::always_inline]] void DrawAntiAliasedLine(C2DFloatPoint from, C2DFloatPoint to) const {
        // The pixels of the line lie within one of its ends' rows and columns, and its ends' rows move by half a pixel
        // at most: with both ends two pixels or more inside the box, all of it shows, and none of them needs checking.
        const auto isWellInside = [&](const C2DFloatPoint& point) {
            return point.x >= m_wellInside.left && point.x <= m_wellInside.right && point.y >= m_wellInside.top &&
                   point.y <= m_wellInside.bottom;
        };
        if (isWellInside(from) && isWellInside(to)) {
            const CAxes axes = Orient(from, to);
            return axes.exchanged ? DrawAntiAliasedLineInside<true>(from, to)
                                  : DrawAntiAliasedLineInside<false>(from, to);
        }
        if (m_clip.IsEmpty()) return;
        const C2DPoint corner{m_clip.x > 0 ? m_clip.x - 1 : m_clip.x, m_clip.y > 0 ? m_clip.y - 1 : m_clip.y};
        const C2DRectangle reach{corner, C2DPoint{m_clip.GetRight(), m_clip.GetBottom()}};
        C2DFloatPoint shownFrom = from;
        C2DFloatPoint shownTo = to;
        // Most segments of a graph lie inside, where clipping would change nothing.
        const auto isInside = [&](const C2DFloatPoint& point) {
            return point.x >= reach.x && point.x <= reach.GetRight() - 1.0 && point.y >= reach.y &&
                   point.y <= reach.GetBottom() - 1.0;
        };
        if (!(isInside(from) && isInside(to)) && !ClipSegment(shownFrom, shownTo, reach)) return;
        DrawAntiAliasedLineIn(from, to, shownFrom, shownTo);
    }

    /// `DrawAntiAliasedLineIn` of an oriented line whose ends lie two pixels or more inside the box, with the same
    /// arithmetic: the box shows it whole, and its coordinates lie far within an int, so that they are truncated as
    /// they are. Its pixels are placed without exchanging the axes at each of them.
    template <bool kExchanged>
    [[gnu::always_inline]] void DrawAntiAliasedLineInside(const C2DFloatPoint& from, const C2DFloatPoint& to) const {
        const double rise = to.y - from.y;
        const float run = to.x - from.x;
        const double gradient = to.x == from.x ? 0.0 : run == 1 ? rise : rise / run;

        const int first = static_cast<int>(from.x + 0.5);
        const int last = static_cast<int>(to.x + 0.5);
        const double firstY = from.y + gradient * (first - double{from.x});
        PlotEndInside<kExchanged>(first, firstY, 1.0 - (from.x + 0.5 - first));
        PlotEndInside<kExchanged>(last, to.y + gradient * (last - double{to.x}), to.x + 0.5 - last);

        constexpr double kFlat = 1.0f / 255.0f;
        const int row = static_cast<int>(from.y + 0.5);
        if (std::abs(rise) >= kFlat) {
            PlotColumnsInside<kExchanged>(first, last, firstY, gradient);
        } else if (std::abs(double{from.y} - row) >= kFlat) {
            PlotColumnsInside<kExchanged>(first, last, from.y, 0.0);
        } else {
            for (int x = first + 1; x < last; ++x) {
                const C2DPoint pixel = At<kExchanged>(x, row);
                m_pixels.Write(pixel.x, pixel.y, m_color);
            }
        }
    }

    /// `PlotEnd` inside the box.
    template <bool kExchanged>
    [[gnu::always_inline]] void PlotEndInside(int x, double y, double coverage) const {
        const int row = static_cast<int>(y);
        const double fraction = y - row;
        Plot<false>(At<kExchanged>(x, row), ToWeight(kOpaque * ((1.0 - fraction) * coverage)));
        Plot<false>(At<kExchanged>(x, row + 1), ToWeight(kOpaque * (fraction * coverage)));
    }

    /// `PlotColumns` of the columns after `first` and before `end`, inside the box.
    template <bool kExchanged>
    [[gnu::always_inline]] void PlotColumnsInside(int first, int end, double y, double gradient) const {
        double current = y;
        std::int64_t untilExact = kExactColumns;
        for (int x = first + 1; x < end; ++x) {
            current += gradient;
            if (--untilExact == 0) {
                untilExact = kExactColumns;
                current = y + gradient * static_cast<double>(std::int64_t{x} - first);
            }
            const int row = FloorNear(current);
            // `ToWeight` of a level from 0 to below 255, which the truncation alone gives: the row is at least 1, so
            // the fraction is exact, and below one.
            const auto lower = static_cast<unsigned>(static_cast<int>(kOpaque * (current - row)));
            Plot<false>(At<kExchanged>(x, row + 1), lower);
            Plot<false>(At<kExchanged>(x, row), kOpaque - lower);
        }
    }

    /// The pixel of an oriented line's column and row.
    template <bool kExchanged>
    static C2DPoint At(int major, int minor) {
        return kExchanged ? C2DPoint{minor, major} : C2DPoint{major, minor};
    }

    /// The line between the ends, of which the box shows the part between the shown ends.
    [[gnu::always_inline]] void DrawAntiAliasedLineIn(C2DFloatPoint from, C2DFloatPoint to,
                                                      const C2DFloatPoint& shownFrom,
                                                      const C2DFloatPoint& shownTo) const {
        const CAxes axes = Orient(from, to);
        const auto major = [&](const C2DFloatPoint& point) { return axes.exchanged ? point.y : point.x; };
        const double rise = to.y - from.y;
        // A graph's segments are mostly a pixel long, which the division would give back unchanged, and slowly.
        const float run = to.x - from.x;
        const double gradient = to.x == from.x ? 0.0 : run == 1 ? rise : rise / run;

        const int first = Truncate(from.x + 0.5);
        const int last = Truncate(to.x + 0.5);
        const double firstY = from.y + gradient * (first - double{from.x});
        PlotEnd(axes, first, firstY, 1.0 - (from.x + 0.5 - first));
        PlotEnd(axes, last, to.y + gradient * (last - double{to.x}), to.x + 0.5 - last);

        // The columns between the ends that the box shows.
        const int begin = std::max(first + 1, Truncate(std::min(major(shownFrom), major(shownTo))) - 1);
        const int end = std::min(last, Truncate(std::max(major(shownFrom), major(shownTo))) + 2);
        constexpr double kFlat = 1.0f / 255.0f;
        const int row = Truncate(from.y + 0.5);
        if (std::abs(rise) >= kFlat) {
            PlotColumns(axes, first, begin, end, firstY, gradient);
        } else if (std::abs(double{from.y} - row) >= kFlat) {
            PlotColumns(axes, first, begin, end, from.y, 0.0);
        } else {
            for (int x = begin; x < end; ++x) Store(axes(x, row));
        }
    }

    /// `coverage` is how much of the column's width the line crosses.
    [[gnu::always_inline]] void PlotEnd(CAxes axes, int x, double y, double coverage) const {
        const int row = Truncate(y);
        const double fraction = y - row;
        Plot(axes(x, row), ToWeight(kOpaque * ((1.0 - fraction) * coverage)));
        Plot(axes(x, row + 1), ToWeight(kOpaque * (fraction * coverage)));
    }

    /// Shares the full weight of each column from `begin` to before `end` between the two pixels around the line, which
    /// is at `y` in column `first` and moves by `gradient` a column. It is followed by addition from column `first`,
    /// or from the latest multiple of `kExactColumns` columns after it, where it is computed anew: a part of a long
    /// line starts there rather than walk all the columns before it.
    [[gnu::always_inline]] void PlotColumns(CAxes axes, int first, int begin, int end, double y,
                                            double gradient) const {
        const auto at = [&](std::int64_t x) { return y + gradient * static_cast<double>(x - first); };
        // Most lines of a graph are a column or two long, and start where they are shown.
        const std::int64_t skipped = std::int64_t{begin} - first;
        std::int64_t x = skipped < kExactColumns ? first : first + skipped / kExactColumns * kExactColumns;
        double current = x == first ? y : at(x);
        for (std::int64_t untilExact = kExactColumns; x < end; ++x, current += gradient, --untilExact) {
            if (untilExact == 0) {
                untilExact = kExactColumns;
                current = at(x);
            }
            if (x < begin) continue;
            const int row = Floor(current);
            const unsigned lower = ToWeight(kOpaque * (current - row));
            Plot(axes(static_cast<int>(x), row + 1), lower);
            Plot(axes(static_cast<int>(x), row), kOpaque - lower);
        }
    }

    static constexpr std::int64_t kExactColumns = 1024;

    /// `std::floor` as an int, which without the newer instructions makes a call. Held within 2^30 either way, far
    /// outside any surface, so that a wild line's rows and the rows beside them stay ints.
    static int Floor(double value) {
        constexpr double kFar = 1 << 30;
        const int truncated = Truncate(std::clamp(value, -kFar, kFar));
        return value < truncated ? truncated - 1 : truncated;
    }

    /// `Floor` of a value known to lie within an int.
    static int FloorNear(double value) {
        const int truncated = static_cast<int>(value);
        return value < truncated ? truncated - 1 : truncated;
    }

    /// The weights are mirrored, so a whole position lands one pixel right and down. Skins are drawn around that. Its
    /// four pixels are those of the whole point wherever the clip box cuts it, and each is written when it lies inside
    /// the box, so that a part of a picture gets what the whole draws.
    void DrawAntiAliasedPoint(const C2DFloatPoint& point) const {
        if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
        const C2DPoint corner{Truncate(point.x), Truncate(point.y)};
        const float fx = point.x - std::trunc(point.x);
        const float fy = point.y - std::trunc(point.y);
        const auto blend = [&](const C2DPoint& offset, float level) {
            if (m_edges.Contains(corner + offset)) Blend(corner + offset, ToWeight(level));
        };
        blend({0, 0}, kOpaque * fy * fx);
        blend({1, 0}, (1.0f - fx) * kOpaque * fy);
        blend({0, 1}, (1.0f - fy) * kOpaque * fx);
        blend({1, 1}, (1.0f - fy) * (1.0f - fx) * kOpaque);
    }

    Pixels m_pixels;
    std::uint32_t m_color;
    CLinePattern m_pattern;
    std::optional<std::uint32_t> m_gapColor;
    C2DPoint m_origin;
    C2DRectangle m_clip;
    /// The edges of `m_clip`, worked out once, since every pixel is checked against them. A rasteriser lives for one
    /// drawing call on the thread that draws, and its clip box never changes, so they cannot go stale.
    struct {
        int left, top, right, bottom;

        bool Contains(const C2DPoint& point) const {
            return left <= point.x && point.x < right && top <= point.y && point.y < bottom;
        }
    } m_edges;
    /// Where both ends of an anti-aliased line lie for none of its pixels to need checking, worked out once too.
    struct {
        double left, top, right, bottom;
    } m_wellInside;
};

}  // namespace Quarn::Graphics
