#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "Quarn/CoreUtilities/MemMessageLog.h"
#include "Quarn/SkinEngine/Model/ItemBudget.h"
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
///
/// Each item spends, before it is built, what its content costs to replay and what the item costs itself. It spends the
/// budget of its collection until it is taken away (`CItemBudget`, `CCountChange`), and, while a file is loaded, the
/// load's as well (`CLoadBudgetScope`), on which its parser then replays. An item that either cannot pay for is refused
/// with one error in the parent model's log, or in the load's.
class CRecordedItemFactory : public virtual ISkinCollectionItemFactory {
public:
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void BeginResize(int delta) override;
    EBuild CreateItem(int index, const Containers::IConstNamedAttributes& attributes) override;
    void DestroyItem(int index) override;
    ISkinCollectionItem* GetItem(int index) override;
    void EndResize(int delta) override;
    void GiveBack() override;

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

    /// What an item costs beside the replay of its content, which the load's parser counts itself.
    struct SWeights {
        std::uint64_t item = CItemBudget::kItemCost;
        /// For each element of the content, while the item lives. A load spends only `kElementCost` on it: the
        /// builder of widgets spends on its own.
        std::uint64_t element = CItemBudget::kElementCost;
    };

    /// The parent is the outermost model, in which the items enter their objects. It is borrowed.
    CRecordedItemFactory(ISkinModel& parent, SRecordedContent content, SWeights weights);

    /// Never null.
    virtual std::unique_ptr<ISkinCollectionItem> BuildItem(const SItemParse& parse) = 0;
    ISkinModel& GetParent() const { return m_parent; }
    /// What the resize under way spends until `EndResize`: the load's, in one, or else its own; null if there is none.
    CLoadBudget* GetResizeBudget();

private:
    /// False, with the error logged once, when the items cannot be paid for.
    /// Spends `units` of the collection's budget and `loadUnits` of the load's, whose parser counts the replays
    /// themselves. An estimate counts nothing, unless the load cannot pay for it, which then stays spent.
    bool Spend(std::uint64_t units, std::uint64_t loadUnits, int itemCount, bool isEstimate);
    /// What the parsers of items replay on outside a load; null when no resize has made one.
    CLoadBudget* ReplaysOutsideLoad();

    ISkinModel& m_parent;
    SRecordedContent m_content;
    std::shared_ptr<CItemBudget> m_budget;  // shared with the collections inside the items, and with retired items
    std::uint64_t m_buildCost;              // of an item beside the replay of its content
    std::uint64_t m_itemCost;               // with the replay of its content
    std::uint64_t m_contentBytes = 0;
    std::optional<CLoadBudget> m_replays;  // of the resize under way, outside a load
    bool m_isResizeRefused = false;
    int m_countBefore = 0;  // of the resize under way
    std::vector<std::unique_ptr<ISkinCollectionItem>> m_items;
    std::vector<std::uint64_t> m_costs;  // of each item
};

/// Builds items that are nothing but a model. The messages of their own elements are dropped.
class CSkinModelCollectionItemFactory : public CRecordedItemFactory {
public:
    CSkinModelCollectionItemFactory(ISkinModel& parent, SRecordedContent content)
        : CRecordedItemFactory(parent, std::move(content), {}) {}

protected:
    std::unique_ptr<ISkinCollectionItem> BuildItem(const SItemParse& parse) override;
};

}  // namespace Quarn::SkinEngine
