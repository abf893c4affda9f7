#include "Quarn/SkinEngine/Parser/TemplateParser.h"

#include "Quarn/SkinEngine/Parser/NamedItems.h"

namespace Quarn::SkinEngine {

using Containers::IConstNamedAttributes;

IParsedTemplate* CTemplateParser::CTemplatesMap::Find(const char* id) {
    const auto found = m_templates.find(id);
    return found == m_templates.end() ? nullptr : found->second.get();
}

std::unique_ptr<IParsedTemplate> CTemplateParser::CTemplatesMap::Take(const char* id) {
    auto entry = m_templates.extract(id);
    return entry ? std::move(entry.mapped()) : nullptr;
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const {
    return WriteNamedItems(stream, m_templates);
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream) {
    return ReadNamedItems(stream, m_templates);
}

bool CTemplateParser::BeginTemplate(const IConstNamedAttributes& attributes) {
    m_isRecording = true;
    const char* id = attributes.GetValue("id");
    if (!id) return m_log.Error("id attribute missing in template definition.");
    if (m_templates.Find(id)) return m_log.Error(Core::FormatText("'%s': template already defined.", id));
    CreateTemplate(id, attributes);
    return true;
}

void CTemplateParser::CreateTemplate(const char* id, const IConstNamedAttributes& attributes) {
    Containers::CNamedAttributes defaults(attributes);
    defaults.RemoveValue("id");
    auto& root = m_templates.m_templates[id] = std::make_unique<CTemplateRootNode>(id, defaults);
    m_path.push_back(root.get());
}

void CTemplateParser::RecordOpen(const char* name, const IConstNamedAttributes& attributes) {
    if (m_elementName == name) ++m_nesting;
    if (!m_path.empty()) m_path.push_back(&m_path.back()->AddChild(CreateNode(name, attributes)));
}

std::unique_ptr<CTemplateNode> CTemplateParser::CreateNode(const char* name, const IConstNamedAttributes& attributes) {
    if (m_nesting == 0 && !m_innerContentName.IsEmpty() && m_innerContentName == name) {
        if (!std::exchange(m_hasInnerContent, true)) return std::make_unique<CTemplateContentNode>(name, attributes);
        m_log.Warning(m_innerContentName + ": cannot be used multiple times within a TEMPLATE");
    }
    return std::make_unique<CTemplateNode>(name, attributes);
}

void CTemplateParser::RecordClose(const char* name) {
    if (!m_path.empty()) m_path.pop_back();
    if (m_elementName == name) --m_nesting;
}

void CTemplateParser::EndTemplate() {
    m_path.clear();
    m_isRecording = false;
    m_hasInnerContent = false;
    m_nesting = 0;
}

void CTemplateParser::Clear() {
    EndTemplate();
    m_templates.m_templates.clear();
}

}  // namespace Quarn::SkinEngine
