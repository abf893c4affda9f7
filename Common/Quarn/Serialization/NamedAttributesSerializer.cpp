/*
 * Stores a list of attributes as a count followed by numbered name and value pairs, and rebuilds
 * the list from them.
 */
#include "Quarn/Serialization/NamedAttributesSerializer.h"

#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/NamedValues.h"

namespace Quarn::Serialization {

using NamedText = TSerializableNamedValue<char*>;

bool CNamedAttributesSerializer::Serialize(IWriteDataStream& stream) const {
    int count = 0;
    // The count is written ahead of the items, so the list is walked once just to count.
    m_attributes.ForEach([&](const char*, const char*) { ++count; });
    bool ok = stream.WriteInt("count", count);

    int index = 0;
    m_attributes.ForEach([&](const char* name, const char* value) {
        ok &= stream.WriteObject(MakeItemName("", index++).GetString(), NamedText(name, value));
    });
    return ok;
}

bool CNamedAttributesDeSerializer::DeSerialize(const IReadDataStream& stream) {
    m_attributes.Clear();
    int count = 0;
    if (!stream.ReadInt("count", count)) return true;

    // A negative count reads no items and fails, leaving the list empty.
    bool ok = count >= 0;
    for (int index = 0; index < count; ++index) {
        const Core::CCharString itemName = MakeItemName("", index);
        if (!HoldsObject(stream, itemName.GetString())) return false;
        // A new item each round, so a half that cannot be read does not take over the previous
        // item's text.
        NamedText item;
        ok &= stream.ReadObject(itemName.GetString(), item);
        m_attributes.SetValue(item.name.GetString(), item.value.GetString());
    }
    return ok;
}

}  // namespace Quarn::Serialization
