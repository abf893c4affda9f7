/*
 * Keeps the items of a collection in step with a count that may change again while they are being
 * built. SetItemsCount records the wanted count and repeats Resize until the two agree; Resize
 * fires the events and drives the factory, which holds the items. The wanted count, the first
 * discarded index and the disconnected flag carry nested calls into the running loop. A FOREACH
 * derives its count from its sources: one about to change discards items, and after the change the
 * smallest count is applied.
 */
#include "Quarn/SkinEngine/Model/SkinCollection.h"

#include <algorithm>

#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

using Core::CCharString;

namespace {

/// Cuts off a skin in which every resize asks for another.
constexpr int kMostResizesInARow = 256;

CCharString GetItemId(const CCharString& collectionId, int index) {
    return Core::FormatText("%s[%d]", collectionId.GetString(), index);
}

}  // namespace

CSkinCollectionBase::~CSkinCollectionBase() {
    m_isDisconnected = true;
    SetItemsCount(0);
}

void CSkinCollectionBase::SetItemFactory(std::unique_ptr<ISkinCollectionItemFactory> factory) {
    m_factory = std::move(factory);
    // A count taken before the factory came is replayed from zero: with 4 stored, Resize sees a
    // growth from 0 and asks for items 0 to 3.
    SetItemsCount(std::exchange(m_count, 0));
}

void CSkinCollectionBase::Disconnect() {
    // Set before the items are disconnected, so that a count set in response to it cannot build
    // new ones.
    m_isDisconnected = true;
    DisconnectItems(0);
    if (m_factory) m_factory->GiveBack();
}

void CSkinCollectionBase::SetItemsCount(int count) {
    m_wantedCount = std::max(count, 0);
    if (!m_factory) m_count = m_wantedCount;
    if (!m_factory || m_isResizing) return;

    // While this is set, calls made by listeners or new items only leave their wanted count, which
    // the loop reads in its next round.
    const Core::CScopedFlag resizing(m_isResizing);
    const CCountChange change;
    for (int round = 0; round < kMostResizesInARow; ++round) {
        const int firstDiscarded = std::exchange(m_firstDiscarded, INT_MAX);
        // With 5 items, discarding from 3 while 5 stay wanted gives 3 in the first round and 5 in
        // the second, so items 3 and 4 are rebuilt although the count ends where it began. Once
        // disconnected, the current count is the upper limit.
        const int next = std::min({m_wantedCount, firstDiscarded, m_isDisconnected ? m_count : INT_MAX});
        if (next == m_count) return;
        Resize(next);
    }
}

void CSkinCollectionBase::DiscardItemsFrom(int index) {
    if (index >= m_count) return;
    m_firstDiscarded = std::min(m_firstDiscarded, index);
    DisconnectItems(index);
}

void CSkinCollectionBase::Resize(int count) {
    const int existing = std::exchange(m_count, count);
    m_countChanging.Notify(count);
    m_factory->BeginResize(count - existing);
    if (count > existing) {
        if (!CreateItems(existing, count)) return TakeBackItemsFrom(existing);
    } else {
        DisconnectItems(count);
        for (int index = count; index < existing; ++index) m_factory->DestroyItem(index);
    }
    // This takes m_count, not count, because creation may have ended early: growing from 2 to 5
    // with only 3 slots in the factory reports 1.
    m_factory->EndResize(m_count - existing);
    m_countChanged.Notify();
}

bool CSkinCollectionBase::CreateItems(int first, int end) {
    for (int index = first; index < end; ++index) {
        Containers::CNamedAttributes attributes{{m_itemName, GetItemId(m_id, index)}};
        PrepareItemAttributes(attributes, index);
        const ISkinCollectionItemFactory::EBuild build = m_factory->CreateItem(index, attributes);

        // The links of a new item can remove the very item that holds this collection.
        if (m_isDisconnected) DisconnectItems(index);
        if (build == ISkinCollectionItemFactory::EBuild::Refused && !m_isDisconnected) return false;
        if (build != ISkinCollectionItemFactory::EBuild::Built || m_isDisconnected) {
            // Lowering the wanted count as well keeps SetItemsCount from trying again for the
            // items that were not built.
            m_count = m_wantedCount = m_factory->GetCount();
            return true;
        }
    }
    return true;
}

void CSkinCollectionBase::TakeBackItemsFrom(int first) {
    // Nobody has seen the items yet but their own links: the count stays as it was, with no change to tell of.
    const int built = m_factory->GetCount();
    const Core::CScopedFlag takingBack = CRefusalWatch::TakeBack();
    DisconnectItems(first);
    for (int index = first; index < built; ++index) m_factory->DestroyItem(index);
    m_factory->EndResize(first - built);
    m_count = m_wantedCount = first;
    CRefusalWatch::NoteRefusal();
}

void CSkinCollectionBase::DisconnectItems(int first) {
    for (int index = first; m_factory && index < m_factory->GetCount(); ++index) {
        if (ISkinCollectionItem* item = m_factory->GetItem(index)) item->Disconnect();
    }
}

CForEachSkinCollection::~CForEachSkinCollection() { CForEachSkinCollection::Disconnect(); }

void CForEachSkinCollection::AddSource(const char* id, const DataModel::IConstCollection& source) {
    const auto isSame = [&](const SSource& added) { return added.collection == &source && added.id == id; };
    // The walk is paid for before it is made, so a repeated source costs too; once the load is
    // spent, the source is not added.
    if (!SpendOnSources("adding the sources of a FOREACH") || std::ranges::any_of(m_sources, isSame)) return;
    m_sources.push_back({id,
                         &source,
                         {source.GetCountChangingEventProvider(), [this](int count) { OnSourceCountChanging(count); }},
                         {source.GetCountChangedEventProvider(), [this] { OnSourceCountChanged(); }}});
    OnSourceCountChanged();
}

void CForEachSkinCollection::Disconnect() {
    CSkinCollectionBase::Disconnect();
    m_sources.clear();
}

void CForEachSkinCollection::PrepareItemAttributes(Containers::INamedAttributes& attributes, int index) const {
    for (const SSource& source : m_sources) {
        // For a source "bands" and the item name "item_id", item 2 gets the variable
        // "bands_item_id" with the value "bands[2]".
        attributes.SetValue((source.id + "_" + GetItemName()).GetString(), GetItemId(source.id, index).GetString());
    }
}

bool CForEachSkinCollection::SpendOnSources(const char* cause) const {
    CSkinParser* const load = CLoadBudgetScope::GetCurrent();
    // Outside a load there is nothing to pay. The added one covers a source about to be added:
    // with 2 present, the cost is 3 times kSourceCost.
    return !load || load->SpendOnLoad(kSourceCost * (m_sources.size() + 1), cause);
}

void CForEachSkinCollection::OnSourceCountChanged() {
    // Each source that a load sets tells each FOREACH over it, which then looks at every source.
    if (SpendOnSources("counting the sources of a FOREACH")) SetItemsCount(ComputeCount());
}

int CForEachSkinCollection::ComputeCount() const {
    // INT_MAX lets the first source set the minimum, so 8, 5 and 6 give 5; without sources it
    // would remain, hence the 0.
    int count = m_sources.empty() ? 0 : INT_MAX;
    for (const SSource& source : m_sources) count = std::min(count, source.collection->GetCount());
    return count;
}

}  // namespace Quarn::SkinEngine
