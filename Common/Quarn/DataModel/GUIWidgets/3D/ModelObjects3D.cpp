#include "Quarn/DataModel/GUIWidgets/3D/ModelObjects3D.h"

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"
#include "Quarn/GUI/OpenGL/GL.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using Controls::IParamViewerConfig;
using GUI::CScopedPrimitives;
using Vector = VMath::Vector3<float>;

/// More points than this would stall the host at every frame.
constexpr int kMaxPoints = 1 << 20;

void EmitColor(const Graphics::CRGBColor& color, float opacity) {
    constexpr float kScale = 1 / 255.0f;
    glColor4f(color.red * kScale, color.green * kScale, color.blue * kScale, opacity);
}

void EmitPoint(const Vector& point) {
    glVertex3f(LimitCoordinate(point.x), LimitCoordinate(point.y), LimitCoordinate(point.z));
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

    /// The line through a point along the whole of this axis.
    void EmitLine(Vector point) const {
        for (const float end : {steps.start, steps.end}) {
            point.*coordinate = end;
            EmitPoint(point);
        }
    }

    /// At each of this axis's positions, the lines along the two other axes.
    void EmitCrosses(const Vector& origin, const CGridAxis& first, const CGridAxis& second) const {
        const auto emit = [&](double position) {
            Vector point = origin;
            point.*coordinate = static_cast<float>(position);
            first.EmitLine(point);
            second.EmitLine(point);
            return true;
        };
        const double from = origin.*coordinate;
        const double slack = steps.step / 4;  // keeps the lines at the ends in spite of rounding
        Walk(
            from, steps.step, [&](double at) { return at < steps.end + slack && emit(at); }, kMaxPoints);
        Walk(
            from - steps.step, -steps.step, [&](double at) { return at > steps.start - slack && emit(at); },
            kMaxPoints);
    }

    CAxisSteps steps;
    float Vector::*coordinate;
};

}  // namespace

C3DXYZCurves::C3DXYZCurves(const IConstCurve& xCurve, const IConstCurve& yCurve) : m_curves(xCurve, yCurve) {
    Follow(m_curves.x.GetChangedEvent());
    Follow(m_curves.y.GetChangedEvent());
}

std::vector<Vector> C3DXYZCurves::Sample() const {
    const auto along = [](const Controls::ICurveViewer& curve, float share) {
        const IParamViewerConfig& axis = curve.GetConstXConfig();
        return std::lerp(axis.GetNormalizedRangeStart(false), axis.GetNormalizedRangeEnd(false), share);
    };
    std::vector<Vector> points;
    points.reserve(m_positionsCount);
    for (int i = 0; i < m_positionsCount; ++i) {
        const float share = GetSamplePosition(i, m_positionsCount);
        const float tx = along(m_curves.x, share);
        const float ty = along(m_curves.y, share);
        points.push_back(
            {m_curves.x.GetCurvePosition(tx, false), m_curves.y.GetCurvePosition(ty, false), (tx + ty) / 2});
    }
    return points;
}

void C3DXYZCurves::DrawContent() {
    if (m_positionsCount < 2 || m_positionsCount > kMaxPoints) return;
    const std::vector<Vector> points = Sample();
    {
        const CScopedPrimitives lines(GL_LINES);
        EmitColor(m_color, GetOpacity());
        for (std::size_t i = 1; i < points.size(); ++i) {
            EmitPoint(points[i - 1]);
            EmitPoint(points[i]);
        }
    }

    const float baseX = m_curves.x.GetConstYConfig().GetNormalizedDefault(false);
    const float baseY = m_curves.y.GetConstYConfig().GetNormalizedDefault(false);
    const CScopedPrimitives band(GL_QUADS);
    EmitColor(m_color, GetOpacity() / 2);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EmitPoint({baseX, baseY, points[i - 1].z});
        EmitPoint(points[i - 1]);
        EmitPoint(points[i]);
        EmitPoint({baseX, baseY, points[i].z});
    }
}

C3DColorSurface::C3DColorSurface(const IConstSurface& surface) : m_viewer(surface) {
    Follow(m_viewer.GetSurfaceChangedEvent());
}

C3DColorSurface::CVertex C3DColorSurface::Sample(float x, float y) const {
    const float z = m_viewer.GetNormalizedSurfaceValue(x, y, false);
    return {{x, y, z}, m_colors.GetFloatColorAt(Controls::ClampPosition(z))};
}

void C3DColorSurface::Emit(const CVertex& vertex) const {
    glColor4f(vertex.color.red, vertex.color.green, vertex.color.blue, GetOpacity());
    EmitPoint(vertex.point);
}

void C3DColorSurface::DrawContent() {
    constexpr int kContinuousCount = 128;
    const CAxisSteps x(m_viewer.GetConstXConfig(), kContinuousCount);
    const CAxisSteps y(m_viewer.GetConstYConfig(), kContinuousCount);
    if (x.count < 2 || y.count < 2 || std::int64_t{x.count} * y.count > kMaxPoints) return;

    std::vector<CVertex> left(y.count);
    std::vector<CVertex> right(y.count);
    const auto sampleColumn = [&](int column) {
        left.swap(right);
        for (int row = 0; row < y.count; ++row) right[row] = Sample(x.GetPosition(column), y.GetPosition(row));
    };

    glPushAttrib(GL_POLYGON_BIT);
    glPolygonMode(GL_FRONT_AND_BACK, ToPolygonMode(m_drawStyle));
    sampleColumn(0);
    for (int column = 1; column < x.count; ++column) {
        sampleColumn(column);
        const CScopedPrimitives quads(GL_QUADS);
        for (int row = 1; row < y.count; ++row) {
            for (const CVertex& corner : {left[row - 1], right[row - 1], right[row], left[row]}) Emit(corner);
        }
    }
    glPopAttrib();
}

C3DGrid::C3DGrid(const Objects::IConstParamInfo& xInfo, const Objects::IConstParamInfo& yInfo,
                 const Objects::IConstParamInfo& zInfo)
    : m_x(xInfo), m_y(yInfo), m_z(zInfo) {
    for (const IParamViewerConfig* axis : {&m_x, &m_y, &m_z}) Follow(axis->GetConfigChangedEvent());
}

void C3DGrid::DrawContent() {
    const CGridAxis x(m_x, &Vector::x);
    const CGridAxis y(m_y, &Vector::y);
    const CGridAxis z(m_z, &Vector::z);
    if (std::min({x.steps.count, y.steps.count, z.steps.count}) < 2) return;

    constexpr Graphics::CRGBColor kLineColor{225, 225, 225};
    const Vector origin{m_x.GetNormalizedDefault(false), m_y.GetNormalizedDefault(false),
                        m_z.GetNormalizedDefault(false)};
    const CScopedPrimitives lines(GL_LINES);
    EmitColor(kLineColor, GetOpacity());
    x.EmitCrosses(origin, y, z);
    y.EmitCrosses(origin, x, z);
    z.EmitCrosses(origin, y, x);
}

}  // namespace Quarn::DataModel::GUIWidgets
