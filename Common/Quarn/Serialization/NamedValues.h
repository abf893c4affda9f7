#pragma once

#include <memory>
#include <type_traits>

#include "Quarn/Serialization/StreamValue.h"
#include "Quarn/Serialization/TypeSerializer.h"

// Pairs stored as "name" and "value". Each half is written and read even when the other fails.

namespace Quarn::Serialization {

/// T is `float`, `int`, or `char*` for a text.
template <class T>
struct TSerializableNamedValue : ISerializable {
    using Value = std::conditional_t<std::is_same_v<T, char*>, Core::CCharString, T>;

    TSerializableNamedValue() = default;
    TSerializableNamedValue(Core::CCharString name, Value value) : name(std::move(name)), value(std::move(value)) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const bool hasName = WriteValue(stream, "name", name);
        return WriteValue(stream, "value", value) && hasName;
    }

    bool DeSerialize(const IReadDataStream& stream) override {
        const bool hasName = ReadValue(stream, "name", name);
        return ReadValue(stream, "value", value) && hasName;
    }

    Core::CCharString name;
    Value value{};
};

/// Owns an object of interface I, stored with its class id. Reading a null pointer counts as a failure.
template <class I>
struct TSerializableNamedTypedPointer : ISerializable {
    TSerializableNamedTypedPointer() = default;
    TSerializableNamedTypedPointer(Core::CCharString name, std::unique_ptr<I> value)
        : name(std::move(name)), value(std::move(value)) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const bool hasName = WriteValue(stream, "name", name);
        return WriteValue(stream, "value", CTypeSerializer(value.get())) && hasName;
    }

    bool DeSerialize(const IReadDataStream& stream) override {
        const bool hasName = ReadValue(stream, "name", name);
        value = ReadTypedPointer<I>(stream, "value");
        return value && hasName;
    }

    Core::CCharString name;
    std::unique_ptr<I> value;
};

/// Borrows an object that stores its own values.
template <class T>
struct TSerializableNamedPointer : ISerializable {
    TSerializableNamedPointer(Core::CCharString name, T& value) : name(std::move(name)), value(&value) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const bool hasName = WriteValue(stream, "name", name);
        return WriteValue(stream, "value", *value) && hasName;
    }

    bool DeSerialize(const IReadDataStream& stream) override {
        const bool hasName = ReadValue(stream, "name", name);
        return ReadValue(stream, "value", *value) && hasName;
    }

    Core::CCharString name;
    T* value;
};

}  // namespace Quarn::Serialization
