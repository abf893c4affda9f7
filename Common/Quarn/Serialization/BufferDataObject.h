#pragma once

#include "Quarn/Serialization/DataBuffer.h"

#include <map>
#include <memory>
#include <string>

namespace Quarn::Serialization {

/// The reading half of the data objects that keep each value in a buffer. They are strictly typed: a value reads
/// back only as the kind it was written as. A stored buffer never changes, so data objects can share it.
template <class Buffer>
class TBufferDataObject : public virtual IReadWriteDataStream {
public:
    bool HasValue(const char* name) const { return m_values.contains(name); }
    /// True also when the name is absent.
    bool RemoveValue(const char* name) {
        m_values.erase(name);
        return true;
    }
    void Clear() { m_values.clear(); }

    using IReadDataStream::ReadObject;
    bool ReadObject(const char* name, IDeSerialize& object) const override {
        return Read(name, &IConstDataHolder::GetObject, object);
    }
    bool ReadData(const char* name, ByteBlock& bytes) const override {
        return Read(name, &IConstDataHolder::GetData, bytes);
    }
    bool ReadString(const char* name, Core::CCharString& text) const override {
        return Read(name, &IConstDataHolder::GetString, text);
    }
    bool ReadDouble(const char* name, double& value) const override {
        return Read(name, &IConstDataHolder::GetDouble, value);
    }
    bool ReadFloat(const char* name, float& value) const override {
        return Read(name, &IConstDataHolder::GetFloat, value);
    }
    bool ReadInt(const char* name, int& value) const override { return Read(name, &IConstDataHolder::GetInt, value); }
    bool ReadBool(const char* name, bool& value) const override {
        return Read(name, &IConstDataHolder::GetBool, value);
    }

    /// Null when the name is absent.
    std::shared_ptr<const Buffer> FindBuffer(const char* name) const {
        const auto found = m_values.find(name);
        return found == m_values.end() ? nullptr : found->second;
    }

protected:
    /// Stores a new buffer under the name, when the setter succeeds on it.
    template <class T, class Value>
    bool WriteNew(const char* name, bool (IDataHolder::*set)(T), const Value& value) {
        auto buffer = std::make_shared<Buffer>();
        if (!(static_cast<IDataHolder&>(*buffer).*set)(value)) return false;
        m_values[name] = std::move(buffer);
        return true;
    }

    std::map<std::string, std::shared_ptr<const Buffer>, std::less<>> m_values;

private:
    template <class T>
    bool Read(const char* name, bool (IConstDataHolder::*get)(T&) const, T& target) const {
        const std::shared_ptr<const IConstDataHolder> buffer = FindBuffer(name);
        return buffer && (*buffer.*get)(target);
    }
};

}  // namespace Quarn::Serialization
