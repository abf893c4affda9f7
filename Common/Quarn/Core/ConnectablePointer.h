#pragma once

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/Lifecycle.h"

namespace Quarn::Core {

/// A borrowed pointer that announces each connection, even one to the object that it already has.
template <class T>
class TConnectablePointer : public virtual TIConnect<T> {
public:
    explicit TConnectablePointer(T* object = nullptr) : m_object(object) {}

    void Connect(T* object) override {
        m_changing.Notify();
        m_object = object;
        m_changed.Notify();
    }

    T* Get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }

    /// Fires while the old object is still in place.
    IEventProvider& GetChangingEvent() const { return m_changing; }
    IEventProvider& GetChangedEvent() const { return m_changed; }

private:
    T* m_object;
    mutable CEventProvider m_changing;
    mutable CEventProvider m_changed;
};

}  // namespace Quarn::Core
