#include "Quarn/Serialization/DataBuffer.h"

#include "Quarn/Core/CharString.h"

#include <algorithm>
#include <cstring>

namespace Quarn::Serialization {

namespace {

template <class T>
ByteView ViewNumber(const T& value) {
    return {reinterpret_cast<const std::uint8_t*>(&value), sizeof value};
}

/// With the terminator; no bytes for a null text.
ByteView ViewText(const char* text) {
    return {reinterpret_cast<const std::uint8_t*>(text), text ? std::strlen(text) + 1 : 0};
}

}  // namespace

template <class T>
bool CBaseDataBuffer::GetNumber(EDataType type, T& value) const {
    if (m_type != type || m_bytes.size() != sizeof value) return false;
    std::memcpy(&value, m_bytes.data(), sizeof value);
    return true;
}

bool CBaseDataBuffer::GetData(ByteBlock& bytes) const {
    if (m_type != EDataType::Data) return false;
    bytes = m_bytes;
    return true;
}

bool CBaseDataBuffer::GetString(Core::CCharString& text) const {
    if (m_type != EDataType::String) return false;
    text = m_bytes.empty() ? "" : reinterpret_cast<const char*>(m_bytes.data());
    return true;
}

bool CBaseDataBuffer::GetDouble(double& value) const { return GetNumber(EDataType::Double, value); }
bool CBaseDataBuffer::GetFloat(float& value) const { return GetNumber(EDataType::Float, value); }
bool CBaseDataBuffer::GetInt(int& value) const { return GetNumber(EDataType::Int, value); }

bool CBaseDataBuffer::GetBool(bool& value) const {
    std::uint8_t byte = 0;  // a stored byte can be anything, a bool cannot
    if (!GetNumber(EDataType::Bool, byte)) return false;
    value = byte != 0;
    return true;
}

bool CBaseDataBuffer::SetData(ByteView bytes) { return SetBytes(EDataType::Data, bytes); }
bool CBaseDataBuffer::SetString(const char* text) { return SetBytes(EDataType::String, ViewText(text)); }
bool CBaseDataBuffer::SetDouble(double value) { return SetBytes(EDataType::Double, ViewNumber(value)); }
bool CBaseDataBuffer::SetFloat(float value) { return SetBytes(EDataType::Float, ViewNumber(value)); }
bool CBaseDataBuffer::SetInt(int value) { return SetBytes(EDataType::Int, ViewNumber(value)); }
bool CBaseDataBuffer::SetBool(bool value) { return SetBytes(EDataType::Bool, ViewNumber(value)); }

bool CBaseDataBuffer::IsEqual(ByteView bytes) const { return Holds(EDataType::Data, bytes); }
bool CBaseDataBuffer::IsEqual(const char* text) const { return Holds(EDataType::String, ViewText(text)); }
bool CBaseDataBuffer::IsEqual(int value) const { return Holds(EDataType::Int, ViewNumber(value)); }
bool CBaseDataBuffer::IsEqual(bool value) const { return Holds(EDataType::Bool, ViewNumber(value)); }

bool CBaseDataBuffer::IsEqual(double value) const {
    double held = 0;
    return GetDouble(held) && held == value;
}

bool CBaseDataBuffer::IsEqual(float value) const {
    float held = 0;
    return GetFloat(held) && held == value;
}

bool CBaseDataBuffer::SetBytes(EDataType type, ByteView bytes) {
    DropObject();
    m_type = type;
    m_bytes.assign(bytes.begin(), bytes.end());
    return true;
}

bool CBaseDataBuffer::Holds(EDataType type, ByteView bytes) const {
    return m_type == type && std::ranges::equal(m_bytes, bytes);
}

}  // namespace Quarn::Serialization
