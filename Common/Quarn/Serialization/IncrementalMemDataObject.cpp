/*
 * Each value written to a snapshot is first looked up in the base, and an equal one is shared by
 * pointer instead of stored again. Nested objects are captured the same way, level by level,
 * against the object of the same name in the base. Whether a whole snapshot is unchanged then
 * comes down to whether its names lead to the very same buffers.
 */
#include "Quarn/Serialization/IncrementalMemDataObject.h"

namespace Quarn::Serialization {

// Defined here because the owning pointer to the nested object needs that class to be complete.
CIncrementalDataBuffer::CIncrementalDataBuffer() = default;
CIncrementalDataBuffer::~CIncrementalDataBuffer() = default;

void CIncrementalDataBuffer::DropObject() { m_object.reset(); }

bool CIncrementalDataBuffer::GetObject(IDeSerialize& object) const { return m_object && object.DeSerialize(*m_object); }

bool CIncrementalDataBuffer::CaptureObject(const ISerialize& object) {
    bool unchanged = false;
    return CaptureObject(object, nullptr, unchanged);
}

bool CIncrementalDataBuffer::CaptureObject(const ISerialize& object, const CIncrementalDataBuffer* base,
                                           bool& unchanged) {
    SetBytes(EDataType::Object);
    // A base that holds no object gives a null pointer here, so the new object shares nothing and
    // counts as changed.
    m_object = std::make_unique<CIncrementalMemDataObject>(base ? base->m_object.get() : nullptr);
    const bool ok = object.Serialize(*m_object);
    unchanged = m_object->IsUnchanged();
    m_object->DropBase();
    return ok;
}

std::shared_ptr<const CIncrementalDataBuffer> CIncrementalMemDataObject::FindInBase(const char* name) const {
    return m_base ? m_base->FindBuffer(name) : nullptr;
}

template <class T>
bool CIncrementalMemDataObject::Write(const char* name, bool (IDataHolder::*set)(T), T value) {
    auto earlier = FindInBase(name);
    // The kind counts too: an int 1 does not equal an earlier float 1 and gets a new buffer.
    if (!earlier || !earlier->IsEqual(value)) return WriteNew(name, set, value);
    m_values[name] = std::move(earlier);
    return true;
}

bool CIncrementalMemDataObject::WriteObject(const char* name, const ISerialize& object) {
    // If the capture fails, no earlier value is left under the name.
    RemoveValue(name);
    const auto earlier = FindInBase(name);
    const auto buffer = std::make_shared<CIncrementalDataBuffer>();
    bool unchanged = false;
    if (!buffer->CaptureObject(object, earlier.get(), unchanged)) return false;
    // Storing the new buffer in both cases would make the parent look changed, since it compares
    // pointers. If one of two nested values changes, the object gets a new buffer but still shares
    // the other value.
    m_values[name] = unchanged ? earlier : buffer;
    return true;
}

bool CIncrementalMemDataObject::WriteData(const char* name, ByteView bytes) {
    return Write(name, &IDataHolder::SetData, bytes);
}
bool CIncrementalMemDataObject::WriteString(const char* name, const char* text) {
    return Write(name, &IDataHolder::SetString, text);
}
bool CIncrementalMemDataObject::WriteDouble(const char* name, double value) {
    return Write(name, &IDataHolder::SetDouble, value);
}
bool CIncrementalMemDataObject::WriteFloat(const char* name, float value) {
    return Write(name, &IDataHolder::SetFloat, value);
}
bool CIncrementalMemDataObject::WriteInt(const char* name, int value) {
    return Write(name, &IDataHolder::SetInt, value);
}
bool CIncrementalMemDataObject::WriteBool(const char* name, bool value) {
    return Write(name, &IDataHolder::SetBool, value);
}

}  // namespace Quarn::Serialization
