#pragma once

#include <memory>
#include <utility>

#include "Quarn/Core/Command.h"
#include "Quarn/Core/ListenerList.h"

namespace Quarn::Core {

/// The side of an event on which others register. Listeners are borrowed and must be removed before they die;
/// `CScopedListener` does that by itself.
template <class L>
class TIListenerRegistry {
public:
    using Listener = L;

    void AddListener(Listener& listener) { AddListener(&listener); }
    /// Appends the listener; one that is added twice is called twice.
    virtual void AddListener(Listener* listener) = 0;

    /// Removes every registration of the listener.
    virtual void RemoveListener(Listener* listener) = 0;
    /// The same; with `destroy` it also deletes the listener and clears the pointer.
    void RemoveListener(Listener*& listener, bool destroy) {
        RemoveListener(listener);
        DestroyIf(destroy, listener);
    }

    /// For registrations that may outlast the event.
    virtual std::weak_ptr<TListenerList<Listener>> GetListenerList() = 0;

    virtual ~TIListenerRegistry() = default;
};

class IEventProvider : public TIListenerRegistry<ICommand> {};

template <class A>
class TIArgEventProvider : public TIListenerRegistry<TIArgCommand<A>> {};

/// The side of an event through which its owner fires it.
class INotify {
public:
    virtual void Notify() const = 0;
    virtual ~INotify() = default;
};

template <class A>
class TIArgNotify {
public:
    virtual void Notify(A argument) const = 0;
    virtual ~TIArgNotify() = default;
};

/// Calls its listeners synchronously, in the order of registration. During a notification listeners may:
/// - fire the event again, which skips those whose call is still running;
/// - add listeners, which the same notification reaches;
/// - remove any listener, or destroy the provider, after which those are not called.
///
/// Listeners belong to one object: a copy starts with none and an assignment keeps its own.
template <class Face>
class TEventProviderBase : public Face {
public:
    using Listener = typename Face::Listener;

    TEventProviderBase() = default;
    TEventProviderBase(const TEventProviderBase&) : Face() {}
    TEventProviderBase& operator=(const TEventProviderBase&) { return *this; }
    ~TEventProviderBase() override {
        if (m_listeners) m_listeners->Clear();
    }

    using Face::AddListener;
    void AddListener(Listener* listener) override {
        if (listener) EnsureList()->Add(*listener);
    }

    using Face::RemoveListener;
    void RemoveListener(Listener* listener) override {
        if (m_listeners) m_listeners->Remove(listener);
    }

    std::weak_ptr<TListenerList<Listener>> GetListenerList() override { return EnsureList(); }

protected:
    explicit TEventProviderBase(std::unique_ptr<ILock> lock)
        : m_listeners(std::make_shared<TListenerList<Listener>>(std::move(lock))) {}

    template <class... A>
    void NotifyListeners(A&... arguments) const {
        if (const auto listeners = m_listeners) listeners->Notify(arguments...);
    }

private:
    const std::shared_ptr<TListenerList<Listener>>& EnsureList() {
        if (!m_listeners) m_listeners = std::make_shared<TListenerList<Listener>>();
        return m_listeners;
    }

    std::shared_ptr<TListenerList<Listener>> m_listeners;  // made on demand: most events never get a listener
};

/// [one thread, or its owner's lock]
class CEventProvider : public TEventProviderBase<IEventProvider>, public INotify {
public:
    CEventProvider() = default;

    void Notify() const override { NotifyListeners(); }

protected:
    explicit CEventProvider(std::unique_ptr<ILock> lock) : TEventProviderBase(std::move(lock)) {}
};

/// [one thread, or its owner's lock]
template <class A>
class TArgEventProvider : public TEventProviderBase<TIArgEventProvider<A>>, public TIArgNotify<A> {
public:
    void Notify(A argument) const override { this->NotifyListeners(argument); }
};

}  // namespace Quarn::Core
