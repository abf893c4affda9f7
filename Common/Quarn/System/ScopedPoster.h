#pragma once

#include <memory>
#include <utility>

#include "Quarn/System/ThreadInvoker.h"

namespace Quarn::System {

/// Posts calls that do nothing once the poster is gone, so they may refer to the object that it is a member of.
/// Destroy it on the invoker's thread: it does not wait for a call that is already running.
class CScopedPoster {
public:
    explicit CScopedPoster(IThreadInvoker& invoker) : m_invoker(invoker) {}
    CScopedPoster(const CScopedPoster&) = delete;
    CScopedPoster& operator=(const CScopedPoster&) = delete;

    /// False when the call could not be queued. [any thread]
    template <class F>
    bool Post(F callable) const {
        return m_invoker.Post([lifetime = std::weak_ptr(m_lifetime), callable = std::move(callable)] {
            if (!lifetime.expired()) callable();
        });
    }

private:
    IThreadInvoker& m_invoker;
    const std::shared_ptr<bool> m_lifetime = std::make_shared<bool>();
};

}  // namespace Quarn::System
