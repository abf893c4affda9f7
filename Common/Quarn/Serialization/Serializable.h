#pragma once

namespace Quarn::Serialization {

class IReadDataStream;
class IWriteDataStream;

/// An object that writes its state as named values.
class ISerialize {
public:
    /// True only when every value was written.
    virtual bool Serialize(IWriteDataStream& stream) const = 0;
    virtual ~ISerialize() = default;
};

/// An object that reads its state from named values, and decides itself what a missing value means.
class IDeSerialize {
public:
    virtual bool DeSerialize(const IReadDataStream& stream) = 0;
    virtual ~IDeSerialize() = default;
};

class ISerializable : public virtual ISerialize, public virtual IDeSerialize {};

/// A serialisable object that names its class, so that the object factory can create it again.
class ITypeSerializable : public virtual ISerializable {
public:
    /// The class id: a GUID in braces, stored and compared byte for byte.
    virtual const char* GetTypeId() const = 0;
};

}  // namespace Quarn::Serialization
