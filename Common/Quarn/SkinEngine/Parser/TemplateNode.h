#pragma once

#include <vector>

#include "Quarn/Serialization/Serializable.h"
#include "Quarn/SkinEngine/Parser/ParsedTemplate.h"

namespace Quarn::SkinEngine {

/// One recorded element with its children.
class CTemplateNode : public virtual Serialization::ISerializable {
public:
    using Children = std::vector<std::unique_ptr<CTemplateNode>>;

    CTemplateNode() = default;
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes& attributes)
        : m_name(name), m_attributes(attributes) {}
    ~CTemplateNode() override;

    const char* GetName() const { return m_name.GetString(); }
    const Containers::IConstNamedAttributes& GetAttributes() const { return m_attributes; }
    const Children& GetChildren() const { return m_children; }
    CTemplateNode& AddChild(std::unique_ptr<CTemplateNode> child) { return *m_children.emplace_back(std::move(child)); }
    virtual bool IsInnerContent() const { return false; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// Appends the stored children, all as ordinary nodes.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    Core::CCharString m_name;
    Containers::CNamedAttributes m_attributes;
    Children m_children;
};

/// Marks the place for the children of the element that uses the template. It is not replayed itself.
class CTemplateContentNode : public CTemplateNode {
public:
    using CTemplateNode::CTemplateNode;

    bool IsInnerContent() const override { return true; }
};

/// A whole template: its name is the id, its attributes are the parameters' defaults, its children are the body.
class CTemplateRootNode : public CTemplateNode, public virtual IParsedTemplate {
public:
    using CTemplateNode::CTemplateNode;

    std::unique_ptr<IParsedTemplateInstance> Instantiate(const Containers::IConstNamedAttributes& attributes,
                                                         IParserElementHandler& handler) override;
    int GetActiveCount() const override { return m_activeCount; }

private:
    int m_activeCount = 0;
};

}  // namespace Quarn::SkinEngine
