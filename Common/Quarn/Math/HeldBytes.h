#pragma once

#include <cstddef>

#include "Quarn/Math/Function.h"

namespace Quarn::Math {

/// A function that holds more than its own object: a table, a history or other functions. What bounds the memory of
/// its copies, which hold as much again.
class IHeldBytes {
public:
    /// Its own object's bytes included, and those of every member, borrowed or not, since a copy owns clones of them.
    virtual std::size_t GetHeldBytes() const = 0;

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

/// Of a member, which may be null.
template <class Member>
std::size_t GetMemberHeldBytes(const Member& member) {
    return member ? GetHeldBytes(*member) : 0;
}

}  // namespace Quarn::Math
