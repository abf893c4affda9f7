#pragma once

#include <map>
#include <memory>

#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/NamedValues.h"

namespace Quarn::SkinEngine {

/// Serialisable objects by name, stored as "itemsCount", "item0", "item1"...
template <class T>
using TNamedItems = std::map<Core::CCharString, std::unique_ptr<T>>;

/// Stops at the first item that fails.
template <class T>
bool WriteNamedItems(Serialization::IWriteDataStream& stream, const TNamedItems<T>& items) {
    using namespace Serialization;
    bool ok = stream.WriteInt("itemsCount", static_cast<int>(items.size()));
    int index = 0;
    for (const auto& [name, item] : items) {
        ok =
            ok && stream.WriteObject(MakeItemName("item", index++).GetString(), TSerializableNamedPointer(name, *item));
    }
    return ok;
}

/// Adds the items whose names are new, and stops at the first that fails.
template <class T>
bool ReadNamedItems(const Serialization::IReadDataStream& stream, TNamedItems<T>& items) {
    using namespace Serialization;
    int count = 0;
    if (!ReadCount(stream, "itemsCount", count)) return false;
    for (int index = 0; index < count; ++index) {
        auto item = std::make_unique<T>();
        TSerializableNamedPointer entry("", *item);
        if (!stream.ReadObject(MakeItemName("item", index).GetString(), entry)) return false;
        items.try_emplace(entry.name, std::move(item));
    }
    return true;
}

}  // namespace Quarn::SkinEngine
