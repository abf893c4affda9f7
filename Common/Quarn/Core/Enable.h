#pragma once

#include "Quarn/Core/EventProvider.h"

namespace Quarn::Core {

class IConstEnable {
public:
    virtual bool IsEnabled() const = 0;
    virtual IEventProvider& GetEnableChangedEvent() const = 0;
    virtual ~IConstEnable() = default;
};

class IEnable : public virtual IConstEnable {
public:
    virtual void Enable(bool enable) = 0;
};

/// An on/off state that notifies when it changes.
class CEnable : public virtual IEnable {
public:
    CEnable() = default;
    explicit CEnable(bool enabled) : m_enabled(enabled) {}

    bool IsEnabled() const override { return m_enabled; }
    IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }

    void Enable(bool enable) override {
        if (enable == m_enabled) return;
        m_enabled = enable;
        ApplyEnabledState();
        m_enableChanged.Notify();
    }

protected:
    /// Called after a change is stored and before the listeners hear of it.
    virtual void ApplyEnabledState() {}

private:
    bool m_enabled = true;
    mutable CEventProvider m_enableChanged;
};

}  // namespace Quarn::Core
