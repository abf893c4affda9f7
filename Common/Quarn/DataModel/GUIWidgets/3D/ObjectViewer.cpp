#include "Quarn/DataModel/GUIWidgets/3D/ObjectViewer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "Quarn/System/Win32.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

/// The living views of the calling thread, which owns their windows. [each thread its own]
thread_local std::vector<const CGUI3DObjectViewer*> t_views;

}  // namespace

CGUI3DObjectViewer::CGUI3DObjectViewer(std::unique_ptr<GUI::I3DObject> root)
    : m_root(std::move(root)), m_rootListener(m_root->GetEventProvider(), [this] { Invalidate(); }) {
    t_views.push_back(this);
}

CGUI3DObjectViewer::~CGUI3DObjectViewer() { std::erase(t_views, this); }

bool CGUI3DObjectViewer::IsShownIn(HWND window) const {
    const HWND handle = GetHandle();
    return handle && IsWindowVisible(handle) && GetAncestor(handle, GA_ROOT) == window;
}

void CGUI3DObjectViewer::DrawScene() {
    if (!m_root->IsVisible()) return;
    const HWND window = GetAncestor(GetHandle(), GA_ROOT);
    std::vector<GUI::C3DFrameCost> wanted;
    std::size_t views = 0;
    for (const CGUI3DObjectViewer* view : t_views) {
        if (view->m_root->IsVisible() && (view == this || view->IsShownIn(window))) {
            view->m_root->CollectWanted(wanted);
            ++views;
        }
    }
    GUI::C3DFramePoints frame(wanted, views);
    // Only once the frame has shared the rest does a curve know how finely it draws, and so what its band fills.
    std::vector<std::uint64_t> bands;
    for (const CGUI3DObjectViewer* view : t_views) {
        if (view->m_root->IsVisible() && (view == this || view->IsShownIn(window))) {
            frame.StartView();
            view->m_root->CollectBands(bands, view->GetSceneProjection());
        }
    }
    // Surfaces are granted first, whole or not at all, and the bands, which can be drawn more coarsely, share the rest.
    frame.ShareSurfaces();
    frame.ShareBands(bands);
    m_root->Render();
    m_lastFramePoints = frame.GetDrawn();
    m_lastFrameEvaluations = frame.GetEvaluated();
    m_lastFrameBands = frame.GetBandsCost();
    m_lastFrameSurfaces = frame.GetSurfacesCost();
    m_lastFrameSurfacesLeftOut = frame.GetSurfacesLeftOut();
    if (m_lastFrameSurfacesLeftOut > 0) ReportLeftOut();
}

void CGUI3DObjectViewer::ReportLeftOut() {
    // The 3D layers keep no log of their own; the system's debug log says it once a view, as the toolkit does.
    if (!std::exchange(m_hasReportedLeftOut, true)) OutputDebugStringA(kLeftOutReport);
}

}  // namespace Quarn::DataModel::GUIWidgets
