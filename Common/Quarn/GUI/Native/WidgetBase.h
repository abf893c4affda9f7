#pragma once

#include <memory>

#include "Quarn/GUI/Cursor.h"
#include "Quarn/GUI/Native/NativeObject.h"
#include "Quarn/GUI/Native/WidgetDrawer.h"

namespace Quarn::GUI {

/// A control gets the notifications that it sends to its parent back, as this number plus the message's own.
inline constexpr unsigned kReflectedMessageBase = 0xBC00;

/// The widget operations over a window handle: geometry, tree, cursor and mouse flags. For a top-level window, the size
/// is that of the client area, the position is (0, 0), and it cannot be moved.
class CWidgetRoot : public CNativeObject, public virtual IWidget {
public:
    HWND GetOwnerHandle() const override;
    void SetPosition(const C2DPoint& position) override;
    C2DPoint GetPosition() const override;
    bool IsTransparent() const override { return false; }
    void SetOpacity(float opacity) override;
    C2DSize GetSize() const override;
    void SetSize(const C2DSize& size) override;
    C2DRectangle GetClientArea() const override;

    void SetAutoFocus(bool autoFocus) override { m_autoFocus = autoFocus; }
    bool GetAutoFocus() const override { return m_autoFocus; }
    bool IsMouseOver() const override { return m_mouseOver; }
    bool HitTest(const C2DPoint& point) const override;
    Core::TIArgEventProvider<const C2DPoint&>& GetChangedEvent() const override { return m_hover; }
    Core::IEventProvider& GetMouseOverChangedEvent() const override { return m_mouseOverChanged; }
    void SetMouseSensitive(bool sensitive) override { m_mouseSensitive = sensitive; }
    bool IsMouseSensitive() const override { return m_mouseSensitive; }
    void SetCursor(const ICursor* cursor) override { m_cursor = cursor ? cursor->Clone() : nullptr; }
    const ICursor* GetCursor() const override { return m_cursor.get(); }
    C2DPoint GetPositionInHost() const override { return GetNativePosition(); }

    IWidget* GetParentWidget() const override;
    void SetParent(IWidget* parent) override;
    std::unique_ptr<CWidgetIterator> GetChildren() const override;
    void PlaceAbove(IWidget* sibling) override;
    bool IsTabStop() const override;
    void SetTabStop(bool tabStop) override;
    C2DPoint GetNativePosition() const override;
    C2DPoint GetScreenPosition() const override;

protected:
    using CNativeObject::CNativeObject;

    bool IsTopLevel() const;
    void ApplyOpacity() override { Invalidate(); }

    bool m_mouseOver = false;
    mutable Core::CEventProvider m_mouseOverChanged;
    mutable Core::TArgEventProvider<const C2DPoint&> m_hover;

private:
    std::unique_ptr<ICursor> m_cursor;
    bool m_mouseSensitive = true;
    bool m_autoFocus = false;
};

/// A widget bound to its window: subclassing, invalidation, and the handling that every window needs, ours or not.
class CWidgetBase : public CWidgetRoot {
public:
    /// The widget that has subclassed the window, if any.
    static CWidgetBase* FromHandle(HWND window);
    /// Whether another window under the window's parent may have a widget. Inside a window that we made ourselves only
    /// we put windows with widgets, so the answer there needs no call to the system's server.
    static bool MayHaveWidgetSiblings(HWND window);

    /// The entry of every message of the window. To handle messages, override Dispatch.
    virtual void ProcessMessage(INativeEvent& event) { RunPipeline(event); }

    /// Also invalidates the transparent widgets that lie over the rectangle, at every level up the tree.
    void InvalidateRect(const C2DRectangle& rectangle) override;
    void Invalidate() override;
    void InvalidateNativeRect(const C2DRectangle& rectangle, bool erase) override;
    Graphics::I2DDrawer& GetDrawer() override { return m_drawer; }
    const Graphics::I2DDrawer& GetDrawer() const override { return m_drawer; }
    void SetOverlapped(bool overlapped) override { m_overlapped = overlapped; }

protected:
    CWidgetBase();

    void Attach(HWND window);

    bool PreProcessMessage(INativeEvent& event) override;
    void PostProcessMessage(INativeEvent& event) override;
    void ApplyVisible() override;
    void ApplyEnabled() override;
    /// On the window's own thread the window follows at once.
    void RequestApplyEnabled() override;

private:
    void RequestPromptUpdate();
    bool ShowOwnCursor(INativeEvent& event);
    /// The step of an animated cursor that is due, and a timer for the next.
    void ShowCursorStep();
    void StopCursorAnimation();
    std::uintptr_t GetCursorTimerId() const { return reinterpret_cast<std::uintptr_t>(&m_animatedCursor); }
    void TrackMouse();

    CWidgetDrawer m_drawer{*this};
    bool m_overlapped = false;
    bool m_updatePending = false;
    // What was invalidated last, and before which message.
    C2DRectangle m_lastInvalidated;
    std::uint64_t m_lastInvalidatedBefore = 0;
    // The animated cursor that this window shows, since when, and its frame that it set last.
    std::unique_ptr<ICursor> m_animatedCursor;
    std::uint64_t m_animatedSince = 0;
    HCURSOR m_animatedFrame = nullptr;
};

}  // namespace Quarn::GUI
