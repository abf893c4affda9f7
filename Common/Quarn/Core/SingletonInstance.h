#pragma once

#include <memory>

#include "Quarn/Core/Lock.h"

namespace Quarn::Core {

/// A share in the one `T` of the process, which exists from the first `GetInstance` of any holder until the last holder
/// that asked for it is destroyed. Each holder belongs to one thread; different holders may be on different threads.
template <class T, class Lock>
class TSingletonInstance {
public:
    TSingletonInstance() = default;
    TSingletonInstance(const TSingletonInstance&) = delete;
    TSingletonInstance& operator=(const TSingletonInstance&) = delete;

    virtual ~TSingletonInstance() {
        if (!m_instance) return;
        const CAutoLock guard(m_shared->lock);
        m_instance.reset();
    }

    T& GetInstance() {
        if (!m_instance) Acquire();
        return *m_instance;
    }

protected:
    virtual std::unique_ptr<T> CreateInstance() { return std::make_unique<T>(); }

private:
    struct Shared {
        Lock lock;  // held while the instance is made or destroyed, so that there are never two
        std::weak_ptr<T> instance;
    };

    void Acquire() {
        static const auto shared = std::make_shared<Shared>();
        m_shared = shared;
        const CAutoLock guard(shared->lock);
        m_instance = shared->instance.lock();
        if (!m_instance) shared->instance = m_instance = CreateInstance();
    }

    std::shared_ptr<Shared> m_shared;  // at process exit a holder can outlive the module's statics
    std::shared_ptr<T> m_instance;
};

}  // namespace Quarn::Core
