#pragma once

#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/Serialization/Serializable.h"

// Adapters that borrow a list of attributes. Its items are named by bare digits, which XML does not allow, so it can
// be stored only in memory data objects.

namespace Quarn::Serialization {

class CNamedAttributesSerializer : public virtual ISerialize {
public:
    explicit CNamedAttributesSerializer(const Containers::IConstNamedAttributes& attributes)
        : m_attributes(attributes) {}

    bool Serialize(IWriteDataStream& stream) const override;

private:
    const Containers::IConstNamedAttributes& m_attributes;
};

/// Replaces the attributes. Without a stored count they end up empty, which is a success.
class CNamedAttributesDeSerializer : public virtual IDeSerialize {
public:
    explicit CNamedAttributesDeSerializer(Containers::INamedAttributes& attributes) : m_attributes(attributes) {}

    bool DeSerialize(const IReadDataStream& stream) override;

private:
    Containers::INamedAttributes& m_attributes;
};

class CSerializableNamedAttributes : public virtual ISerializable {
public:
    explicit CSerializableNamedAttributes(Containers::INamedAttributes& attributes)
        : m_serializer(attributes), m_deSerializer(attributes) {}

    bool Serialize(IWriteDataStream& stream) const override { return m_serializer.Serialize(stream); }
    bool DeSerialize(const IReadDataStream& stream) override { return m_deSerializer.DeSerialize(stream); }

private:
    CNamedAttributesSerializer m_serializer;
    CNamedAttributesDeSerializer m_deSerializer;
};

}  // namespace Quarn::Serialization
