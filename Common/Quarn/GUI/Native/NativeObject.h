#pragma once

#include <atomic>
#include <climits>
#include <cstdint>

#include "Quarn/GUI/Lifetime.h"
#include "Quarn/GUI/Native/ThreadInvoker.h"
#include "Quarn/GUI/Native/TimerProvider.h"
#include "Quarn/GUI/WidgetInterfaces.h"

namespace Quarn::GUI {

/// What native widgets and top-level windows have in common: the state that is kept for a window yet to be created,
/// the events, and the way of a message from the subclassed window to the object.
///
/// Whoever handles a message may destroy the window, create another or delete the object. The steps that remain for
/// that message are then left out. [the window's thread; SetVisible and Enable: any thread]
class CNativeObject : public virtual IObject, public virtual ISystemObject, public virtual IWindowProc {
public:
    CNativeObject(const CNativeObject&) = delete;
    CNativeObject& operator=(const CNativeObject&) = delete;
    /// Destroys a window that still exists, without the object hearing of it.
    ~CNativeObject() override;

    /// Fires when the object is deleted, by which time only its address is left of it.
    Core::IEventProvider& GetDeletedEvent() const { return m_deleted; }
    /// Alive until the object lets go of its present window, or is deleted.
    CLifetimeWatch WatchWindow() const { return m_windowLifetime.Watch(); }

    /// The flag changes at once, the window when its thread next reads its messages.
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    bool IsShown() const override;
    Core::IEventProvider& GetVisibleChangedEvent() const override { return m_visibleChanged; }
    void Enable(bool enable) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }
    void Move(const C2DPoint& delta) override { SetPosition(GetPosition() + delta); }
    void BringToFront() override;
    void SetFocus(bool focus) override;
    bool HasFocus() const override;
    Core::IEventProvider& GetFocusChangedEvent() const override { return m_focusChanged; }
    float GetOpacity() const override { return m_opacity; }
    Core::IEventProvider& GetOpacityChangedEvent() const override { return m_opacityChanged; }
    Core::TIArgEventProvider<const IEvent&>& GetEventProvider() const override { return m_nativeEvents; }
    /// The outer size.
    C2DSize GetSize() const override;
    Core::IEventProvider& GetSizeChangedEvent() const override { return m_sizeChanged; }

    HWND GetHandle() const override { return m_handle; }
    void Destroy() override;
    Core::IEventProvider& GetSystemEvent() const override { return m_destroyed; }
    bool IsCreated() const override { return GetHandle() != nullptr; }
    C2DSize GetClientSize() const override;
    System::ITimerProvider& GetTimerProvider() override { return m_timers; }
    System::IThreadInvoker& GetThreadInvoker() override { return m_invoker; }

    void WindowProc(INativeEvent& event) override;

    /// How many messages the objects of the calling thread have begun to handle. While it stays the same, no window of
    /// theirs has been painted, moved or shown. [any thread]
    static std::uint64_t GetMessageCount();

protected:
    /// CW_USEDEFAULT: the system chooses.
    static constexpr int kNoExtent = INT_MIN;

    /// `property` names the window property that leads from the handle back to the object.
    explicit CNativeObject(const char* property) : m_property(property) {}

    /// Calls CreateWindowEx with the position, size and flags kept so far. `instance` is null for a system class.
    HWND CreateSystemWindow(unsigned long extendedStyle, const char* className, const char* text, unsigned long style,
                            HWND parent, HINSTANCE instance, void* parameter) const;

    /// Takes over the window. `procedure` is a WNDPROC that finds `object` in the property and calls RunPipeline.
    void Subclass(HWND window, std::intptr_t procedure, void* object);
    /// Gives the window its previous procedure back, and drops the commands that wait for it.
    void RemoveSubclass();
    /// Destroys the window without the object hearing of it.
    void AbandonWindow();

    /// Takes a message through PreProcessMessage, Dispatch, PostProcessMessage and GetEventProvider's listeners.
    void RunPipeline(INativeEvent& event);
    /// Answers whether the message goes on to Dispatch.
    virtual bool PreProcessMessage(INativeEvent& event);
    /// The handling proper; here, the window's own.
    virtual void Dispatch(INativeEvent& event) { WindowProc(event); }
    virtual void PostProcessMessage(INativeEvent& event);

    /// Bring the window in line with IsVisible and IsEnabled.
    virtual void ApplyVisible();
    virtual void ApplyEnabled();
    /// Has ApplyEnabled called on the window's thread. [any thread]
    virtual void RequestApplyEnabled();

    /// Clamps and keeps the opacity. When that is a change, calls ApplyOpacity and tells the listeners.
    void StoreOpacity(float opacity);
    virtual void ApplyOpacity() = 0;

    // What the next window is created with.
    C2DPoint m_position;
    C2DSize m_size{kNoExtent, kNoExtent};

private:
    const char* m_property;
    std::atomic<HWND> m_handle = nullptr;
    std::intptr_t m_previousProcedure = 0;
    bool m_destroying = false;
    CLifetime m_windowLifetime;

    std::atomic<bool> m_visible = true;
    std::atomic<bool> m_enabled = true;
    float m_opacity = 1.0f;

    mutable Core::CEventProvider m_deleted;
    mutable Core::CEventProvider m_destroyed;
    mutable Core::CEventProvider m_sizeChanged;
    mutable Core::CEventProvider m_focusChanged;
    mutable Core::CEventProvider m_opacityChanged;
    mutable Core::CEventProvider m_enableChanged;
    mutable Core::CEventProvider m_visibleChanged;
    mutable Core::TArgEventProvider<const IEvent&> m_nativeEvents;

    TGUIWin32TimerProvider<ISystemObject> m_timers{*this};
    CWin32WindowThreadInvoker m_invoker;
};

}  // namespace Quarn::GUI
