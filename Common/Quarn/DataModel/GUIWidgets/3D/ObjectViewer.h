#pragma once

#include <memory>

#include "Quarn/GUI/OpenGL/Object3D.h"
#include "Quarn/GUI/OpenGL/OpenGLWidget.h"

namespace Quarn::DataModel::GUIWidgets {

/// Shows a tree of 3D objects, and repaints whenever that changes.
///
/// The views of one window share the points, the evaluations and the bands' cost of its frame, as the nodes of one
/// view do: each view draws its nodes with the share that the nodes of all the window's shown views leave them, so that
/// a skin of many views costs a frame no more than one view does. [the window's thread]
class CGUI3DObjectViewer : public GUI::COpenGLWidget {
public:
    /// `root` must not be null.
    explicit CGUI3DObjectViewer(std::unique_ptr<GUI::I3DObject> root);
    CGUI3DObjectViewer(const CGUI3DObjectViewer&) = delete;
    CGUI3DObjectViewer& operator=(const CGUI3DObjectViewer&) = delete;
    ~CGUI3DObjectViewer() override;

    GUI::I3DObject& GetRoot() { return *m_root; }
    /// The points of this view's last frame. The views of a window draw at most `GUI::C3DFramePoints::kMaxPoints`
    /// together.
    std::uint64_t GetLastFramePoints() const { return m_lastFramePoints; }
    /// The values that this view's last frame read of its model. The views of a window read at most
    /// `GUI::C3DFramePoints::kMaxEvaluations` together.
    std::uint64_t GetLastFrameEvaluations() const { return m_lastFrameEvaluations; }
    /// What the bands and the lines of this view's curves cost its last frame, as a frame of all the window's views
    /// counts them. The views of a window spend at most what the points of their frame leave of
    /// `GUI::C3DFramePoints::kMaxFrameCost` together.
    std::uint64_t GetLastFrameBands() const { return m_lastFrameBands; }
    /// What filling this view's surfaces cost its last frame, and how many of them it left out. Surfaces share what
    /// the points leave of `GUI::C3DFramePoints::kMaxFrameCost` before the bands do.
    std::uint64_t GetLastFrameSurfaces() const { return m_lastFrameSurfaces; }
    std::uint64_t GetLastFrameSurfacesLeftOut() const { return m_lastFrameSurfacesLeftOut; }
    /// Whether the view has said in the system's debug log that it left surfaces out, which it says once.
    bool HasReportedLeftOut() const { return m_hasReportedLeftOut; }

    static constexpr const char* kLeftOutReport =
        "A 3D view left out surfaces that the frame of its window had no room for; it says so once.\n";

protected:
    void DrawScene() override;

private:
    /// Whether the view is shown, in that top-level window.
    bool IsShownIn(HWND window) const;
    void ReportLeftOut();

    std::unique_ptr<GUI::I3DObject> m_root;
    std::uint64_t m_lastFramePoints = 0;
    std::uint64_t m_lastFrameEvaluations = 0;
    std::uint64_t m_lastFrameBands = 0;
    std::uint64_t m_lastFrameSurfaces = 0;
    std::uint64_t m_lastFrameSurfacesLeftOut = 0;
    bool m_hasReportedLeftOut = false;
    Core::CScopedListener m_rootListener;
};

}  // namespace Quarn::DataModel::GUIWidgets
