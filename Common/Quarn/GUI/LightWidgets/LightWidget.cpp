/*
 * Implements a windowless widget's place in a tree, its input, focus and repainting. Input enters
 * through two adapter targets, which refresh the state, call the handler and then tell the
 * listeners. An invalidation climbs from child to parent, clipped on the way, until the top widget
 * hands it to the host. The children are kept in an ordered list, a lookup table and the place
 * index, which must change together. The graphics are connected once they exist and disconnected
 * before they go.
 */
#include "Quarn/GUI/LightWidgets/LightWidget.h"

#include <iterator>
#include <utility>

#include "Quarn/Containers/StdIterator.h"
#include "Quarn/GUI/Cursor.h"
#include "Quarn/GUI/Native/Win32Window.h"
#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/System/Win32.h"

namespace Quarn::GUI {

C2DPoint WidgetToScreen(const C2DPoint& point, const ILightWidget& widget) {
    const C2DPoint inHost = point + widget.GetPositionInHost();
    const IWidget* host = widget.GetHostHandle();
    return host ? Win32MapPoint(inHost, host->GetHandle(), nullptr) : inHost;
}

// The state is refreshed first, so that the handler sees it up to date. Each step may delete the
// widget, hence the tests between them; the result tells the caller whether it may still touch the
// widget.
template <class Handler, class Event>
bool CLightWidget::DeliverInput(Handler& handler, void (Handler::*operation)(const Event&), const Event& event) {
    const CLifetimeWatch watch = WatchLifetime();
    UpdateWidgetState();
    if (watch.IsAlive()) (handler.*operation)(event);
    if (watch.IsAlive()) m_inputEvents.Notify(event);
    return watch.IsAlive();
}

/// Keeps the widget's mouse-over flag and focus in step with what its mouse handler receives.
class CLightWidget::CLightMouseTarget final : public IMouseTarget {
public:
    explicit CLightMouseTarget(CLightWidget& owner) : m_owner(owner) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { Press(&IMouseTarget::OnLeftButtonDown, event); }
    void OnLeftButtonUp(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnLeftButtonUp, event); }
    void OnLeftClick(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnLeftClick, event); }
    void OnLeftDoubleClick(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnLeftDoubleClick, event); }
    void OnRightButtonDown(const IMouseEvent& event) override { Press(&IMouseTarget::OnRightButtonDown, event); }
    void OnRightButtonUp(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnRightButtonUp, event); }
    void OnRightClick(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnRightClick, event); }
    void OnRightDoubleClick(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnRightDoubleClick, event); }
    void OnMouseMove(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnMouseMove, event); }
    void OnMouseDrag(const IMouseEvent& event) override { Deliver(&IMouseTarget::OnMouseDrag, event); }
    void OnMouseWheel(const IMouseWheelEvent& event) override { Deliver(&IMouseTarget::OnMouseWheel, event); }

    void OnMouseEnter(const IMouseEvent& event) override {
        // A second watch is needed because Deliver answers only for the time up to its return, and
        // the listeners of m_mouseOverChanged run after that.
        const CLifetimeWatch watch = m_owner.WatchLifetime();
        m_owner.m_mouseOver = true;
        if (Deliver(&IMouseTarget::OnMouseEnter, event)) m_owner.m_mouseOverChanged.Notify();
        if (watch.IsAlive() && m_owner.m_autoFocus && IsInActiveWindow()) m_owner.SetFocus(true);
    }

    void OnMouseHover(const IMouseEvent& event) override {
        m_owner.m_mouseOver = true;
        if (Deliver(&IMouseTarget::OnMouseHover, event)) m_owner.m_hover.Notify(event.GetPosition());
    }

    void OnMouseLeave(const IMouseEvent& event) override {
        m_owner.m_mouseOver = false;
        if (Deliver(&IMouseTarget::OnMouseLeave, event)) m_owner.m_mouseOverChanged.Notify();
    }

private:
    template <class Event>
    bool Deliver(void (IMouseTarget::*operation)(const Event&), const Event& event) {
        return m_owner.DeliverInput(m_owner.GetMouseHandler(), operation, event);
    }

    // The flag is set before Deliver, which derives the state from it. The focus moves only after
    // the handler, and not if the widget was deleted.
    void Press(void (IMouseTarget::*operation)(const IMouseEvent&), const IMouseEvent& event) {
        m_owner.m_mouseOver = true;
        if (Deliver(operation, event)) m_owner.SetFocus(true);
    }

    // Passing over a window in the background must not bring it to the front.
    bool IsInActiveWindow() const {
        const HWND window = m_owner.GetOwnerHandle();
        // GetActiveWindow gives null when none of this thread's windows is active, so a missing
        // owner is ruled out first, or the two nulls would match.
        return window && window == GetActiveWindow();
    }

    CLightWidget& m_owner;
};

class CLightWidget::CLightKeyboardTarget final : public IKeyboardTarget {
public:
    explicit CLightKeyboardTarget(CLightWidget& owner) : m_owner(owner) {}

    void OnKeyDown(const IKeyEvent& event) override { Deliver(&IKeyboardTarget::OnKeyDown, event); }
    void OnKeyUp(const IKeyEvent& event) override { Deliver(&IKeyboardTarget::OnKeyUp, event); }
    void OnHotKey(const IHotKeyEvent& event) override { Deliver(&IKeyboardTarget::OnHotKey, event); }
    void OnFocus(const IEvent& event) override { ChangeFocus(&IKeyboardTarget::OnFocus, event); }
    void OnKillFocus(const IEvent& event) override { ChangeFocus(&IKeyboardTarget::OnKillFocus, event); }

    bool WantsKey(const IKeyEvent& event) override {
        const bool wanted = m_owner.GetKeyboardHandler().WantsKey(event);
        m_owner.m_inputEvents.Notify(event);
        return wanted;
    }

private:
    template <class Event>
    bool Deliver(void (IKeyboardTarget::*operation)(const Event&), const Event& event) {
        return m_owner.DeliverInput(m_owner.GetKeyboardHandler(), operation, event);
    }

    // DeliverInput derives the state from the input manager, so the manager must have recorded the
    // new focus before it calls OnFocus or OnKillFocus.
    void ChangeFocus(void (IKeyboardTarget::*operation)(const IEvent&), const IEvent& event) {
        if (Deliver(operation, event)) m_owner.m_focusChanged.Notify();
    }

    CLightWidget& m_owner;
};

CLightWidget::CLightWidget()
    : m_cursor(CCursor::Create(ECursorKind::Normal)),
      m_keyboardTarget(std::make_unique<CLightKeyboardTarget>(*this)),
      m_mouseTarget(std::make_unique<CLightMouseTarget>(*this)) {}

CLightWidget::~CLightWidget() {
    // The graphics are gone. Once out of the tree, the children that leave no longer make us ask for them.
    LeaveParentOrHost();
    RemoveAllChildren();
}

// Needs GetGraphics to work already. The size noted here is what the next resize is compared with
// and what LeaveParentOrHost repaints.
void CLightWidget::ConnectGraphics() {
    const Graphics::I2DGraphics& graphics = GetGraphics();
    m_lastSize = graphics.GetSize();
    m_graphicsInvalidatedListener = {graphics.GetInvalidateEvent(),
                                     [this](const C2DRectangle& rectangle) { InvalidateRect(rectangle); }};
    m_graphicsResizedListener = {graphics.GetSizeChangedEvent(), [this] { OnGraphicsResized(); }};
}

void CLightWidget::DisconnectGraphics() {
    m_graphicsInvalidatedListener.Reset();
    m_graphicsResizedListener.Reset();
    // Members that end a gesture or commit an edit as they die make siblings repaint, and those would ask for our
    // graphics.
    LeaveParentOrHost();
}

void CLightWidget::OnGraphicsResized() {
    const C2DSize previous = std::exchange(m_lastSize, GetSize());
    // A shrink also repaints the old area: from 100 by 40 to 80 by 40, the new size alone would
    // leave the freed strip of 20 unpainted.
    if (previous.width > m_lastSize.width || previous.height > m_lastSize.height) {
        InvalidateRect(C2DRectangle(previous));
    }
    Invalidate();
    m_sizeChanged.Notify();
}

const Graphics::I2DGraphics& CLightWidget::GetConstGraphics() const {
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

void CLightWidget::UpdateWidgetState() {
    if (!m_enabled) return m_state.SetValue(EWidgetState::Disabled);
    if (m_mouseOver) return m_state.SetValue(EWidgetState::MouseOver);
    m_state.SetValue(HasFocus() ? EWidgetState::Focused : EWidgetState::Normal);
}

void CLightWidget::Enable(bool enable) {
    if (enable == m_enabled) return;
    m_enabled = enable;
    UpdateWidgetState();
    m_enableChanged.Notify();
}

HWND CLightWidget::GetOwnerHandle() const {
    const IWidget* host = GetHostHandle();
    return host ? host->GetOwnerHandle() : nullptr;
}

void CLightWidget::SetVisible(bool visible) {
    if (visible == m_visible) return;
    // InvalidateRect stops at a widget that is not visible, so hiding invalidates while the flag
    // is still set, and showing only once it is.
    if (!visible) Invalidate();
    m_visible = visible;
    if (visible) Invalidate();
    m_visibleChanged.Notify();
}

bool CLightWidget::IsShown() const {
    const IWidget* host = GetHostHandle();
    return m_visible && host && host->IsShown();
}

void CLightWidget::SetPosition(const C2DPoint& position) {
    if (position == m_position) return;
    // Once for the place it leaves and once for the one it takes; the second call also reports the
    // new place to the parent.
    Invalidate();
    m_position = position;
    Invalidate();
    m_positionChanged.Notify();
}

C2DPoint CLightWidget::GetPositionInHost() const {
    return m_parent ? m_parent->GetPositionInHost() + m_position : m_position;
}

C2DPoint CLightWidget::GetScreenPosition() const { return GetHostHandle() ? WidgetOriginToScreen(*this) : C2DPoint{}; }

void CLightWidget::BringToFront() {
    if (m_parent) m_parent->RaiseChild(*this);
    // After the raise, so that GetUncoveredPart finds no sibling above and the parts they covered
    // are painted too.
    Invalidate();
}

void CLightWidget::SetFocus(bool focus) {
    IInputManager* manager = GetInputManager();
    // Giving up the focus acts only for its holder; otherwise it would clear the focus of another
    // widget.
    if (manager && (focus || HasFocus())) manager->SetFocusedWidget(focus ? this : nullptr);
}

bool CLightWidget::HasFocus() const {
    const IInputManager* manager = GetInputManager();
    return manager && manager->GetFocusedWidget() == this;
}

void CLightWidget::SetOpacity(float opacity) {
    const float clamped = ClampOpacity(opacity);
    if (clamped == m_opacity) return;
    m_opacity = clamped;
    Invalidate();
    m_opacityChanged.Notify();
}

void CLightWidget::SetAutoFocus(bool autoFocus) {
    if (autoFocus == m_autoFocus) return;
    m_autoFocus = autoFocus;
    // The pointer is inside already, so OnMouseEnter has passed and cannot take the focus.
    if (autoFocus && m_mouseOver) SetFocus(true);
}

void CLightWidget::SetCursor(const ICursor* cursor) { m_cursor = cursor ? cursor->Clone() : nullptr; }

void CLightWidget::InvalidateRect(const C2DRectangle& rectangle) {
    // Each move and each change of size invalidates, so the parent learns of them all here.
    if (m_parent) m_parent->UpdateChildPlace(*this);
    // Tested after the report, since a child whose size became empty must still update its place.
    if (rectangle.IsEmpty()) return;
    // Marked before the test below, so that a hidden or unhosted widget also renders anew when it
    // is next drawn.
    m_recursiveGraphics.SetDirty();
    IWidget* host = GetHostHandle();
    if (!m_visible || !host) return;

    // Passed up even while the host is hidden, or the buffers on the way would come back out of date.
    const bool isShown = host->IsShown();
    if (m_parent) {
        m_parent->InvalidateRect(GetPartInParent(rectangle, isShown));
    } else {
        host->InvalidateRect(rectangle);
    }

    if (!isShown) return;
    m_rectInvalidated.Notify(rectangle);
    m_invalidated.Notify();
}

// A 20 by 20 rectangle at the origin of a child at (90, 0), in a parent 100 wide and 50 high,
// becomes 10 by 20 at (90, 0). An empty result ends the climb in the parent's InvalidateRect.
C2DRectangle CLightWidget::GetPartInParent(const C2DRectangle& rectangle, bool isShown) const {
    const C2DRectangle part = IntersectRectangles(rectangle.MovedBy(m_position), C2DRectangle(m_parent->GetSize()));
    return isShown ? m_parent->GetUncoveredPart(*this, part) : part;
}

C2DRectangle CLightWidget::GetUncoveredPart(const ILightWidget& child, const C2DRectangle& rectangle) const {
    C2DRectangle part = rectangle;
    // Only a child that overlaps what is left can cut it.
    m_childPlaces.VisitAbove(child, rectangle, [&part](const ILightWidget& above) {
        // A transparent child lets what lies below show through, so it must not cut. An opaque one
        // over the right 40 columns of 100 by 50 leaves 60 by 50.
        if (above.IsVisible() && !above.IsTransparent()) part.Exclude({above.GetPosition(), above.GetSize()});
        return !part.IsEmpty();
    });
    return part;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned) {
    // Ends the exchange between the two: AddChild calls back here, where the parent is already
    // set. Passing the same parent therefore leaves the ownership as it is; AddChild is what
    // changes it.
    if (parent && parent == m_parent) return;
    LeaveParentOrHost();
    if (!parent) return;

    m_parent = parent;
    UpdateHost();
    parent->AddChild({this, owned});
    parent->InvalidateRect({m_position, GetSize()});
}

void CLightWidget::SetHost(IWidget* host, IInputManager* manager) {
    LeaveParentOrHost();
    m_host = host;
    m_inputManager = manager;
    UpdateHost();
}

void CLightWidget::UpdateHost() {
    IWidget* host = m_parent ? m_parent->GetHostHandle() : m_host;
    IInputManager* manager = m_parent ? m_parent->GetInputManager() : m_inputManager;
    // The descendants take theirs from this one, so they already have it.
    if (host == m_treeHost && manager == m_treeInputManager) return;
    // Stored before the loop, as each child reads them from its parent.
    m_treeHost = host;
    m_treeInputManager = manager;
    for (const Core::TOwnership<ILightWidget>& child : m_children) child->UpdateHost();
}

void CLightWidget::LeaveParentOrHost() {
    // Told first, since after UpdateHost the widget has no manager left to tell.
    if (IInputManager* manager = GetInputManager()) manager->ForgetWidget(*this);
    m_host = nullptr;
    m_inputManager = nullptr;
    // Taken out of the field before RemoveChild, which calls back through SetParent(nullptr); the
    // nested call then finds no parent and stops.
    ILightWidget* parent = std::exchange(m_parent, nullptr);
    // Before the parent lets go of us, which asks us to leave once more.
    UpdateHost();
    if (parent) {
        parent->RemoveChild(this);
        // Uses m_lastSize rather than GetSize, because a widget being destroyed has no graphics
        // left to ask.
        parent->InvalidateRect({m_position, m_lastSize});
    }
}

// Parent and child each set their own side of the link and then call the other, who finds nothing left to ask for.

void CLightWidget::AddChild(Core::TOwnership<ILightWidget> child) {
    if (!child) return;
    if (const auto listed = FindChild(child.Get()); listed != m_children.end()) {
        // Both holders name the same widget, so the old one lets go before it is replaced, and
        // only the new ownership counts.
        listed->Disown();
        *listed = std::move(child);
        return;
    }
    // Listed before SetParent, whose call to AddChild then finds the child above and merely renews
    // its ownership.
    const auto& added = m_children.emplace_back(std::move(child));
    m_listed.emplace(added.Get(), std::prev(m_children.end()));
    m_childPlaces.Add(*added);
    added->SetParent(this, added.IsOwned());
}

bool CLightWidget::RemoveChild(ILightWidget* child) {
    const auto listed = FindChild(child);
    if (listed == m_children.end()) return false;

    const bool owned = listed->IsOwned();
    // Erasing an owning entry would delete the child, so it lets go first, and the saved flag
    // passes the duty on.
    listed->Disown();
    m_children.erase(listed);
    m_listed.erase(child);
    m_childPlaces.Remove(*child);
    child->SetParent(nullptr);
    return owned;
}

void CLightWidget::RemoveAllChildren() {
    while (!m_children.empty()) {
        // Held by a local until the end of the pass, so an owned child has left the list, both
        // indexes and the tree before it is deleted. Taking the front anew each time keeps no
        // iterator across the calls.
        const Core::TOwnership<ILightWidget> child = std::move(m_children.front());
        m_children.pop_front();
        m_listed.erase(child.Get());
        m_childPlaces.Remove(*child);
        child->SetParent(nullptr);
    }
}

void CLightWidget::RaiseChild(const ILightWidget& child) {
    const auto listed = FindChild(&child);
    if (listed == m_children.end()) return;
    // Splicing relinks the node, so the iterator kept in m_listed stays valid. Nothing is
    // repainted here; BringToFront does that.
    m_children.splice(m_children.end(), m_children, listed);
    m_childPlaces.Raise(child);
}

std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> CLightWidget::GetChildren() const {
    return std::make_unique<Containers::TStd2WaysIterator<ILightWidget, const Children>>(m_children);
}

CLightWidget::Children::iterator CLightWidget::FindChild(const ILightWidget* child) {
    const auto listed = m_listed.find(child);
    return listed == m_listed.end() ? m_children.end() : listed->second;
}

}  // namespace Quarn::GUI
