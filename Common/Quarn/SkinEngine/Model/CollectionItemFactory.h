#pragma once

#include <memory>
#include <vector>

#include "Quarn/CoreUtilities/MemMessageLog.h"
#include "Quarn/SkinEngine/Model/SkinCollection.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

/// The content of a COLLECTION or FOREACH element, and where it stood.
struct SRecordedContent {
    std::unique_ptr<IParsedTemplate> elements;
    CSkinParser::CPublicState parserState;
};

/// What the items of models and of user interfaces share: each is built with a parser and a log of its own, and is
/// retired to the parent model when it is destroyed.
class CRecordedItemFactory : public virtual ISkinCollectionItemFactory {
public:
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginResize(int) override {}
    bool CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndResize(int delta) override;

protected:
    /// The making of one item.
    struct SItemParse {
        /// Dispatches the content, with the item's variables, to the handlers that the parser has by now.
        void Replay() const { parser.Replay(content, attributes); }

        int index;
        CoreUtilities::CMemMessageLog& log;
        CSkinParser& parser;
        IParsedTemplate& content;
        const Containers::IConstNamedAttributes& attributes;
    };

    /// The parent is the outermost model, in which the items enter their objects. It is borrowed.
    CRecordedItemFactory(ISkinModel& parent, SRecordedContent content)
        : m_parent(parent), m_content(std::move(content)) {}

    /// Never null.
    virtual std::unique_ptr<ISkinCollectionItem> BuildItem(const SItemParse& parse) = 0;
    ISkinModel& GetParent() const { return m_parent; }

private:
    ISkinModel& m_parent;
    SRecordedContent m_content;
    std::vector<std::unique_ptr<ISkinCollectionItem>> m_items;
};

/// Builds items that are nothing but a model. The messages of their own elements are dropped.
class CSkinModelCollectionItemFactory : public CRecordedItemFactory {
public:
    CSkinModelCollectionItemFactory(ISkinModel& parent, SRecordedContent content)
        : CRecordedItemFactory(parent, std::move(content)) {}

protected:
    std::unique_ptr<ISkinCollectionItem> BuildItem(const SItemParse& parse) override;
};

}  // namespace Quarn::SkinEngine
