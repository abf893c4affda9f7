#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "Quarn/Serialization/NamedAttributesSerializer.h"
#include "Quarn/SkinEngine/Parser/ParseLog.h"

namespace Quarn::SkinEngine {

/// The tags that a skin defined: each stands for its "base_type", with default attributes.
class CDefineParser : public virtual Serialization::ISerializable {
public:
    explicit CDefineParser(CParseLog log) : m_log(log) {}

    /// A redefinition replaces the earlier one unchecked, with a warning.
    void Define(const char* name, const Containers::IConstNamedAttributes& attributes);
    void Undefine(const char* name) { m_definitions.erase(name); }
    void Clear() { m_definitions.clear(); }

    /// What resolving a tag did.
    struct SResolution {
        std::uint64_t lookedAt = 0;  ///< attributes of the definition
        std::uint64_t added = 0;     ///< attributes added to the element
        std::uint64_t addedBytes = 0;
    };

    /// Adds the defaults that the element lacks, and returns `GetBaseType`. `work`, when given, is added to.
    const char* Resolve(const char* name, Containers::INamedAttributes& attributes, SResolution* work = nullptr) const;
    /// Null when the tag is not defined. Valid until its definition changes.
    const char* GetBaseType(const char* name) const;
    /// No chain of definitions is longer than this, unless it is a circle.
    int GetCount() const { return static_cast<int>(m_definitions.size()); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// Tags that are defined already keep their definition.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    struct SDefinition : Containers::CNamedAttributes, Serialization::CSerializableNamedAttributes {
        SDefinition() : CSerializableNamedAttributes(static_cast<CNamedAttributes&>(*this)) {}
        SDefinition(const SDefinition&) = delete;
    };

    void CreateDefinition(const char* name, const Containers::IConstNamedAttributes& attributes);
    void Store(const char* name, const Containers::IConstNamedAttributes& attributes);

    CParseLog m_log;
    std::map<Core::CCharString, std::unique_ptr<SDefinition>> m_definitions;
};

}  // namespace Quarn::SkinEngine
