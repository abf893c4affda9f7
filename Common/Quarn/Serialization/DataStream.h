#pragma once

#include "Quarn/Serialization/Serializable.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Quarn::Core {
class CCharString;
}

namespace Quarn::Serialization {

using ByteBlock = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Named values to read. Reading a name that is absent returns false and leaves the target as it was.
class IReadDataStream {
public:
    /// Lets the object read the values nested under the name, and returns its result.
    virtual bool ReadObject(const char* name, IDeSerialize& object) const = 0;
    virtual bool ReadData(const char* name, ByteBlock& bytes) const = 0;
    virtual bool ReadString(const char* name, Core::CCharString& text) const = 0;
    virtual bool ReadDouble(const char* name, double& value) const = 0;
    virtual bool ReadFloat(const char* name, float& value) const = 0;
    virtual bool ReadInt(const char* name, int& value) const = 0;
    virtual bool ReadBool(const char* name, bool& value) const = 0;
    virtual ~IReadDataStream() = default;

    /// For an adapter built in the call.
    bool ReadObject(const char* name, IDeSerialize&& adapter) const { return ReadObject(name, adapter); }
};

/// Named values to write. A write replaces the earlier value of its name.
class IWriteDataStream {
public:
    /// Lets the object write its values nested under the name.
    virtual bool WriteObject(const char* name, const ISerialize& object) = 0;
    virtual bool WriteData(const char* name, ByteView bytes) = 0;
    /// A null text reads back as the empty one.
    virtual bool WriteString(const char* name, const char* text) = 0;
    virtual bool WriteDouble(const char* name, double value) = 0;
    virtual bool WriteFloat(const char* name, float value) = 0;
    virtual bool WriteInt(const char* name, int value) = 0;
    virtual bool WriteBool(const char* name, bool value) = 0;
    virtual ~IWriteDataStream() = default;
};

class IReadWriteDataStream : public virtual IReadDataStream, public virtual IWriteDataStream {};

}  // namespace Quarn::Serialization
