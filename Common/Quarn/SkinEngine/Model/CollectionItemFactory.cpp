#include "Quarn/SkinEngine/Model/CollectionItemFactory.h"

#include <algorithm>
#include <cstring>

#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/NestingGuard.h"
#include "Quarn/SkinEngine/Parser/TemplateNode.h"

namespace Quarn::SkinEngine {

namespace {

class CSkinModelCollectionItem : public ISkinCollectionItem {
public:
    explicit CSkinModelCollectionItem(ISkinModel& parent)
        : m_parent(parent), m_model(parent.GetTimerProvider(), parent.GetThreadInvoker()) {
        m_model.SetHeldBytesAccount(parent.GetHeldBytesAccount());
    }
    ~CSkinModelCollectionItem() override { CSkinModelCollectionItem::Disconnect(); }

    ISkinModel& GetModel() override { return m_model; }

    void Disconnect() override {
        RemoveModelObjects(m_model, m_parent);
        m_model.Disconnect();
    }

private:
    ISkinModel& m_parent;
    CSkinModel m_model;
};

/// A retired item, which the model destroys once nothing uses it. What it cost has been given back already.
class CRetiredItem : public Core::IDestroy {
public:
    explicit CRetiredItem(std::unique_ptr<ISkinCollectionItem> item) : m_item(std::move(item)) {}

private:
    std::unique_ptr<ISkinCollectionItem> m_item;
};

/// What items are being built on this thread, one inside the other. [each thread its own]
struct SBuilding {
    /// The budget of the innermost item being built, which the collections inside it share.
    std::shared_ptr<CItemBudget>* budget = nullptr;
    /// What the parsers of the items being built replay on, outside a load: that of the outermost resize.
    CLoadBudget* replays = nullptr;
    /// Whether a refusal has been logged since the outermost resize began.
    bool isRefusalLogged = false;
};
thread_local SBuilding building;

std::uint64_t MeasureAttributes(const Containers::IConstNamedAttributes& attributes) {
    std::uint64_t bytes = 0;
    attributes.ForEach([&](const char* name, const char* value) { bytes += std::strlen(name) + std::strlen(value); });
    return bytes;
}

/// What the variables of an item cost it: a FOREACH gives it one for each source.
std::uint64_t GetVariablesCost(const Containers::IConstNamedAttributes& attributes) {
    std::uint64_t units = 0;
    attributes.ForEach([&](const char* name, const char* value) {
        units += CItemBudget::kVariableCost + (std::strlen(name) + std::strlen(value)) * CItemBudget::kUnitsPerByte;
    });
    return units;
}

struct SContentSize {
    std::uint64_t bytes = 0;
    std::uint64_t elements = 0;
};

/// The bytes of the names and attributes of every recorded element, and how many there are.
SContentSize MeasureContent(const IParsedTemplate* content) {
    SContentSize size;
    const auto* root = dynamic_cast<const CTemplateNode*>(content);
    std::vector<const CTemplateNode*> pending;
    if (root) pending.push_back(root);
    while (!pending.empty()) {
        const CTemplateNode& node = *pending.back();
        pending.pop_back();
        for (const auto& child : node.GetChildren()) {
            ++size.elements;
            size.bytes += std::strlen(child->GetName()) + MeasureAttributes(child->GetAttributes());
            pending.push_back(child.get());
        }
    }
    return size;
}

std::shared_ptr<CItemBudget> ChooseBudget(const SContentSize& size) {
    if (building.budget) return *building.budget;
    return std::make_shared<CItemBudget>(size.bytes);
}

}  // namespace

CRecordedItemFactory::CRecordedItemFactory(ISkinModel& parent, SRecordedContent content, SWeights weights)
    : m_parent(parent), m_content(std::move(content)) {
    const SContentSize size = MeasureContent(m_content.elements.get());
    m_budget = ChooseBudget(size);
    m_contentBytes = size.bytes;
    // Widgets spend the load's budget themselves, as they are built; what they hold while they live is the item's.
    m_buildCost = weights.item + size.elements * CItemBudget::kElementCost;
    m_itemCost = weights.item + size.elements * weights.element + size.bytes * CItemBudget::kUnitsPerByte;
}

void CRecordedItemFactory::BeginResize(int delta) {
    if (!building.budget) building.isRefusalLogged = false;
    // Outside a load, what the parsers of the items replay, include and repeat spends a budget of the load's kind,
    // from the bytes of the content, for the whole of the outermost resize.
    if (delta > 0 && !building.replays && !CLoadBudgetScope::GetCurrent()) {
        m_replays.emplace(CParseLog(m_parent.GetObjects().GetMessageLog()));
        m_replays->AddFile("the content of a collection", m_contentBytes);
    }
    m_countBefore = GetCount();
    // Each item costs at least this much, so a count beyond it is refused before any item is built for nothing.
    const auto items = static_cast<std::uint64_t>(std::max(delta, 0));
    m_isResizeRefused = items > 0 && !Spend(items * m_itemCost, items * m_buildCost, delta, /*isEstimate=*/true);
}

bool CRecordedItemFactory::Spend(std::uint64_t units, std::uint64_t loadUnits, int itemCount, bool isEstimate) {
    CSkinParser* const loadParser = CLoadBudgetScope::GetCurrent();
    const CLoadBudget* const load = loadParser ? loadParser->GetLoadBudget() : nullptr;
    if (load && (load->IsSpent() || load->GetSpent() + loadUnits > load->GetLimit())) {
        // The load logs its refusal, once, and stops.
        loadParser->SpendOnLoad(loadUnits, "building collection items");
        building.isRefusalLogged = true;
        return false;
    }
    if (!m_budget->CanSpend(units)) {
        if (!std::exchange(building.isRefusalLogged, true)) {
            CParseLog(m_parent.GetObjects().GetMessageLog())
                .Error(Core::FormatText("Cannot build %d more collection items: they would cost more than their "
                                        "content allows. The collection keeps its %d items.",
                                        itemCount, m_countBefore));
        }
        return false;
    }
    if (isEstimate) return true;
    if (load) loadParser->SpendOnLoad(loadUnits, "building collection items");
    return m_budget->Spend(units);
}

CRecordedItemFactory::EBuild CRecordedItemFactory::CreateItem(int index,
                                                              const Containers::IConstNamedAttributes& attributes) {
    // During a load the item's replay is the load's work, and the load counts it as it does its own.
    CSkinParser* const loadParser = CLoadBudgetScope::GetCurrent();
    CLoadBudget* const replays = loadParser ? loadParser->GetLoadBudget() : ReplaysOutsideLoad();
    const bool isReplaySpent = !loadParser && replays && replays->IsSpent();
    const std::uint64_t variablesCost = GetVariablesCost(attributes);
    if (m_isResizeRefused || isReplaySpent ||
        !Spend(m_itemCost + variablesCost, m_buildCost + variablesCost, 1, /*isEstimate=*/false)) {
        return EBuild::Refused;
    }
    const std::uint64_t cost = m_itemCost + variablesCost;

    const CParseLog parentLog = m_parent.GetObjects().GetMessageLog();
    const CNestingGuard nesting(ENesting::CollectionItem, parentLog);
    if (!nesting.MayExpand()) {
        m_budget->Refund(cost);
        return EBuild::Stopped;
    }

    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState() = m_content.parserState;
    parser.LendLoadBudget(replays);
    const SBuilding outer =
        std::exchange(building, {&m_budget, loadParser ? nullptr : replays, building.isRefusalLogged});
    m_items.push_back(BuildItem({index, log, parser, *m_content.elements, attributes}));
    const bool isInnerRefused = building.isRefusalLogged && !outer.isRefusalLogged;
    building = {outer.budget, outer.replays, building.isRefusalLogged};
    m_costs.push_back(cost);
    // A collection within the item that its budget refused leaves the item short: it goes again too.
    if (!loadParser && (isInnerRefused || (replays && replays->IsSpent()))) {
        // That budget has logged why. The item goes again with those before it in this resize.
        building.isRefusalLogged = true;
        return EBuild::Refused;
    }

    // The limit may have been reported only to the log of an item, which nobody reads.
    if (nesting.MayExpand()) return EBuild::Built;
    parentLog.Error("Recursion detected: a collection item could not be completed.");
    return EBuild::Stopped;
}

CLoadBudget* CRecordedItemFactory::ReplaysOutsideLoad() {
    return building.replays ? building.replays : m_replays ? &*m_replays : nullptr;
}

CLoadBudget* CRecordedItemFactory::GetResizeBudget() {
    CSkinParser* const loadParser = CLoadBudgetScope::GetCurrent();
    return loadParser ? loadParser->GetLoadBudget() : ReplaysOutsideLoad();
}

void CRecordedItemFactory::DestroyItem(int index) {
    CCountChange::GiveBack(m_budget, std::exchange(m_costs[index], 0));
    const ISkinModel& model = m_items[index]->GetModel();
    m_parent.Retire(std::make_unique<CRetiredItem>(std::move(m_items[index])), model);
}

void CRecordedItemFactory::GiveBack() {
    for (std::uint64_t& cost : m_costs) CCountChange::GiveBack(m_budget, std::exchange(cost, 0));
}

ISkinCollectionItem* CRecordedItemFactory::GetItem(int index) {
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

void CRecordedItemFactory::EndResize(int delta) {
    if (delta < 0) {
        m_items.resize(GetCount() + delta);
        m_costs.resize(m_items.size());
    }
    m_isResizeRefused = false;
    m_replays.reset();
}

std::unique_ptr<ISkinCollectionItem> CSkinModelCollectionItemFactory::BuildItem(const SItemParse& parse) {
    auto item = std::make_unique<CSkinModelCollectionItem>(GetParent());
    CSkinModelFactory factory(&parse.log, parse.parser, item->GetModel(), &GetParent());
    factory.BeginItem();
    parse.Replay();
    factory.LinkObjects();
    return item;
}

}  // namespace Quarn::SkinEngine
