#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <memory>
#include <vector>

#include "Quarn/Containers/NamedAttributes.h"
#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/Collection.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"

namespace Quarn::SkinEngine {

class ISkinModel;

/// One repetition of a collection's content. `Disconnect` takes its objects out of the model around it and cuts them
/// loose; it may be called more than once.
class ISkinCollectionItem : public virtual Core::IDisconnect {
public:
    /// The item's own model.
    virtual ISkinModel& GetModel() = 0;
};

/// Builds and keeps the items of one collection; its count is that of their slots. Items are created and destroyed only
/// at the end, in ascending order, and between `BeginResize` and `EndResize`.
class ISkinCollectionItemFactory : public virtual Containers::IConstCount {
public:
    /// What became of an item that was asked for.
    enum class EBuild {
        Built,    ///< even with errors, which it is kept with like any other
        Refused,  ///< the budget could not pay for it: the resize is undone, and the count stays where it was
        Stopped,  ///< the nesting of collections has run away: no further item is tried
    };

    virtual void BeginResize(int delta) = 0;
    virtual EBuild CreateItem(int index, const Containers::IConstNamedAttributes& attributes) = 0;
    /// The item has been disconnected.
    virtual void DestroyItem(int index) = 0;
    /// Null for an empty slot.
    virtual ISkinCollectionItem* GetItem(int index) = 0;
    virtual void EndResize(int delta) = 0;
    /// The collection is disconnected for good: what its items cost is given back, though they live until it dies.
    virtual void GiveBack() = 0;
};

/// Keeps as many items as its count says. Until it has an item factory it takes any count and fires no event.
/// [the model's thread]
class CSkinCollectionBase : public virtual DataModel::IConstCollection {
public:
    static constexpr const char* kDefaultItemName = "item_id";

    explicit CSkinCollectionBase(const char* id) : m_id(id) {}
    /// Shrinks to nothing first, with both events.
    ~CSkinCollectionBase() override;

    /// The variable in which an item finds its name: the collection's id and its index, as in "bands[2]".
    void SetItemName(const char* name) { m_itemName = name; }
    /// Called once. Builds the items at once.
    void SetItemFactory(std::unique_ptr<ISkinCollectionItemFactory> factory);

    int GetCount() const override { return m_count; }
    Core::TIArgEventProvider<int>& GetCountChangingEventProvider() const override { return m_countChanging; }
    Core::IEventProvider& GetCountChangedEventProvider() const override { return m_countChanged; }

    /// Disconnects every item. The collection never grows again.
    void Disconnect() override;

protected:
    /// A negative count is 0. One that arrives during a resize is applied after it.
    void SetItemsCount(int count);
    /// Disconnects the items from this index on. The next resize destroys them, whatever its count.
    void DiscardItemsFrom(int index);

    virtual void PrepareItemAttributes(Containers::INamedAttributes& /*attributes*/, int /*index*/) const {}
    const Core::CCharString& GetItemName() const { return m_itemName; }

private:
    void Resize(int count);
    /// False when the items cannot be paid for.
    bool CreateItems(int first, int end);
    /// Undoes a growth that was refused.
    void TakeBackItemsFrom(int first);
    void DisconnectItems(int first);

    Core::CCharString m_id;
    Core::CCharString m_itemName = kDefaultItemName;
    int m_count = 0;
    int m_wantedCount = 0;
    int m_firstDiscarded = INT_MAX;
    bool m_isResizing = false;
    bool m_isDisconnected = false;
    std::unique_ptr<ISkinCollectionItemFactory> m_factory;
    mutable Core::TArgEventProvider<int> m_countChanging;
    mutable Core::CEventProvider m_countChanged;
};

/// A COLLECTION: its count is set from outside, within the range of its element.
class CSkinCollection : public CSkinCollectionBase, public virtual DataModel::ICollection {
public:
    using CSkinCollectionBase::CSkinCollectionBase;

    /// A count below `min` becomes `min`, and then one above `max` becomes `max`, as with the element's own count.
    void SetRange(int min, int max) {
        m_min = min;
        m_max = max;
    }
    /// A stored or linked count is brought into the range first.
    void SetCount(int count) override { SetItemsCount(std::min(std::max(count, m_min), m_max)); }

private:
    int m_min = 0;
    int m_max = INT_MAX;
};

/// A FOREACH: it has as many items as the smallest of its sources.
class CForEachSkinCollection : public CSkinCollectionBase {
public:
    using CSkinCollectionBase::CSkinCollectionBase;
    ~CForEachSkinCollection() override;

    /// The source is borrowed. An item finds the name of its counterpart in the variable `id`, "_" and the item name.
    /// A source added again under the same id changes nothing: it would only set the same variable again.
    void AddSource(const char* id, const DataModel::IConstCollection& source);
    void Disconnect() override;

protected:
    void PrepareItemAttributes(Containers::INamedAttributes& attributes, int index) const override;

private:
    struct SSource {
        Core::CCharString id;
        const DataModel::IConstCollection* collection;
        Core::TScopedArgListener<int> countChanging;
        Core::CScopedListener countChanged;
    };

    /// What a source costs a load each time that all of them are walked, in the units of the load's budget.
    static constexpr std::uint64_t kSourceCost = LoadWeights::kForEachSource;

    /// Spends on walking the sources while a file is loaded. False once the load is spent.
    bool SpendOnSources(const char* cause) const;
    int ComputeCount() const;
    void OnSourceCountChanging(int count) { DiscardItemsFrom(count); }
    void OnSourceCountChanged();

    std::vector<SSource> m_sources;
};

}  // namespace Quarn::SkinEngine
