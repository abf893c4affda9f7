#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "Quarn/Core/Lock.h"

namespace Quarn::Core {

/// The listeners of one event. The provider shares the list with its running notifications and its scoped listeners,
/// which is what lets any of the three end first.
template <class Listener>
class TListenerList {
public:
    /// With a lock, every operation and every whole notification runs under it.
    explicit TListenerList(std::unique_ptr<ILock> lock = nullptr) : m_lock(std::move(lock)) {}

    void Add(Listener& listener) {
        const CAutoLock guard(m_lock.get());
        m_nodes.push_back({&listener});
    }

    void Remove(const Listener* listener) {
        RemoveIf([listener](const Listener* candidate) { return candidate == listener; });
    }

    void Clear() {
        RemoveIf([](const Listener*) { return true; });
    }

    template <class... A>
    void Notify(A&... arguments) {
        const CAutoLock guard(m_lock.get());
        ++m_walks;
        // By index, and with the size read anew: listeners may add others.
        for (std::size_t i = 0; i < m_nodes.size(); ++i) {
            if (!m_nodes[i].listener || m_nodes[i].busy) continue;
            m_nodes[i].busy = true;
            m_nodes[i].listener->Execute(arguments...);
            m_nodes[i].busy = false;
        }
        --m_walks;
        DropRemovedNodes();
    }

private:
    struct Node {
        Listener* listener;  // null once removed; the node stays until no walk is under way
        bool busy = false;
    };

    template <class Predicate>
    void RemoveIf(Predicate matches) {
        const CAutoLock guard(m_lock.get());
        for (Node& node : m_nodes) {
            if (matches(node.listener)) node.listener = nullptr;
        }
        DropRemovedNodes();
    }

    void DropRemovedNodes() {
        if (m_walks == 0) std::erase_if(m_nodes, [](const Node& node) { return !node.listener; });
    }

    std::unique_ptr<ILock> m_lock;
    std::vector<Node> m_nodes;
    int m_walks = 0;
};

}  // namespace Quarn::Core
