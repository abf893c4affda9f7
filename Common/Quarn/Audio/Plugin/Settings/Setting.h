#pragma once

#include <algorithm>
#include <atomic>

#include "Quarn/Containers/Vector.h"
#include "Quarn/Core/Enable.h"
#include "Quarn/Serialization/Serializable.h"
#include "Quarn/System/MTEventProvider.h"

namespace Quarn::Audio::Plugin {

/// A setting of one parameter, which can be switched off. Its events fire on the thread that changes it, and only for a
/// change. [any thread]
class ISetting : public virtual Core::IEnable, public virtual Serialization::ISerializable {
public:
    /// Fires for a change of any of its values, the switch included.
    virtual Core::IEventProvider& GetEventProvider() const = 0;
};

/// The switch and the events of a setting. Listeners stay with the object when it is copied or assigned to.
class CSetting : public virtual ISetting {
public:
    bool IsEnabled() const override { return m_enabled; }
    void Enable(bool enable) override { SetEnabled(enable); }
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }
    Core::IEventProvider& GetEventProvider() const override { return m_changed; }

protected:
    explicit CSetting(bool enabled) : m_enabled(enabled) {}

    /// True when that changed the switch, and so fired both events.
    bool SetEnabled(bool enabled) {
        if (m_enabled.exchange(enabled) == enabled) return false;
        m_enableChanged.Notify();
        NotifyChanged();
        return true;
    }
    /// Fires nothing.
    void StoreEnabled(bool enabled) { m_enabled = enabled; }
    void NotifyChanged() const { m_changed.Notify(); }

private:
    std::atomic<bool> m_enabled;
    mutable System::CMTEventProvider m_enableChanged;
    mutable System::CMTEventProvider m_changed;
};

/// Copies as many settings as both lists have, through the target's setters, so that its listeners hear of it.
template <class I>
void CopySettings(const Containers::IConstVector<I>& source, Containers::IVector<I>& target) {
    const int count = std::min(source.GetCount(), target.GetCount());
    for (int i = 0; i < count; ++i) CopySetting(*source.GetAt(i), *target.GetAt(i));
}

}  // namespace Quarn::Audio::Plugin
