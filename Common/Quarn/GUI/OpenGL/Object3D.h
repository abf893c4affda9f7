#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "Quarn/Core/Ownership.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/OpenGL/Vector3.h"

namespace Quarn::GUI {

/// What a node of a 3D scene costs a frame: the points that it draws, the values that it reads of its model to draw
/// them, and the segments of its curves. Each is bounded apart, since a model's values cost what their formulas cost,
/// and a segment what filling its band costs, and nothing of that shows in the points.
struct C3DFrameCost {
    std::uint64_t points = 0;
    std::uint64_t evaluations = 0;
    std::uint64_t segments = 0;
};

/// The points, the evaluations and the segments that one frame of a 3D view may spend, shared among its nodes: each
/// node that wants no more than an even share of what the others leave gets all it wants, and the others an even share,
/// which they draw more coarsely. A frame is the scope of one object, which the view makes around its drawing on its
/// window's thread; nodes drawn outside one are held to the whole allowance each. [GUI thread]
class C3DFramePoints {
public:
    /// Points of a frame, where a vertex costs more points the more pixels it makes the system fill. The largest scene
    /// that users write, a waterfall of the analyser's 241 bins over 256 rows with a grid and a curve, wants 264,270;
    /// this is twice that, so that only scenes well past what users write are drawn more coarsely. Without a graphics
    /// card, on a machine busy with other builds, sixteen views of 300 x 300 draw a frame of this many of surfaces
    /// whose values they kept in 85 to 105 ms.
    static constexpr std::uint64_t kMaxPoints = std::uint64_t{1} << 19;
    /// Values of its model that a frame may read. That waterfall reads 61,696 and its curve 2,048; the waterfall over
    /// 1,024 rows, drawn more coarsely, reads 246,784 so as to show the peaks between its corners. Reading this many of
    /// a surface like 0.5 + 0.5 sin (9 x + 23 y^2) adds 20 to 25 ms to the frame above; a surface reads them only in
    /// the frame after it changed.
    static constexpr std::uint64_t kMaxEvaluations = std::uint64_t{1} << 18;
    /// Segments of curves that a frame may draw. Each fills a translucent band down to its base, which takes the
    /// system several microseconds whatever the points of the segment, so that a frame of the allowed points of curves
    /// in sixteen views took 0.18 to 0.21 s on an idle machine. The most that users draw, four curves of 2,048
    /// positions in a view, take 8,188; this is twice that.
    static constexpr std::uint64_t kMaxSegments = std::uint64_t{1} << 14;

    /// What each node wants, in the order the view will draw them.
    explicit C3DFramePoints(const std::vector<C3DFrameCost>& wanted);
    C3DFramePoints(const C3DFramePoints&) = delete;
    C3DFramePoints& operator=(const C3DFramePoints&) = delete;
    ~C3DFramePoints();

    /// How much of what it wants a node may spend in the current frame.
    static C3DFrameCost Allow(const C3DFrameCost& wanted);
    /// How many of the points it wants a node may draw in the current frame.
    static std::uint64_t Allow(std::uint64_t wanted) { return Allow({wanted, 0}).points; }
    /// Counts points as they are drawn in the current frame, if there is one.
    static void Count(std::uint64_t points);
    /// Counts the values that a node has read of its model in the current frame, if there is one.
    static void CountEvaluations(std::uint64_t evaluations);
    std::uint64_t GetDrawn() const { return m_spent.points; }
    std::uint64_t GetEvaluated() const { return m_spent.evaluations; }

private:
    C3DFrameCost m_share{kMaxPoints, kMaxEvaluations, kMaxSegments};
    C3DFrameCost m_spent;
    C3DFramePoints* m_outer;
};

/// A node of a 3D scene. [GUI thread]
class I3DObject {
public:
    /// A hidden node hides its children too.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    /// Of the node's own drawing, not of its children.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    /// Moves the node and its children within the parent.
    virtual void SetPosition(const VMath::Vector3<float>& position) = 0;
    /// Draws the node and then its visible children, with the current OpenGL context.
    virtual void Render() = 0;
    /// A borrowed child must be removed before it dies.
    virtual void AddChild(Core::TOwnership<I3DObject> child) = 0;
    /// Deletes the child if it is owned.
    virtual void RemoveChild(const I3DObject& child) = 0;
    /// Fires when the node or one below it may look different.
    virtual Core::IEventProvider& GetEventProvider() const = 0;
    /// Adds what the node and each of its visible children would spend to draw in full, one entry a node.
    virtual void CollectWanted(std::vector<C3DFrameCost>& wanted) const = 0;
    virtual ~I3DObject() = default;
};

class C3DObjectBase : public virtual I3DObject {
public:
    C3DObjectBase() = default;
    C3DObjectBase(const C3DObjectBase&) = delete;
    C3DObjectBase& operator=(const C3DObjectBase&) = delete;

    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    void SetOpacity(float opacity) override { SetAppearance(m_opacity, opacity); }
    float GetOpacity() const override { return m_opacity; }
    void SetPosition(const VMath::Vector3<float>& position) override;
    void Render() override;
    void AddChild(Core::TOwnership<I3DObject> child) override;
    void RemoveChild(const I3DObject& child) override;
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }
    void CollectWanted(std::vector<C3DFrameCost>& wanted) const override;

protected:
    /// The node itself, around its own origin. It leaves the OpenGL state as it found it, but for the colour. It spends
    /// no more than `C3DFramePoints::Allow` grants it for what `CountWanted` wants.
    virtual void DrawContent() = 0;
    /// What `DrawContent` spends to draw in full, reading every value anew.
    virtual C3DFrameCost CountWanted() const { return {}; }

    /// From now on the event counts as a change of this node, while that is visible.
    void Follow(Core::IEventProvider& event);

    /// Stores a value that affects the looks, and reports it when it differs and the node is visible.
    template <class T>
    void SetAppearance(T& stored, const T& value) {
        if (std::exchange(stored, value) != value) OnChildChanged();
    }

private:
    struct SChild {
        Core::TOwnership<I3DObject> node;
        Core::CScopedListener listener;
    };

    void OnChildChanged();

    float m_opacity = 1;
    bool m_visible = true;
    VMath::Vector3<float> m_position;
    mutable Core::CEventProvider m_changed;
    std::vector<SChild> m_children;
    std::vector<Core::CScopedListener> m_listeners;
};

/// A node that only groups its children.
class C3DCompositeObject : public C3DObjectBase {
protected:
    void DrawContent() override {}
};

}  // namespace Quarn::GUI
