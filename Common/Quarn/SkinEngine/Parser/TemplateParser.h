#pragma once

#include <map>
#include <vector>

#include "Quarn/SkinEngine/Parser/ParseLog.h"
#include "Quarn/SkinEngine/Parser/TemplateNode.h"

namespace Quarn::SkinEngine {

/// Records elements into templates: the bodies of TEMPLATE, of REPEAT and of collections.
class CTemplateParser {
public:
    class CTemplatesMap : public virtual IParsedTemplatesMap, public virtual Serialization::ISerializable {
    public:
        IParsedTemplate* Find(const char* id) override;
        std::unique_ptr<IParsedTemplate> Take(const char* id) override;

        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        friend CTemplateParser;

        std::map<Core::CCharString, std::unique_ptr<CTemplateRootNode>> m_templates;
    };

    /// An inner-content element belongs to the nearest enclosing element of `elementName`. An empty name matches no
    /// tag.
    explicit CTemplateParser(const char* elementName = "", const char* innerContentName = "", CParseLog log = {})
        : m_log(log), m_elementName(elementName), m_innerContentName(innerContentName) {}

    /// Begins the template named by "id", whose defaults are the other attributes. A missing or used id is an error;
    /// the body is then swallowed up to `EndTemplate`.
    bool BeginTemplate(const Containers::IConstNamedAttributes& attributes);
    void RecordOpen(const char* name, const Containers::IConstNamedAttributes& attributes);
    void RecordClose(const char* name);
    /// Also ends a recording whose elements are still open.
    void EndTemplate();
    bool IsRecording() const { return m_isRecording; }

    CTemplatesMap& GetTemplates() { return m_templates; }
    /// Ends the recording and deletes every template.
    void Clear();

private:
    void CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes);
    std::unique_ptr<CTemplateNode> CreateNode(const char* name, const Containers::IConstNamedAttributes& attributes);

    CParseLog m_log;
    Core::CCharString m_elementName;
    Core::CCharString m_innerContentName;
    CTemplatesMap m_templates;
    std::vector<CTemplateNode*> m_path;  ///< from the template being recorded down to the open element
    bool m_isRecording = false;
    bool m_hasInnerContent = false;
    int m_nesting = 0;  ///< open elements of `m_elementName` within the body
};

}  // namespace Quarn::SkinEngine
