#pragma once

#include <functional>
#include <utility>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/Objects/Action.h"
#include "Quarn/System/ScopedPoster.h"

namespace Quarn::DataModel::Objects {

/// An action whose behaviour is given by member functions of an object, or by callables that take that object. The
/// object is borrowed. Executing does not look at the enabled state: callers test it first.
template <class T>
class TBaseActionWrapper : public CActionBase {
public:
    using Operation = std::function<void(T&)>;
    using EnabledGetter = std::function<bool(T&)>;
    using EventGetter = std::function<Core::IEventProvider&(T&)>;

    /// Also fires whenever the object's own event does.
    Core::IEventProvider& GetEnableChangedEvent() const override { return m_enableChanged; }

protected:
    TBaseActionWrapper(T& object, Operation execute, EnabledGetter isEnabled, const EventGetter& getEnableChanged)
        : m_object(object), m_execute(std::move(execute)), m_isEnabled(std::move(isEnabled)) {
        if (getEnableChanged) m_relay = {getEnableChanged(object), [this] { m_enableChanged.Notify(); }};
    }

    T& m_object;
    const Operation m_execute;
    const EnabledGetter m_isEnabled;
    mutable Core::CEventProvider m_enableChanged;
    Core::CScopedListener m_relay;
};

/// Runs on the calling thread. Without a getter it reports the state last given to `Enable`.
template <class T>
class TActionWrapper : public TBaseActionWrapper<T>, public virtual IAction {
    using Base = TBaseActionWrapper<T>;

public:
    using EnabledSetter = std::function<void(T&, bool)>;

    TActionWrapper(T& object, typename Base::Operation execute, typename Base::EnabledGetter isEnabled = nullptr,
                   const typename Base::EventGetter& getEnableChanged = nullptr, EnabledSetter enable = nullptr)
        : Base(object, std::move(execute), std::move(isEnabled), getEnableChanged), m_enable(std::move(enable)) {}

    void Execute() override { this->m_execute(this->m_object); }

    bool IsEnabled() const override {
        if (this->m_isEnabled) m_enabled = this->m_isEnabled(this->m_object);
        return m_enabled;
    }

    void Enable(bool enable) override {
        if (enable == IsEnabled()) return;
        m_enabled = enable;
        if (m_enable) m_enable(this->m_object, enable);
        const bool reportedByObject = m_enable && this->m_relay.IsConnected();
        if (!reportedByObject) this->m_enableChanged.Notify();
    }

private:
    const EnabledSetter m_enable;
    mutable bool m_enabled = true;
};

/// Runs later, on the invoker's thread, unless the action is destroyed first. Without a getter it is always enabled.
template <class T>
class TConstAsyncActionWrapper : public TBaseActionWrapper<T> {
    using Base = TBaseActionWrapper<T>;

public:
    TConstAsyncActionWrapper(System::IThreadInvoker& invoker, T& object, typename Base::Operation execute,
                             typename Base::EnabledGetter isEnabled = nullptr,
                             const typename Base::EventGetter& getEnableChanged = nullptr)
        : Base(object, std::move(execute), std::move(isEnabled), getEnableChanged), m_poster(invoker) {}

    void Execute() override {
        // With its own copy of the operation, which may well destroy this action.
        m_poster.Post([execute = this->m_execute, &object = this->m_object] { execute(object); });
    }

    bool IsEnabled() const override { return !this->m_isEnabled || this->m_isEnabled(this->m_object); }

private:
    System::CScopedPoster m_poster;
};

}  // namespace Quarn::DataModel::Objects
