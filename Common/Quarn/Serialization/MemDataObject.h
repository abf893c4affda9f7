#pragma once

#include "Quarn/Serialization/BufferDataObject.h"

namespace Quarn::Serialization {

class CMemDataObject;

/// One value of a memory data object, stored as "type" and "value".
class CDataBuffer : public CBaseDataBuffer, public virtual ITypeSerializable {
public:
    static constexpr const char* kTypeId = "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}";

    CDataBuffer();
    ~CDataBuffer() override;

    bool GetObject(IDeSerialize& object) const override;
    /// True whatever the object's own `Serialize` returned.
    bool CaptureObject(const ISerialize& object) override;

    const char* GetTypeId() const override { return kTypeId; }
    bool Serialize(IWriteDataStream& stream) const override;
    bool DeSerialize(const IReadDataStream& stream) override;

private:
    void DropObject() override;
    bool ReadNestedObject(const IReadDataStream& stream);
    bool ReadBytes(const IReadDataStream& stream);

    std::unique_ptr<CMemDataObject> m_object;
};

/// Holds a state without a file; an empty one resets whatever reads from it to its defaults.
/// It can itself be stored in any other data object.
class CMemDataObject : public TBufferDataObject<CDataBuffer>, public virtual ISerializable {
public:
    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, ByteView bytes) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

    bool Serialize(IWriteDataStream& stream) const override;
    /// Replaces the values. An item that does not read is dropped and makes the result false.
    bool DeSerialize(const IReadDataStream& stream) override;
};

}  // namespace Quarn::Serialization
