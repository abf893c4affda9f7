#pragma once

#include <memory>

#include "Quarn/Containers/Iterator.h"
#include "Quarn/Core/Ownership.h"
#include "Quarn/Runtime/DynamicObject.h"

namespace Quarn::Runtime {

/// Dynamic objects under unique, case-sensitive identifiers, in no particular order.
class IDynamicObjectsDictionary {
public:
    virtual void RemoveAll() = 0;
    /// False when the identifier is taken; an owned object is then destroyed.
    virtual bool Add(const char* id, Core::TOwnership<IDynamicObject> object) = 0;
    /// Removes the entry and hands its object out. These three take null for an unknown identifier.
    virtual Core::TOwnership<IDynamicObject> Detach(const char* id) = 0;
    virtual void Remove(const char* id) = 0;
    virtual IDynamicObject* Find(const char* id) const = 0;

    /// The three walk in the same order, and are valid until the dictionary changes.
    virtual std::unique_ptr<Containers::IIterator<IDynamicObject>> CreateIterator() = 0;
    virtual std::unique_ptr<Containers::IConstIterator<IDynamicObject>> CreateConstIterator() const = 0;
    virtual std::unique_ptr<Containers::IConstValueIterator<const char*>> CreateNamesIterator() const = 0;

    virtual ~IDynamicObjectsDictionary() = default;

    /// Calls `visit(id, object)` for every entry. It must not change this dictionary.
    template <class Visitor>
    void ForEach(Visitor visit) const {
        const auto ids = CreateNamesIterator();
        for (ids->First(); !ids->IsDone(); ids->Next()) visit(ids->GetValue(), *Find(ids->GetValue()));
    }
};

}  // namespace Quarn::Runtime
