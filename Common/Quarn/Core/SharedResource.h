#pragma once

#include <memory>
#include <utility>

#include "Quarn/Core/EventProvider.h"

namespace Quarn::Core {

/// One counted reference to a resource, or to none. Copies share the resource, and the last to go gives it to
/// `Deleter`. [one thread, or its users' lock]
template <class T, class Deleter = std::default_delete<T>>
class CSharedResource {
public:
    using Owner = std::unique_ptr<T, Deleter>;

    CSharedResource() = default;
    explicit CSharedResource(Owner resource) : m_shared(std::make_shared<Shared>(std::move(resource))) {}
    CSharedResource(const CSharedResource& other) : m_shared(other.m_shared) {
        if (!m_shared) return;
        ++m_shared->references;
        m_shared->countChanged.Notify();
    }
    CSharedResource(CSharedResource&&) noexcept = default;
    CSharedResource& operator=(CSharedResource other) noexcept {
        m_shared.swap(other.m_shared);
        return *this;
    }
    ~CSharedResource() { Release(); }

    /// Gives this reference up.
    void Release() {
        const auto shared = std::move(m_shared);
        if (!shared) return;
        --shared->references;
        shared->countChanged.Notify();
    }

    typename Owner::pointer Get() const { return m_shared ? m_shared->resource.get() : nullptr; }
    int GetReferenceCount() const { return m_shared ? m_shared->references : 0; }
    /// Fires whenever a reference is added or released. Only for a reference that is held.
    IEventProvider& GetChangedEvent() const { return m_shared->countChanged; }

private:
    struct Shared {
        explicit Shared(Owner owner) : resource(std::move(owner)) {}

        Owner resource;
        int references = 1;
        CEventProvider countChanged;
    };

    std::shared_ptr<Shared> m_shared;
};

}  // namespace Quarn::Core
