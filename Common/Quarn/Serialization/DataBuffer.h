#pragma once

#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Serialization {

/// One typed value. A getter returns false, and leaves its target alone, when another kind is held.
class IConstDataHolder {
public:
    virtual bool GetObject(IDeSerialize& object) const = 0;
    virtual bool GetData(ByteBlock& bytes) const = 0;
    virtual bool GetString(Core::CCharString& text) const = 0;
    virtual bool GetDouble(double& value) const = 0;
    virtual bool GetFloat(float& value) const = 0;
    virtual bool GetInt(int& value) const = 0;
    virtual bool GetBool(bool& value) const = 0;
    virtual ~IConstDataHolder() = default;
};

class IDataHolder : public virtual IConstDataHolder {
public:
    /// Holds the values that the object writes.
    virtual bool CaptureObject(const ISerialize& object) = 0;
    virtual bool SetData(ByteView bytes) = 0;
    virtual bool SetString(const char* text) = 0;
    virtual bool SetDouble(double value) = 0;
    virtual bool SetFloat(float value) = 0;
    virtual bool SetInt(int value) = 0;
    virtual bool SetBool(bool value) = 0;
};

/// The numbers are stored in files.
enum class EDataType : int { None = -1, Object, Bool, Int, Float, Double, String, Data };

/// Holds every kind of value that is plain bytes; how an object is held is up to the subclass.
class CBaseDataBuffer : public virtual IDataHolder {
public:
    bool GetData(ByteBlock& bytes) const override;
    bool GetString(Core::CCharString& text) const override;
    bool GetDouble(double& value) const override;
    bool GetFloat(float& value) const override;
    bool GetInt(int& value) const override;
    bool GetBool(bool& value) const override;

    bool SetData(ByteView bytes) override;
    bool SetString(const char* text) override;
    bool SetDouble(double value) override;
    bool SetFloat(float value) override;
    bool SetInt(int value) override;
    bool SetBool(bool value) override;

    /// True when the buffer holds the same kind and an equal value.
    bool IsEqual(ByteView bytes) const;
    bool IsEqual(const char* text) const;
    bool IsEqual(double value) const;
    bool IsEqual(float value) const;
    bool IsEqual(int value) const;
    bool IsEqual(bool value) const;

protected:
    EDataType GetType() const { return m_type; }
    ByteView GetBytes() const { return m_bytes; }
    /// Replaces whatever was held.
    bool SetBytes(EDataType type, ByteView bytes = {});

private:
    virtual void DropObject() = 0;

    bool Holds(EDataType type, ByteView bytes) const;
    template <class T>
    bool GetNumber(EDataType type, T& value) const;

    EDataType m_type = EDataType::None;
    ByteBlock m_bytes;
};

}  // namespace Quarn::Serialization
