/*
 * Keeps named values in memory and can write them to another stream and read them back. The
 * container stores a count and then, for each value, its name and its buffer; a buffer stores its
 * kind and then either raw bytes or a nested container. Reading and writing therefore recurse
 * through the two classes until plain values are reached.
 */
#include "Quarn/Serialization/MemDataObject.h"

#include "Quarn/Core/CharString.h"
#include "Quarn/Runtime/ObjectsFactory.h"
#include "Quarn/Serialization/ContainerSerializers.h"

template struct Quarn::Runtime::TStaticFactory<Quarn::Serialization::CDataBuffer>;

namespace Quarn::Serialization {

CDataBuffer::CDataBuffer() = default;
CDataBuffer::~CDataBuffer() = default;

void CDataBuffer::DropObject() { m_object.reset(); }

bool CDataBuffer::GetObject(IDeSerialize& object) const { return m_object && object.DeSerialize(*m_object); }

bool CDataBuffer::CaptureObject(const ISerialize& object) {
    SetBytes(EDataType::Object);
    m_object = std::make_unique<CMemDataObject>();
    object.Serialize(*m_object);
    return true;
}

bool CDataBuffer::Serialize(IWriteDataStream& stream) const {
    const bool hasType = stream.WriteInt("type", static_cast<int>(GetType()));
    // The object can be missing even for this kind, after a nested read that failed; the write
    // then fails as well.
    if (GetType() == EDataType::Object) return m_object && stream.WriteObject("value", *m_object) && hasType;
    return stream.WriteData("value", GetBytes()) && hasType;
}

bool CDataBuffer::DeSerialize(const IReadDataStream& stream) {
    // Without a stored kind the value is still read as the kind held now, but the result is false.
    int type = static_cast<int>(GetType());
    const bool hasType = stream.ReadInt("type", type);
    // Empties the buffer before reading, so a failed read cannot leave the earlier value behind.
    SetBytes(static_cast<EDataType>(type));
    return (GetType() == EDataType::Object ? ReadNestedObject(stream) : ReadBytes(stream)) && hasType;
}

bool CDataBuffer::ReadNestedObject(const IReadDataStream& stream) {
    // The object is kept only if all of it was read. One bad value deep inside therefore drops
    // every item that encloses it, up to the outermost container, which loses that one item and
    // keeps its others.
    auto object = std::make_unique<CMemDataObject>();
    if (!stream.ReadObject("value", *object)) return false;
    m_object = std::move(object);
    return true;
}

bool CDataBuffer::ReadBytes(const IReadDataStream& stream) {
    ByteBlock bytes;
    if (!stream.ReadData("value", bytes)) return false;
    // Stored text includes its closing zero, so a block that ends in another byte is refused. An
    // empty block passes.
    const bool isUnterminated = GetType() == EDataType::String && !bytes.empty() && bytes.back() != 0;
    return !isUnterminated && SetBytes(GetType(), bytes);
}

bool CMemDataObject::WriteObject(const char* name, const ISerialize& object) {
    return WriteNew(name, &IDataHolder::CaptureObject, object);
}
bool CMemDataObject::WriteData(const char* name, ByteView bytes) {
    return WriteNew(name, &IDataHolder::SetData, bytes);
}
bool CMemDataObject::WriteString(const char* name, const char* text) {
    return WriteNew(name, &IDataHolder::SetString, text);
}
bool CMemDataObject::WriteDouble(const char* name, double value) {
    return WriteNew(name, &IDataHolder::SetDouble, value);
}
bool CMemDataObject::WriteFloat(const char* name, float value) { return WriteNew(name, &IDataHolder::SetFloat, value); }
bool CMemDataObject::WriteInt(const char* name, int value) { return WriteNew(name, &IDataHolder::SetInt, value); }
bool CMemDataObject::WriteBool(const char* name, bool value) { return WriteNew(name, &IDataHolder::SetBool, value); }

bool CMemDataObject::Serialize(IWriteDataStream& stream) const {
    bool ok = stream.WriteInt("ItemsCount", static_cast<int>(m_values.size()));
    int index = 0;
    for (const auto& [name, buffer] : m_values) {
        // The name is stored as a value and the stream sees only numbered names, so a value's name
        // need not be one the stream would accept.
        ok &= stream.WriteString(MakeItemName("ItemName", index).GetString(), name.c_str());
        ok &= stream.WriteObject(MakeItemName("Item", index).GetString(), *buffer);
        ++index;
    }
    return ok;
}

bool CMemDataObject::DeSerialize(const IReadDataStream& stream) {
    Clear();
    int count = 0;
    if (!ReadCount(stream, "ItemsCount", count)) return false;
    bool ok = true;
    for (int index = 0; index < count; ++index) {
        const Core::CCharString itemName = MakeItemName("Item", index);
        // Ends the read at the first missing item and keeps those already read. A count of 1000
        // with two items present stops at index 2.
        if (!HoldsObject(stream, itemName.GetString())) return false;
        auto buffer = std::make_shared<CDataBuffer>();
        Core::CCharString name;
        if (stream.ReadObject(itemName.GetString(), *buffer) &&
            stream.ReadString(MakeItemName("ItemName", index).GetString(), name)) {
            // If a name occurs twice, the first value wins, and the result is not affected.
            m_values.try_emplace(name.GetString(), std::move(buffer));
        } else {
            ok = false;
        }
    }
    return ok;
}

}  // namespace Quarn::Serialization
