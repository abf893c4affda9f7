#pragma once

#include <concepts>
#include <memory>
#include <utility>

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/Ownership.h"

namespace Quarn::Core {

/// One registration with an event, which ends when this object is destroyed, reset or assigned to. The event may die
/// first, and a callable may end its own registration while it runs.
template <class Listener, class... A>
class TScopedListener {
public:
    using Event = TIListenerRegistry<Listener>;

    TScopedListener() = default;

    template <std::invocable<A...> F>
    TScopedListener(Event& event, F callable) : TScopedListener(event, Wrap(std::move(callable))) {}
    /// Borrows the listener, which must outlive the registration.
    TScopedListener(Event& event, Listener& listener) : TScopedListener(event, TOwnership<Listener>(listener)) {}
    TScopedListener(Event& event, TOwnership<Listener> listener)
        : m_list(event.GetListenerList()), m_listener(std::move(listener)) {
        const auto list = m_list.lock();
        if (list && m_listener) m_handle = list->Add(*m_listener.Get());
    }

    TScopedListener(TScopedListener&&) noexcept = default;
    TScopedListener& operator=(TScopedListener&& other) noexcept {
        if (this != &other) {
            Reset();
            m_list = std::move(other.m_list);
            m_handle = other.m_handle;
            m_listener = std::move(other.m_listener);
        }
        return *this;
    }
    ~TScopedListener() { Reset(); }

    void Reset() {
        if (const auto list = m_list.lock()) list->Remove(m_handle);
        m_list.reset();
        m_listener.Reset();
    }

    /// False once the registration or the event has ended.
    bool IsConnected() const { return !m_list.expired(); }

private:
    template <class F>
    static TOwnership<Listener> Wrap(F callable) {
        auto kept = KeepAliveWhileRunning(std::move(callable));
        return std::make_unique<TCallableCommand<Listener, decltype(kept), void, A...>>(std::move(kept));
    }

    std::weak_ptr<TListenerList<Listener>> m_list;
    typename TListenerList<Listener>::SHandle m_handle;
    TOwnership<Listener> m_listener;
};

using CScopedListener = TScopedListener<ICommand>;

template <class A>
using TScopedArgListener = TScopedListener<TIArgCommand<A>, A>;

}  // namespace Quarn::Core
