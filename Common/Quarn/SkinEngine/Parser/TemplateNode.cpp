#include "Quarn/SkinEngine/Parser/TemplateNode.h"

#include "Quarn/Serialization/ContainerSerializers.h"
#include "Quarn/Serialization/NamedAttributesSerializer.h"
#include "Quarn/SkinEngine/Parser/SkinVariables.h"

namespace Quarn::SkinEngine {

using namespace Serialization;
using Containers::CNamedAttributes;
using Containers::IConstNamedAttributes;

namespace {

/// How far the replay of one node has come.
class CParsedTemplateNodeInstance {
public:
    explicit CParsedTemplateNodeInstance(const CTemplateNode& node) : m_node(&node) {}

    const char* GetName() const { return m_node->GetName(); }
    /// Null after the last one.
    const CTemplateNode* TakeNextChild() {
        const auto& children = m_node->GetChildren();
        return m_nextChild < children.size() ? children[m_nextChild++].get() : nullptr;
    }

private:
    const CTemplateNode* m_node;
    std::size_t m_nextChild = 0;
};

/// Walks the tree without recursion: its depth is up to the skin's author.
class CParsedTemplateRootNodeInstance : public IParsedTemplateInstance {
public:
    CParsedTemplateRootNodeInstance(const CTemplateRootNode& root, const IConstNamedAttributes& attributes,
                                    IParserElementHandler& handler)
        : m_handler(handler), m_context(root.GetAttributes()), m_path{CParsedTemplateNodeInstance(root)} {
        m_context.SetValues(attributes);
    }

    bool Continue() override {
        while (true) {
            const CTemplateNode* child = m_isStopped ? nullptr : m_path.back().TakeNextChild();
            if (child) {
                if (child->IsInnerContent()) return false;
                Open(*child);
            } else if (m_path.size() > 1) {
                m_handler.OnElementClose(m_path.back().GetName());
                m_path.pop_back();
            } else {
                return true;
            }
        }
    }

private:
    void Open(const CTemplateNode& node) {
        CNamedAttributes attributes(node.GetAttributes());
        SSubstitutionRoom room{.left = m_handler.GetSubstitutionRoom()};
        ExpandAttributeVariables(m_context, attributes, &room);
        if (room.isExceeded) {
            m_isStopped = true;
            m_handler.OnSubstitutionOverflow();
            return;
        }
        m_handler.OnElementOpen(node.GetName(), attributes);
        m_path.emplace_back(node);
    }

    IParserElementHandler& m_handler;
    CNamedAttributes m_context;
    std::vector<CParsedTemplateNodeInstance> m_path;  ///< the root, then the open elements
    bool m_isStopped = false;                         ///< by substitutions that would produce too much
};

}  // namespace

CTemplateNode::~CTemplateNode() {
    // Adopting the grandchildren keeps the destructors from nesting as deeply as the tree.
    while (!m_children.empty()) {
        const std::unique_ptr<CTemplateNode> child = std::move(m_children.back());
        m_children.pop_back();
        for (auto& grandchild : std::exchange(child->m_children, {})) m_children.push_back(std::move(grandchild));
    }
}

bool CTemplateNode::Serialize(IWriteDataStream& stream) const {
    bool ok = stream.WriteString("name", GetName());
    ok &= stream.WriteObject("attributes", CNamedAttributesSerializer(m_attributes));
    ok &= stream.WriteInt("childrenCount", static_cast<int>(m_children.size()));
    int index = 0;
    for (const auto& child : m_children) ok &= stream.WriteObject(MakeItemName("child", index++).GetString(), *child);
    return ok;
}

bool CTemplateNode::DeSerialize(const IReadDataStream& stream) {
    int count = 0;
    if (!stream.ReadString("name", m_name) ||
        !stream.ReadObject("attributes", CNamedAttributesDeSerializer(m_attributes)) ||
        !ReadCount(stream, "childrenCount", count)) {
        return false;
    }
    bool ok = true;
    for (int index = 0; index < count; ++index) {
        const Core::CCharString childName = MakeItemName("child", index);
        if (!HoldsObject(stream, childName.GetString())) return false;
        auto child = std::make_unique<CTemplateNode>();
        if (stream.ReadObject(childName.GetString(), *child)) {
            AddChild(std::move(child));
        } else {
            ok = false;
        }
    }
    return ok;
}

std::unique_ptr<IParsedTemplateInstance> CTemplateRootNode::Instantiate(const IConstNamedAttributes& attributes,
                                                                        IParserElementHandler& handler) {
    auto instance = std::make_unique<CParsedTemplateRootNodeInstance>(*this, attributes, handler);
    ++m_activeCount;
    const bool finished = instance->Continue();
    --m_activeCount;
    return finished ? nullptr : std::move(instance);
}

}  // namespace Quarn::SkinEngine
