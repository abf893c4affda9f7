/*
 * Checks light widgets, which share the one window of their host: their tree, drawing,
 * invalidation and input. Most tests put CProbe widgets into a CLightHost; a probe notes its input
 * and the areas it draws. The Take functions return these notes and empty them, so a test clears
 * what the set-up left, makes one change, repaints and then checks what came of it. Where results
 * are cut or cached, they are compared with a plain reference: a whole paint, a walk past the
 * siblings or a walk up the tree.
 */
#include <gmock/gmock.h>

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "Quarn/GUI/Cursor.h"
#include "Quarn/Graphics/ImageDrawers.h"
#include "Tests/Support/EventCounter.h"
#include "Tests/Support/LightHost.h"

namespace Quarn::GUI {
namespace {

using namespace Testing;
using Graphics::CRGBColor;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::Not;
using EState = IWidgetBase::EWidgetState;
using Borrowed = Core::TOwnership<ILightWidget>;

/// A coloured box that notes the areas it is asked to draw, and how often it was asked whether it is transparent.
class CBoxDrawer : public Graphics::CColorDrawer {
public:
    using CColorDrawer::CColorDrawer;

    // Notes the area before drawing it, in the drawer's own coordinates, so {0, 0} is the widget's
    // corner wherever the widget lies in the window.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override {
        drawn.push_back(GetPaintRect(clip));
        CColorDrawer::Draw(surface, clip);
    }
    bool HitTest(const C2DPoint& point) const override { return GetBounds().Contains(point); }
    /// Changes without telling anybody, as a picture may.
    bool IsTransparent() const override {
        // Counted because asking may be costly for a picture; the invalidation tests limit how
        // often it happens.
        ++asked;
        return transparent;
    }

    std::vector<C2DRectangle> drawn;
    bool transparent = false;
    mutable int asked = 0;
};

/// A widget that notes its input, and takes every key.
class CProbe : public CLightWidget, private CMouseTarget, private CKeyboardTarget {
public:
    // The drawer is a member of this class and so is built after the base. It is given its size
    // and connected here, when it exists.
    explicit CProbe(const C2DSize& size = {20, 20}, const CRGBColor& color = kRed) : drawer(color, true) {
        drawer.SetSize(size);
        ConnectGraphics();
    }
    // Members are destroyed before the base class, so the drawer has to be disconnected here,
    // while it is still alive.
    ~CProbe() override { DisconnectGraphics(); }

    Graphics::I2DGraphics& GetGraphics() override { return drawer; }
    IMouseTarget& GetMouseHandler() override { return *this; }
    IKeyboardTarget& GetKeyboardHandler() override { return *this; }

    std::vector<std::string> TakeInput() { return std::exchange(m_input, {}); }
    std::vector<C2DRectangle> TakeDrawn() { return std::exchange(drawer.drawn, {}); }
    EState GetState() { return GetWidgetState().GetValue(); }

    CBoxDrawer drawer;
    std::function<void(const std::string&)> onInput;

private:
    void Note(const std::string& input) {
        m_input.push_back(input);
        // Runs a copy, because the handler may delete this probe and with it `onInput`. For the
        // same reason the input is noted first and no member is touched after the call.
        if (const auto react = onInput) react(input);
    }
    // Adds the position within the widget: a press at (20, 21) on a probe whose corner is at (15,
    // 15) is noted as "down 5,6".
    void Note(const std::string& input, const IMouseEvent& event) {
        Note(input + " " + std::to_string(event.GetPosition().x) + "," + std::to_string(event.GetPosition().y));
    }

    void OnLeftButtonDown(const IMouseEvent& event) override { Note("down", event); }
    void OnLeftButtonUp(const IMouseEvent&) override { Note("up"); }
    void OnLeftClick(const IMouseEvent&) override { Note("click"); }
    void OnLeftDoubleClick(const IMouseEvent&) override { Note("double"); }
    void OnRightButtonDown(const IMouseEvent&) override { Note("right down"); }
    void OnRightClick(const IMouseEvent&) override { Note("right click"); }
    void OnMouseEnter(const IMouseEvent&) override { Note("enter"); }
    void OnMouseLeave(const IMouseEvent&) override { Note("leave"); }
    void OnMouseDrag(const IMouseEvent& event) override { Note("drag", event); }
    void OnMouseWheel(const IMouseWheelEvent&) override { Note("wheel"); }
    void OnKeyDown(const IKeyEvent&) override { Note("key"); }
    void OnFocus(const IEvent&) override { Note("focus"); }
    void OnKillFocus(const IEvent&) override { Note("blur"); }
    bool WantsKey(const IKeyEvent&) override { return true; }

    std::vector<std::string> m_input;
};

CProbe& AddProbe(ILightWidget& parent, const C2DRectangle& place, const CRGBColor& color = kRed) {
    auto owner = std::make_unique<CProbe>(place.GetSize(), color);
    // The reference is taken before the owner is moved into the parent. It holds until the parent
    // deletes the probe, so callers must not use it after that.
    CProbe& probe = *owner;
    probe.SetPosition(place.GetTopLeft());
    parent.AddChild(std::move(owner));
    return probe;
}

// Lists the children from back to front: the last one lies on top.
std::vector<ILightWidget*> ChildrenOf(const ILightWidget& widget) {
    std::vector<ILightWidget*> list;
    const auto children = widget.GetChildren();
    for (children->First(); !children->IsDone(); children->Next()) list.push_back(children->GetCurrent());
    return list;
}

TEST(LightWidgetTree, ListsAChildOnceAndHandsItsOwnershipBack) {
    CProbe parent, other, child;
    // One child that the parent owns and may delete, watched from outside, next to `child`, which
    // lives on the stack and must not be deleted.
    const CLifetimeWatch owned = AddProbe(parent, {}).WatchLifetime();
    child.SetParent(&other, true);
    // Adding a child that has another parent takes it from there; `other` is not told separately.
    parent.AddChild({&child, true});
    EXPECT_THAT(ChildrenOf(other), IsEmpty());
    EXPECT_TRUE(parent.RemoveChild(&child));
    EXPECT_EQ(child.GetParent(), nullptr);

    parent.AddChild({&child, true});
    parent.AddChild(Borrowed(child));
    // The probe made first and `child`: adding `child` a second time makes no second entry.
    EXPECT_EQ(ChildrenOf(parent).size(), 2u);
    parent.RemoveAllChildren();
    EXPECT_FALSE(owned.IsAlive());
    // Removing all children deletes the owned one, but `child` was last added as borrowed and just
    // loses its parent.
    EXPECT_EQ(child.GetParent(), nullptr);
    EXPECT_FALSE(parent.RemoveChild(&child));
}

TEST(LightWidgetTree, AHostedParentAndItsChildrenMayDieInAnyOrder) {
    CLightHost host;
    CProbe survivor;
    auto parent = std::make_unique<CProbe>();
    auto first = std::make_unique<CProbe>();
    host.Add(*parent, {10, 10});
    parent->AddChild(Borrowed(*first));
    parent->AddChild(Borrowed(survivor));
    AddProbe(*parent, {1, 1, 5, 5});
    ASSERT_EQ(host.GetColor({15, 15}), kRed);

    // A child that dies takes itself off its parent's list, which leaves `survivor` and the probe
    // that the parent owns.
    first.reset();
    EXPECT_EQ(ChildrenOf(*parent).size(), 2u);
    parent.reset();
    // The parent died with this child still listed. The child must not go on pointing to a host it
    // can no longer reach.
    EXPECT_EQ(survivor.GetHostHandle(), nullptr);
    EXPECT_EQ(host.GetColor({15, 15}), Graphics::kBlack);
}

TEST(LightWidgetDrawing, ChildrenAreClippedToTheirParentAndLaterOnesLieOnTop) {
    // The canvas is 7 wide and the root 6, so the last column shows whether anything is drawn past
    // the root.
    CProbe root({6, 3}, Graphics::kWhite);
    CProbe& panel = AddProbe(root, {1, 0, 3, 2}, kRed);
    // Starts at (2, 1) in the root and is far larger than the panel, which ends before x = 4 and y
    // = 2, so two green pixels remain. The blue probe, added later, covers the one at x = 3.
    AddProbe(panel, {1, 1, 9, 9}, kGreen);
    AddProbe(root, {3, 1, 9, 1}, kBlue);
    AddProbe(root, {0, 2, 2, 1}, kBlue).SetVisible(false);

    // A buffer must not change the picture, so the same rows are expected with and without it.
    for (const bool buffered : {false, true}) {
        root.SetBuffered(buffered);
        panel.SetBuffered(buffered);
        CCanvas canvas(7, 3);
        root.GetRecursiveGraphics().Draw(canvas.GetSurface(), nullptr);
        EXPECT_THAT(canvas.GetRows(), ElementsAre("WRRRWW.", "WRGBBB.", "WWWWWW."));
    }
}

TEST(LightWidgetDrawing, OpacityIsClampedAndBlendsTheWidgetWithItsChildren) {
    CLightHost host({200, 100}, kBlue);
    CProbe& panel = AddProbe(host.GetRoot(), {0, 0, 20, 20}, kRed);
    AddProbe(panel, {10, 10, 5, 5}, kGreen);
    const CEventCounter changes(panel.GetOpacityChangedEvent());

    // Clamped to 1, which the opacity already is, so no event is raised.
    panel.SetOpacity(1.5f);
    EXPECT_EQ(changes.GetCount(), 0);
    panel.SetOpacity(0.5f);
    EXPECT_EQ(host.GetColor({1, 1}), (CRGBColor{128, 0, 127}));
    // Half green and half blue, with no red: the panel and its child are put together first and
    // then blended as one. Blended one by one, the red would show through the green.
    EXPECT_EQ(host.GetColor({11, 11}), (CRGBColor{0, 128, 127}));
}

TEST(LightWidgetDrawing, ATranslucentWidgetDrawsOnlyWhatIsRepaintedAndShowsWhatTheWholeShows) {
    CLightHost host({200, 100}, kBlue);
    CProbe& panel = AddProbe(host.GetRoot(), {0, 0, 40, 40}, kRed);
    CProbe& child = AddProbe(panel, {10, 10, 20, 20}, kGreen);
    panel.SetOpacity(0.5f);
    host.Repaint();
    // The reference for what follows, taken after a paint of everything. The notes of that paint
    // are dropped below, so that the partial one stands alone.
    const auto whole = host.Capture();
    panel.TakeDrawn();
    child.TakeDrawn();

    panel.InvalidateRect({8, 9, 5, 4});
    host.Repaint();
    EXPECT_THAT(panel.TakeDrawn(), ElementsAre(C2DRectangle(8, 9, 5, 4)));
    // The area ends at x and y 13 in the panel and the child starts at 10, so the child is asked
    // for its first 3 x 3 pixels.
    EXPECT_THAT(child.TakeDrawn(), ElementsAre(C2DRectangle(0, 0, 3, 3)));
    // The part that was cleared and drawn again, and what lay around it, are as the whole paint left them.
    const auto part = host.Capture();
    // Compares all pixels, since a translucent area that is blended a second time, or not cleared
    // before, would come out in another shade.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) ASSERT_EQ(part->GetColor(x, y), whole->GetColor(x, y)) << x << "," << y;
    }
    EXPECT_EQ(part->GetColor(10, 10), (CRGBColor{0, 128, 127}));
    EXPECT_EQ(part->GetColor(9, 10), (CRGBColor{128, 0, 127}));
}

TEST(LightWidgetDrawing, ATranslucentWidgetShowsWhatItsChildrenLeaveBehindAsAWholePaintDoes) {
    CLightHost host({60, 60}, kRed);
    // A picture smaller than the widget leaves the rest of it transparent.
    auto& panel = host.Emplace<LightWidgets::CBitmapLightWidget>({});
    panel.GetDrawer().SetImage(*MakeImage({"B"}));
    panel.GetDrawer().SetSize({40, 40});
    panel.SetOpacity(0.5f);
    CProbe& child = AddProbe(panel, {10, 10, 10, 10}, kGreen);
    host.Repaint();

    // Gives the picture that a paint of the whole tree makes, for comparison with the partial
    // repaint after a move.
    const auto repaintWhole = [&] {
        host.GetRoot().Invalidate();
        return host.Capture();
    };
    for (const C2DPoint& place : {C2DPoint{20, 20}, C2DPoint{5, 25}, C2DPoint{22, 3}, C2DPoint{0, 0}}) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        // Two corners, between which the child is drawn but not shown.
        panel.InvalidateRect({0, 0, 2, 2});
        panel.InvalidateRect({37, 37, 3, 3});
        // Painted before the move, so that anything this paint leaves of the child between the
        // corners would show up when the child goes elsewhere.
        host.Repaint();
        child.SetPosition(place);
        const auto moved = host.Capture();
        const auto whole = repaintWhole();
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) ASSERT_EQ(moved->GetColor(x, y), whole->GetColor(x, y)) << x << "," << y;
        }
    }
    EXPECT_NE(host.GetColor({1, 1}), kRed);
    // Neither the picture nor the child, which ends at (0, 0), covers this point, so the root's
    // red must show as if the panel were not there.
    EXPECT_EQ(host.GetColor({30, 30}), kRed);
}

TEST(LightWidgetDrawing, OnlyWhatIsInvalidAndUncoveredIsRendered) {
    CLightHost host;
    CProbe& changed = AddProbe(host.GetRoot(), {10, 10, 40, 20});
    CProbe& cover = AddProbe(host.GetRoot(), {30, 0, 40, 40}, kBlue);
    CProbe& apart = AddProbe(host.GetRoot(), {100, 10, 20, 20});
    host.Repaint();
    for (CProbe* probe : {&changed, &cover, &apart}) probe->TakeDrawn();

    // The area reaches from 5 to 35 in the probe, but the blue one covers it from 20 on, as it
    // starts at x = 30 in the root and this one at 10. That leaves a width of 15.
    changed.InvalidateRect({5, 5, 30, 10});
    // A rectangle of negative size is empty and must not widen the area above.
    changed.InvalidateRect({10, 10, -10, -10});
    host.Repaint();
    EXPECT_THAT(changed.TakeDrawn(), ElementsAre(C2DRectangle(5, 5, 15, 10)));

    // As when another window has covered ours.
    ::InvalidateRect(host.GetHandle(), nullptr, TRUE);
    host.Repaint();
    // The window is filled again from the picture kept of it, so no widget has to draw.
    for (CProbe* probe : {&changed, &cover, &apart}) EXPECT_THAT(probe->TakeDrawn(), IsEmpty());
}

TEST(LightWidgetDrawing, WhatAWidgetLeavesBehindIsRepainted) {
    // Four ways to leave the pixel at (29, 29), the last one of a 20 x 20 probe at (10, 10):
    // shrink to a width of 5, move on by 50, hide, and leave the tree.
    const std::function<void(CProbe&)> changes[] = {
        [](CProbe& probe) {
            probe.SetSize({5, 50});
        },
        [](CProbe& probe) {
            probe.Move({50, 0});
        },
        [](CProbe& probe) { probe.SetVisible(false); },
        [](CProbe& probe) { probe.SetParent(nullptr); },
    };
    CLightHost host;
    for (const auto& change : changes) {
        CProbe probe;
        host.Add(probe, {10, 10});
        ASSERT_EQ(host.GetColor({29, 29}), kRed);
        change(probe);
        EXPECT_EQ(host.GetColor({29, 29}), Graphics::kBlack);
    }
}

TEST(LightWidgetDrawing, ABufferIsRenderedAgainOnlyAfterAChangeEvenOneWhileHidden) {
    CLightHost host;
    CProbe& panel = AddProbe(host.GetRoot(), {0, 0, 40, 40}, kBlue);
    CProbe& child = AddProbe(panel, {10, 10, 10, 10});
    panel.SetBuffered(true);
    host.Repaint();
    panel.TakeDrawn();

    host.GetRoot().Invalidate();
    // Red comes from the child, so the pixel was painted; the next check shows that it came from
    // the buffer and not from drawing the panel again.
    EXPECT_EQ(host.GetColor({15, 15}), kRed);
    EXPECT_THAT(panel.TakeDrawn(), IsEmpty());

    const CEventCounter invalidations(child.GetInvalidatedEvent());
    ShowWindow(host.GetAdapter().GetOwnerHandle(), SW_HIDE);
    child.drawer.SetColor(kGreen);
    // A hidden window has nothing to repaint, so no event is raised. The buffer must still learn
    // that it is out of date, or the child would come back red.
    EXPECT_EQ(invalidations.GetCount(), 0);
    ShowWindow(host.GetAdapter().GetOwnerHandle(), SW_SHOW);
    EXPECT_EQ(host.GetColor({15, 15}), kGreen);
}

TEST(LightWidgetDrawing, WhatAnOpaquePictureCoversWhollyIsNotDrawnUnderIt) {
    CLightHost host;
    // Thirty opaque layers that cover the whole root. The lower 29 cannot be seen, and drawing
    // them would be wasted.
    for (int i = 0; i < 30; ++i) {
        auto& background = host.Emplace<LightWidgets::CBitmapLightWidget>({});
        background.GetDrawer().SetImage(*MakeImage({"RG"}));
        background.GetDrawer().SetDrawMode(Graphics::EImageDrawMode::Tiled);
        background.GetDrawer().SetSize({200, 100});
    }
    // A picture smaller than its widget leaves the rest of it to what lies under it.
    auto& corner = host.Emplace<LightWidgets::CBitmapLightWidget>({});
    corner.GetDrawer().SetImage(*MakeImage({"B"}));
    corner.GetDrawer().SetSize({200, 100});
    host.Repaint();

    // The first paint is left out of the count, so that what it prepares does not matter.
    host.GetRoot().Invalidate();
    const std::uint64_t before = Graphics::CountImageDraws();
    host.Repaint();
    // The topmost background is laid as one tile of its copies, and the corner once.
    EXPECT_EQ(Graphics::CountImageDraws() - before, 2u);
    EXPECT_EQ(host.GetColor({0, 0}), kBlue);
    EXPECT_EQ(host.GetColor({150, 50}), kRed);
    // The tile is two pixels wide, red at even x and green at odd, which also shows that the
    // tiling starts at the left edge.
    EXPECT_EQ(host.GetColor({151, 50}), kGreen);
}

/// How often the probes were asked whether they are transparent since the last call.
int TakeAsked(const std::vector<CProbe*>& probes) {
    int asked = 0;
    // Reads and resets the counters in one step, so the next call counts from here.
    for (CProbe* probe : probes) asked += std::exchange(probe->drawer.asked, 0);
    return asked;
}

TEST(LightWidgetInvalidation, AsksOnlyTheSiblingsAboveThatOverlapWhatIsRepainted) {
    CLightHost host;
    CProbe& panel = AddProbe(host.GetRoot(), {0, 0, 200, 100});
    std::vector<CProbe*> probes;
    // 20 columns and 10 rows of 10 x 10 fill the panel without overlapping, so none of these
    // probes has another of them over it.
    for (int i = 0; i < 200; ++i) probes.push_back(&AddProbe(panel, {i % 20 * 10, i / 20 * 10, 10, 10}));
    // Covers the first probe wholly and the left half of the second: the one sibling that a search
    // should find.
    probes.push_back(&AddProbe(panel, {0, 0, 15, 10}, kBlue));
    std::vector<C2DRectangle> passed;
    const Core::TScopedArgListener<const C2DRectangle&> listener(
        panel.GetInvalidatedRectEvent(), [&](const C2DRectangle& rectangle) { passed.push_back(rectangle); });
    TakeAsked(probes);

    // Walking every sibling above asked 20,100 times.
    for (int i = 0; i < 200; ++i) probes[i]->Invalidate();
    // The blue probe is asked once for probe 0 and once for probe 1. Neighbours that merely touch
    // are not asked.
    EXPECT_EQ(TakeAsked(probes), 2);
    // Probe 0 is hidden completely, so nothing of it is passed on. Probe 1 passes on its right
    // half, from x = 15.
    EXPECT_EQ(passed.size(), 199u);
    EXPECT_EQ(passed.front(), C2DRectangle(15, 0, 5, 10));
    EXPECT_EQ(passed.back(), C2DRectangle(190, 90, 10, 10));
}

TEST(LightWidgetInvalidation, AHiddenHostAsksNoSiblingWhileItsWidgetsAreBuiltAndShowsThemAllOnceShown) {
    CLightHost host;
    CProbe& panel = AddProbe(host.GetRoot(), {0, 0, 200, 100}, Graphics::kWhite);
    panel.SetBuffered(true);
    // The panel gets its buffer filled while the window is still shown, so the changes made while
    // it is hidden have to make a filled buffer out of date.
    host.Repaint();
    ShowWindow(host.GetAdapter().GetOwnerHandle(), SW_HIDE);

    // As a build does: each widget is made where it has no place yet, then laid out, then given its value.
    std::vector<CProbe*> probes;
    for (int i = 0; i < 100; ++i) probes.push_back(&AddProbe(panel, {0, 0, 10, 10}));
    for (int i = 0; i < 100; ++i) {
        probes[i]->SetPosition({i % 20 * 10, i / 20 * 10});
        probes[i]->drawer.SetColor(i % 3 ? kGreen : kBlue);
    }
    // Walking every sibling above asked 14,652 times.
    EXPECT_EQ(TakeAsked(probes), 0);

    ShowWindow(host.GetAdapter().GetOwnerHandle(), SW_SHOW);
    const auto shot = host.Capture();
    for (int i = 0; i < 100; ++i) {
        // Position and colour were both set while hidden, and without events; the first paint
        // after showing must have them all.
        EXPECT_EQ(shot->GetColor(i % 20 * 10 + 5, i / 20 * 10 + 5), i % 3 ? kGreen : kBlue) << i;
    }
    // The 100 probes fill five rows down to y = 50, so below them the panel itself shows.
    EXPECT_EQ(shot->GetColor(5, 55), Graphics::kWhite);
}

/// An image that counts how often it is asked for its size, which asks the system.
class CCountedImage : public Graphics::ISharedImage {
public:
    // Keeps a reference to the counter, which must therefore outlive the image and its clones.
    CCountedImage(std::unique_ptr<Graphics::ISharedImage> image, int& asked)
        : m_image(std::move(image)), m_asked(asked) {}

    HBITMAP GetConstHandle() const override { return m_image->GetConstHandle(); }
    HBITMAP GetHandle() const override { return m_image->GetHandle(); }
    C2DSize GetSize() const override {
        ++m_asked;
        return m_image->GetSize();
    }
    int GetBitsPerPixel() const override { return m_image->GetBitsPerPixel(); }
    std::unique_ptr<Graphics::ISharedImage> Clone() const override {
        // Hands the same counter on, so that questions put to a copy are counted too, as a drawer
        // may keep a clone and not the image it was given.
        return std::make_unique<CCountedImage>(m_image->Clone(), m_asked);
    }
    std::unique_ptr<const Graphics::ISharedImage> CloneConst() const override { return Clone(); }
    int GetShareCount() const override { return m_image->GetShareCount(); }

private:
    std::unique_ptr<Graphics::ISharedImage> m_image;
    int& m_asked;
};

TEST(LightWidgetInvalidation, ATurnedKnobAsksNoOtherKnobsFilmStripForItsSize) {
    CLightHost host;
    int asked = 0;
    const CCountedImage strip(MakeImage(std::vector<std::string>(40, "RRRRRRRRRR")), asked);
    std::vector<Graphics::CMultiFilmStripDrawer*> knobs;
    for (int i = 0; i < 100; ++i) {
        auto drawer = std::make_unique<Graphics::CMultiFilmStripDrawer>();
        // The plain pointer is noted before the drawer is moved into its widget, which owns it
        // from then on.
        knobs.push_back(drawer.get());
        drawer->SetFrameCount(4);
        drawer->GetCatalog().SetCount(1);
        drawer->GetCatalog().SetImage(0, strip);
        // Comes after the frame count and the image, from which the size follows: a strip 40 high
        // with 4 frames gives knobs of 10 x 10.
        drawer->UpdateSize();
        host.Emplace<LightWidgets::CGraphicsLightWidget>({i % 20 * 10, i / 20 * 10}, std::move(drawer));
    }
    // Only an opaque knob could hide another, so with transparent ones the count below would prove
    // little.
    ASSERT_FALSE(knobs.front()->IsTransparent());
    // Drops the questions asked during the set-up, where sizes are needed.
    asked = 0;

    // Walking every sibling above asked 4,950 times.
    for (Graphics::CMultiFilmStripDrawer* knob : knobs) knob->SetFrameIndex(2);
    EXPECT_EQ(asked, 0);
}

/// What the parent is to repaint when `child` invalidates `rectangle`, found as the parent's list has it: each visible
/// opaque sibling above is cut away. Nothing when that is empty.
std::optional<C2DRectangle> WalkSiblingsAbove(const ILightWidget& parent, const ILightWidget& child,
                                              const C2DRectangle& rectangle) {
    if (!child.IsVisible() || rectangle.IsEmpty()) return std::nullopt;
    // Moves the rectangle from the child's coordinates to the parent's and cuts off what lies
    // outside the parent.
    C2DRectangle part = IntersectRectangles(rectangle.MovedBy(child.GetPosition()), C2DRectangle(parent.GetSize()));
    bool isAbove = false;
    for (const ILightWidget* sibling : ChildrenOf(parent)) {
        if (isAbove && sibling->IsVisible() && !sibling->IsTransparent()) {
            part.Exclude({sibling->GetPosition(), sibling->GetSize()});
        }
        // Set after the test above, so the child itself is not cut away and the siblings listed
        // before it, which lie below, are skipped.
        isAbove |= sibling == &child;
    }
    return part.IsEmpty() ? std::nullopt : std::optional(part);
}

TEST(LightWidgetInvalidation, CutsWhatAWalkPastEverySiblingAboveCutsWhileSiblingsMoveGrowHideAndRise) {
    CLightHost host;
    CProbe& parent = AddProbe(host.GetRoot(), {10, 5, 150, 90});
    // A fixed seed makes each run take the same steps, so a step number in a failure can be found
    // again.
    std::minstd_rand random(47);
    const auto pick = [&](int low, int high) { return low + static_cast<int>(random() % (high - low + 1)); };
    std::vector<CProbe*> children;
    for (int i = 0; i < 60; ++i) {
        // Many children stick out of the parent, and some may have no width or height; both must
        // be handled by the search.
        children.push_back(&AddProbe(parent, {pick(-80, 140), pick(-60, 80), pick(0, 90), pick(0, 70)}));
    }
    std::optional<C2DRectangle> passed;
    const Core::TScopedArgListener<const C2DRectangle&> listener(
        parent.GetInvalidatedRectEvent(), [&](const C2DRectangle& rectangle) { passed = rectangle; });

    int cuts = 0;
    for (int step = 0; step < 3000; ++step) {
        CProbe& changed = *children[pick(0, 59)];
        switch (pick(0, 5)) {
            case 0: changed.SetPosition({pick(-80, 140), pick(-60, 80)}); break;
            case 1: changed.SetSize({pick(0, 150), pick(0, 90)}); break;
            case 2: changed.SetVisible(!changed.IsVisible()); break;
            // Flips without an event, so a widget that remembered the answer would cut the wrong
            // area. The drawer has to be asked at the time of the search.
            case 3: changed.drawer.transparent = !changed.drawer.transparent; break;
            case 4: changed.BringToFront(); break;
            default: changed.SetOpacity(changed.GetOpacity() < 1 ? 1.0f : 0.5f); break;
        }
        CProbe& invalidated = *children[pick(0, 59)];
        const C2DRectangle rectangle(pick(-10, 60), pick(-10, 50), pick(0, 80), pick(0, 60));
        const std::optional<C2DRectangle> expected = WalkSiblingsAbove(parent, invalidated, rectangle);
        // The change above may itself have raised the event. What it passed is dropped, so that
        // `passed` holds the result of the next call or nothing.
        passed.reset();
        invalidated.InvalidateRect(rectangle);
        ASSERT_EQ(passed, expected) << "step " << step;
        // Counts the steps in which a sibling really cut something: the expected part differs from
        // the rectangle that was merely clipped to the parent.
        cuts += expected && *expected != IntersectRectangles(rectangle.MovedBy(invalidated.GetPosition()),
                                                             C2DRectangle(parent.GetSize()));
    }
    // Enough of them were cut for the comparison to mean something.
    EXPECT_GT(cuts, 100);
}

TEST(LightWidgetInvalidation, ASearchAmongLargeStackedChildrenReadsEachOfThemAFewTimesAtMost) {
    // As stacked meters of 500 × 500, half of them shifted across the cells' edges.
    std::vector<std::unique_ptr<CProbe>> meters;
    // Used on its own, without a parent widget, so that its reads can be counted. The order of
    // adding is the order from back to front.
    CChildPlaces places;
    for (int i = 0; i < 100; ++i) {
        meters.push_back(std::make_unique<CProbe>(C2DSize{500, 500}));
        meters.back()->SetPosition(i % 2 ? C2DPoint{20, 20} : C2DPoint{});
        places.Add(*meters.back());
    }

    for (std::size_t i = 0; i < meters.size(); ++i) {
        std::vector<const ILightWidget*> above;
        places.VisitAbove(*meters[i], C2DRectangle(meters[i]->GetPosition(), C2DSize{500, 500}),
                          [&](const ILightWidget& child) {
                              above.push_back(&child);
                              // Asks for the next child; the search is to go through to the end.
                              return true;
                          });
        // Above child i lie 100 - i - 1 others, all of which overlap it. They must be visited once
        // each and in their order, even those that several cells list.
        ASSERT_EQ(above.size(), meters.size() - i - 1);
        for (std::size_t j = 0; j < above.size(); ++j) EXPECT_EQ(above[j], meters[i + j + 1].get());
    }
    // Each search reads at most four cells, which list each child once. Every child in every cell of 64 read 330,000.
    EXPECT_LE(places.CountReads(), 100u * (4 + 4 * 100));
}

/// A probe that counts how often anybody asks it for its host.
class CHostCountingProbe : public CProbe {
public:
    using CProbe::CProbe;

    IWidget* GetHostHandle() const override {
        // Counts the question before passing it on; the member is mutable because the method is
        // const.
        ++asked;
        return CProbe::GetHostHandle();
    }

    mutable int asked = 0;
};

TEST(LightWidgetInvalidation, AsksEachAncestorForItsHostOnceOnTheWayUp) {
    CLightHost host;
    std::vector<std::unique_ptr<CHostCountingProbe>> chain;
    ILightWidget* parent = &host.GetRoot();
    for (int i = 0; i < 100; ++i) {
        chain.push_back(std::make_unique<CHostCountingProbe>(C2DSize{20, 20}));
        // Hangs each probe under the one before, from the root down, which gives a chain 100 deep.
        chain.back()->SetParent(parent);
        parent = chain.back().get();
    }
    for (const auto& probe : chain) probe->asked = 0;

    // Walking up to the top from each ancestor asked 5,050 times.
    chain.back()->Invalidate();
    int asked = 0;
    for (const auto& probe : chain) asked += probe->asked;
    // One question for each probe in the chain: on the way up, the answer is not looked for again
    // from the top.
    EXPECT_EQ(asked, 100);
}

// A widget at the top of a tree, with the host and the input manager it was given: what the walk
// below looks up instead of asking the widgets.
struct SHosted {
    const ILightWidget* top;
    IWidget* host;
    IInputManager* manager;
};

/// The host and input manager of a widget's tree, found by walking up to its top, which was given them.
std::pair<IWidget*, IInputManager*> WalkUpToTheHost(const ILightWidget& widget, const std::vector<SHosted>& tops) {
    const ILightWidget* top = &widget;
    while (top->GetParent()) top = top->GetParent();
    for (const SHosted& hosted : tops) {
        if (hosted.top == top) return {hosted.host, hosted.manager};
    }
    // The top was given no host, so no widget below it may report one.
    return {nullptr, nullptr};
}

TEST(LightWidgetTree, EveryWidgetKnowsTheHostThatAWalkUpToItsTopFindsWhileSubtreesMove) {
    CLightHost first, second;
    std::vector<SHosted> tops;
    for (CLightHost* host : {&first, &second}) {
        tops.push_back({&host->GetRoot(), &host->GetAdapter(), host->GetRoot().GetInputManager()});
    }
    std::vector<std::unique_ptr<CProbe>> probes;
    for (int i = 0; i < 8; ++i) probes.push_back(std::make_unique<CProbe>());
    // A chain 0 to 3 and a chain 4 to 7, each probe the child of the one before.
    const auto moves = std::vector<std::function<void()>>{
        [&] { probes[1]->SetParent(probes[0].get()); },
        [&] { probes[2]->SetParent(probes[1].get()); },
        [&] { probes[0]->SetParent(&first.GetRoot()); },
        [&] { probes[3]->SetParent(probes[2].get()); },
        [&] { probes[5]->SetParent(probes[4].get()); },
        [&] { probes[6]->SetParent(probes[5].get()); },
        [&] { probes[7]->SetParent(probes[6].get()); },
        [&] { second.GetRoot().AddChild(Borrowed(*probes[4])); },
        [&] { probes[1]->SetParent(probes[6].get()); },
        [&] { probes[5]->SetParent(nullptr); },
        [&] { probes[5]->SetParent(probes[0].get()); },
        [&] { probes[6]->RemoveChild(probes[1].get()); },
        [&] {
            probes[5]->SetHost(&second.GetAdapter(), tops[1].manager);
            // Entered as a top of its own, because it was given its host directly and not through
            // a parent.
            tops.push_back({probes[5].get(), &second.GetAdapter(), tops[1].manager});
        },
        [&] {
            probes[0]->AddChild(Borrowed(*probes[5]));
            // Back under probe 0, it is no longer a top. Its entry is the last, behind those of
            // the two roots.
            tops.pop_back();
        },
        [&] { probes[0]->RemoveAllChildren(); },
        [&] { probes[6].reset(); },
        [&] { probes[1]->SetParent(probes[4].get()); },
        [&] { probes[4]->SetParent(&first.GetRoot()); },
    };
    for (std::size_t move = 0; move < moves.size(); ++move) {
        moves[move]();
        // Checks all probes after each move, not just the one that moved, since a whole subtree
        // changes host with it.
        for (std::size_t i = 0; i < probes.size(); ++i) {
            // One of the moves deletes probe 6, which leaves a null here.
            if (!probes[i]) continue;
            const auto [host, manager] = WalkUpToTheHost(*probes[i], tops);
            EXPECT_EQ(probes[i]->GetHostHandle(), host) << "probe " << i << " after move " << move;
            EXPECT_EQ(probes[i]->GetInputManager(), manager) << "probe " << i << " after move " << move;
        }
    }
}

TEST(LightWidgetInput, ThePressedWidgetKeepsTheMouseUntilTheReleaseWhichClicksEvenOutside) {
    CLightHost host;
    CProbe& pressed = AddProbe(AddProbe(host.GetRoot(), {10, 10, 40, 40}), {5, 5, 20, 20});
    CProbe& other = AddProbe(host.GetRoot(), {100, 10, 20, 20});

    host.mouse.MoveTo({20, 21});
    host.mouse.Press({20, 21});
    EXPECT_THAT(pressed.TakeInput(), ElementsAre("enter", "down 5,6", "focus"));
    // Over the other probe, but the button is still held: the drag stays with the pressed one, at
    // 110 - 15 = 95 and 20 - 15 = 5 from its corner.
    host.mouse.MoveTo({110, 20});
    host.mouse.MoveTo({16, 16});
    host.mouse.MoveTo({110, 20});
    host.mouse.Release({110, 20});
    EXPECT_THAT(pressed.TakeInput(),
                ElementsAre("leave", "drag 95,5", "enter", "drag 1,1", "leave", "drag 95,5", "up", "click"));
    // The other probe does not even hear that the mouse came in. It does on the first move after
    // the release.
    EXPECT_THAT(other.TakeInput(), IsEmpty());

    host.mouse.MoveTo({111, 20});
    host.mouse.TurnWheel(1);
    EXPECT_THAT(other.TakeInput(), ElementsAre("enter"));
    // The wheel goes to the widget with the focus and not to the one under the mouse.
    EXPECT_THAT(pressed.TakeInput(), ElementsAre("wheel"));
}

TEST(LightWidgetInput, APressEndsWithoutAClickWhenAnotherWindowTakesTheMouse) {
    CLightHost host;
    CProbe& pressed = AddProbe(host.GetRoot(), {10, 10, 20, 20});
    CProbe& other = AddProbe(host.GetRoot(), {100, 10, 20, 20});
    host.mouse.MoveTo({20, 20});
    host.mouse.Press({20, 20});
    // A second button during the press must not end it.
    host.mouse.Press({20, 20}, CMouse::EButton::Right);
    EXPECT_THAT(pressed.TakeInput(), Not(Contains("up")));

    SetCapture(GetParent(host.GetHandle()));
    // The press is closed with an "up", so the widget is not left pressed, but without a "click",
    // as the user did not release it there.
    EXPECT_THAT(pressed.TakeInput(), ElementsAre("leave", "up"));

    // A new CMouse, since `host.mouse` pressed two buttons that it has not released.
    CMouse(host.GetHandle()).Click({110, 20});
    EXPECT_THAT(pressed.TakeInput(), ElementsAre("blur"));
    EXPECT_THAT(other.TakeInput(), Contains("click"));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST(LightWidgetInput, APressOnNothingClicksNothing) {
    CLightHost host;
    CProbe& probe = AddProbe(host.GetRoot(), {10, 10, 20, 20});
    host.mouse.Drag({100, 50}, {15, 15});
    // The probe sees the release but not the press, which is not enough for a click.
    EXPECT_THAT(probe.TakeInput(), ElementsAre("enter", "up"));
}

TEST(LightWidgetInput, TheTopmostWillingWidgetIsFoundFromItsLeftAndTopEdgesToBeforeItsRightAndBottomOnes) {
    CLightHost host;
    CProbe& lower = AddProbe(host.GetRoot(), {0, 0, 50, 50});
    CProbe& upper = AddProbe(host.GetRoot(), {10, 10, 20, 20});
    CProbe& inner = AddProbe(upper, {10, 10, 5, 5});
    const auto find = [&](int x, int y) { return CLightWidgetAdapter::FindWidgetAt(host.GetRoot(), {x, y}); };

    // The upper probe covers 10 to 29 both ways: (10, 15) and (15, 10) are on its left and top
    // edges, (29, 29) is its last pixel, and 30 already belongs to the lower one.
    EXPECT_THAT((std::vector{find(0, 0), find(10, 10), find(29, 29), find(10, 15), find(15, 10), find(30, 15),
                             find(15, 30), find(60, 5)}),
                ElementsAre(&lower, &upper, &upper, &upper, &upper, &lower, &lower, nullptr));
    EXPECT_FALSE(host.GetAdapter().HitTest({60, 5}));

    upper.Enable(false);
    // A disabled widget lets the point through to what lies below it, but its child at (20, 20) is
    // still found.
    EXPECT_THAT((std::vector{find(11, 11), find(22, 22)}), ElementsAre(&lower, &inner));
    upper.SetVisible(false);
    // Hiding goes further than disabling: the child can no longer be found either.
    EXPECT_EQ(find(22, 22), &lower);
    lower.SetMouseSensitive(false);
    EXPECT_EQ(find(22, 22), nullptr);
}

TEST(LightWidgetInput, StateAndCursorFollowTheMouseTheFocusAndTheEnabledFlag) {
    CLightHost host;
    CProbe& first = AddProbe(host.GetRoot(), {10, 10, 20, 20});
    CProbe& second = AddProbe(host.GetRoot(), {50, 10, 20, 20});
    const auto hand = CCursor::Create(ECursorKind::Hand);
    first.SetCursor(hand.get());
    second.SetAutoFocus(true);

    host.mouse.Click({15, 15}, CMouse::EButton::Right);
    EXPECT_THAT(first.TakeInput(), ElementsAre("enter", "right down", "focus", "right click"));
    // It has the focus as well, but the mouse over it counts for more; the focus shows once the
    // mouse has left.
    EXPECT_EQ(first.GetState(), EState::MouseOver);
    EXPECT_EQ(host.GetAdapter().GetCursor()->GetHandle(), hand->GetHandle());

    host.mouse.MoveTo({100, 50});
    first.BringToFront();
    EXPECT_EQ(first.GetState(), EState::Focused);
    EXPECT_TRUE(first.HasFocus());
    // Moving to the front puts it last in the list, and it must keep the focus while doing so.
    EXPECT_EQ(ChildrenOf(host.GetRoot()).back(), &first);
    EXPECT_EQ(host.GetAdapter().GetCursor(), nullptr);

    host.mouse.MoveTo({55, 15});
    // The second probe takes the focus by itself when the mouse comes over it, so the first one
    // loses it without a click.
    EXPECT_EQ(first.GetState(), EState::Normal);
    second.Enable(false);
    EXPECT_EQ(second.GetState(), EState::Disabled);
    ::SetFocus(host.GetAdapter().GetOwnerHandle());
    EXPECT_THAT(second.TakeInput(), ElementsAre("enter", "focus", "blur"));
}

TEST(LightWidgetInput, ForgetsTheFocusedPressedAndHoveredWidgetWhenAnAncestorIsDeleted) {
    CLightHost host;
    // Held by the test and lent to the host, so that the test can delete it in the middle of a
    // press.
    auto panel = std::make_unique<CProbe>(C2DSize{50, 50});
    host.Add(*panel);
    CProbe& inner = AddProbe(*panel, {10, 10, 20, 20});
    host.mouse.MoveTo({15, 15});
    host.mouse.Press({15, 15});
    host.PressKey(VK_UP);
    // Shows that the inner probe had the focus before the panel goes; without that the checks
    // below would prove nothing.
    ASSERT_THAT(inner.TakeInput(), testing::Contains("key"));

    panel.reset();
    const IInputManager& input = *host.GetRoot().GetInputManager();
    EXPECT_EQ(input.GetFocusedWidget(), nullptr);
    EXPECT_EQ(input.GetCapture(), nullptr);
    EXPECT_EQ(host.GetAdapter().GetCursor(), nullptr);
    // These go to no widget. They are sent because a pointer left to a deleted one would be used
    // here.
    host.Type("a");
    host.mouse.MoveTo({16, 16});
    host.mouse.Release({16, 16});
}

TEST(LightWidgetInput, AHandlerMayDeleteItsWidgetOrTheWholeAdapter) {
    CHostWindow window;
    // Nine kinds of input, each with two ways to die, make 18 rounds. Each has its own adapter, as
    // the one before may be gone.
    for (const std::string fatal : {"enter", "down", "focus", "drag", "leave", "up", "click", "key", "blur"}) {
        for (const bool wholeAdapter : {false, true}) {
            SCOPED_TRACE(fatal);
            auto adapter = std::make_unique<CLightWidgetAdapter>(std::make_unique<CProbe>(C2DSize{90, 90}));
            ILightWidget& root = adapter->GetLightWidget();
            CProbe& probe = AddProbe(root, {10, 10, 20, 20});
            // `probe` refers to nothing once it is deleted, so its end is read from this watch.
            const CLifetimeWatch life = probe.WatchLifetime();
            probe.onInput = [&](const std::string& input) {
                // Compares the beginning, because "down" and "drag" carry a position. The code
                // that called the handler goes on running after the widget, or even the adapter,
                // has gone.
                if (input.starts_with(fatal)) wholeAdapter ? adapter.reset() : root.RemoveAllChildren();
            };
            ASSERT_TRUE(adapter->Create(window.GetWidget()));

            // Copied now, because the adapter may not exist any more when the later input is sent.
            const HWND handle = adapter->GetHandle();
            CMouse mouse(handle);
            // The drag leaves the probe, so it brings "enter", "down", "focus", "leave", "drag",
            // "up" and "click". The key and the click elsewhere add "key" and "blur".
            mouse.Drag({15, 15}, {50, 50});
            PressKey(handle, VK_UP);
            mouse.Click({50, 50});
            // Also fails if the fatal input did not come at all.
            EXPECT_FALSE(life.IsAlive());
        }
    }
}

TEST(LightWidgetAdapter, SizeAndEnabledStateFollowBothWaysAndABorrowedRootIsLetGo) {
    CHostWindow window;
    CProbe root({30, 20});
    {
        CLightWidgetAdapter adapter{Borrowed(root)};
        // Set before the window exists, so Create has to apply it.
        adapter.SetPosition({7, 9});
        ASSERT_TRUE(adapter.Create(window.GetWidget()));
        EXPECT_EQ(AddProbe(root, {1, 2, 3, 4}).GetScreenPosition(), (adapter.GetScreenPosition() + C2DPoint{1, 2}));

        root.SetSize({50, 60});
        EXPECT_EQ(adapter.GetSize(), (C2DSize{50, 60}));
        MoveWindow(adapter.GetHandle(), 0, 0, 70, 80, FALSE);
        // The window was resized directly, as the system would do it, and the root has to follow.
        EXPECT_EQ(root.GetSize(), (C2DSize{70, 80}));

        root.Enable(false);
        EXPECT_FALSE(IsWindowEnabled(adapter.GetHandle()));
        EnableWindow(adapter.GetHandle(), TRUE);
        EXPECT_TRUE(root.IsEnabled());
    }
    // The adapter is gone but the root lives on, so it must have been told that it has no host.
    EXPECT_EQ(root.GetHostHandle(), nullptr);
}

TEST(SimpleLightWidgets, RepaintWhenTheirTextOrImageChanges) {
    CLightHost host({200, 100}, kBlue);
    auto& label = host.Emplace<LightWidgets::CTextLightWidget>({10, 10}, true);
    auto& picture = host.Emplace<LightWidgets::CBitmapLightWidget>({150, 50});
    // Paints the empty widgets first, so that the text and the image can appear only if their
    // changes cause a repaint.
    host.Repaint();

    label.GetText().SetValue("Width");
    const C2DRectangle place(label.GetPosition(), label.GetSize());
    const auto shot = host.Capture();
    const C2DRectangle ink = shot->GetPaintedBounds(kBlue);
    EXPECT_FALSE(ink.IsEmpty());
    // The text stays within the widget, whose size has grown to fit it.
    EXPECT_EQ(IntersectRectangles(ink, place), ink);
    // The painted part is smaller than the widget, so blue shows around the letters instead of a
    // filled box.
    EXPECT_NE(ink, place);

    picture.GetDrawer().SetImage(*MakeImage({"RG"}));
    picture.GetDrawer().UpdateSize();
    // The picture starts at x = 150, so its second pixel, the green one, is at 151.
    EXPECT_EQ(host.GetColor({151, 50}), kGreen);
}

}  // namespace
}  // namespace Quarn::GUI
