/*
 * Stores a pointer to a polymorphic object as a null flag, a class id and the content, so that
 * reading can create the right object before filling it.
 */
#include "Quarn/Serialization/TypeSerializer.h"

#include "Quarn/Core/CharString.h"

namespace Quarn::Serialization {

bool CTypeSerializer::Serialize(IWriteDataStream& stream) const {
    if (!stream.WriteBool("isNull", m_object == nullptr)) return false;
    const char* classId = m_object ? m_object->GetTypeId() : nullptr;
    if (!classId) return true;
    return stream.WriteString("type", classId) && stream.WriteObject("content", *m_object);
}

bool CRuntimeDeSerializerBase::DeSerialize(const IReadDataStream& stream) {
    // Dropping first means that a read that fails early cannot leave the object of a previous read
    // behind.
    DropObject();
    bool isNull = false;
    if (!stream.ReadBool("isNull", isNull)) return false;
    if (isNull) return true;

    Core::CCharString classId;
    if (!stream.ReadString("type", classId)) return false;
    IDeSerialize* object = CreateObject(classId.GetString());
    if (object && stream.ReadObject("content", *object)) return true;
    DropObject();
    return false;
}

}  // namespace Quarn::Serialization
