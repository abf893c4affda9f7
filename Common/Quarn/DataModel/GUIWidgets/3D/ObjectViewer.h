#pragma once

#include <memory>

#include "Quarn/GUI/OpenGL/Object3D.h"
#include "Quarn/GUI/OpenGL/OpenGLWidget.h"

namespace Quarn::DataModel::GUIWidgets {

/// Shows a tree of 3D objects, and repaints whenever that changes.
class CGUI3DObjectViewer : public GUI::COpenGLWidget {
public:
    /// `root` must not be null.
    explicit CGUI3DObjectViewer(std::unique_ptr<GUI::I3DObject> root)
        : m_root(std::move(root)), m_rootListener(m_root->GetEventProvider(), [this] { Invalidate(); }) {}

    GUI::I3DObject& GetRoot() { return *m_root; }
    /// The points of the last frame, at most `GUI::C3DFramePoints::kMaxPoints`.
    std::uint64_t GetLastFramePoints() const { return m_lastFramePoints; }

protected:
    void DrawScene() override {
        if (!m_root->IsVisible()) return;
        std::vector<std::uint64_t> wanted;
        m_root->CollectWantedPoints(wanted);
        const GUI::C3DFramePoints frame(std::move(wanted));
        m_root->Render();
        m_lastFramePoints = frame.GetDrawn();
    }

private:
    std::unique_ptr<GUI::I3DObject> m_root;
    std::uint64_t m_lastFramePoints = 0;
    Core::CScopedListener m_rootListener;
};

}  // namespace Quarn::DataModel::GUIWidgets
