#include "Quarn/DataModel/GUIWidgets/3D/ModelObjects3D.h"

#include <xmmintrin.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <list>
#include <optional>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"
#include "Quarn/GUI/OpenGL/GL.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using Controls::IParamViewerConfig;
using GUI::C3DFrameCost;
using GUI::C3DFramePoints;
using GUI::CScopedPrimitives;
using Vector = VMath::Vector3<float>;

void EmitColor(const Graphics::CRGBColor& color, float opacity) {
    constexpr float kScale = 1 / 255.0f;
    glColor4f(color.red * kScale, color.green * kScale, color.blue * kScale, opacity);
}

// What a vertex costs the frame, in points, so that a frame of the allowed points takes about as long whatever it
// draws: a vertex of a surface's small cells costs one, one of a curve, which also fills a band that reaches to its
// default line, three, and one of a grid, whose lines cross the whole view, eight. Without a graphics card, on a busy
// machine, a view of 300 x 300 draws a frame of the allowed points of a surface in 90 to 100 ms, of a curve in 40 to
// 130 ms and of a grid in 70 to 80 ms; the larger the view, the more a curve's and a grid's cost.
constexpr std::uint64_t kSurfacePointCost = 1;
constexpr std::uint64_t kCurvePointCost = 3;
constexpr std::uint64_t kGridPointCost = 8;

/// Sends the vertices of one node's frame, and counts what they cost in the frame when it ends.
class CVertices {
public:
    explicit CVertices(std::uint64_t cost) : m_cost(cost) {}
    CVertices(const CVertices&) = delete;
    CVertices& operator=(const CVertices&) = delete;
    ~CVertices() { C3DFramePoints::Count(m_count * m_cost); }

    void Emit(const Vector& point) {
        ++m_count;
        glVertex3f(LimitCoordinate(point.x), LimitCoordinate(point.y), LimitCoordinate(point.z));
    }

private:
    std::uint64_t m_cost;
    std::uint64_t m_count = 0;
};

/// Of `fine` positions spread evenly over a stretch, visits those that the `index`th of `coarse` positions over the
/// same stretch stands for: the ones nearer to it than to any other, or an even spread of `limit` of them.
template <class Visit>
void VisitMerged(int fine, int coarse, int index, std::uint64_t limit, Visit visit) {
    const double ratio = static_cast<double>(fine - 1) / (coarse - 1);
    const auto last = [&](int at) {
        return std::min(static_cast<std::int64_t>(std::floor((at + 0.5) * ratio)), std::int64_t{fine} - 1);
    };
    const std::int64_t from = index == 0 ? 0 : last(index - 1) + 1;
    const auto count = static_cast<std::uint64_t>(std::max<std::int64_t>(last(index) - from + 1, 1));
    const std::uint64_t taken = std::min(count, std::max<std::uint64_t>(limit, 1));
    for (std::uint64_t k = 0; k < taken; ++k) {
        const std::uint64_t offset = taken == 1 ? count / 2 : (k * (count - 1) + (taken - 1) / 2) / (taken - 1);
        visit(static_cast<int>(from + static_cast<std::int64_t>(offset)));
    }
}

/// The number of segments that `wanted` segments become so that they cost no more than `allowed` points, at
/// `perSegment` points each. 0 when not even one fits.
std::uint64_t FitSegments(std::uint64_t wanted, std::uint64_t perSegment, std::uint64_t allowed) {
    return std::min(wanted, allowed / perSegment);
}

/// The positions of an axis over its whole range, which under zoom reaches beyond 0 and 1.
struct CAxisSteps {
    CAxisSteps(const IParamViewerConfig& axis, int continuousCount)
        : count(axis.GetPositionsCount() == Controls::kContinuous ? continuousCount : axis.GetPositionsCount()),
          start(axis.GetNormalizedRangeStart(false)),
          end(axis.GetNormalizedRangeEnd(false)) {
        const double visible = axis.GetVisiblePositionsCount();
        if (count > 1) step = 1 / ((visible > 1 ? visible : count) - 1);
    }

    float GetPosition(int index) const { return static_cast<float>(start + index * step); }
    std::uint64_t GetSegments() const { return count > 1 ? static_cast<std::uint64_t>(count) - 1 : 0; }
    /// The same stretch in fewer, longer steps.
    void Coarsen(std::uint64_t segments) {
        step *= static_cast<double>(count - 1) / static_cast<double>(segments);
        count = static_cast<int>(segments) + 1;
    }

    bool operator==(const CAxisSteps&) const = default;

    int count;
    float start;
    float end;
    double step = 0;
};

GLenum ToPolygonMode(E3DDrawStyle style) {
    switch (style) {
        case E3DDrawStyle::Points: return GL_POINT;
        case E3DDrawStyle::Wireframe: return GL_LINE;
        default: return GL_FILL;
    }
}

struct CGridAxis {
    CGridAxis(const IParamViewerConfig& config, float Vector::*member) : steps(config, 11), coordinate(member) {}

    /// A bound on the positions that `EmitCrosses` visits, with the slack at both ends and the rounding of the walks.
    std::uint64_t CountPositions() const {
        constexpr double kMany = 1u << 31;
        const double positions = (static_cast<double>(steps.end) - steps.start) / steps.step;
        return (positions >= 0 && positions < kMany ? static_cast<std::uint64_t>(positions) : 1u << 31) + 3;
    }

    /// The line through a point along the whole of this axis.
    void EmitLine(CVertices& vertices, Vector point) const {
        for (const float end : {steps.start, steps.end}) {
            point.*coordinate = end;
            vertices.Emit(point);
        }
    }

    /// At each `stride`th of this axis's positions, the lines along the two other axes.
    void EmitCrosses(CVertices& vertices, const Vector& origin, const CGridAxis& first, const CGridAxis& second,
                     std::uint64_t stride) const {
        const auto emit = [&](double position) {
            Vector point = origin;
            point.*coordinate = static_cast<float>(position);
            first.EmitLine(vertices, point);
            second.EmitLine(vertices, point);
            return true;
        };
        const double from = origin.*coordinate;
        const double slack = steps.step / 4;  // keeps the lines at the ends in spite of rounding
        const double step = steps.step * static_cast<double>(stride);
        constexpr int kMaxSteps = static_cast<int>(C3DFramePoints::kMaxPoints);
        Walk(
            from, step, [&](double at) { return at < steps.end + slack && emit(at); }, kMaxSteps);
        Walk(
            from - step, -step, [&](double at) { return at > steps.start - slack && emit(at); }, kMaxSteps);
    }

    CAxisSteps steps;
    float Vector::*coordinate;
};

/// Each position of a grid draws two lines.
constexpr std::uint64_t kPointsPerGridPosition = 4 * kGridPointCost;

/// The rounding and precision of the calling thread, of both units, which a formula's values may depend on.
struct CFloatingPointControl {
    static CFloatingPointControl Read() {
        CFloatingPointControl control;
        control.sse = _mm_getcsr() & ~0x3Fu;  // without the exception flags
        asm volatile("fnstcw %0" : "=m"(control.x87));
        return control;
    }

    bool operator==(const CFloatingPointControl&) const = default;

    unsigned sse = 0;
    std::uint16_t x87 = 0;
};

/// The corners of the quads of a band between a curve's points and the line through its base.
class CBand {
public:
    CBand(const std::vector<Vector>& points, float baseX, float baseY)
        : m_points(points), m_baseX(baseX), m_baseY(baseY) {}

    std::size_t GetQuads() const { return m_points.size() > 1 ? m_points.size() - 1 : 0; }
    /// Of the quad that ends at the `index`th point.
    std::array<Vector, 4> GetQuad(std::size_t index) const {
        return {Vector{m_baseX, m_baseY, m_points[index - 1].z}, m_points[index - 1], m_points[index],
                Vector{m_baseX, m_baseY, m_points[index].z}};
    }

    /// What filling it costs, in pixels of area of a view of `C3DFramePoints::kBandViewPixels`.
    std::uint64_t CountCost(const GUI::C3DViewProjection& view) const {
        double area = 0;
        double edges = 0;
        for (std::size_t i = 1; i <= GetQuads(); ++i) {
            std::array<Vector, 4> corners = GetQuad(i);
            for (Vector& corner : corners) {
                corner = {LimitCoordinate(corner.x), LimitCoordinate(corner.y), LimitCoordinate(corner.z)};
            }
            const GUI::C3DViewProjection::CFill fill = view.CountQuad(corners);
            area += fill.area;
            edges += fill.edges;
        }
        const double pixels = view.GetPixels();
        if (pixels == 0) return 0;
        const double scale = GetViewScale(view);
        const double cost =
            area * scale + static_cast<double>(C3DFramePoints::kBandEdgeCost) * edges * std::sqrt(scale);
        return ToCost(cost);
    }

    /// What smoothing the line through its points costs, in the same pixels.
    std::uint64_t CountLineCost(const GUI::C3DViewProjection& view) const {
        if (view.GetPixels() == 0) return 0;
        double length = 0;
        const auto limit = [](const Vector& point) {
            return Vector{LimitCoordinate(point.x), LimitCoordinate(point.y), LimitCoordinate(point.z)};
        };
        for (std::size_t i = 1; i < m_points.size(); ++i)
            length += view.CountLine(limit(m_points[i - 1]), limit(m_points[i]));
        return ToCost(static_cast<double>(C3DFramePoints::kLineCost) * length * std::sqrt(GetViewScale(view)));
    }

    /// The same stretch in `segments` quads, each of whose points reaches as far from the base as those it stands for.
    std::vector<Vector> Merge(std::size_t segments) const {
        const int fine = static_cast<int>(m_points.size());
        const int coarse = static_cast<int>(segments) + 1;
        std::vector<Vector> merged;
        merged.reserve(coarse);
        for (int i = 0; i < coarse; ++i) {
            Vector point{std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN(),
                         std::lerp(m_points.front().z, m_points.back().z, GetSamplePosition(i, coarse))};
            VisitMerged(fine, coarse, i, static_cast<std::uint64_t>(fine), [&](int index) {
                const Vector& at = m_points[index];
                if (std::isnan(point.x) || std::abs(at.x - m_baseX) > std::abs(point.x - m_baseX)) point.x = at.x;
                if (std::isnan(point.y) || std::abs(at.y - m_baseY) > std::abs(point.y - m_baseY)) point.y = at.y;
            });
            merged.push_back(point);
        }
        return merged;
    }

private:
    /// A larger view's picture is counted as scaled down to `C3DFramePoints::kBandViewPixels`, each length by the root
    /// of their ratio; a smaller one as what it fills.
    static double GetViewScale(const GUI::C3DViewProjection& view) {
        return std::min(1.0, C3DFramePoints::kBandViewPixels / view.GetPixels());
    }
    static std::uint64_t ToCost(double cost) {
        constexpr double kMost = 1e18;
        return cost < kMost ? static_cast<std::uint64_t>(std::ceil(cost)) : static_cast<std::uint64_t>(kMost);
    }

    const std::vector<Vector>& m_points;
    float m_baseX;
    float m_baseY;
};

}  // namespace

/// The points of a curve's line and of its band as a frame draws them, kept for the next frames while they would be
/// read and placed the same. The points' key holds what their values depend on besides the curves: how many there are,
/// the reads that they may make, the positions and ranges of the curves' axes and the thread's floating-point control;
/// they go stale when either curve's viewer reports a change, which it does for every change of its curve and of its
/// axes. The band's cost also depends on the view's matrices and on the base, and is worked out anew when those
/// change. [the thread of the node's view]
class C3DCurvePlan {
public:
    struct CKey {
        bool operator==(const CKey&) const = default;

        std::uint64_t segments = 0;
        std::uint64_t reads = 0;
        int positions = 0;
        float xStart = 0;
        float xEnd = 0;
        float yStart = 0;
        float yEnd = 0;
        std::uint64_t changes = 0;
        CFloatingPointControl control;
    };

    std::optional<CKey> key;
    std::vector<Vector> points;
    std::uint64_t reads = 0;
    bool readsCounted = false;
    /// What the band of all the points costs, in `view` from `base`.
    std::optional<std::pair<GUI::C3DViewProjection, std::pair<float, float>>> placed;
    std::uint64_t cost = 0;
    /// What smoothing their line costs, in that view.
    std::uint64_t lineCost = 0;
    /// The frame whose view placed it last.
    std::uint64_t frame = 0;
};

C3DXYZCurves::C3DXYZCurves(const IConstCurve& xCurve, const IConstCurve& yCurve)
    : m_curves(xCurve, yCurve),
      m_plan(std::make_unique<C3DCurvePlan>()),
      m_xListener(m_curves.x.GetChangedEvent(), [this] { ++m_changes; }),
      m_yListener(m_curves.y.GetChangedEvent(), [this] { ++m_changes; }) {
    Follow(m_curves.x.GetChangedEvent());
    Follow(m_curves.y.GetChangedEvent());
}

C3DXYZCurves::~C3DXYZCurves() = default;

/// Each segment is a line and a quad of the band.
constexpr std::uint64_t kPointsPerCurveSegment = 6 * kCurvePointCost;
/// Each position reads both curves, and where the line is drawn more coarsely, its points read the positions that they
/// stand for in up to twice the reads that they would take if the positions were spread evenly among them.
constexpr std::uint64_t kReadsPerCurvePosition = 2 * 2;

C3DFrameCost C3DXYZCurves::CountWanted() const {
    if (m_positionsCount < 2) return {};
    const auto positions = static_cast<std::uint64_t>(m_positionsCount);
    return {(positions - 1) * kPointsPerCurveSegment, positions * kReadsPerCurvePosition, positions - 1};
}

std::vector<Vector> C3DXYZCurves::Sample(int count, std::uint64_t reads, std::uint64_t& made) const {
    const auto along = [](const Controls::ICurveViewer& curve, float share) {
        const IParamViewerConfig& axis = curve.GetConstXConfig();
        return std::lerp(axis.GetNormalizedRangeStart(false), axis.GetNormalizedRangeEnd(false), share);
    };
    // Drawn more coarsely, each point reaches as far from the band's base as the curves do where it stands.
    const auto farthest = [&](const Controls::ICurveViewer& curve, float base, int index) {
        float value = std::numeric_limits<float>::quiet_NaN();
        VisitMerged(m_positionsCount, count, index, reads / (2 * count), [&](int position) {
            const float read =
                curve.GetCurvePosition(along(curve, GetSamplePosition(position, m_positionsCount)), false);
            ++made;
            if (std::isnan(value) || std::abs(read - base) > std::abs(value - base)) value = read;
        });
        return value;
    };
    const bool merges = count < m_positionsCount;
    const float baseX = m_curves.x.GetConstYConfig().GetNormalizedDefault(false);
    const float baseY = m_curves.y.GetConstYConfig().GetNormalizedDefault(false);
    std::vector<Vector> points;
    points.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float share = GetSamplePosition(i, count);
        const float tx = along(m_curves.x, share);
        const float ty = along(m_curves.y, share);
        if (!merges) made += 2;
        points.push_back({merges ? farthest(m_curves.x, baseX, i) : m_curves.x.GetCurvePosition(tx, false),
                          merges ? farthest(m_curves.y, baseY, i) : m_curves.y.GetCurvePosition(ty, false),
                          (tx + ty) / 2});
    }
    return points;
}

C3DCurvePlan& C3DXYZCurves::Plan(const GUI::C3DViewProjection& view) const {
    const C3DFrameCost wanted = CountWanted();
    // Beyond the frame's share, the same stretch of the curves in fewer segments, each of whose points reads both
    // curves.
    const C3DFrameCost allowed = C3DFramePoints::Allow(wanted);
    const std::uint64_t segments =
        std::min({FitSegments(wanted.points / kPointsPerCurveSegment, kPointsPerCurveSegment, allowed.points),
                  allowed.evaluations / 2 > 0 ? allowed.evaluations / 2 - 1 : 0, allowed.segments});
    const IParamViewerConfig& xAxis = m_curves.x.GetConstXConfig();
    const IParamViewerConfig& yAxis = m_curves.y.GetConstXConfig();
    const C3DCurvePlan::CKey key{segments,
                                 allowed.evaluations,
                                 m_positionsCount,
                                 xAxis.GetNormalizedRangeStart(false),
                                 xAxis.GetNormalizedRangeEnd(false),
                                 yAxis.GetNormalizedRangeStart(false),
                                 yAxis.GetNormalizedRangeEnd(false),
                                 m_changes,
                                 CFloatingPointControl::Read()};
    C3DCurvePlan& plan = *m_plan;
    if (plan.key != key) {
        plan = {};
        plan.key = key;
        if (segments > 0) plan.points = Sample(static_cast<int>(segments) + 1, allowed.evaluations, plan.reads);
    }
    const std::pair<float, float> base{m_curves.x.GetConstYConfig().GetNormalizedDefault(false),
                                       m_curves.y.GetConstYConfig().GetNormalizedDefault(false)};
    if (!plan.placed || plan.placed->first != view || plan.placed->second != base) {
        plan.placed.emplace(view, base);
        const CBand band(plan.points, base.first, base.second);
        plan.cost = band.CountCost(view);
        plan.lineCost = band.CountLineCost(view);
    }
    plan.frame = C3DFramePoints::GetCurrentSerial();
    return plan;
}

std::uint64_t C3DXYZCurves::CountBands(const GUI::C3DViewProjection& view) const {
    const C3DCurvePlan& plan = Plan(view);
    return C3DFramePoints::ScaleBands(static_cast<double>(plan.cost) + static_cast<double>(plan.lineCost));
}

void C3DXYZCurves::DrawContent() {
    // The frame of a view has placed the node already; drawn outside one, it is placed as the context has it.
    const std::uint64_t frame = C3DFramePoints::GetCurrentSerial();
    const C3DCurvePlan& plan =
        Plan(frame != 0 && m_plan->frame == frame && m_plan->placed ? m_plan->placed->first
                                                                    : GUI::C3DViewProjection::FromCurrentContext());
    if (!std::exchange(m_plan->readsCounted, true)) C3DFramePoints::CountEvaluations(plan.reads);
    const std::vector<Vector>& points = plan.points;
    if (points.size() < 2) return;
    CVertices vertices(kCurvePointCost);
    {
        const CScopedPrimitives lines(GL_LINES);
        EmitColor(m_color, GetOpacity());
        for (std::size_t i = 1; i < points.size(); ++i) {
            vertices.Emit(points[i - 1]);
            vertices.Emit(points[i]);
        }
    }

    // Beyond the frame's share of the bands' cost, of which the line takes what it costs, the band in fewer segments
    // than the line, and past the least of them, none.
    const auto [baseX, baseY] = plan.placed->second;
    const GUI::C3DViewProjection& view = plan.placed->first;
    const double line = static_cast<double>(plan.lineCost);
    const std::uint64_t wanted = C3DFramePoints::ScaleBands(static_cast<double>(plan.cost) + line);
    const std::uint64_t granted = C3DFramePoints::Allow({0, 0, 0, wanted}).bands;
    // As a frame of one view counts it.
    const double left = static_cast<double>(granted) / C3DFramePoints::GetBandsFactor() - line;
    const std::uint64_t allowed = granted >= wanted ? plan.cost : left > 0 ? static_cast<std::uint64_t>(left) : 0;
    std::uint64_t cost = plan.cost;
    std::vector<Vector> merged;
    if (cost > allowed) {
        // A band's cost follows its segments but loosely, since merged ones reach to the peaks between: fewer
        // segments by the share that is over, and then as many as still fit.
        const CBand fine(points, baseX, baseY);
        std::size_t over = points.size() - 1;
        std::size_t fits = 0;
        // Whether the band merged into `segments` fits its share, and is then the one drawn.
        const auto fitsIn = [&](std::size_t segments, std::uint64_t& candidateCost) {
            std::vector<Vector> candidate = fine.Merge(segments);
            candidateCost = CBand(candidate, baseX, baseY).CountCost(view);
            if (candidateCost > allowed) return false;
            fits = segments;
            merged = std::move(candidate);
            return true;
        };
        while (fits == 0 && over > 1) {
            const double shrink = static_cast<double>(allowed) / static_cast<double>(cost) * 0.9;
            const std::size_t segments =
                std::clamp<std::size_t>(static_cast<std::size_t>(static_cast<double>(over) * shrink), 1, over - 1);
            if (!fitsIn(segments, cost)) over = segments;
        }
        if (fits == 0) {
            C3DFramePoints::CountBands(C3DFramePoints::ScaleBands(line));
            return;
        }
        while (over - fits > 1) {
            const std::size_t segments = fits + (over - fits) / 2;
            std::uint64_t candidateCost = 0;
            if (fitsIn(segments, candidateCost)) {
                cost = candidateCost;
            } else {
                over = segments;
            }
        }
    }
    const std::vector<Vector>& band = merged.empty() ? points : merged;
    C3DFramePoints::CountBands(C3DFramePoints::ScaleBands(static_cast<double>(cost) + line));
    const CBand quads(band, baseX, baseY);
    const CScopedPrimitives fill(GL_QUADS);
    EmitColor(m_color, GetOpacity() / 2);
    for (std::size_t i = 1; i <= quads.GetQuads(); ++i) {
        for (const Vector& corner : quads.GetQuad(i)) vertices.Emit(corner);
    }
}

namespace {

constexpr int kContinuousSurfaceCount = 128;
/// Each cell of a surface is a quad.
constexpr std::uint64_t kPointsPerCell = 4 * kSurfacePointCost;

/// Fewer, larger cells over the same stretch of both axes, as alike in shape as they were, that cost no more than
/// `allowed` points and whose corners read no more than `allowed` evaluations. False when not even one fits.
bool FitCells(CAxisSteps& x, CAxisSteps& y, const C3DFrameCost& allowed) {
    const std::uint64_t cells = std::min(allowed.points / kPointsPerCell, allowed.evaluations);
    std::uint64_t columns = x.GetSegments();
    std::uint64_t rows = y.GetSegments();
    const auto fits = [&] { return columns * rows <= cells && (columns + 1) * (rows + 1) <= allowed.evaluations; };
    if (fits()) return true;
    if (cells == 0) return false;
    const double scale = std::sqrt(static_cast<double>(cells) / (static_cast<double>(columns) * rows));
    columns = std::max<std::uint64_t>(static_cast<std::uint64_t>(columns * scale), 1);
    rows = std::max<std::uint64_t>(static_cast<std::uint64_t>(rows * scale), 1);
    while (!fits()) {
        if (columns == 1 && rows == 1) return false;
        --(columns > rows ? columns : rows);
    }
    if (columns < x.GetSegments()) x.Coarsen(columns);
    if (rows < y.GetSegments()) y.Coarsen(rows);
    return true;
}

/// For each position of `coarse`, the positions of `fine` over the same stretch that are nearer to it than to any
/// other, or an even spread of `limit` of them.
std::vector<std::vector<float>> GetMergedPositions(const CAxisSteps& fine, const CAxisSteps& coarse,
                                                   std::uint64_t limit) {
    std::vector<std::vector<float>> positions(coarse.count);
    for (int index = 0; index < coarse.count; ++index) {
        VisitMerged(fine.count, coarse.count, index, limit,
                    [&](int position) { positions[index].push_back(fine.GetPosition(position)); });
    }
    return positions;
}

/// How many of the positions of `fine` each of `coarse` stands for at most.
std::uint64_t GetMergedCount(const CAxisSteps& fine, const CAxisSteps& coarse) {
    return static_cast<std::uint64_t>(std::ceil(static_cast<double>(fine.count - 1) / (coarse.count - 1))) + 1;
}

/// The positions of both axes that each point of a coarser mesh stands for, within `maxReads` reads.
struct CMergedCells {
    CMergedCells(const CAxisSteps& fineX, const CAxisSteps& x, const CAxisSteps& fineY, const CAxisSteps& y,
                 std::uint64_t maxReads)
        : limitX(GetMergedCount(fineX, x)), limitY(GetMergedCount(fineY, y)) {
        const auto reads = [&] {
            return std::min<std::uint64_t>(fineX.count, x.count * limitX) *
                   std::min<std::uint64_t>(fineY.count, y.count * limitY);
        };
        while (reads() > maxReads && limitX * limitY > 1) (limitX > limitY ? limitX : limitY) /= 2;
    }

    /// Lists the positions, which a mesh that was kept does not need.
    void List(const CAxisSteps& fineX, const CAxisSteps& x, const CAxisSteps& fineY, const CAxisSteps& y) {
        xs = GetMergedPositions(fineX, x, limitX);
        ys = GetMergedPositions(fineY, y, limitY);
    }

    std::uint64_t limitX;
    std::uint64_t limitY;
    std::vector<std::vector<float>> xs;
    std::vector<std::vector<float>> ys;
};

/// What a surface's mesh was read for.
struct CMeshKey {
    bool operator==(const CMeshKey&) const = default;

    CAxisSteps fineX;
    CAxisSteps fineY;
    CAxisSteps x;
    CAxisSteps y;
    std::uint64_t limitX = 0;  // of the merged positions, 0 when the mesh is not coarser
    std::uint64_t limitY = 0;
    Graphics::CHSVColor low;
    Graphics::CHSVColor high;
    CFloatingPointControl control;
};

}  // namespace

/// A corner of a mesh as OpenGL reads it from an array.
struct CMeshVertex {
    float x, y, z;
    float red, green, blue, alpha;
};

/// The corners of the mesh that a surface drew last, column after column, kept for the next frames while they would be
/// read the same. Its key holds what the values depend on besides the model: the positions of the mesh and of the
/// values that its corners stand for, the colours and the thread's floating-point control. It goes stale when the
/// surface's viewer reports a change, which it does for every change of the surface and of its axes. All meshes that a
/// thread keeps hold `kMaxKeptVertices` at most together; past that, those drawn longest ago are dropped. [the thread
/// of the node's view]
class C3DSurfaceMesh {
public:
    /// Twice what a frame reads, so that the meshes of a window's frame are all kept, and those of another as large.
    static constexpr std::uint64_t kMaxKeptVertices = 2 * C3DFramePoints::kMaxEvaluations;

    explicit C3DSurfaceMesh(Core::IEventProvider& changed) : m_listener(changed, [this] { Forget(); }) {}
    C3DSurfaceMesh(const C3DSurfaceMesh&) = delete;
    C3DSurfaceMesh& operator=(const C3DSurfaceMesh&) = delete;
    ~C3DSurfaceMesh() { Forget(); }

    /// The corners read for `key`, or null when they must be read anew.
    std::vector<CMeshVertex>* Find(const CMeshKey& key) {
        if (!m_kept || m_key != key) return nullptr;
        t_kept.splice(t_kept.end(), t_kept, *m_kept);
        return &m_vertices;
    }

    /// Keeps `vertices`, read for `key`.
    std::vector<CMeshVertex>& Keep(const CMeshKey& key, std::vector<CMeshVertex> vertices) {
        Forget();
        m_key = key;
        m_vertices = std::move(vertices);
        ++m_keeps;
        t_keptVertices += m_vertices.size();
        m_kept = t_kept.insert(t_kept.end(), this);
        while (t_keptVertices > kMaxKeptVertices && t_kept.front() != this) t_kept.front()->Forget();
        return m_vertices;
    }

    /// What filling the mesh last kept costs in `view`, in pixels of a band's area, worked out anew when either
    /// changes.
    std::uint64_t CountCost(const GUI::C3DViewProjection& view, int rows) {
        if (!m_kept || m_vertices.empty()) return 0;
        if (m_costOf == std::pair{m_keeps, view}) return m_cost;
        const double pixels = view.GetPixels();
        const double area = view.CountMeshArea(&m_vertices.front().x, sizeof(CMeshVertex) / sizeof(float),
                                               static_cast<int>(m_vertices.size()) / rows, rows);
        // As a band's area: a larger view's picture scaled down to `C3DFramePoints::kBandViewPixels`.
        const double cost = pixels == 0 ? 0
                                        : area * std::min(1.0, C3DFramePoints::kBandViewPixels / pixels) *
                                              static_cast<double>(C3DFramePoints::kSurfacePixelCost);
        constexpr double kMost = 1e18;
        m_cost = cost < kMost ? static_cast<std::uint64_t>(std::ceil(cost)) : static_cast<std::uint64_t>(kMost);
        m_costOf = {m_keeps, view};
        return m_cost;
    }

    /// Where the current frame placed the surface among its own, which frame that was, and what it costs there.
    std::size_t place = 0;
    std::uint64_t cost = 0;
    std::uint64_t frame = 0;

    void Forget() {
        if (!m_kept) return;
        t_kept.erase(*m_kept);
        m_kept.reset();
        t_keptVertices -= m_vertices.size();
        m_vertices = {};
    }

private:
    /// The meshes kept on this thread, the one drawn longest ago first, and their vertices.
    static thread_local std::list<C3DSurfaceMesh*> t_kept;
    static thread_local std::uint64_t t_keptVertices;

    std::optional<CMeshKey> m_key;
    std::vector<CMeshVertex> m_vertices;
    std::optional<std::list<C3DSurfaceMesh*>::iterator> m_kept;  // while there are vertices
    std::uint64_t m_keeps = 0;                                   // tells the meshes kept apart
    std::optional<std::pair<std::uint64_t, GUI::C3DViewProjection>> m_costOf;
    std::uint64_t m_cost = 0;
    Core::CScopedListener m_listener;
};

thread_local std::list<C3DSurfaceMesh*> C3DSurfaceMesh::t_kept;
thread_local std::uint64_t C3DSurfaceMesh::t_keptVertices = 0;

C3DColorSurface::C3DColorSurface(const IConstSurface& surface)
    : m_viewer(surface), m_mesh(std::make_unique<C3DSurfaceMesh>(m_viewer.GetSurfaceChangedEvent())) {
    Follow(m_viewer.GetSurfaceChangedEvent());
}

C3DColorSurface::~C3DColorSurface() = default;

C3DColorSurface::CVertex C3DColorSurface::Sample(float x, float y) const {
    const float z = m_viewer.GetNormalizedSurfaceValue(x, y, false);
    return {{x, y, z}, m_colors.GetFloatColorAt(Controls::ClampPosition(z))};
}

C3DColorSurface::CVertex C3DColorSurface::SampleGreatest(float x, float y, const std::vector<float>& xs,
                                                         const std::vector<float>& ys) const {
    // Where every value is NaN, so is the point, as when it is read alone.
    float z = std::numeric_limits<float>::quiet_NaN();
    for (const float atX : xs) {
        for (const float atY : ys) z = std::fmax(z, m_viewer.GetNormalizedSurfaceValue(atX, atY, false));
    }
    return {{x, y, z}, m_colors.GetFloatColorAt(Controls::ClampPosition(z))};
}

C3DFrameCost C3DColorSurface::CountWanted() const {
    const CAxisSteps x(m_viewer.GetConstXConfig(), kContinuousSurfaceCount);
    const CAxisSteps y(m_viewer.GetConstYConfig(), kContinuousSurfaceCount);
    if (x.count < 2 || y.count < 2) return {};
    return {x.GetSegments() * y.GetSegments() * kPointsPerCell,
            static_cast<std::uint64_t>(x.count) * static_cast<std::uint64_t>(y.count)};
}

std::vector<CMeshVertex>* C3DColorSurface::PlanMesh(int& rowsCount) const {
    CAxisSteps x(m_viewer.GetConstXConfig(), kContinuousSurfaceCount);
    CAxisSteps y(m_viewer.GetConstYConfig(), kContinuousSurfaceCount);
    const CAxisSteps fineX = x;
    const CAxisSteps fineY = y;
    const C3DFrameCost wanted = CountWanted();
    // Beyond the frame's share, the same stretch of the surface in fewer cells, whose corners show the peaks between,
    // reading no more values than the share allows.
    const C3DFrameCost allowed = C3DFramePoints::Allow(wanted);
    if (wanted.points == 0 || !FitCells(x, y, allowed)) return nullptr;
    std::optional<CMergedCells> merged =
        x.count == fineX.count && y.count == fineY.count
            ? std::nullopt
            : std::optional<CMergedCells>(std::in_place, fineX, x, fineY, y, allowed.evaluations);

    const CMeshKey key{fineX,
                       fineY,
                       x,
                       y,
                       merged ? merged->limitX : 0,
                       merged ? merged->limitY : 0,
                       m_colors.start,
                       m_colors.end,
                       CFloatingPointControl::Read()};
    const float opacity = GetOpacity();
    rowsCount = y.count;
    std::vector<CMeshVertex>* mesh = m_mesh->Find(key);
    if (!mesh) {
        if (merged) merged->List(fineX, x, fineY, y);
        std::vector<CMeshVertex> corners;
        corners.reserve(static_cast<std::size_t>(x.count) * y.count);
        std::uint64_t reads = 0;
        for (int column = 0; column < x.count; ++column) {
            for (int row = 0; row < y.count; ++row) {
                const float atX = x.GetPosition(column);
                const float atY = y.GetPosition(row);
                const CVertex corner =
                    merged ? SampleGreatest(atX, atY, merged->xs[column], merged->ys[row]) : Sample(atX, atY);
                reads += merged ? merged->xs[column].size() * merged->ys[row].size() : 1;
                corners.push_back({LimitCoordinate(corner.point.x), LimitCoordinate(corner.point.y),
                                   LimitCoordinate(corner.point.z), corner.color.red, corner.color.green,
                                   corner.color.blue, opacity});
            }
        }
        C3DFramePoints::CountEvaluations(reads);
        mesh = &m_mesh->Keep(key, std::move(corners));
    } else if (mesh->front().alpha != opacity) {
        for (CMeshVertex& corner : *mesh) corner.alpha = opacity;
    }
    return mesh;
}

std::uint64_t C3DColorSurface::CountBands(const GUI::C3DViewProjection& view) const {
    // The mesh that the frame will draw is read now, so that the frame knows what it fills before it shares its cost.
    int rows = 0;
    const std::vector<CMeshVertex>* mesh = PlanMesh(rows);
    if (!mesh) return 0;
    // Drawn as points or lines, it fills what its points cost.
    m_mesh->cost = m_drawStyle == E3DDrawStyle::Solid ? m_mesh->CountCost(view, rows) : 0;
    const auto columns = static_cast<std::uint64_t>(mesh->size()) / rows;
    m_mesh->place = C3DFramePoints::WantSurface(m_mesh->cost,
                                                (columns - 1) * static_cast<std::uint64_t>(rows - 1) * kPointsPerCell);
    m_mesh->frame = C3DFramePoints::GetCurrentSerial();
    return 0;
}

void C3DColorSurface::DrawContent() {
    // Past the frame's share a surface is left out whole: a coarser mesh fills as much.
    const std::uint64_t frame = C3DFramePoints::GetCurrentSerial();
    const bool placed = frame != 0 && m_mesh->frame == frame;
    if (placed && !C3DFramePoints::AllowSurface(m_mesh->place)) {
        C3DFramePoints::CountSurfaceLeftOut();
        return;
    }
    int rows = 0;
    std::vector<CMeshVertex>* mesh = PlanMesh(rows);
    if (!mesh) return;
    if (placed) C3DFramePoints::CountSurface(m_mesh->cost);
    const auto columns = static_cast<std::uint64_t>(mesh->size()) / rows;

    // Each cell's corners, column after column, in the order that a list of quads would have them.
    std::vector<GLuint> quads;
    quads.reserve(4 * static_cast<std::size_t>(columns - 1) * static_cast<std::size_t>(rows - 1));
    const auto stride = static_cast<GLuint>(rows);
    for (GLuint left = 0; left + stride < mesh->size(); left += stride) {
        for (GLuint row = left + 1; row < left + stride; ++row) {
            quads.insert(quads.end(), {row - 1, stride + row - 1, stride + row, row});
        }
    }

    glPushAttrib(GL_POLYGON_BIT);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, ToPolygonMode(m_drawStyle));
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(CMeshVertex), &mesh->front().x);
    glColorPointer(4, GL_FLOAT, sizeof(CMeshVertex), &mesh->front().red);
    glDrawElements(GL_QUADS, static_cast<GLsizei>(quads.size()), GL_UNSIGNED_INT, quads.data());
    glPopClientAttrib();
    glPopAttrib();
    C3DFramePoints::Count((columns - 1) * static_cast<std::uint64_t>(rows - 1) * 4 * kSurfacePointCost);
}

C3DGrid::C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
                 const Objects::IConstParamInfo& zInfo)
    : m_x(xInfo), m_y(yInfo), m_z(zInfo) {
    for (const IParamViewerConfig* axis : {&m_x, &m_y, &m_z}) Follow(axis->GetConfigChangedEvent());
}

C3DFrameCost C3DGrid::CountWanted() const {
    const CGridAxis x(m_x, &Vector::x);
    const CGridAxis y(m_y, &Vector::y);
    const CGridAxis z(m_z, &Vector::z);
    if (std::min({x.steps.count, y.steps.count, z.steps.count}) < 2) return {};
    return {(x.CountPositions() + y.CountPositions() + z.CountPositions()) * kPointsPerGridPosition, 0};
}

void C3DGrid::DrawContent() {
    const CGridAxis x(m_x, &Vector::x);
    const CGridAxis y(m_y, &Vector::y);
    const CGridAxis z(m_z, &Vector::z);
    const std::uint64_t wanted = CountWanted().points;
    if (wanted == 0) return;
    // Beyond the frame's share, every so many lines, counted from the origin. A walk of `stride` times the step visits
    // at most 3 positions more than a `stride`th of those it would have, on each axis.
    const std::uint64_t allowed = C3DFramePoints::Allow(wanted);
    constexpr std::uint64_t kSlack = 3 * 3 * kPointsPerGridPosition;
    if (allowed < wanted && allowed <= kSlack) return;
    const std::uint64_t stride = allowed < wanted ? (wanted + allowed - kSlack - 1) / (allowed - kSlack) : 1;

    constexpr Graphics::CRGBColor kLineColor{225, 225, 225};
    const Vector origin{m_x.GetNormalizedDefault(false), m_y.GetNormalizedDefault(false),
                        m_z.GetNormalizedDefault(false)};
    CVertices vertices(kGridPointCost);
    const CScopedPrimitives lines(GL_LINES);
    EmitColor(kLineColor, GetOpacity());
    x.EmitCrosses(vertices, origin, y, z, stride);
    y.EmitCrosses(vertices, origin, x, z, stride);
    z.EmitCrosses(vertices, origin, y, x, stride);
}

}  // namespace Quarn::DataModel::GUIWidgets
