#pragma once

#include <memory>

#include "Quarn/Containers/Iterator.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/Core/Value.h"
#include "Quarn/GUI/EventTargets.h"
#include "Quarn/GUI/Object.h"

namespace Quarn::GUI {

class ILightWidget;
class IWidget;

/// Knows which widget of a hosted tree has the keyboard focus and which the mouse. [GUI thread]
class IInputManager {
public:
    /// Moves the native focus along. Null leaves no widget focused. Returns the widget that had the focus.
    virtual ILightWidget* SetFocusedWidget(ILightWidget* widget) = 0;
    virtual ILightWidget* GetFocusedWidget() const = 0;
    /// Returns the widget that had the capture.
    virtual ILightWidget* SetCapture(ILightWidget* widget) = 0;
    virtual ILightWidget* GetCapture() const = 0;
    virtual bool IsCapturing(const ILightWidget* widget) const = 0;
    /// Drops every reference to a widget that is about to leave the tree, and to its descendants. They are not told,
    /// since they may be half destroyed.
    virtual void ForgetWidget(const ILightWidget& widget) = 0;
    virtual ~IInputManager() = default;
};

/// A widget without a window. It lives in a tree that a native host draws and feeds with input. Its position is
/// relative to its parent, its size is that of its graphics, and later children lie on top. [GUI thread]
class ILightWidget : public virtual IWidgetBase {
public:
    /// Both null while the tree is not hosted.
    virtual IWidget* GetHostHandle() const = 0;
    virtual IInputManager* GetInputManager() const = 0;

    /// Leaves the present parent or host. With null, deleting the widget is the caller's duty from then on.
    virtual void SetParent(ILightWidget* parent, bool owned = false) = 0;
    /// Makes the widget the top of a tree. A parent that owned it leaves its deletion to the caller.
    virtual void SetHost(IWidget* host, IInputManager* manager) = 0;
    virtual ILightWidget* GetParent() const = 0;

    /// Puts the child on top; for one that is a child already, only changes whether it is owned. A borrowed child and
    /// its parent may die in either order.
    virtual void AddChild(Core::TOwnership<ILightWidget> child) = 0;
    /// Never deletes: true means that the child was owned, and that deleting it is now the caller's duty.
    virtual bool RemoveChild(ILightWidget* child) = 0;
    /// Deletes the owned ones.
    virtual void RemoveAllChildren() = 0;
    /// Puts a child on top without taking it out of the tree, which would cost it the focus.
    virtual void RaiseChild(const ILightWidget& child) = 0;
    /// From the bottom one to the top one.
    virtual std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> GetChildren() const = 0;
    /// What of `rectangle`, in this widget's coordinates, is left once each visible opaque child above `child` is cut
    /// away where it spans the rest along one side. An empty answer may have a negative width or height.
    virtual C2DRectangle GetUncoveredPart(const ILightWidget& child, const C2DRectangle& rectangle) const = 0;
    /// The child may have moved or changed its size.
    virtual void UpdateChildPlace(const ILightWidget& child) = 0;
    /// The widget or an ancestor has joined or left a parent or a host: the widget and its descendants take the host
    /// and the input manager of their tree anew.
    virtual void UpdateHost() = 0;

    /// The widget's own picture.
    virtual const Graphics::I2DGraphics& GetConstGraphics() const = 0;
    virtual Graphics::I2DGraphics& GetGraphics() = 0;
    /// The widget together with its children, at its opacity.
    virtual Graphics::I2DGraphics& GetRecursiveGraphics() = 0;

    /// Where the host delivers input, in the widget's coordinates.
    virtual IKeyboardTarget& GetKeyboardTarget() = 0;
    virtual IMouseTarget& GetMouseTarget() = 0;
    /// Disabled wins over mouse over, and that over focused.
    virtual Core::TIValue<EWidgetState>& GetWidgetState() = 0;

    /// A buffered widget keeps its picture, children included, and renders it again only after an invalidation.
    virtual void SetBuffered(bool buffered) = 0;
    virtual bool IsBuffered() const = 0;
};

/// Carries a point from the widget's coordinates to the screen; without a host, only as far as the top of its tree.
C2DPoint WidgetToScreen(const C2DPoint& point, const ILightWidget& widget);
inline C2DPoint WidgetOriginToScreen(const ILightWidget& widget) { return WidgetToScreen({}, widget); }

}  // namespace Quarn::GUI
