#pragma once

#include <atomic>
#include <cstddef>

#include "Quarn/Math/Function.h"

namespace Quarn::Math {

/// A function that holds more than its own object: a table, a history or other functions. What bounds the memory of
/// its copies, which hold as much again.
class IHeldBytes {
public:
    /// Its own object's bytes included, and those of every member, borrowed or not, since a copy owns clones of them.
    virtual std::size_t GetHeldBytes() const = 0;
    /// Of those, the bytes that it shares with its copies, each block of which an account counts once.
    virtual std::size_t GetSharedBytes() const { return 0; }

protected:
    ~IHeldBytes() = default;
};

/// A function that keeps nothing beside its object is taken to hold this much.
inline constexpr std::size_t kSmallFunctionBytes = 64;

/// What a function of any kind holds: its own count, or `kSmallFunctionBytes`.
inline std::size_t GetHeldBytes(const Serialization::ITypeSerializable& function) {
    const auto* const counted = dynamic_cast<const IHeldBytes*>(&function);
    return counted ? counted->GetHeldBytes() : kSmallFunctionBytes;
}

/// Of what a function holds, the bytes that its copies share with it.
inline std::size_t GetSharedBytes(const Serialization::ITypeSerializable& function) {
    const auto* const counted = dynamic_cast<const IHeldBytes*>(&function);
    return counted ? counted->GetSharedBytes() : 0;
}

/// What a copy of a function adds to the blocks that it shares with the function.
inline std::size_t GetUnsharedBytes(const Serialization::ITypeSerializable& function) {
    return GetHeldBytes(function) - GetSharedBytes(function);
}

/// The bytes that a group of histories and all the copies made of them hold together, each shared block once, and
/// the most that the group may hold. A block gives its bytes back when the last copy that shares it dies, on whatever
/// thread that is. [any thread]
class CHeldBytesAccount {
public:
    explicit CHeldBytesAccount(std::size_t limit) : m_limit(limit) {}

    void Charge(std::size_t bytes) { m_held += bytes; }
    void Refund(std::size_t bytes) { m_held -= bytes; }
    std::size_t GetHeld() const { return m_held; }
    std::size_t GetLimit() const { return m_limit; }
    bool HasRoomFor(std::size_t bytes) const { return bytes <= m_limit && GetHeld() <= m_limit - bytes; }

private:
    std::atomic<std::size_t> m_held{0};
    const std::size_t m_limit;
};

/// Of a member, which may be null.
template <class Member>
std::size_t GetMemberHeldBytes(const Member& member) {
    return member ? GetHeldBytes(*member) : 0;
}
template <class Member>
std::size_t GetMemberSharedBytes(const Member& member) {
    return member ? GetSharedBytes(*member) : 0;
}

}  // namespace Quarn::Math
