#pragma once

#include <memory>

#include "Quarn/Core/Ownership.h"
#include "Quarn/GUI/Object.h"
#include "Quarn/System/ThreadInvoker.h"
#include "Quarn/System/TimerProvider.h"

// The faces of objects that have a native window. [the window's thread, unless stated]

namespace Quarn::GUI {

class CDefaultButtonManager;
class CWidgetIterator;
class ILightWidget;

/// An object backed by a native window. It can be set up before the window exists, outlives it, and can create
/// another.
class ISystemObject {
public:
    /// Null while there is no window. [any thread]
    virtual HWND GetHandle() const = 0;
    /// Safe inside the window's own messages.
    virtual void Destroy() = 0;
    /// Fires when the window is being destroyed, after the object has handled that.
    virtual Core::IEventProvider& GetSystemEvent() const = 0;
    /// [any thread]
    virtual bool IsCreated() const = 0;
    /// Before creation, the size that was set.
    virtual C2DSize GetClientSize() const = 0;
    /// The client area, relative to the window's outer corner.
    virtual C2DRectangle GetClientArea() const = 0;
    /// Its timers run on the window's thread whenever there is a window.
    virtual System::ITimerProvider& GetTimerProvider() = 0;
    /// Refuses commands while there is no window, and drops those still waiting when the window goes. [any thread]
    virtual System::IThreadInvoker& GetThreadInvoker() = 0;
    virtual ~ISystemObject() = default;
};

/// Where a widget keeps its picture between paints.
enum class EOffscreenType {
    None = 0,
    Device = 1,  ///< In the screen's own pixel format.
    Bitmap32 = 2
};

/// A native child widget.
class IWidget : public virtual IWidgetBase, public virtual ISystemObject {
public:
    /// Invalidates the window and the transparent children over the rectangle; with `erase`, all children over it.
    virtual void InvalidateNativeRect(const C2DRectangle& rectangle, bool erase) = 0;
    /// Null for a top-level window. A parent that is not ours gets wrapped, see WidgetFromHandle.
    virtual IWidget* GetParentWidget() const = 0;
    /// Only moves a child window that exists.
    virtual void SetParent(IWidget* parent) = 0;
    /// Starts at the topmost child.
    virtual std::unique_ptr<CWidgetIterator> GetChildren() const = 0;
    /// Directly above the sibling in the Z order.
    virtual void PlaceAbove(IWidget* sibling) = 0;
    virtual bool IsTabStop() const = 0;
    virtual void SetTabStop(bool tabStop) = 0;
    /// In the parent's client area; on the screen for a top-level window.
    virtual C2DPoint GetNativePosition() const = 0;
    /// Of a child window's client area, or of a top-level window's frame.
    virtual C2DPoint GetScreenPosition() const = 0;
    /// Paints the widget's window into any surface.
    virtual Graphics::I2DDrawer& GetDrawer() = 0;
    virtual const Graphics::I2DDrawer& GetDrawer() const = 0;
    /// Makes a request to erase the background paint the widget's content, for controls that show their parent.
    virtual void SetPaintOnErase(bool paint) = 0;
    virtual void SetOffscreenType(EOffscreenType type) = 0;
    /// A widget that shares its place with siblings repaints promptly after each invalidation.
    virtual void SetOverlapped(bool overlapped) = 0;
};

class IWindowProc {
public:
    /// Lets the procedure that the window had before ours answer the message.
    virtual void WindowProc(INativeEvent& event) = 0;
    virtual ~IWindowProc() = default;
};

/// A top-level window.
class IWindow : public virtual IObject, public virtual ISystemObject {
public:
    virtual void SetTopMost() = 0;
    virtual void SetTitle(const char* title) = 0;
    /// Valid until the title is next set or read.
    virtual const char* GetTitle() const = 0;
    /// The widget that was set, or else one for the window's own client area; null only with neither.
    virtual IWidget* GetContentWidget() const = 0;
    /// From then on the client area follows the content's size. A borrowed widget may die first.
    virtual void SetContentWidget(Core::TOwnership<IWidget> content) = 0;
    virtual CDefaultButtonManager& GetDefaultButtonManager() = 0;
    virtual void SetCloseOnEscape(bool close) = 0;
};

/// Each operation destroys the object's previous window, if any, and answers whether there is a new one.
class IChildCreate {
public:
    /// Creates the widget in the window and makes it the window's content, borrowed.
    virtual bool CreateInParentWidget(IWindow& host) = 0;
    virtual bool Create(IWidget& parent) = 0;
    /// Creates the widget in the native host of a light widget; its position so far is taken as relative to that one.
    virtual bool CreateAtParentOffset(ILightWidget& parent) = 0;
    virtual ~IChildCreate() = default;
};

class ICreatableWidget : public virtual IWidget, public virtual IChildCreate {};

class ICreatableWindow : public virtual IWindow, public virtual IChildCreate {
public:
    using IChildCreate::Create;
    /// The owner may be null.
    virtual bool Create(HWND owner) = 0;
};

class IObjectAdapter {
public:
    /// Gives the wrapped window its own procedure back.
    virtual void Detach() = 0;
    virtual ~IObjectAdapter() = default;
};

class IButton : public virtual IWidget {
public:
    /// Only changes the look; CDefaultButtonManager decides which button Enter clicks.
    virtual void SetDefault(bool isDefault) = 0;
    virtual void Click() = 0;
};

}  // namespace Quarn::GUI
