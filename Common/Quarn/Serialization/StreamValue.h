/*
 * Gives templates one pair of names, WriteValue and ReadValue, which forward to the stream method
 * for an object, a string, a float or an int and pass its result back unchanged.
 */
#pragma once

#include "Quarn/Core/CharString.h"
#include "Quarn/Serialization/DataStream.h"

// The stream operation of a value's kind, chosen by overloading, for templates over the value type.

namespace Quarn::Serialization {

inline bool WriteValue(IWriteDataStream& stream, const char* name, const ISerialize& value) {
    return stream.WriteObject(name, value);
}
inline bool WriteValue(IWriteDataStream& stream, const char* name, const Core::CCharString& value) {
    return stream.WriteString(name, value.GetString());
}
inline bool WriteValue(IWriteDataStream& stream, const char* name, float value) {
    return stream.WriteFloat(name, value);
}
// A bool argument is promoted to int and so is written by this overload, while a double fits float
// and int equally well and does not compile.
inline bool WriteValue(IWriteDataStream& stream, const char* name, int value) { return stream.WriteInt(name, value); }

inline bool ReadValue(const IReadDataStream& stream, const char* name, IDeSerialize& value) {
    return stream.ReadObject(name, value);
}
inline bool ReadValue(const IReadDataStream& stream, const char* name, Core::CCharString& value) {
    return stream.ReadString(name, value);
}
// Non-const references take no conversions, so the target must be exactly a float or an int.
inline bool ReadValue(const IReadDataStream& stream, const char* name, float& value) {
    return stream.ReadFloat(name, value);
}
inline bool ReadValue(const IReadDataStream& stream, const char* name, int& value) {
    return stream.ReadInt(name, value);
}

}  // namespace Quarn::Serialization
