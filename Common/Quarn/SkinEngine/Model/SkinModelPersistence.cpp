// How a skin model saves and restores the values of its persistent objects.

#include <algorithm>
#include <list>
#include <ranges>
#include <unordered_set>

#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Quarn/SkinEngine/Model/SkinModel.h"
#include "Quarn/SkinEngine/Parser/LoadBudget.h"

namespace Quarn::SkinEngine {

using namespace DataModel;
using Core::CCharString;
using Runtime::IDynamicObject;

namespace {

constexpr const char* kStateKey = "state";

CCharString GetCollectionId(const CCharString& countName) {
    const std::string_view name = countName.View();
    return CCharString(name.substr(0, name.size() - std::min(name.size(), CSkinModelState::kCountSuffix.size())));
}

/// Offers each stored value to `apply` until that takes it. A value that sets the count of a collection brings objects
/// into being, so those that found no object are offered again for as long as others do. Returns those that none took.
template <class Stored, class Apply>
std::vector<const Stored*> ApplyInAnyOrder(const std::vector<Stored>& values, Apply apply) {
    std::list<std::reference_wrapper<const Stored>> pending(values.begin(), values.end());
    while (pending.remove_if(apply) > 0) {
    }
    std::vector<const Stored*> left;
    for (const Stored& stored : pending) left.push_back(&stored);
    return left;
}

/// The last of the stored counts of each collection, in the order of those. Each count builds and destroys items, so a
/// state that names one collection many times, under whatever ending stands in for ".count", costs only what naming it
/// once does.
std::vector<Serialization::TSerializableNamedValue<int>> GetLastCounts(const CSkinModelState& state) {
    std::vector<Serialization::TSerializableNamedValue<int>> counts;
    std::unordered_set<CCharString> collections;
    for (const auto& stored : std::views::reverse(state.collectionCountStates)) {
        if (collections.insert(GetCollectionId(stored.name)).second) counts.push_back(stored);
    }
    std::ranges::reverse(counts);
    return counts;
}

/// What restoring the counts of a state could not do.
struct SCountsLeft {
    /// The collections whose growth a budget refused, by name, with the counts that were stored for them.
    std::vector<std::pair<CCharString, int>> refused;
    /// Those stored for collections that do not exist, under the names that saving gives them.
    std::vector<Serialization::TSerializableNamedValue<int>> unbuilt;
};

SCountsLeft RestoreCounts(const CSkinModelState& state, const ISkinDynamicObjectsDictionary& objects) {
    SCountsLeft left;
    const std::vector<Serialization::TSerializableNamedValue<int>> counts = GetLastCounts(state);
    const auto restore = [&](const Serialization::TSerializableNamedValue<int>& stored) {
        CCharString id = GetCollectionId(stored.name);
        auto* collection = FindModelObject<ICollection>(id.GetString(), objects);
        if (!collection) return false;
        const int before = collection->GetCount();
        const CRefusalWatch refusals;
        collection->SetCount(stored.value);
        // A refused growth leaves the count as it was.
        if (refusals.HasSeenRefusal() && collection->GetCount() == before && before != stored.value) {
            left.refused.emplace_back(std::move(id), stored.value);
        }
        return true;
    };
    for (const auto* stored : ApplyInAnyOrder(counts, restore)) {
        left.unbuilt.emplace_back(GetCollectionId(stored->name) + CCharString(CSkinModelState::kCountSuffix),
                                  stored->value);
    }
    return left;
}

/// Whether the load that the thread runs, if any, has refused some of its work.
bool IsLoadSpent() {
    CSkinParser* const load = CLoadBudgetScope::GetCurrent();
    const CLoadBudget* const budget = load ? load->GetLoadBudget() : nullptr;
    return budget && budget->IsSpent();
}

template <class Stored>
Stored CopyStored(const Stored& stored) {
    if constexpr (requires { stored.value->Clone(); }) {
        return {stored.name, stored.value ? stored.value->Clone() : nullptr};
    } else {
        return stored;
    }
}

template <class Stored>
void CopyAll(const std::vector<const Stored*>& from, std::vector<Stored>& to) {
    for (const Stored* stored : from) to.push_back(CopyStored(*stored));
}

/// Applies the stored value at `index` to the entry's face, unless the index is past the end (as `SUnbuilt::kNone`
/// is) or the entry lacks the face.
template <class Face, class Stored, class Apply>
void GiveStored(const std::vector<Stored>& list, std::size_t index, IDynamicObject& entry, Apply apply) {
    if (index >= list.size()) return;
    if (Face* object = GetFace<Face>(entry)) apply(*object, list[index].value);
}

/// What a stored state holds, in bytes of its names and values.
std::uint64_t MeasureState(const CSkinModelState& state) {
    constexpr std::uint64_t kValueBytes = 16;
    std::uint64_t bytes = 0;
    const auto measure = [&](const auto& list) {
        for (const auto& stored : list) bytes += stored.name.View().size() + kValueBytes;
    };
    measure(state.paramStates);
    measure(state.curveStates);
    measure(state.surfaceStates);
    measure(state.collectionCountStates);
    for (const auto& stored : state.stringStates) bytes += stored.name.View().size() + stored.value.View().size();
    return bytes;
}

std::vector<CCharString> GetUnmentionedNames(const CSkinModelState& state,
                                             const ISkinDynamicObjectsDictionary& objects) {
    std::unordered_set<CCharString> mentioned;
    const auto mention = [&](const auto& list) {
        for (const auto& stored : list) mentioned.insert(stored.name);
    };
    mention(state.paramStates);
    mention(state.curveStates);
    mention(state.surfaceStates);
    mention(state.stringStates);
    mention(state.collectionCountStates);

    std::vector<CCharString> names;
    objects.ForEach([&](const char* name, IDynamicObject&) {
        if (!mentioned.contains(name)) names.emplace_back(name);
    });
    return names;
}

void ResetToDefault(const char* name, const ISkinDynamicObjectsDictionary& objects) {
    if (auto* param = FindModelObject<IParam>(name, objects)) {
        param->SetValue(param->GetInfo().GetDefault());
    } else if (auto* curve = FindModelObject<ICurve>(name, objects)) {
        curve->SetValue(curve->GetInfo().GetDefaultCurve());
    } else if (auto* string = FindModelObject<IString>(name, objects)) {
        string->SetValue(string->GetInfo().GetDefault());
    }
}

/// Returns the values that found no object.
template <class Face, class Stored>
std::vector<const Stored*> RestoreValues(const std::vector<Stored>& values,
                                         const ISkinDynamicObjectsDictionary& objects) {
    return ApplyInAnyOrder(values, [&](const Stored& stored) {
        Face* object = FindModelObject<Face>(stored.name.GetString(), objects);
        if (!object) return false;

        if constexpr (std::is_same_v<Face, IParam>) {
            object->SetValue(stored.value);
        } else if constexpr (std::is_same_v<Face, IString>) {
            object->SetValue(stored.value.GetString());
        } else if (stored.value) {
            object->SetValue(*stored.value);
        }
        return true;
    });
}

}  // namespace

void CSkinModel::SaveState(CState& state) const {
    state.Clear();
    m_persistentObjects.ForEach([&](const CCharString& name, IDynamicObject& entry) {
        if (const auto* collection = GetFace<ICollection>(entry)) {
            state.collectionCountStates.emplace_back(name + CCharString(CState::kCountSuffix),
                                                     GetSavedCount(name, *collection));
        } else if (const auto* param = GetFace<IParam>(entry)) {
            state.paramStates.emplace_back(name, param->GetValue());
        } else if (const auto* curve = GetFace<ICurve>(entry)) {
            state.curveStates.emplace_back(name, curve->GetValue().Clone());
        } else if (const auto* surface = GetFace<ISurface>(entry)) {
            state.surfaceStates.emplace_back(name, surface->GetValue().Clone());
        } else if (const auto* string = GetFace<IConstString>(entry)) {
            state.stringStates.emplace_back(name, string->GetValue());
        }
    });
    SaveUnbuilt(state);
}

int CSkinModel::GetSavedCount(const Name& name, const DataModel::IConstCollection& collection) const {
    const auto held = m_heldBack.counts.find(name);
    return held != m_heldBack.counts.end() && !held->second.isChanged ? held->second.stored : collection.GetCount();
}

void CSkinModel::SaveUnbuilt(CState& state) const {
    const auto isUnbuilt = [&](const Name& name) {
        return m_heldBack.unbuiltNames.contains(name) && !m_persistentObjects.Find(name.GetString());
    };
    const auto save = [&](const auto& held, auto& saved) {
        for (const auto& stored : held) {
            if (isUnbuilt(stored.name)) saved.push_back(CopyStored(stored));
        }
    };
    save(m_heldBack.unbuilt.paramStates, state.paramStates);
    save(m_heldBack.unbuilt.curveStates, state.curveStates);
    save(m_heldBack.unbuilt.surfaceStates, state.surfaceStates);
    save(m_heldBack.unbuilt.stringStates, state.stringStates);
    for (const auto& stored : m_heldBack.unbuilt.collectionCountStates) {
        if (isUnbuilt(GetCollectionId(stored.name))) state.collectionCountStates.push_back(stored);
    }
}

void CSkinModel::HoldBack(const std::vector<std::pair<Name, int>>& refusedCounts, CState unbuilt) {
    for (const auto& [name, stored] : refusedCounts) {
        if (auto* collection = FindModelObject<ICollection>(name.GetString(), m_persistentObjects)) {
            HoldCount(name, *collection, stored);
        }
    }
    using SUnbuilt = SHeldBack::SUnbuilt;
    const auto note = [&](const auto& list, std::size_t SUnbuilt::*place) {
        for (std::size_t index = 0; index < list.size(); ++index)
            m_heldBack.unbuiltNames[list[index].name].*place = index;
    };
    note(unbuilt.paramStates, &SUnbuilt::param);
    note(unbuilt.curveStates, &SUnbuilt::curve);
    note(unbuilt.surfaceStates, &SUnbuilt::surface);
    note(unbuilt.stringStates, &SUnbuilt::string);
    for (std::size_t index = 0; index < unbuilt.collectionCountStates.size(); ++index) {
        m_heldBack.unbuiltNames[GetCollectionId(unbuilt.collectionCountStates[index].name)].count = index;
    }
    m_heldBack.unbuilt = std::move(unbuilt);
}

void CSkinModel::HoldCount(const Name& name, ICollection& collection, int stored) {
    SHeldBack::SCount& held = m_heldBack.counts[name];
    held.stored = stored;
    held.isChanged = false;
    held.changed = {collection.GetCountChangedEventProvider(), [&held] { held.isChanged = true; }};
}

void CSkinModel::GiveHeldBack(const Name& name, IDynamicObject& entry) {
    const auto found = m_heldBack.unbuiltNames.find(name);
    if (found == m_heldBack.unbuiltNames.end() || found->second.isGiven) return;
    found->second.isGiven = true;
    const SHeldBack::SUnbuilt places = found->second;
    const CState& held = m_heldBack.unbuilt;

    // As a restore does: the count first, which builds the items, then the values. Each may build or remove objects,
    // this one among them.
    const auto isAlive = [&] { return m_persistentObjects.Find(name.GetString()) == &entry; };
    GiveStored<ICollection>(held.collectionCountStates, places.count, entry, [&](ICollection& collection, int count) {
        const int before = collection.GetCount();
        const CRefusalWatch refusals;
        collection.SetCount(count);
        if (isAlive() && refusals.HasSeenRefusal() && collection.GetCount() == before && before != count) {
            HoldCount(name, collection, count);
        }
    });
    if (!isAlive()) return;
    GiveStored<IParam>(held.paramStates, places.param, entry,
                       [](IParam& param, float value) { param.SetValue(value); });
    if (!isAlive()) return;
    GiveStored<ICurve>(held.curveStates, places.curve, entry, [](ICurve& curve, const auto& value) {
        if (value) curve.SetValue(*value->Clone());
    });
    if (!isAlive()) return;
    GiveStored<ISurface>(held.surfaceStates, places.surface, entry, [](ISurface& surface, const auto& value) {
        if (value) surface.SetValue(*value->Clone());
    });
    if (!isAlive()) return;
    GiveStored<IString>(held.stringStates, places.string, entry, [](IString& string, const CCharString& value) {
        string.SetValue(CCharString(value).GetString());
    });
}

void CSkinModel::TakeBackGiven(const Name& name) {
    const auto found = m_heldBack.unbuiltNames.find(name);
    if (found == m_heldBack.unbuiltNames.end() || !found->second.isGiven) return;
    // A growth that nobody has seen leaves what it held as it was; any other removal is the user's or the skin's.
    if (CRefusalWatch::IsTakingBack()) {
        found->second.isGiven = false;
    } else {
        m_heldBack.unbuiltNames.erase(found);
    }
}

void CSkinModel::RestoreState(const CState& state) {
    // All that the counts build is one load's work, the load's that this state comes with, if any.
    const CDetachedLoad load(m_objects.GetMessageLog(), "the saved state", MeasureState(state));
    const CRefusalWatch refusals;
    const bool wasLoadSpent = IsLoadSpent();
    m_heldBack.Clear();
    Enable(false);
    SetLinksPaused(true);
    for (IProxyValueUpdate* proxy : std::vector(m_proxies)) proxy->UpdateValue();

    SCountsLeft counts = RestoreCounts(state, m_persistentObjects);
    for (const CCharString& name : GetUnmentionedNames(state, m_persistentObjects)) {
        ResetToDefault(name.GetString(), m_persistentObjects);
    }
    const auto params = RestoreValues<IParam>(state.paramStates, m_persistentObjects);
    const auto curves = RestoreValues<ICurve>(state.curveStates, m_persistentObjects);
    const auto surfaces = RestoreValues<ISurface>(state.surfaceStates, m_persistentObjects);
    const auto strings = RestoreValues<IString>(state.stringStates, m_persistentObjects);
    // Values that find no object are dropped, unless a budget may have kept their objects from being built. What the
    // links do once they go on is the model's own change, and is saved as such.
    if (refusals.HasSeenRefusal() || (!wasLoadSpent && IsLoadSpent())) {
        CState unbuilt;
        CopyAll(params, unbuilt.paramStates);
        CopyAll(curves, unbuilt.curveStates);
        CopyAll(surfaces, unbuilt.surfaceStates);
        CopyAll(strings, unbuilt.stringStates);
        unbuilt.collectionCountStates = std::move(counts.unbuilt);
        HoldBack(counts.refused, std::move(unbuilt));
    }

    SetLinksPaused(false);
    Enable(true);
}

void CSkinModel::SetLinksPaused(bool paused) {
    for (IDisconnectAndPause* link : std::vector(m_links)) link->SetPaused(paused);
}

bool CSkinModel::Serialize(Serialization::IWriteDataStream& stream) const {
    CState state;
    SaveState(state);
    return stream.WriteObject(kStateKey, state);
}

bool CSkinModel::DeSerialize(const Serialization::IReadDataStream& stream) {
    CState state;
    if (!stream.ReadObject(kStateKey, state)) return false;
    RestoreState(state);
    return true;
}

}  // namespace Quarn::SkinEngine
