#pragma once

#include "Quarn/Runtime/ObjectsFactory.h"
#include "Quarn/Serialization/DataStream.h"

#include <memory>

namespace Quarn::Serialization {

/// Writes a pointer whose class is known only at run time: "isNull", then "type" and "content".
class CTypeSerializer : public virtual ISerialize {
public:
    /// The object may be null.
    explicit CTypeSerializer(const ITypeSerializable* object = nullptr) : m_object(object) {}

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const ITypeSerializable* m_object;
};

/// The part of `TRuntimeDeSerializer` that does not depend on the interface.
class CRuntimeDeSerializerBase : public virtual IDeSerialize {
public:
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    /// Holds a new object of the class and returns it; null when the registry has none.
    virtual IDeSerialize* CreateObject(const char* classId) = 0;
    virtual void DropObject() = 0;
};

/// Reads what `CTypeSerializer` wrote, creating the object through the factory registry under I's id.
template <class I>
class TRuntimeDeSerializer : public CRuntimeDeSerializerBase {
public:
    /// The object read; null after a failed read, and when a null pointer was stored.
    std::unique_ptr<I> TakeObject() { return std::move(m_object); }

private:
    IDeSerialize* CreateObject(const char* classId) override {
        m_object = Runtime::CObjectsFactory::GetInstance().Create<I>(classId);
        return m_object.get();
    }
    void DropObject() override { m_object.reset(); }

    std::unique_ptr<I> m_object;
};

/// Reads the typed pointer stored under a name; null when it is absent, unreadable or was stored as null.
template <class I>
std::unique_ptr<I> ReadTypedPointer(const IReadDataStream& stream, const char* name) {
    TRuntimeDeSerializer<I> reader;
    stream.ReadObject(name, reader);
    return reader.TakeObject();
}

}  // namespace Quarn::Serialization
