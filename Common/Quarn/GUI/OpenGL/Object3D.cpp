/*
 * Shares out what one frame may spend among the nodes of a 3D scene, and implements the tree of
 * nodes that spends it. The frame in force is a thread-local pointer, which the constructor sets
 * and the destructor puts back, so nodes reach it through static calls without being handed it.
 * Wants are gathered down the tree first, and points, evaluations and segments are shared at
 * construction. Surfaces come next and bands last, since each stage takes what the one before
 * left. Changes travel the other way, from child to parent, through the change events.
 */
#include "Quarn/GUI/OpenGL/Object3D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Quarn/GUI/OpenGL/GL.h"

namespace Quarn::GUI {
namespace {

thread_local C3DFramePoints* t_frame = nullptr;
thread_local std::uint64_t t_frames = 0;

/// The most that each node may spend so that, with the nodes that want less spending all they want, the total stays
/// within `total`.
std::uint64_t FindShare(std::vector<std::uint64_t> wanted, std::uint64_t total) {
    // In ascending order, the first node that wants more than an even share of the rest proves
    // that all after it do too.
    std::ranges::sort(wanted);
    std::uint64_t left = total;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        const std::uint64_t others = wanted.size() - i;
        // With 10, 50 and 100 wanted of 120, the first two fit their even shares of 40 and 55,
        // which leaves 60 for the last: the limit is 60 and the total 120. The division rounds
        // down, so the sum cannot pass the total.
        if (wanted[i] > left / others) return left / others;
        left -= wanted[i];
    }
    // All wants fit together, so a limit of the whole total holds back none of them.
    return total;
}

// Leaves `bands` at 0, so a node is granted no bands in a frame until `ShareBands` has run.
C3DFrameCost FindShares(const std::vector<C3DFrameCost>& wanted) {
    std::vector<std::uint64_t> points;
    std::vector<std::uint64_t> evaluations;
    std::vector<std::uint64_t> segments;
    for (const C3DFrameCost& node : wanted) {
        points.push_back(node.points);
        evaluations.push_back(node.evaluations);
        segments.push_back(node.segments);
    }
    return {FindShare(std::move(points), C3DFramePoints::kMaxPoints),
            FindShare(std::move(evaluations), C3DFramePoints::kMaxEvaluations),
            FindShare(std::move(segments), C3DFramePoints::kMaxSegments)};
}

}  // namespace

// Four views give a factor of 1 + 0.7 * 3 / 4 = 1.525. Serials start at 1, which keeps 0 free to
// mean that there is no frame.
C3DFramePoints::C3DFramePoints(const std::vector<C3DFrameCost>& wanted, std::size_t views)
    : m_share(FindShares(wanted)),
      m_bandsFactor(views > 1 ? 1 + kManyViewsCost * static_cast<double>(views - 1) / static_cast<double>(views) : 1),
      m_outer(std::exchange(t_frame, this)),
      m_serial(++t_frames) {
    for (const C3DFrameCost& node : wanted) m_grantedPoints += std::min(node.points, m_share.points);
    // The unsigned subtractions from `kMaxFrameCost` rely on this bound: the points can take two
    // thirds of it at most.
    m_grantedPoints = std::min(m_grantedPoints, kMaxPoints);
}

void C3DFramePoints::ShareBands(const std::vector<std::uint64_t>& wanted) {
    // The points of all surfaces are given back and the granted surfaces charged with their points
    // included, so none is paid for twice. This needs `ShareSurfaces` to have run before, if there
    // are surfaces.
    m_share.bands =
        FindShare(wanted, kMaxFrameCost - m_grantedPoints * kPointCost + m_surfacesPoints - m_grantedSurfaces);
}

void C3DFramePoints::StartView() {
    ++m_views;
    m_viewSurfaces = 0;
}

std::size_t C3DFramePoints::WantSurface(std::uint64_t cost, std::uint64_t points) {
    if (!t_frame) return 0;
    t_frame->m_surfaces.push_back({t_frame->m_views, t_frame->m_viewSurfaces++, cost, points});
    return t_frame->m_surfaces.size() - 1;
}

void C3DFramePoints::ShareSurfaces() {
    std::vector<std::size_t> order(m_surfaces.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // By rank first, then by view: if view 1 has surfaces A and B and view 2 has C, the order is
    // A, C, B.
    std::ranges::stable_sort(order, [this](std::size_t a, std::size_t b) {
        return std::pair{m_surfaces[a].rank, m_surfaces[a].view} < std::pair{m_surfaces[b].rank, m_surfaces[b].view};
    });
    // A surface draws no more points than its share, which the frame has granted; all come back to be shared again.
    m_surfacesPoints = 0;
    for (const SSurface& surface : m_surfaces) m_surfacesPoints += surface.points * kPointCost;
    std::uint64_t left = kMaxFrameCost - m_grantedPoints * kPointCost + m_surfacesPoints;
    m_grantedSurfaces = 0;
    for (const std::size_t index : order) {
        SSurface& surface = m_surfaces[index];
        const std::uint64_t cost = surface.cost + surface.points * kPointCost;
        surface.allowed = cost <= left;
        // Goes on instead of stopping, since a cheaper surface further on may still fit.
        if (!surface.allowed) continue;
        left -= cost;
        m_grantedSurfaces += cost;
    }
}

bool C3DFramePoints::AllowSurface(std::size_t place) {
    return !t_frame || place >= t_frame->m_surfaces.size() || t_frame->m_surfaces[place].allowed;
}

void C3DFramePoints::CountSurface(std::uint64_t cost) {
    if (t_frame) t_frame->m_surfacesSpent += cost;
}

void C3DFramePoints::CountSurfaceLeftOut() {
    if (t_frame) ++t_frame->m_surfacesLeftOut;
}

double C3DFramePoints::GetBandsFactor() { return t_frame ? t_frame->m_bandsFactor : 1; }

std::uint64_t C3DFramePoints::ScaleBands(double cost) {
    const double scaled = cost * GetBandsFactor();
    constexpr double kMost = 1e18;
    // A double beyond the integer's range must not be converted, so huge costs end at the cap, as
    // does NaN, which fails the comparison. Rounding up makes 100 in four views count 153.
    return scaled < kMost ? static_cast<std::uint64_t>(std::ceil(scaled)) : static_cast<std::uint64_t>(kMost);
}

std::uint64_t C3DFramePoints::GetCurrentSerial() { return t_frame ? t_frame->m_serial : 0; }

C3DFramePoints::~C3DFramePoints() { t_frame = m_outer; }

// Deducts nothing: the share is a fixed limit for each node, so the answer does not depend on the
// order in which nodes ask. The `Count` functions only record.
C3DFrameCost C3DFramePoints::Allow(const C3DFrameCost& wanted) {
    const C3DFrameCost share =
        t_frame ? t_frame->m_share : C3DFrameCost{kMaxPoints, kMaxEvaluations, kMaxSegments, kMaxFrameCost};
    return {std::min(wanted.points, share.points), std::min(wanted.evaluations, share.evaluations),
            std::min(wanted.segments, share.segments), std::min(wanted.bands, share.bands)};
}

void C3DFramePoints::Count(std::uint64_t points) {
    if (t_frame) t_frame->m_spent.points += points;
}

void C3DFramePoints::CountEvaluations(std::uint64_t evaluations) {
    if (t_frame) t_frame->m_spent.evaluations += evaluations;
}

void C3DFramePoints::CountBands(std::uint64_t cost) {
    if (t_frame) t_frame->m_spent.bands += cost;
}

void C3DObjectBase::SetVisible(bool visible) {
    // Notifies directly, because `OnChildChanged` would swallow the event of a node that has just
    // been hidden.
    if (std::exchange(m_visible, visible) != visible) m_changed.Notify();
}

void C3DObjectBase::SetPosition(const VMath::Vector3<float>& position) {
    m_position = position;
    m_changed.Notify();
}

void C3DObjectBase::AddChild(Core::TOwnership<I3DObject> child) {
    // Fetched before the move: the braces below are evaluated from left to right, so `child` has
    // already been moved from when the listener is made.
    Core::IEventProvider& childChanged = child->GetEventProvider();
    m_children.push_back({std::move(child), {childChanged, [this] { OnChildChanged(); }}});
    m_changed.Notify();
}

void C3DObjectBase::RemoveChild(const I3DObject& child) {
    // Matches by address. An owned child dies here, so the caller's reference may dangle
    // afterwards.
    std::erase_if(m_children, [&child](const SChild& entry) { return entry.node.Get() == &child; });
    m_changed.Notify();
}

void C3DObjectBase::Follow(Core::IEventProvider& event) {
    m_listeners.emplace_back(event, [this] { OnChildChanged(); });
}

void C3DObjectBase::OnChildChanged() {
    // Changes below a hidden node stop here; showing it again fires an event of its own.
    if (m_visible) m_changed.Notify();
}

void C3DObjectBase::CollectWanted(std::vector<C3DFrameCost>& wanted) const {
    wanted.push_back(CountWanted());
    for (const SChild& child : m_children) {
        if (child.node->IsVisible()) child.node->CollectWanted(wanted);
    }
}

void C3DObjectBase::CollectBands(std::vector<std::uint64_t>& wanted, const C3DViewProjection& view) const {
    // Adds up the positions on the way down, as the nested `glTranslatef` calls of `Render` do;
    // the two must agree for the bands to be measured where they are drawn.
    const C3DViewProjection placed = view.Translated(m_position);
    wanted.push_back(CountBands(placed));
    for (const SChild& child : m_children) {
        if (child.node->IsVisible()) child.node->CollectBands(wanted, placed);
    }
}

void C3DObjectBase::Render() {
    // Children are drawn before this scope ends, so their positions add to this node's, and its
    // siblings start from the parent's matrix again.
    const CScopedMatrix matrix;
    glTranslatef(m_position.x, m_position.y, m_position.z);
    DrawContent();
    for (const SChild& child : m_children) {
        if (child.node->IsVisible()) child.node->Render();
    }
}

}  // namespace Quarn::GUI
