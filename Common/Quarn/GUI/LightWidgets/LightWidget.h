#pragma once

#include <list>
#include <memory>
#include <unordered_map>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/Lifetime.h"
#include "Quarn/GUI/LightWidgets/ChildPlaces.h"
#include "Quarn/GUI/LightWidgets/ILightWidget.h"
#include "Quarn/GUI/LightWidgets/RecursiveGraphics.h"

namespace Quarn::GUI {

/// The base of every light widget: tree, state, invalidation and input. A subclass supplies `GetGraphics` and, if it
/// reacts to input, the two handlers; it ends its constructor with `ConnectGraphics` and begins its destructor with
/// `DisconnectGraphics`. A handler may delete the widget.
class CLightWidget : public virtual ILightWidget {
public:
    CLightWidget(const CLightWidget&) = delete;
    CLightWidget& operator=(const CLightWidget&) = delete;
    ~CLightWidget() override;

    /// (0, 0) without a host.
    virtual C2DPoint GetScreenPosition() const;
    /// Both fire after each invalidation of a shown widget, be it its own or one that a descendant passed up.
    virtual Core::IEventProvider& GetInvalidatedEvent() const { return m_invalidated; }
    virtual Core::TIArgEventProvider<const C2DRectangle&>& GetInvalidatedRectEvent() const { return m_rectInvalidated; }
    /// The widget's own behaviour; none here.
    virtual IKeyboardTarget& GetKeyboardHandler() { return m_defaultKeyboardHandler; }
    virtual IMouseTarget& GetMouseHandler() { return m_defaultMouseHandler; }
    /// For code that may outlive the widget by calling out, as into a modal loop.
    CLifetimeWatch WatchLifetime() const { return m_lifetime.Watch(); }

    void Enable(bool enable) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }

    C2DSize GetSize() const override { return GetConstGraphics().GetSize(); }
    void SetSize(const C2DSize& size) override { GetGraphics().SetSize(size); }
    Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }

    HWND GetOwnerHandle() const override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    /// Visible in a host that is shown. The flags of light ancestors are not consulted.
    bool IsShown() const override;
    Core::IEventProvider& GetVisibleChangedEvent() const override { return m_visibleChanged; }
    void SetPosition(const C2DPoint& position) override;
    void Move(const C2DPoint& delta) override { SetPosition(m_position + delta); }
    C2DPoint GetPosition() const override { return m_position; }
    Core::IEventProvider& GetPositionChangedEvent() const { return m_positionChanged; }
    void BringToFront() override;
    bool IsTransparent() const override { return m_opacity < 1.0f || GetConstGraphics().IsTransparent(); }
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() const override { return m_focusChanged; }
    void SetOpacity(float opacity) override;
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() const override { return m_opacityChanged; }
    Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const override { return m_inputEvents; }

    void SetAutoFocus(bool autoFocus) override;
    bool GetAutoFocus() const override { return m_autoFocus; }
    bool IsMouseOver() const override { return m_mouseOver; }
    /// Of the widget's own picture, without its children.
    bool HitTest(const C2DPoint& point) const override { return GetConstGraphics().HitTest(point); }
    Core::TIArgEventProvider<const C2DPoint&>& GetChangedEvent() const override { return m_hover; }
    Core::IEventProvider& GetMouseOverChangedEvent() const override { return m_mouseOverChanged; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_mouseSensitive; }
    /// What lies outside an ancestor, or under an opaque widget that spans it, does not reach the host.
    void InvalidateRect(const C2DRectangle& rectangle) override;
    void Invalidate() override { InvalidateRect(C2DRectangle(GetSize())); }
    void SetCursor(const ICursor* cursor) override;
    const ICursor* GetCursor() const override { return m_cursor.get(); }
    C2DPoint GetPositionInHost() const override;

    IWidget* GetHostHandle() const override { return m_treeHost; }
    IInputManager* GetInputManager() const override { return m_treeInputManager; }
    void SetParent(ILightWidget* parent, bool owned = false) override;
    void SetHost(IWidget* host, IInputManager* manager) override;
    ILightWidget* GetParent() const override { return m_parent; }
    void AddChild(Core::TOwnership<ILightWidget> child) override;
    bool RemoveChild(ILightWidget* child) override;
    void RemoveAllChildren() override;
    void RaiseChild(const ILightWidget& child) override;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> GetChildren() const override;
    C2DRectangle GetUncoveredPart(const ILightWidget& child, const C2DRectangle& rectangle) const override;
    void UpdateChildPlace(const ILightWidget& child) override { m_childPlaces.Update(child); }
    void UpdateHost() override;
    const Graphics::I2DGraphics& GetConstGraphics() const override;
    Graphics::I2DGraphics& GetRecursiveGraphics() override { return m_recursiveGraphics; }
    IKeyboardTarget& GetKeyboardTarget() override { return *m_keyboardTarget; }
    IMouseTarget& GetMouseTarget() override { return *m_mouseTarget; }
    Core::TIValue<EWidgetState>& GetWidgetState() override { return m_state; }
    void SetBuffered(bool buffered) override { m_recursiveGraphics.SetBuffered(buffered); }
    bool IsBuffered() const override { return m_recursiveGraphics.IsBuffered(); }

protected:
    CLightWidget();

    /// From now on the widget repaints when its graphics ask for it or change their size.
    void ConnectGraphics();
    /// For the destructor: also takes the widget out of its tree.
    void DisconnectGraphics();
    void UpdateWidgetState();

private:
    class CLightKeyboardTarget;
    class CLightMouseTarget;
    using Children = std::list<Core::TOwnership<ILightWidget>>;

    Children::iterator FindChild(const ILightWidget* child);
    /// Does not touch the graphics, so that the destructor can call it.
    void LeaveParentOrHost();
    /// Where the parent must repaint for a rectangle of this widget: all of it inside the parent while the host is
    /// hidden, when only the buffers on the way need to learn of it; else what lies above does not hide.
    C2DRectangle GetPartInParent(const C2DRectangle& rectangle, bool isShown) const;
    void OnGraphicsResized();
    /// Updates the state, lets the handler and then the listeners have the event, and answers whether the widget is
    /// still alive.
    template <class Handler, class Event>
    bool DeliverInput(Handler& handler, void (Handler::*operation)(const Event&), const Event& event);

    Children m_children;
    // Where each child is listed, so that a parent of many finds one without walking them. [GUI thread] Its key is
    // the child, whose entry comes and goes with its record in m_children; moving a record keeps it valid.
    std::unordered_map<const ILightWidget*, Children::iterator> m_listed;
    CChildPlaces m_childPlaces;  // of m_children
    ILightWidget* m_parent = nullptr;
    IWidget* m_host = nullptr;                // of the top widget only
    IInputManager* m_inputManager = nullptr;  // likewise
    // The host and input manager of the whole tree, which the top widget stores, so that an invalidation climbing
    // through every ancestor does not walk up to the top from each. [GUI thread] It follows from the parent's, or from
    // the two above for the top widget; it goes stale when the widget or an ancestor changes its parent or its host,
    // which all pass through SetParent, SetHost and LeaveParentOrHost, and these tell the descendants at once.
    IWidget* m_treeHost = nullptr;
    IInputManager* m_treeInputManager = nullptr;

    C2DPoint m_position;
    C2DSize m_lastSize;  // what the graphics last reported
    float m_opacity = 1.0f;
    bool m_visible = true;
    bool m_enabled = true;
    bool m_mouseSensitive = true;
    bool m_mouseOver = false;
    bool m_autoFocus = false;
    Core::TValue<EWidgetState> m_state{EWidgetState::Normal};
    std::unique_ptr<ICursor> m_cursor;

    mutable Core::CEventProvider m_visibleChanged;
    mutable Core::CEventProvider m_enableChanged;
    mutable Core::CEventProvider m_positionChanged;
    mutable Core::CEventProvider m_sizeChanged;
    mutable Core::CEventProvider m_mouseOverChanged;
    mutable Core::CEventProvider m_focusChanged;
    mutable Core::CEventProvider m_opacityChanged;
    mutable Core::CEventProvider m_invalidated;
    mutable Core::TArgEventProvider<const C2DRectangle&> m_rectInvalidated;
    mutable Core::TArgEventProvider<const C2DPoint&> m_hover;
    mutable Core::TArgEventProvider<const IEvent&> m_inputEvents;

    CKeyboardTarget m_defaultKeyboardHandler;
    CMouseTarget m_defaultMouseHandler;
    std::unique_ptr<IKeyboardTarget> m_keyboardTarget;
    std::unique_ptr<IMouseTarget> m_mouseTarget;
    CRecursiveGraphics m_recursiveGraphics{*this};
    Core::TScopedArgListener<const C2DRectangle&> m_graphicsInvalidatedListener;
    Core::CScopedListener m_graphicsResizedListener;
    CLifetime m_lifetime;
};

}  // namespace Quarn::GUI
