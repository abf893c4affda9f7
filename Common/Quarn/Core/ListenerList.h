#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "Quarn/Core/Lock.h"

namespace Quarn::Core {

/// The listeners of one event, as a doubly linked list in the order of addition. The provider shares the list with
/// its running notifications and its scoped listeners, which is what lets any of the three end first.
template <class Listener>
class TListenerList {
public:
    /// One registration, with which it leaves the list without a search. It stays valid after the registration has
    /// ended, and then names nothing.
    struct SHandle {
        std::uint32_t slot = 0;
        std::uint64_t id = 0;  // 0 for none; never given twice by one list
    };

    /// With a lock, every operation and every whole notification runs under it.
    explicit TListenerList(std::unique_ptr<ILock> lock = nullptr) : m_lock(std::move(lock)) {}

    /// Appends the listener; one that is added twice is called twice.
    SHandle Add(Listener& listener) {
        const CAutoLock guard(m_lock.get());
        std::uint32_t slot = m_free;
        if (slot == kNone) {
            slot = static_cast<std::uint32_t>(m_nodes.size());
            m_nodes.emplace_back();
        } else {
            m_free = m_nodes[slot].next;
        }
        m_nodes[slot] = {&listener, ++m_lastId, m_last, kNone};
        (m_last == kNone ? m_first : m_nodes[m_last].next) = slot;
        m_last = slot;
        return {slot, m_lastId};
    }

    /// Ends one registration, in constant time; nothing when it has already ended.
    void Remove(const SHandle& handle) {
        const CAutoLock guard(m_lock.get());
        ++m_nodesRead;
        if (handle.id != 0 && handle.slot < m_nodes.size() && m_nodes[handle.slot].id == handle.id) Drop(handle.slot);
    }

    /// Ends every registration of the listener, which reads the whole list.
    void Remove(const Listener* listener) {
        DropIf([listener](const Listener* candidate) { return candidate == listener; });
    }

    void Clear() {
        DropIf([](const Listener*) { return true; });
    }

    /// Calls the listeners in the order of addition, skipping those whose call is still running further up, and
    /// reaching those added meanwhile.
    template <class... A>
    void Notify(A&... arguments) {
        const CAutoLock guard(m_lock.get());
        ++m_walks;
        // By slot, read anew after each call: listeners may add others, which moves the nodes. A removed node stays
        // linked until no walk is under way, so the walk can always step on from it.
        for (std::uint32_t slot = m_first; slot != kNone; slot = m_nodes[slot].next) {
            Listener* listener = m_nodes[slot].listener;
            if (!listener || m_nodes[slot].busy) continue;
            m_nodes[slot].busy = true;
            listener->Execute(arguments...);
            m_nodes[slot].busy = false;
        }
        if (--m_walks == 0) UnlinkRemoved();
    }

    /// How many nodes removals have read, for tests that show what leaving the list costs.
    std::size_t CountNodesRead() const { return m_nodesRead; }

private:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    struct SNode {
        Listener* listener = nullptr;  // null once removed
        std::uint64_t id = 0;          // 0 while the slot is free
        std::uint32_t previous = kNone, next = kNone;
        bool busy = false;  // its call is running
    };

    template <class Predicate>
    void DropIf(Predicate matches) {
        const CAutoLock guard(m_lock.get());
        for (std::uint32_t slot = m_first; slot != kNone;) {
            ++m_nodesRead;
            // Read first: unlinking the node reuses its link.
            const std::uint32_t next = m_nodes[slot].next;
            if (matches(m_nodes[slot].listener)) Drop(slot);
            slot = next;
        }
    }

    void Drop(std::uint32_t slot) {
        if (!m_nodes[slot].listener) return;
        m_nodes[slot].listener = nullptr;
        if (m_walks == 0) return Unlink(slot);
        m_removed.push_back(slot);
    }

    void UnlinkRemoved() {
        for (const std::uint32_t slot : m_removed) Unlink(slot);
        m_removed.clear();
    }

    void Unlink(std::uint32_t slot) {
        SNode& node = m_nodes[slot];
        (node.previous == kNone ? m_first : m_nodes[node.previous].next) = node.next;
        (node.next == kNone ? m_last : m_nodes[node.next].previous) = node.previous;
        node = {};
        node.next = m_free;
        m_free = slot;
        // An emptied list gives its memory back; the ids it handed out stay unique.
        if (m_first == kNone) {
            m_nodes.clear();
            m_free = kNone;
        }
    }

    std::unique_ptr<ILock> m_lock;
    std::vector<SNode> m_nodes;  // linked through their slots; free ones through `next` from `m_free`
    std::uint32_t m_first = kNone, m_last = kNone, m_free = kNone;
    std::uint64_t m_lastId = 0;
    std::vector<std::uint32_t> m_removed;  // unlinked once the walks have ended
    int m_walks = 0;
    std::size_t m_nodesRead = 0;
};

}  // namespace Quarn::Core
