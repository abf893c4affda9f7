#pragma once

#include "Quarn/Core/Enable.h"
#include "Quarn/Core/EventProvider.h"
#include "Quarn/GUI/Events.h"
#include "Quarn/Graphics/Graphics2D.h"

namespace Quarn::GUI {

class ICursor;

/// The common face of native widgets, light widgets and windows. Positions are relative to the parent's client area,
/// or to the screen for a window. [GUI thread]
class IObject : public virtual Core::IEnable, public virtual Graphics::I2DSize {
public:
    /// For a widget, the top-level window that it lies in; for a window, its owner. Null when there is none.
    virtual HWND GetOwnerHandle() const = 0;

    virtual void SetVisible(bool visible) = 0;
    /// The object's own flag.
    virtual bool IsVisible() const = 0;
    /// On the screen, which takes visible ancestors too.
    virtual bool IsShown() const = 0;
    virtual Core::IEventProvider& GetVisibleChangedEvent() const = 0;

    virtual void SetPosition(const C2DPoint& position) = 0;
    virtual void Move(const C2DPoint& delta) = 0;
    virtual C2DPoint GetPosition() const = 0;
    /// Above all its siblings.
    virtual void BringToFront() = 0;
    /// Whether what lies behind shows through.
    virtual bool IsTransparent() const = 0;

    /// Takes or gives up the keyboard focus.
    virtual void SetFocus(bool focus) = 0;
    virtual bool HasFocus() const = 0;
    virtual Core::IEventProvider& GetFocusChangedEvent() const = 0;

    /// Limited by ClampOpacity.
    virtual void SetOpacity(float opacity) = 0;
    virtual float GetOpacity() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() const = 0;

    /// Fires with each event that the object receives, after the object has handled it.
    virtual Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const = 0;
};

/// From 0 to 1; what is not a number counts as opaque.
constexpr float ClampOpacity(float opacity) { return opacity < 0.0f ? 0.0f : opacity < 1.0f ? opacity : 1.0f; }

/// The alpha with which a widget of that opacity is blended into what lies behind it.
constexpr std::uint8_t OpacityToAlpha(float opacity) {
    return static_cast<std::uint8_t>(ClampOpacity(opacity) * 255.0f + 0.5f);
}

/// The common face of native and light widgets. Points and rectangles are in the widget's own coordinates.
class IWidgetBase : public virtual IObject {
public:
    /// Skinned widgets choose their images by these numbers.
    enum class EWidgetState { Disabled = 0, Normal = 1, Focused = 2, MouseOver = 3 };

    /// Whether the widget takes the keyboard focus when the mouse moves over it.
    virtual void SetAutoFocus(bool autoFocus) = 0;
    virtual bool GetAutoFocus() const = 0;
    virtual bool IsMouseOver() const = 0;
    /// Whether the point belongs to the widget.
    virtual bool HitTest(const C2DPoint& point) const = 0;
    /// The hover event: fires with the pointer's position when it rests over the widget.
    virtual Core::TIArgEventProvider<const C2DPoint&>& GetChangedEvent() const = 0;
    virtual Core::IEventProvider& GetMouseOverChangedEvent() const = 0;
    virtual void SetMouseSensitive(bool sensitive) = 0;
    virtual bool IsMouseSensitive() const = 0;

    /// Schedules a repaint; nothing while the widget is not shown.
    virtual void InvalidateRect(const C2DRectangle& rectangle) = 0;
    virtual void Invalidate() = 0;

    /// The widget keeps a clone; null leaves it without a cursor.
    virtual void SetCursor(const ICursor* cursor) = 0;
    virtual const ICursor* GetCursor() const = 0;

    /// Relative to the nearest native window that hosts the widget.
    virtual C2DPoint GetPositionInHost() const = 0;
};

}  // namespace Quarn::GUI
