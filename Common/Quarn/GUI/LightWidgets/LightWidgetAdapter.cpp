/*
 * Hosts a tree of light widgets in one native window and hands the window's input to single
 * widgets in it. The input manager records which widget has the focus, the capture and the mouse.
 * The mouse and keyboard targets pick the receiver from that record, or by searching the tree at
 * the mouse position. Size and enabled state go from the window to the root, while two listeners
 * watch the root for changes of its own. The root gets its host and input manager in the
 * constructor and is detached from them before the window is destroyed.
 */
#include "Quarn/GUI/LightWidgets/LightWidgetAdapter.h"
#include "Quarn/System/Win32.h"

#include <utility>

// Whatever a light widget is told may remove it, or delete the whole adapter: an undo button reloads the skin. So after
// each call the routing checks that it is still alive, and asks the input manager again whom it was dealing with.

namespace Quarn::GUI {

namespace Private {

/// A mouse event of the host, in the coordinates of one of its light widgets.
class CTranslatedMouseEvent final : public IMouseEvent {
public:
    // The offset is taken once, so the position stays steady even if a handler moves the widget.
    // For a widget at (30, 20) in the host, the host's point (35, 50) becomes (5, 30).
    CTranslatedMouseEvent(const IMouseEvent& event, const ILightWidget& widget)
        : m_event(event), m_offset(-widget.GetPositionInHost()) {}

    C2DPoint GetPosition() const override { return m_event.GetPosition() + m_offset; }
    bool IsModifierDown(EModifier modifier) const override { return m_event.IsModifierDown(modifier); }
    bool IsButtonDown(EMouseButton button) const override { return m_event.IsButtonDown(button); }
    bool IsAnyButtonDown() const override { return m_event.IsAnyButtonDown(); }
    INativeEvent& GetNativeEvent() const override { return m_event.GetNativeEvent(); }

private:
    // Borrowed, so the translated event must not be kept beyond the call it is made for.
    const IMouseEvent& m_event;
    C2DPoint m_offset;
};

/// For a change of focus within the tree, which no native message stands behind.
class CDummyEvent final : public IEvent, private INativeEvent {
public:
    // The event is its own native event. The cast drops a const that nothing here relies on, as
    // SetResult stores nothing.
    INativeEvent& GetNativeEvent() const override { return const_cast<CDummyEvent&>(*this); }

private:
    unsigned GetMessage() const override { return 0; }
    std::uintptr_t GetWParam() const override { return 0; }
    std::intptr_t GetLParam() const override { return 0; }
    HWND GetHandle() const override { return nullptr; }
    std::intptr_t GetResult() const override { return 0; }
    void SetResult(std::intptr_t) override {}
};

}  // namespace Private

namespace {

// A widget counts as part of its own subtree; null is in none.
bool IsInSubtree(const ILightWidget* widget, const ILightWidget& top) {
    while (widget && widget != &top) widget = widget->GetParent();
    return widget != nullptr;
}

// Looks at the widget's own picture only, so a widget that another one covers at this point is
// still hit.
bool IsHit(const ILightWidget& widget, const IMouseEvent& hostEvent) {
    return widget.HitTest(hostEvent.GetPosition() - widget.GetPositionInHost());
}

}  // namespace

// The three pointers are not owned. ForgetWidget has to clear them before a widget they name goes
// away.
class CLightWidgetAdapter::CInputManager final : public IInputManager {
public:
    explicit CInputManager(IWidget& host) : m_host(host) {}

    ILightWidget* SetFocusedWidget(ILightWidget* widget) override {
        const CLifetimeWatch watch = Watch();
        // Stored before anyone is told, so that a handler asking for the focus sees the new state.
        // If the host's loss of focus leads back here through OnKillFocus, the nested call finds
        // null and tells no widget a second time.
        ILightWidget* previous = std::exchange(m_focused, widget);
        if (previous && previous != widget) previous->GetKeyboardTarget().OnKillFocus(Private::CDummyEvent());
        if (!watch.IsAlive()) return previous;

        // Reads m_focused rather than the parameter, since the handler above may have focused
        // another widget or removed this one.
        if (m_host.HasFocus() != (m_focused != nullptr)) {
            m_host.SetFocus(m_focused != nullptr);  // the native message tells the widget
        } else if (m_focused) {
            m_focused->GetKeyboardTarget().OnFocus(Private::CDummyEvent());
        }
        return previous;
    }

    ILightWidget* GetFocusedWidget() const override { return m_focused; }
    // Only records the widget; the native mouse capture is not touched.
    ILightWidget* SetCapture(ILightWidget* widget) override { return std::exchange(m_capture, widget); }
    ILightWidget* GetCapture() const override { return m_capture; }
    bool IsCapturing(const ILightWidget* widget) const override { return widget == m_capture; }

    /// The widget that was told that the mouse entered and not yet that it left. Returns the previous one.
    ILightWidget* SetHovered(ILightWidget* widget) { return std::exchange(m_hovered, widget); }
    ILightWidget* GetHovered() const { return m_hovered; }

    // Covers descendants too, because they leave the tree along with the widget. It climbs the
    // parent links, so it must run while these are intact. The widgets are not told: no
    // OnMouseLeave or OnKillFocus follows.
    void ForgetWidget(const ILightWidget& widget) override {
        for (ILightWidget** reference : {&m_focused, &m_capture, &m_hovered}) {
            if (IsInSubtree(*reference, widget)) *reference = nullptr;
        }
    }

    CLifetimeWatch Watch() const { return m_lifetime.Watch(); }

private:
    IWidget& m_host;
    ILightWidget* m_focused = nullptr;
    ILightWidget* m_capture = nullptr;
    ILightWidget* m_hovered = nullptr;
    // The adapter owns the input manager, so a watch on this one tells whether the adapter still
    // exists.
    CLifetime m_lifetime;
};

/// From a press to the last release the pressed widget gets the mouse; otherwise the widget under it.
class CLightWidgetAdapter::CMouseTarget final : public IMouseTarget {
public:
    CMouseTarget(ILightWidget& root, CInputManager& input) : m_root(root), m_input(input) {}

    void OnLeftButtonDown(const IMouseEvent& event) override { Press(&IMouseTarget::OnLeftButtonDown, event); }
    void OnRightButtonDown(const IMouseEvent& event) override { Press(&IMouseTarget::OnRightButtonDown, event); }

    void OnLeftButtonUp(const IMouseEvent& event) override {
        Release(&IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick, event);
    }
    void OnRightButtonUp(const IMouseEvent& event) override {
        Release(&IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick, event);
    }

    // Light widgets get their clicks from Release, which still knows who was pressed.
    void OnLeftClick(const IMouseEvent&) override {}
    void OnRightClick(const IMouseEvent&) override {}

    // Sets no capture. Unless something else has set one, the release that follows goes to the
    // widget under the mouse and makes no click.
    void OnLeftDoubleClick(const IMouseEvent& event) override {
        Send(FindTarget(event), &IMouseTarget::OnLeftDoubleClick, event);
    }
    void OnRightDoubleClick(const IMouseEvent& event) override {
        Send(FindTarget(event), &IMouseTarget::OnRightDoubleClick, event);
    }

    void OnMouseEnter(const IMouseEvent& event) override { Enter(FindUnderMouse(event), event); }
    void OnMouseLeave(const IMouseEvent& event) override { Leave(m_input.GetHovered(), event); }
    void OnMouseHover(const IMouseEvent& event) override {
        Send(FindUnderMouse(event), &IMouseTarget::OnMouseHover, event);
    }

    // When the mouse passes from A to B, A gets OnMouseLeave and B gets OnMouseEnter from the same
    // event; B's first OnMouseMove comes with the next one.
    void OnMouseMove(const IMouseEvent& event) override {
        if (m_input.GetHovered() != FindTarget(event) && !Leave(m_input.GetHovered(), event)) return;
        // With a capture, FindTarget keeps naming the captured widget wherever the mouse is, so
        // the check above cannot notice that the mouse left its picture.
        if (HasLeftCapture(event) && !Leave(m_input.GetCapture(), event)) return;

        ILightWidget* target = m_input.GetHovered() ? m_input.GetHovered() : FindTarget(event);
        if (!target) return;
        // A captured widget still gets moves outside its picture, but without being entered.
        if (target == m_input.GetHovered() || (m_input.IsCapturing(target) && !IsHit(*target, event))) {
            Send(target, &IMouseTarget::OnMouseMove, event);
        } else {
            Enter(target, event);
        }
    }

    void OnMouseDrag(const IMouseEvent& event) override {
        ILightWidget* capture = m_input.GetCapture();
        if (!capture) return;
        // Back on the captured widget, the mouse enters before it drags. On the way out the order
        // is reversed: the widget gets the drag that crosses its edge, then OnMouseLeave.
        if (!m_input.GetHovered() && IsHit(*capture, event) && !Enter(capture, event)) return;
        if (!Send(m_input.GetCapture(), &IMouseTarget::OnMouseDrag, event)) return;
        if (m_input.GetHovered() && HasLeftCapture(event)) Leave(m_input.GetCapture(), event);
    }

    // The wheel follows the focus, not the mouse, and its event is passed on untranslated. Without
    // a focused widget it is dropped.
    void OnMouseWheel(const IMouseWheelEvent& event) override {
        if (ILightWidget* focused = m_input.GetFocusedWidget()) focused->GetMouseTarget().OnMouseWheel(event);
    }

private:
    using Operation = void (IMouseTarget::*)(const IMouseEvent&);

    ILightWidget* FindUnderMouse(const IMouseEvent& event) const { return FindWidgetAt(m_root, event.GetPosition()); }
    ILightWidget* FindTarget(const IMouseEvent& event) const {
        return m_input.GetCapture() ? m_input.GetCapture() : FindUnderMouse(event);
    }

    bool HasLeftCapture(const IMouseEvent& event) const {
        const ILightWidget* capture = m_input.GetCapture();
        return capture && capture->IsMouseOver() && !IsHit(*capture, event);
    }

    /// Tells the widget, if there is one. Like Enter and Leave, answers whether the adapter still exists.
    bool Send(ILightWidget* widget, Operation operation, const IMouseEvent& event) {
        // Taken before the call, as afterwards neither this object nor m_input may be there to
        // ask.
        const CLifetimeWatch watch = m_input.Watch();
        if (widget) (widget->GetMouseTarget().*operation)(Private::CTranslatedMouseEvent(event, *widget));
        return watch.IsAlive();
    }

    bool Enter(ILightWidget* widget, const IMouseEvent& event) {
        // Set before the handler runs: if that removes the widget, ForgetWidget can clear the
        // entry, and nothing writes a dead pointer back.
        m_input.SetHovered(widget);
        return Send(widget, &IMouseTarget::OnMouseEnter, event);
    }

    bool Leave(ILightWidget* widget, const IMouseEvent& event) {
        m_input.SetHovered(nullptr);
        return Send(widget, &IMouseTarget::OnMouseLeave, event);
    }

    void Press(Operation onDown, const IMouseEvent& event) {
        // A second button pressed during a capture finds the same widget again. A press on nothing
        // leaves the capture null.
        m_input.SetCapture(FindTarget(event));
        Send(m_input.GetCapture(), onDown, event);
    }

    void Release(Operation onUp, Operation onClick, const IMouseEvent& event) {
        // Windows sends WM_CAPTURECHANGED to a window that loses the mouse capture. The widget
        // then hears that the button is up, but gets no click.
        const bool cancelled = event.GetNativeEvent().GetMessage() == WM_CAPTURECHANGED;
        if (!Send(FindTarget(event), onUp, event)) return;
        // Goes to the pressed widget, not to the one under the mouse, so a press on nothing that
        // is released over a widget clicks nothing.
        if (!cancelled && !Send(m_input.GetCapture(), onClick, event)) return;
        // With both buttons down, the first release keeps the capture and the second ends it.
        if (!event.IsAnyButtonDown()) m_input.SetCapture(nullptr);
    }

    ILightWidget& m_root;
    CInputManager& m_input;
};

class CLightWidgetAdapter::CKeyboardTarget final : public IKeyboardTarget {
public:
    explicit CKeyboardTarget(IInputManager& input) : m_input(input) {}

    void OnKeyDown(const IKeyEvent& event) override { ToFocused().OnKeyDown(event); }
    void OnKeyUp(const IKeyEvent& event) override { ToFocused().OnKeyUp(event); }
    void OnHotKey(const IHotKeyEvent& event) override { ToFocused().OnHotKey(event); }
    bool WantsKey(const IKeyEvent& event) override { return ToFocused().WantsKey(event); }
    void OnFocus(const IEvent& event) override { ToFocused().OnFocus(event); }
    // The widget hears of it through SetFocusedWidget, with a dummy event. Nobody is remembered
    // for when the host regains the focus.
    void OnKillFocus(const IEvent&) override { m_input.SetFocusedWidget(nullptr); }

private:
    // Looked up anew for each event. GUI:: is needed because the plain name means the enclosing
    // class here.
    GUI::CKeyboardTarget ToFocused() const {
        ILightWidget* focused = m_input.GetFocusedWidget();
        return GUI::CKeyboardTarget(focused ? &focused->GetKeyboardTarget() : nullptr);
    }

    IInputManager& m_input;
};

// The initialisers read m_root, since the parameter is empty once moved from. The root must not be
// null, and m_root and m_inputManager must be declared before the targets that refer to them.
CLightWidgetAdapter::CLightWidgetAdapter(Core::TOwnership<ILightWidget> root)
    : CWidgetEventsTarget(m_defaultEventsTarget),
      m_root(std::move(root)),
      m_inputManager(std::make_unique<CInputManager>(*this)),
      m_mouseTarget(std::make_unique<CMouseTarget>(*m_root, *m_inputManager)),
      m_keyboardTarget(std::make_unique<CKeyboardTarget>(*m_inputManager)),
      m_rootSizeListener(m_root->GetGraphics().GetSizeChangedEvent(), [this] { OnRootSizeChanged(); }),
      m_rootEnableListener(m_root->GetEnableChangedEvent(), [this] { OnRootEnableChanged(); }) {
    SetOffscreenType(EOffscreenType::Bitmap32);
    m_root->SetHost(this, m_inputManager.get());
    // The listeners report later changes only, so the size and state that the root arrives with
    // are taken up by hand.
    OnRootSizeChanged();
    OnRootEnableChanged();
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
    // If the root has been given another input manager since, its new host is left alone.
    if (m_root->GetInputManager() == m_inputManager.get()) m_root->SetHost(nullptr, nullptr);
    // While the targets still exist: deleting the root may cause messages, as when a dialog of a widget closes.
    Destroy();
}

// The point is in the widget's own coordinates. Children are asked from last to first and before
// the widget itself, so the deepest taker wins.
ILightWidget* CLightWidgetAdapter::FindWidgetAt(ILightWidget& widget, const C2DPoint& point) {
    if (!widget.IsShown()) return nullptr;

    const auto children = widget.GetChildren();
    for (children->Last(); !children->IsDone(); children->Previous()) {
        ILightWidget& child = *children->GetCurrent();
        const C2DPoint inChild = point - child.GetPosition();
        // Nothing is found where a descendant sticks out of the child. With a 20 by 20 child at
        // (10, 10), point (35, 15) becomes (25, 5) and misses.
        if (!C2DRectangle(child.GetSize()).Contains(inChild)) continue;
        if (ILightWidget* found = FindWidgetAt(child, inChild)) return found;
    }
    // Tested after the children, so a disabled or insensitive widget can still have children that
    // take the mouse, and otherwise lets the point through to what lies beneath.
    return widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point) ? &widget : nullptr;
}

bool CLightWidgetAdapter::Create(IWidget& parent) {
    // A window that is created disabled gets no message about it.
    m_root->Enable(IsEnabled());
    return CreateChildWindow(parent.GetHandle(), {.clipChildren = true, .doubleClicks = true});
}

bool CLightWidgetAdapter::AcceptsPoint(const C2DPoint& point) const {
    // The root's own flag does not stop its children from being found, so the window's flag is
    // what turns the whole tree off.
    return IsMouseSensitive() && FindWidgetAt(*m_root, point);
}

void CLightWidgetAdapter::SetMouseSensitive(bool sensitive) {
    m_root->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

const ICursor* CLightWidgetAdapter::GetCursor() const {
    const ILightWidget* hovered = m_inputManager->GetHovered();
    return hovered ? hovered->GetCursor() : nullptr;
}

void CLightWidgetAdapter::OnSize(const ISizeEvent& event) {
    // A change of size here also reaches m_rootSizeListener, so OnRootSizeChanged can run inside
    // this call.
    m_root->GetGraphics().SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event) {
    m_root->Enable(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

}  // namespace Quarn::GUI
