#pragma once

#include "Quarn/Serialization/BufferDataObject.h"

namespace Quarn::Serialization {

class CIncrementalMemDataObject;

/// One value of a snapshot.
class CIncrementalDataBuffer : public CBaseDataBuffer {
public:
    CIncrementalDataBuffer();
    ~CIncrementalDataBuffer() override;

    bool GetObject(IDeSerialize& object) const override;
    bool CaptureObject(const ISerialize& object) override;
    /// Shares whatever equals the object that `base` (may be null) holds, and reports whether everything did.
    /// Returns the result of the object's `Serialize`.
    bool CaptureObject(const ISerialize& object, const CIncrementalDataBuffer* base, bool& unchanged);

private:
    void DropObject() override;

    std::unique_ptr<CIncrementalMemDataObject> m_object;
};

/// A snapshot. It holds every value written to it, but shares those that equal the values of its base.
class CIncrementalMemDataObject : public TBufferDataObject<CIncrementalDataBuffer> {
public:
    /// The base may be null. It must stay alive until `DropBase`.
    explicit CIncrementalMemDataObject(const CIncrementalMemDataObject* base) : m_base(base) {}

    /// True when there is a base and both hold the same names with equal values.
    bool IsUnchanged() const { return m_base && m_values == m_base->m_values; }
    /// The shared values stay.
    void DropBase() { m_base = nullptr; }

    bool WriteObject(const char* name, const ISerialize& object) override;
    bool WriteData(const char* name, ByteView bytes) override;
    bool WriteString(const char* name, const char* text) override;
    bool WriteDouble(const char* name, double value) override;
    bool WriteFloat(const char* name, float value) override;
    bool WriteInt(const char* name, int value) override;
    bool WriteBool(const char* name, bool value) override;

private:
    std::shared_ptr<const CIncrementalDataBuffer> FindInBase(const char* name) const;
    template <class T>
    bool Write(const char* name, bool (IDataHolder::*set)(T), T value);

    const CIncrementalMemDataObject* m_base;
};

}  // namespace Quarn::Serialization
