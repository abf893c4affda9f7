#pragma once

#include <cstring>
#include <vector>

#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Serialization {

/// Writes a `TLookupTable` of floats: its range, and its values as one block of bytes.
template <class Table>
class TLookupTableSerializer : public virtual ISerialize {
public:
    explicit TLookupTableSerializer(const Table& table) : m_table(table) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const std::span<const float> values = m_table.GetValues();
        const ByteView bytes(reinterpret_cast<const std::uint8_t*>(values.data()), values.size_bytes());
        bool ok = stream.WriteFloat("min", m_table.GetMin());
        ok &= stream.WriteFloat("max", m_table.GetMax());
        ok &= stream.WriteInt("valuesCount", m_table.GetCount());
        return stream.WriteData("values", bytes) && ok;
    }

private:
    const Table& m_table;
};

/// Reads the two bounds and the values independently; what is missing or inconsistent stays as it was, and fails the
/// read.
template <class Table>
class TLookupTableDeSerializer : public virtual IDeSerialize {
public:
    explicit TLookupTableDeSerializer(Table& table) : m_table(table) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        float min = m_table.GetMin();
        float max = m_table.GetMax();
        bool ok = stream.ReadFloat("min", min);
        ok &= stream.ReadFloat("max", max);
        m_table.SetMin(min);
        m_table.SetMax(max);
        return ReadValues(stream) && ok;
    }

private:
    bool ReadValues(const IReadDataStream& stream) {
        int count = -1;
        ByteBlock bytes;
        if (!stream.ReadInt("valuesCount", count) || !stream.ReadData("values", bytes)) return false;
        if (count < 0 || static_cast<std::uint64_t>(count) * sizeof(float) != bytes.size()) return false;

        std::vector<float> values(count);
        if (count > 0) std::memcpy(values.data(), bytes.data(), bytes.size());
        m_table.SetValues(values);
        return true;
    }

    Table& m_table;
};

}  // namespace Quarn::Serialization
