#pragma once

#include <iterator>
#include <type_traits>
#include <utility>

#include "Quarn/Serialization/StreamValue.h"

// Adapters that store a container of floats or serialisable objects as "<item>Count", "<item>0", "<item>1"...
// Each is built around the container for one `WriteObject` or `ReadObject`, and borrows it and the item name.

namespace Quarn::Serialization {

/// A null item name counts as empty.
Core::CCharString MakeItemName(const char* itemName, int index);
Core::CCharString MakeCountName(const char* itemName);

/// False for a count that is absent or negative. It may still be far more than the data holds.
bool ReadCount(const IReadDataStream& stream, const char* name, int& count);

/// Whether an object is stored under the name, readable or not.
bool HoldsObject(const IReadDataStream& stream, const char* name);

/// Writes a framework vector or a standard container. A failed element does not stop the others.
template <class Vector>
class TVectorSerializer : public virtual ISerialize {
public:
    TVectorSerializer(const Vector& vector, const char* itemName) : m_vector(vector), m_itemName(itemName) {}

    bool Serialize(IWriteDataStream& stream) const override {
        const int count = static_cast<int>(std::distance(m_vector.begin(), m_vector.end()));
        bool ok = stream.WriteInt(MakeCountName(m_itemName).GetString(), count);
        int index = 0;
        for (const auto& element : m_vector)
            ok &= WriteValue(stream, MakeItemName(m_itemName, index++).GetString(), element);
        return ok;
    }

private:
    const Vector& m_vector;
    const char* m_itemName;
};

/// Reads as many elements as the vector has, whatever count is stored. A failed element does not stop the others.
template <class Vector>
class TVectorDeSerializer : public virtual IDeSerialize {
public:
    TVectorDeSerializer(Vector& vector, const char* itemName) : m_vector(vector), m_itemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        bool ok = true;
        int index = 0;
        for (auto& element : m_vector) ok &= ReadValue(stream, MakeItemName(m_itemName, index++).GetString(), element);
        return ok;
    }

protected:
    Vector& m_vector;
    const char* m_itemName;
};

/// First sizes the vector to the stored count. A count that the stored elements do not bear out fails the read and
/// leaves the vector as it was.
template <class Vector>
class TDynamicVectorDeSerializer : public TVectorDeSerializer<Vector> {
public:
    TDynamicVectorDeSerializer(Vector& vector, const char* itemName) : TVectorDeSerializer<Vector>(vector, itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        int count = 0;
        if (!ReadCount(stream, MakeCountName(this->m_itemName).GetString(), count)) return false;
        for (int index = 0; index < count; ++index) {
            if (!HoldsElement(stream, MakeItemName(this->m_itemName, index).GetString())) return false;
        }
        if constexpr (requires { this->m_vector.resize(count); }) {
            this->m_vector.resize(count);
        } else {
            this->m_vector.SetSize(count);
        }
        return TVectorDeSerializer<Vector>::DeSerialize(stream);
    }

private:
    using Element = std::remove_reference_t<decltype(*std::declval<Vector&>().begin())>;

    static bool HoldsElement(const IReadDataStream& stream, const char* name) {
        if constexpr (std::is_arithmetic_v<Element>) {
            Element number{};
            return ReadValue(stream, name, number);
        } else {
            return HoldsObject(stream, name);
        }
    }
};

template <class List>
class TStdContainerSerializer : public TVectorSerializer<List> {
public:
    TStdContainerSerializer(const List& list, const char* itemName) : TVectorSerializer<List>(list, itemName) {}
};

/// Appends the stored items to a standard container, up to the first that does not read.
template <class List>
class TStdContainerDeSerializer : public virtual IDeSerialize {
public:
    TStdContainerDeSerializer(List& list, const char* itemName) : m_list(list), m_itemName(itemName) {}

    bool DeSerialize(const IReadDataStream& stream) override {
        int count = 0;
        if (!ReadCount(stream, MakeCountName(m_itemName).GetString(), count)) return false;
        for (int index = 0; index < count; ++index) {
            typename List::value_type item{};
            if (!ReadValue(stream, MakeItemName(m_itemName, index).GetString(), item)) return false;
            m_list.push_back(std::move(item));
        }
        return true;
    }

private:
    List& m_list;
    const char* m_itemName;
};

}  // namespace Quarn::Serialization
