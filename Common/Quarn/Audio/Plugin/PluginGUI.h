#pragma once

#include <functional>

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/Geometry.h"
#include "Quarn/Serialization/Serializable.h"
#include "Quarn/System/IdleListener.h"

struct HWND__;

namespace Quarn::Audio::Plugin {

class IPluginGUIConnections;

/// The editor, as the internals and a host adapter see it. It is opened only after `SetPlugin`, and closed before the
/// plug-in dies. What it serialises, on any thread, is its part of the plug-in state. [GUI thread]
class IPluginGUI : public virtual System::IIdleListener,
                   public virtual Serialization::ISerialize,
                   public virtual Serialization::IDeSerialize {
public:
    /// Closes the editor and binds it to the connections, whose objects live until the next call. Null detaches it.
    virtual void SetPlugin(const IPluginGUIConnections* connections) = 0;

    /// Makes the editor a child of the window; one that is open moves there. False for a null parent.
    virtual bool Open(HWND__* parent) = 0;
    virtual void Close() = 0;
    virtual void Show(bool show) = 0;
    /// In the parent's coordinates.
    virtual void SetRect(const Core::C2DRectangle& rectangle) = 0;
    /// Has the whole editor repainted.
    virtual void Invalidate() = 0;

    /// Known once the editor is open, even in a hidden window.
    virtual Core::C2DSize GetSize() const = 0;
    /// For the host's page; empty leaves the caption to the host.
    virtual const char* GetTitle() const = 0;
    /// Null while the editor is closed.
    virtual HWND__* GetWindowHandle() const = 0;
    virtual float GetOpacity() const = 0;

    /// Runs a call that reads or writes the plug-in's state or its undo history, and waits for it: on the GUI thread
    /// while the editor is open, and else on this one, with `Open` kept waiting. Take any lock that the GUI thread may
    /// want inside the call, not around it. [any thread]
    virtual void RunStateCall(const std::function<void()>& call) const = 0;

    virtual Core::IEventProvider& GetSizeChangedEvent() const = 0;
    /// Fires when the user has changed the plug-in's settings through the editor.
    virtual Core::IEventProvider& GetModifiedEvent() const = 0;
    virtual Core::IEventProvider& GetOpacityChangedEvent() const = 0;
};

}  // namespace Quarn::Audio::Plugin
