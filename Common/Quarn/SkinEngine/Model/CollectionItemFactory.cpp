#include "Quarn/SkinEngine/Model/CollectionItemFactory.h"

#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/SkinEngine/Model/SkinModelFactory.h"
#include "Quarn/SkinEngine/Parser/NestingGuard.h"

namespace Quarn::SkinEngine {

namespace {

class CSkinModelCollectionItem : public ISkinCollectionItem {
public:
    explicit CSkinModelCollectionItem(ISkinModel& parent)
        : m_parent(parent), m_model(parent.GetTimerProvider(), parent.GetThreadInvoker()) {}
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

}  // namespace

bool CRecordedItemFactory::CreateItem(int index, const Containers::IConstNamedAttributes& attributes) {
    const CParseLog parentLog = m_parent.GetObjects().GetMessageLog();
    const CNestingGuard nesting(ENesting::CollectionItem, parentLog);
    if (!nesting.MayExpand()) return false;

    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.GetPublicState() = m_content.parserState;
    m_items.push_back(BuildItem({index, log, parser, *m_content.elements, attributes}));

    // The limit may have been reported only to the log of an item, which nobody reads.
    return nesting.MayExpand() || parentLog.Error("Recursion detected: a collection item could not be completed.");
}

void CRecordedItemFactory::DestroyItem(int index) {
    const ISkinModel& model = m_items[index]->GetModel();
    m_parent.Retire(CoreUtilities::MakeDestroyAdapter(std::move(m_items[index])), model);
}

ISkinCollectionItem* CRecordedItemFactory::GetItem(int index) {
    return index >= 0 && index < GetCount() ? m_items[index].get() : nullptr;
}

void CRecordedItemFactory::EndResize(int delta) {
    if (delta < 0) m_items.resize(GetCount() + delta);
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
