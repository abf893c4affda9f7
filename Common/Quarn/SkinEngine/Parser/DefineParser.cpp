/*
 * Keeps the tags that a skin defines and fills elements that use them with default attributes.
 * Define checks and stores a copy of the attributes under the tag's name; Resolve later adds the
 * missing ones to an element and returns the base type. Each call resolves one level, so a caller
 * follows a chain by resolving the returned name until it gets null.
 */
#include "Quarn/SkinEngine/Parser/DefineParser.h"

#include "Quarn/Core/Text.h"
#include "Quarn/SkinEngine/Parser/NamedItems.h"

namespace Quarn::SkinEngine {

using Containers::IConstNamedAttributes;
using Core::CCharString;

void CDefineParser::Define(const char* name, const IConstNamedAttributes& attributes) {
    if (m_definitions.contains(name)) {
        Store(name, attributes);
        m_log.Warning(CCharString(name) +
                      ": this element has already been defined. The new definition overrides the previous one.");
    } else {
        CreateDefinition(name, attributes);
    }
}

void CDefineParser::CreateDefinition(const char* name, const IConstNamedAttributes& attributes) {
    const char* baseType = attributes.GetValue("base_type");
    if (!baseType) {
        m_log.Error(CCharString(name) + ": invalid definition, the mandatory 'base_type' attribute is not defined");
    } else if (Core::AreEqualTexts(baseType, name)) {
        m_log.Error(CCharString(name) + ": base_type cannot be the same as the defined element name.");
    } else {
        Store(name, attributes);
    }
}

void CDefineParser::Store(const char* name, const IConstNamedAttributes& attributes) {
    auto definition = std::make_unique<SDefinition>();
    definition->SetValues(attributes);
    m_definitions[name] = std::move(definition);
}

const char* CDefineParser::Resolve(const char* name, Containers::INamedAttributes& attributes,
                                   SResolution* work) const {
    const auto found = m_definitions.find(name);
    if (found == m_definitions.end()) return nullptr;
    SResolution done;
    found->second->ForEach([&](const char* attribute, const char* value) {
        ++done.lookedAt;
        // What the element already has wins, so along a chain the nearest definition prevails.
        // With base_type "Text", h "3" and w "5" against an element that has w "10", three
        // attributes are looked at, two are added, and addedBytes is 15.
        if (attributes.GetValue(attribute)) return;
        attributes.SetValue(attribute, value);
        ++done.added;
        done.addedBytes += std::string_view(attribute).size() + std::string_view(value).size();
    });
    if (work) {
        work->lookedAt += done.lookedAt;
        work->added += done.added;
        work->addedBytes += done.addedBytes;
    }
    // Read from the definition, not from the element: base_type is copied like any other
    // attribute, so further along a chain the element still holds the first one.
    return GetBaseType(name);
}

const char* CDefineParser::GetBaseType(const char* name) const {
    const auto found = m_definitions.find(name);
    return found == m_definitions.end() ? nullptr : found->second->GetValue("base_type");
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const {
    return WriteNamedItems(stream, m_definitions);
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream) {
    return ReadNamedItems(stream, m_definitions);
}

}  // namespace Quarn::SkinEngine
