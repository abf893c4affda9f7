/*
 * Shows a 3D scene through fixed-function OpenGL and lets the mouse turn, pan and zoom it. The
 * view is kept as a translation, a rotation in radians and a scale, from which each paint builds
 * the model-view matrix anew, while the projection stays as the initialisation set it. Mouse
 * events end in changes to these values, which schedule a repaint and then tell the listeners.
 * Dragging reads the projection back from the context, so it depends on the initialisation having
 * run.
 */
#include "Quarn/GUI/OpenGL/OpenGLWidget.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Quarn/GUI/OpenGL/GL.h"
#include "Quarn/GUI/OpenGL/Rotation.h"

// After the basic header.
#include <GL/glext.h>

namespace Quarn::GUI {
namespace {

using Vector = COpenGLWidget::Vector;

// The vertical angle, as `gluPerspective` takes it. `GetSceneProjection` uses this and the two
// planes as well, so that both projections stay alike.
constexpr double kFieldOfView = 45;  // degrees
constexpr double kNearPlane = 0.1;
constexpr double kFarPlane = 100;
constexpr float kWheelStep = 0.3f;
constexpr float kFineWheelStep = 0.03f;
constexpr float kFarthestWheelZ = -10;

/// All zeros for a vector too short to have a direction.
Vector GetDirection(const Vector& vector) {
    constexpr float kShortest = 4.37114e-5f;
    const float length = vector.GetLength();
    return length > kShortest ? vector * (1 / length) : Vector{};
}

/// The point under the mouse of a unit sphere around `center` that is as large as the view; beside it, of its rim.
Vector MapToSphere(const Core::C2DFloatPoint& center, const C2DPoint& point, const C2DSize& size) {
    // Maps the view to -1 to 1: with a width of 201 and the centre at 100, pixel 200 gives 100 * 2
    // / 200 = 1. A size of 1 would divide by zero, which `Drag` rules out. The sign of y turns
    // because window rows count downwards.
    const float x = (static_cast<float>(point.x) - center.x) * 2 / static_cast<float>(size.width - 1);
    const float y = (static_cast<float>(point.y) - center.y) * -2 / static_cast<float>(size.height - 1);
    // (0.6, 0) lies on the sphere and gets z = 0.8; (2, 0) lies beside it, gets z = 0 and is
    // shortened to (1, 0, 0).
    return GetDirection({x, y, std::sqrt(std::max(1 - x * x - y * y, 0.0f))});
}

void DrawTestPyramid(float x) {
    constexpr float kCorners[4][2] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
    const CScopedPrimitives triangles(GL_TRIANGLES);
    for (int side = 0; side < 4; ++side) {
        glColor3f(1, 0, 0);
        glVertex3f(x, 1, 0);
        for (const int corner : {side, (side + 1) % 4}) {
            // The colour goes by the corner's parity, so neighbouring sides agree on the corner
            // that they share.
            corner % 2 == 0 ? glColor3f(0, 1, 0) : glColor3f(0, 0, 1);
            glVertex3f(x + kCorners[corner][0], -1, kCorners[corner][1]);
        }
    }
}

void DrawTestCube(float x) {
    constexpr struct {
        Vector color;
        Vector corners[4];
    } kFaces[] = {{{0, 1, 0}, {{1, 1, -1}, {-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}}},
                  {{1, 0.5f, 0}, {{1, -1, 1}, {-1, -1, 1}, {-1, -1, -1}, {1, -1, -1}}},
                  {{1, 0, 0}, {{1, 1, 1}, {-1, 1, 1}, {-1, -1, 1}, {1, -1, 1}}},
                  {{1, 1, 0}, {{1, -1, -1}, {-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}}},
                  {{0, 0, 1}, {{-1, 1, 1}, {-1, 1, -1}, {-1, -1, -1}, {-1, -1, 1}}},
                  {{1, 0, 1}, {{1, 1, -1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}}}};
    const CScopedPrimitives quads(GL_QUADS);
    for (const auto& [color, corners] : kFaces) {
        glColor3f(color.x, color.y, color.z);
        for (const Vector& corner : corners) glVertex3f(x + corner.x, corner.y, corner.z);
    }
}

}  // namespace

/// Between the window and the space in front of the camera, as the context that was current at construction has it.
/// OpenGL counts the window's rows from the bottom.
class COpenGLWidget::CProjection {
public:
    // Copies the state, so that the object can still be used once the context is no longer
    // current.
    CProjection() {
        glGetIntegerv(GL_VIEWPORT, m_viewport);
        glGetDoublev(GL_PROJECTION_MATRIX, m_projection);
    }

    /// (0, 0) for a point in the plane of the camera.
    Core::C2DFloatPoint Project(const Vector& point) const {
        VMath::Vector3<double> result;
        // The model-view matrix is the identity because the point is already in camera space.
        gluProject(point.x, point.y, point.z, kIdentity, m_projection, m_viewport, &result.x, &result.y, &result.z);
        return {static_cast<float>(result.x), static_cast<float>(result.y)};
    }

    /// Where the line of sight through a point of the window meets the plane at `z`.
    Vector UnprojectToPlane(const C2DPoint& point, float z) const {
        // Depths 0 and 1 are the near and the far plane, which give two points on the line of
        // sight.
        const auto front = Unproject(point, 0);
        const auto back = Unproject(point, 1);
        // Also the case when `gluUnProject` fails and leaves both alike; `Pan` then gets the same
        // point twice and moves nothing.
        if (front.z == back.z) return {0, 0, z};
        // The share of the way from front to back: for z = -5 between -0.1 and -100 it is 4.9 /
        // 99.9, about 0.049.
        const double t = (front.z - z) / (front.z - back.z);
        return {static_cast<float>(std::lerp(front.x, back.x, t)), static_cast<float>(std::lerp(front.y, back.y, t)),
                z};
    }

private:
    static constexpr GLdouble kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    VMath::Vector3<double> Unproject(const C2DPoint& point, double depth) const {
        VMath::Vector3<double> result;
        gluUnProject(point.x, point.y, depth, kIdentity, m_projection, m_viewport, &result.x, &result.y, &result.z);
        return result;
    }

    GLint m_viewport[4] = {};
    GLdouble m_projection[16] = {};
};

// Tells no listener, so that a caller can put all values in place first and call `Notify`
// afterwards.
void COpenGLWidget::CTriple::Store(const Vector& values) {
    x.value = values.x;
    y.value = values.y;
    z.value = values.z;
}

// Fires for all three components, whether or not their values differ from before.
void COpenGLWidget::CTriple::Notify() const {
    for (const CComponent* component : {&x, &y, &z}) component->changed.Notify();
}

void COpenGLWidget::Change(CComponent& component, float value) {
    // An unchanged value ends here, so a listener that writes the same value back starts no
    // endless round.
    if (std::exchange(component.value, value) == value) return;
    Invalidate();
    component.changed.Notify();
}

void COpenGLWidget::SetDefaultRotation(const Vector& degrees) {
    // Takes effect at the next `ResetView`; the present rotation stays.
    m_defaultRotation = {ToRadians(degrees.x), ToRadians(degrees.y), ToRadians(degrees.z)};
}

// Stores both triples before the first event, so no listener sees a half-reset view. The scale
// keeps its value.
void COpenGLWidget::ResetView() {
    m_translation.Store(m_defaultTranslation);
    m_rotation.Store(m_defaultRotation);
    Invalidate();
    m_translation.Notify();
    m_rotation.Notify();
}

void COpenGLWidget::InitializeGL() {
    const C2DSize size = GetClientSize();
    glViewport(0, 0, size.width, size.height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    // A height of 0 counts as 1 to avoid dividing by zero.
    const float aspect = static_cast<float>(size.width) / static_cast<float>(std::max(size.height, 1));
    gluPerspective(kFieldOfView, aspect, kNearPlane, kFarPlane);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();

    glClearDepth(1);
    // Lets what is drawn later at the same depth replace what is there, which the default
    // `GL_LESS` would reject.
    glDepthFunc(GL_LEQUAL);
    glClearColor(0, 0, 0, 0);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glShadeModel(GL_SMOOTH);
    // Smoothing of points, lines and polygons writes the coverage into alpha, so it shows only
    // together with blending and the blend function above.
    for (const GLenum feature :
         {GL_DEPTH_TEST, GL_BLEND, GL_LINE_SMOOTH, GL_POINT_SMOOTH, GL_POLYGON_SMOOTH, GL_MULTISAMPLE}) {
        glEnable(feature);
    }
    for (const GLenum hint :
         {GL_PERSPECTIVE_CORRECTION_HINT, GL_LINE_SMOOTH_HINT, GL_POINT_SMOOTH_HINT, GL_POLYGON_SMOOTH_HINT}) {
        glHint(hint, GL_NICEST);
    }
}

void COpenGLWidget::PaintGL() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glMatrixMode(GL_MODELVIEW);
    const CScopedMatrix matrix;
    glLoadIdentity();
    // OpenGL multiplies each new matrix on the right, so a vertex meets these calls in reverse: it
    // is scaled along the scene's own axes, then turned, then moved away from the camera.
    glTranslatef(GetTranslationX(), GetTranslationY(), GetTranslationZ());
    glMultMatrixf(VMath::RotationMatrix(m_rotation.Get()).data());
    glScalef(GetScaleX(), GetScaleY(), GetScaleZ());
    DrawScene();
}

// Works without a context, by repeating in doubles what OpenGL is told elsewhere. A change to the
// perspective or to the order of the transformations must be made here too. Matrices are stored by
// columns, so an element is at `column * 4 + row`.
C3DViewProjection COpenGLWidget::GetSceneProjection() const {
    // As `InitializeGL` and `PaintGL` make them: the perspective, then the translation, the turn and the scale.
    const C2DSize size = GetClientSize();
    const double aspect = static_cast<float>(size.width) / static_cast<float>(std::max(size.height, 1));
    // The cotangent of half the angle, about 2.414; a view of 200 x 100 has aspect 2 and so gets
    // 1.207 across.
    const double focal = 1 / std::tan(kFieldOfView / 2 * std::numbers::pi / 180);
    C3DViewProjection::Matrix projection{};
    projection[0] = focal / aspect;
    projection[5] = focal;
    // Together with elements 11 and 14 this maps the near plane to -1 and the far one to 1: at z =
    // -0.1 it gives 0.1002 - 0.2002 = -0.1, divided by w = 0.1.
    projection[10] = (kFarPlane + kNearPlane) / (kNearPlane - kFarPlane);
    projection[11] = -1;
    projection[14] = 2 * kFarPlane * kNearPlane / (kNearPlane - kFarPlane);
    C3DViewProjection::Matrix modelView{};
    const VMath::Matrix4 rotation = VMath::RotationMatrix(m_rotation.Get());
    const float scale[3] = {GetScaleX(), GetScaleY(), GetScaleZ()};
    // Scaling before the turn multiplies each column of the rotation by the factor of its axis;
    // the translation, applied last, goes into the fourth column unscaled.
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 4; ++row)
            modelView[column * 4 + row] = double{rotation[column * 4 + row]} * scale[column];
    }
    modelView[12] = GetTranslationX();
    modelView[13] = GetTranslationY();
    modelView[14] = GetTranslationZ();
    modelView[15] = 1;
    C3DViewProjection::Matrix product{};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            // Projection times model-view, in that order, since the vertex stands on the right.
            for (int k = 0; k < 4; ++k)
                product[column * 4 + row] += projection[k * 4 + row] * modelView[column * 4 + k];
        }
    }
    return {product, size.width, size.height};
}

void COpenGLWidget::DrawScene() {
    // Each shape reaches 1 to either side of its x, so they span -2.5 to -0.5 and 0.5 to 2.5 and
    // do not touch.
    DrawTestPyramid(-1.5f);
    DrawTestCube(1.5f);
}

void COpenGLWidget::Drag(const C2DPoint& from, const C2DPoint& to, bool pans) {
    if (GetSize().width <= 1 || GetSize().height <= 1) return;
    // Stays empty if `WithContext` does not run the function, and the drag then does nothing.
    std::optional<CProjection> projection;
    WithContext([&] { projection.emplace(); });
    if (projection) pans ? Pan(*projection, from, to) : Turn(*projection, from, to);
}

void COpenGLWidget::Pan(const CProjection& projection, const C2DPoint& from, const C2DPoint& to) {
    // Both points are taken in the plane of the scene's origin, so that the origin keeps up with
    // the pointer at whatever distance it lies.
    const Vector start = projection.UnprojectToPlane(from, GetTranslationZ());
    const Vector end = projection.UnprojectToPlane(to, GetTranslationZ());
    SetTranslationX(GetTranslationX() + (end.x - start.x));
    // Subtracted because mouse rows count downwards and OpenGL's upwards: a drag down yields an
    // `end.y` above `start.y`, yet must lower the scene.
    SetTranslationY(GetTranslationY() - (end.y - start.y));
}

void COpenGLWidget::Turn(const CProjection& projection, const C2DPoint& from, const C2DPoint& to) {
    const C2DSize size = GetSize();
    Core::C2DFloatPoint center = projection.Project(m_translation.Get());
    // `Project` counts from the bottom, the mouse points from the top.
    center.y = static_cast<float>(size.height) - center.y;
    const Vector start = MapToSphere(center, from, size);
    const Vector end = MapToSphere(center, to, size);
    // Perpendicular to both directions, hence the axis that carries `start` to `end`. From (0, 0,
    // 1) to (0.6, 0, 0.8) it is the y axis, and the angle is acos 0.8, about 36.9 degrees.
    const Vector axis = GetDirection(start.Cross(end));
    // The directions coincide, as when the pointer has not moved, so there is no axis to turn
    // about.
    if (axis == Vector{}) return;

    // The turn is about an axis of the window, so it goes in front of the scene's present orientation.
    VMath::Matrix4 orientation = VMath::RotationMatrix(m_rotation.Get());
    // Uses the model-view stack only to multiply two matrices; the scope restores it. If the
    // function is not run, `orientation` keeps its present value.
    WithContext([&] {
        glMatrixMode(GL_MODELVIEW);
        const CScopedMatrix matrix;
        glLoadIdentity();
        // Rounding can push the product of two unit vectors just past 1, where `acos` would give
        // NaN.
        glRotatef(ToDegrees(std::acos(std::clamp(start.Dot(end), -1.0f, 1.0f))), axis.x, axis.y, axis.z);
        glMultMatrixf(orientation.data());
        glGetFloatv(GL_MODELVIEW_MATRIX, orientation.data());
    });
    m_rotation.Store(VMath::EulerAnglesFromMatrix(orientation));
    Invalidate();
    m_rotation.Notify();
}

void COpenGLWidget::CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
    // A set `m_lastPoint` marks a drag under way, during which the capture must be kept.
    m_lastPoint = event.GetPosition();
    m_view.m_capture.Capture();
}

void COpenGLWidget::CMouseTarget::OnLeftButtonUp(const IMouseEvent&) {
    m_lastPoint.reset();
    m_view.m_capture.Release();
}

void COpenGLWidget::CMouseTarget::OnRightButtonDown(const IMouseEvent&) {
    m_view.m_capture.Capture();
    m_view.ResetView();
    ReleaseUnlessDragging();
}

void COpenGLWidget::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    m_view.m_capture.Capture();
    const float step = event.IsModifierDown(EModifier::Shift) ? kFineWheelStep : kWheelStep;
    // A positive delta moves the scene away: from -5, a delta of 1 leads to -5.3, or to -5.03 with
    // Shift.
    const float z = m_view.GetTranslationZ() - static_cast<float>(event.GetDelta()) * step;
    // Also pulls in a distance that was set by other means: from -20, the first turn of the wheel
    // leads to -10.
    m_view.SetTranslationZ(std::clamp(z, kFarthestWheelZ, 0.0f));
    ReleaseUnlessDragging();
}

void COpenGLWidget::CMouseTarget::ReleaseUnlessDragging() {
    // A reset or a wheel turn in the middle of a left-button drag must not end the capture that
    // the drag relies on.
    if (!m_lastPoint) m_view.m_capture.Release();
}

void COpenGLWidget::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
    if (!m_lastPoint) return;
    const bool bothButtons = event.IsButtonDown(EMouseButton::Left) && event.IsButtonDown(EMouseButton::Right);
    const C2DPoint point = event.GetPosition();
    // Each event covers only the way since the last one, and the stored point moves along. Both
    // buttons or Control pan; otherwise the scene turns.
    m_view.Drag(std::exchange(*m_lastPoint, point), point, bothButtons || event.IsModifierDown(EModifier::Control));
}

}  // namespace Quarn::GUI
