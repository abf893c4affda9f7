#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "Quarn/Core/Ownership.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/OpenGL/Vector3.h"
#include "Quarn/GUI/OpenGL/ViewProjection.h"

namespace Quarn::GUI {

/// What a node of a 3D scene costs a frame: the points that it draws, the values that it reads of its model to draw
/// them, the segments of its curves and what filling their bands costs. Each is bounded apart, since a model's values
/// cost what their formulas cost, a segment a few microseconds however small, and a band what the pixels that it
/// covers and the edges that it smooths cost, and nothing of that shows in the points.
struct C3DFrameCost {
    std::uint64_t points = 0;
    std::uint64_t evaluations = 0;
    std::uint64_t segments = 0;
    /// In pixels of area, an edge's pixel counting `C3DFramePoints::kBandEdgeCost` and a pixel of a curve's line
    /// `C3DFramePoints::kLineCost`.
    std::uint64_t bands = 0;
};

/// The points, the evaluations, the segments and the cost of bands that one frame of a 3D view may spend, shared among
/// its nodes: each node that wants no more than an even share of what the others leave gets all it wants, and the
/// others an even share, which they draw more coarsely. A frame is the scope of one object, which the view makes around
/// its drawing on its window's thread; nodes drawn outside one are held to the whole allowance each. [GUI thread]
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
    /// The most pixels of a view for which a band is charged what it fills, 300 x 300. A larger view is charged for
    /// what it shows as if its picture were scaled down to this many pixels, its area by their ratio and its edges by
    /// the root of it, so that one view of any size, up to a 4K editor's, draws its bands as finely as one of 300 x 300
    /// does, and a frame of many views costs no more than if none were larger than that; such a frame takes what
    /// filling the larger views takes.
    static constexpr double kBandViewPixels = 300 * 300;
    /// What smoothing a pixel of a band's edge costs, in pixels of its area. Without a graphics card, a frame of bands
    /// took 8.7 ms + 11.8 ns a pixel of their area + 19.6 ns a pixel of their edges, on one processor of a busy
    /// machine: fitted on fans of jagged curves and slivers of smooth ones in views from 140 x 140 to 800 x 600, within
    /// 21 ms of each frame, a sixth of those of 100 ms and more.
    static constexpr std::uint64_t kBandEdgeCost = 2;
    /// What smoothing a pixel of a curve's line costs, in pixels of a band's area, counted as its edges are in a larger
    /// view. A curve that swings from its base to the top at every position crosses the view at each segment: without a
    /// graphics card, on one processor of a busy machine, sixteen views of 300 x 300 of four such curves of 256
    /// positions spent 260 to 290 ms of a frame on their lines alone, some 3.8 million pixels of line, about 50 ns a
    /// pixel beyond what their points are charged, 4.4 times the 11.6 ns that a unit of the frame's cost takes in the
    /// frame of the allowed points of surfaces. With 3, such a frame took 1.7 times as long as that one in one run. A
    /// smooth curve's segment crosses a pixel or two.
    static constexpr std::uint64_t kLineCost = 4;
    /// How much more each pixel of the bands and lines of a frame costs when the window has several views, as a share
    /// of what it costs in a frame of one: a frame of `n` views counts `1 + kManyViewsCost * (n - 1) / n` times what
    /// one view would. Without a graphics card, on one processor of a busy machine, the same curves took 1.9 times as
    /// long drawn one in each of four views as four in one view, and 1.2 to 1.5 times as long one in each of sixteen
    /// views as four in each of four, where an empty view costs under 2 ms. Fitted with a cost a view, a pixel of area,
    /// a pixel of edge and a segment, on frames of one, four and sixteen views of 300 x 300 of zigzags, waves and
    /// jagged spectra of 64 to 2,048 positions: 11 of the 16 frames of 300 ms and more within 15 %, the others within
    /// 26 %; 0.4 to 1.0 fit almost as well. Points are not counted so: the frame of the allowed points of surfaces is
    /// what the whole frame's cost is measured by.
    static constexpr double kManyViewsCost = 0.7;
    /// What a point costs a frame, in pixels of a band's area: sixteen views of the allowed points of surfaces took as
    /// long as bands of 50 times as many pixels.
    static constexpr std::uint64_t kPointCost = 50;
    /// What all of a frame may cost, in pixels of a band's area: half as much again as the allowed points, which
    /// draw sixteen views of 300 x 300 in some 0.10 s on an idle machine (0.31 to 0.36 s on one processor of a busy
    /// one), so that no frame takes much more than 0.15 s.
    /// The bands of curves share what the points that the frame grants leave of it, a third of it at least. Four
    /// jagged spectra of 2,048 positions in one view cost 25 to 33 million of it with their points, as their angle
    /// has them, and are drawn whole, which on one processor takes as long as the sixteen views above; in two views of
    /// 300 x 300 they cost more than the frame may, and their bands are drawn in fewer segments than their lines.
    /// Sixteen such views, and sixteen of four curves that swing from their base to the top at every position, take
    /// at most 1.5 times as long as those of surfaces. Smooth curves cost far less.
    static constexpr std::uint64_t kMaxFrameCost = kMaxPoints * kPointCost * 3 / 2;
    /// What filling a pixel of a surface costs, in pixels of a band's area, counted in a view of at most
    /// `kBandViewPixels` as a band's area is, and as often as its cells cover the pixel. Without a graphics card, on
    /// one processor of a busy machine, sixteen views of 300 x 300 of sixteen translucent surfaces of 64 x 64 stacked
    /// one over the other fill 21.7 million pixels in some 1.1 s, 0.78 s more than the allowed points of surfaces,
    /// which fill 1.7 million, take (12 ns a unit): 39 ns, or 3.2 units, a pixel; this is more, since a frame that
    /// spends all it may on surfaces would otherwise pass the 0.15 s. A view of 300 x 300 that a surface fills costs
    /// 360,000, so that sixteen such views, opaque or not, fit in what their points leave of the frame.
    static constexpr std::uint64_t kSurfacePixelCost = 4;

    /// What each node wants, in the order the view will draw them, but for their bands; `views` is how many views
    /// share the frame.
    explicit C3DFramePoints(const std::vector<C3DFrameCost>& wanted, std::size_t views = 1);
    C3DFramePoints(const C3DFramePoints&) = delete;
    C3DFramePoints& operator=(const C3DFramePoints&) = delete;
    ~C3DFramePoints();

    /// Shares what the granted points leave of the frame's cost among the bands of the nodes, once each node knows how
    /// finely it will draw its curves.
    void ShareBands(const std::vector<std::uint64_t>& wanted);
    /// Starts the nodes of the next view of the window, before they tell what they would fill.
    void StartView();
    /// Within a frame, tells what filling a surface in full costs, in pixels of a band's area, and the points of the
    /// mesh that it would draw within its share; returns its place among the frame's surfaces, for `AllowSurface`.
    /// Outside one, 0.
    static std::size_t WantSurface(std::uint64_t cost, std::uint64_t points);
    /// Grants the surfaces what the points of the other nodes leave of the frame's cost, each its fill and its points,
    /// before the bands share the rest. A surface fills as much whether its mesh is fine or coarse, so each is drawn
    /// whole or left out, and gives back its points when left out; the share is not even: the first surface of each
    /// view in turn, then the second of each, and so on, while it fits, so that every view shows what lies at the
    /// bottom of its stack.
    void ShareSurfaces();
    /// Whether the surface of that place may be drawn in the current frame; outside one, or before the share, it may.
    static bool AllowSurface(std::size_t place);
    /// Counts what a surface that was drawn costs, or that one was left out, in the current frame, if there is one.
    static void CountSurface(std::uint64_t cost);
    static void CountSurfaceLeftOut();
    std::uint64_t GetSurfacesCost() const { return m_surfacesSpent; }
    std::uint64_t GetSurfacesLeftOut() const { return m_surfacesLeftOut; }
    /// Tells the current frame from the others that the thread has drawn, so that a node can tell whether what it
    /// worked out is of this frame; 0 outside one.
    static std::uint64_t GetCurrentSerial();

    /// What a pixel of a band or of a line costs in the current frame, as a share of what it costs in one of a single
    /// view; 1 outside a frame.
    static double GetBandsFactor();
    /// `cost`, counted in a frame of a single view, as the current frame counts it.
    static std::uint64_t ScaleBands(double cost);

    /// How much of what it wants a node may spend in the current frame.
    static C3DFrameCost Allow(const C3DFrameCost& wanted);
    /// How many of the points it wants a node may draw in the current frame.
    static std::uint64_t Allow(std::uint64_t wanted) { return Allow({wanted, 0}).points; }
    /// Counts points as they are drawn in the current frame, if there is one.
    static void Count(std::uint64_t points);
    /// Counts the values that a node has read of its model in the current frame, if there is one.
    static void CountEvaluations(std::uint64_t evaluations);
    /// Counts what a node's bands cost in the current frame, if there is one.
    static void CountBands(std::uint64_t cost);
    std::uint64_t GetDrawn() const { return m_spent.points; }
    std::uint64_t GetEvaluated() const { return m_spent.evaluations; }
    std::uint64_t GetBandsCost() const { return m_spent.bands; }

private:
    C3DFrameCost m_share{kMaxPoints, kMaxEvaluations, kMaxSegments, kMaxFrameCost};
    std::uint64_t m_grantedPoints = 0;
    double m_bandsFactor;
    C3DFrameCost m_spent;
    C3DFramePoints* m_outer;
    std::uint64_t m_serial;

    struct SSurface {
        std::size_t view = 0;
        std::size_t rank = 0;  // among the surfaces of its view
        std::uint64_t cost = 0;
        std::uint64_t points = 0;
        bool allowed = true;
    };
    std::vector<SSurface> m_surfaces;
    std::size_t m_views = 0;
    std::size_t m_viewSurfaces = 0;
    /// What the granted surfaces cost, with their points, and the cost of the points of all the surfaces, which the
    /// surfaces share out again.
    std::uint64_t m_grantedSurfaces = 0;
    std::uint64_t m_surfacesPoints = 0;
    std::uint64_t m_surfacesSpent = 0;
    std::uint64_t m_surfacesLeftOut = 0;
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
    /// Within a frame, adds what the bands of the node and of each of its visible children would cost, drawn as finely
    /// as the frame lets them, in `view` placed as the node's parent is; one entry a node.
    virtual void CollectBands(std::vector<std::uint64_t>& wanted, const C3DViewProjection& view) const = 0;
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
    void CollectBands(std::vector<std::uint64_t>& wanted, const C3DViewProjection& view) const override;

protected:
    /// The node itself, around its own origin. It leaves the OpenGL state as it found it, but for the colour. It spends
    /// no more than `C3DFramePoints::Allow` grants it for what `CountWanted` wants.
    virtual void DrawContent() = 0;
    /// What `DrawContent` spends to draw in full, reading every value anew.
    virtual C3DFrameCost CountWanted() const { return {}; }
    /// What the node's bands cost within the current frame, in `view` placed as the node is.
    virtual std::uint64_t CountBands(const C3DViewProjection&) const { return 0; }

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
