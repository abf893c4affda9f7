#pragma once

#include <numbers>
#include <optional>

#include "Quarn/Core/Capture.h"
#include "Quarn/GUI/OpenGL/OpenGLWidgetBase.h"
#include "Quarn/GUI/OpenGL/Vector3.h"
#include "Quarn/GUI/OpenGL/ViewProjection.h"

namespace Quarn::GUI {

/// A scene in perspective that the user can move: a drag turns it like a trackball, a drag with Control or with both
/// buttons pans it, the wheel brings it nearer, and the right button resets the view.
///
/// The scene is scaled, then turned, then translated. Rotations are in degrees. A setter repaints and notifies only on
/// a change.
class COpenGLWidget : public COpenGLWidgetBase {
public:
    using Vector = VMath::Vector3<float>;

    void SetTranslationX(float x) { Change(m_translation.x, x); }
    void SetTranslationY(float y) { Change(m_translation.y, y); }
    void SetTranslationZ(float z) { Change(m_translation.z, z); }
    float GetTranslationX() const { return m_translation.x.value; }
    float GetTranslationY() const { return m_translation.y.value; }
    float GetTranslationZ() const { return m_translation.z.value; }
    Core::IEventProvider& GetTranslationXEvent() const { return m_translation.x.changed; }
    Core::IEventProvider& GetTranslationYEvent() const { return m_translation.y.changed; }
    Core::IEventProvider& GetTranslationZEvent() const { return m_translation.z.changed; }

    void SetRotationX(float degrees) { Change(m_rotation.x, ToRadians(degrees)); }
    void SetRotationY(float degrees) { Change(m_rotation.y, ToRadians(degrees)); }
    void SetRotationZ(float degrees) { Change(m_rotation.z, ToRadians(degrees)); }
    float GetRotationX() const { return ToDegrees(m_rotation.x.value); }
    float GetRotationY() const { return ToDegrees(m_rotation.y.value); }
    float GetRotationZ() const { return ToDegrees(m_rotation.z.value); }
    Core::IEventProvider& GetRotationXEvent() const { return m_rotation.x.changed; }
    Core::IEventProvider& GetRotationYEvent() const { return m_rotation.y.changed; }
    Core::IEventProvider& GetRotationZEvent() const { return m_rotation.z.changed; }

    void SetScaleX(float x) { Change(m_scale.x, x); }
    void SetScaleY(float y) { Change(m_scale.y, y); }
    void SetScaleZ(float z) { Change(m_scale.z, z); }
    float GetScaleX() const { return m_scale.x.value; }
    float GetScaleY() const { return m_scale.y.value; }
    float GetScaleZ() const { return m_scale.z.value; }

    /// These take effect with the next `ResetView`.
    void SetDefaultTranslation(const Vector& translation) { m_defaultTranslation = translation; }
    void SetDefaultRotation(const Vector& degrees);
    /// Fires all six events, whatever has changed.
    void ResetView();

    /// Where the scene's points fall in the view's pixels, as its next frame will draw them.
    C3DViewProjection GetSceneProjection() const;

    /// Held while the mouse changes the view.
    const Core::IConstCapture& GetMouseCapture() const { return m_capture; }
    IMouseTarget& GetMouseTarget() override { return m_mouseTarget; }

protected:
    /// With the view on the model-view matrix. Here, a pyramid and a cube to test a driver with.
    virtual void DrawScene();

    void InitializeGL() override;
    void PaintGL() override;

private:
    struct CComponent {
        float value = 0;
        mutable Core::CEventProvider changed{};
    };
    struct CTriple {
        Vector Get() const { return {x.value, y.value, z.value}; }
        void Store(const Vector& values);
        void Notify() const;

        CComponent x;
        CComponent y;
        CComponent z;
    };

    class CMouseTarget : public GUI::CMouseTarget {
    public:
        explicit CMouseTarget(COpenGLWidget& view) : m_view(view) {}

        void OnLeftButtonDown(const IMouseEvent& event) override;
        void OnLeftButtonUp(const IMouseEvent& event) override;
        void OnRightButtonDown(const IMouseEvent& event) override;
        void OnMouseWheel(const IMouseWheelEvent& event) override;
        void OnMouseDrag(const IMouseEvent& event) override;

    private:
        void ReleaseUnlessDragging();

        COpenGLWidget& m_view;
        std::optional<C2DPoint> m_lastPoint;  // while dragging
    };
    class CProjection;

    static float ToRadians(float degrees) { return static_cast<float>(degrees * (std::numbers::pi / 180)); }
    static float ToDegrees(float radians) { return static_cast<float>(radians * (180 * std::numbers::inv_pi)); }

    void Change(CComponent& component, float value);
    void Drag(const C2DPoint& from, const C2DPoint& to, bool pans);
    void Pan(const CProjection& projection, const C2DPoint& from, const C2DPoint& to);
    void Turn(const CProjection& projection, const C2DPoint& from, const C2DPoint& to);

    CTriple m_translation;
    CTriple m_rotation;  // in radians, like its default
    CTriple m_scale{{1}, {1}, {1}};
    Vector m_defaultTranslation;
    Vector m_defaultRotation;
    Core::CCapture m_capture;
    CMouseTarget m_mouseTarget{*this};
};

}  // namespace Quarn::GUI
