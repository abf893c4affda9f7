#pragma once

#include <vector>

#include "Quarn/Core/Ownership.h"
#include "Quarn/Math/Function.h"

namespace Quarn::Math {

/// A function of kind I that is part of another, either owned or borrowed. A copy always owns a clone.
template <class I>
using TMember = Core::TOwnershipWithClone<const I>;

/// What stands in for a member that was never set or cannot be read: the constant 0, the identity or the average.
template <class I>
TMember<I> CreateDefaultFunction();
template <>
TMember<IConstant> CreateDefaultFunction();
template <>
TMember<IFunction> CreateDefaultFunction();
template <>
TMember<IBinaryFunction> CreateDefaultFunction();

/// Stores a member together with its class id.
template <class I>
bool WriteMember(Serialization::IWriteDataStream& stream, const char* name, const TMember<I>& member);

/// Never leaves the member null: one that is absent, unreadable or stored as null becomes the default, and the
/// result is false.
template <class I>
bool ReadMember(const Serialization::IReadDataStream& stream, const char* name, TMember<I>& member);

/// A list whose entries may be null.
using FunctionList = std::vector<TMember<IFunction>>;

bool WriteFunctionList(Serialization::IWriteDataStream& stream, const char* name, const char* itemName,
                       const FunctionList& functions);

/// Replaces the list. After a failure it holds what could be read, and null for the other entries.
bool ReadFunctionList(const Serialization::IReadDataStream& stream, const char* name, const char* itemName,
                      FunctionList& functions);

}  // namespace Quarn::Math
