// How a skin model saves and restores the values of its persistent objects.

#include <algorithm>
#include <list>
#include <ranges>
#include <unordered_set>

#include "Quarn/SkinEngine/Model/ItemBudget.h"
#include "Quarn/SkinEngine/Model/SkinModel.h"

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
/// into being, so those that found no object are offered again for as long as others do.
template <class Stored, class Apply>
void ApplyInAnyOrder(const std::vector<Stored>& values, Apply apply) {
    std::list<std::reference_wrapper<const Stored>> pending(values.begin(), values.end());
    while (pending.remove_if(apply) > 0) {
    }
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

void RestoreCounts(const CSkinModelState& state, const ISkinDynamicObjectsDictionary& objects) {
    ApplyInAnyOrder(GetLastCounts(state), [&](const Serialization::TSerializableNamedValue<int>& stored) {
        auto* collection = FindModelObject<ICollection>(GetCollectionId(stored.name).GetString(), objects);
        if (collection) collection->SetCount(stored.value);
        return collection != nullptr;
    });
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

template <class Face, class Stored>
void RestoreValues(const std::vector<Stored>& values, const ISkinDynamicObjectsDictionary& objects) {
    ApplyInAnyOrder(values, [&](const Stored& stored) {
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
            state.collectionCountStates.emplace_back(name + CCharString(CState::kCountSuffix), collection->GetCount());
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
}

void CSkinModel::RestoreState(const CState& state) {
    // All that the counts build is one load's work, the load's that this state comes with, if any.
    const CDetachedLoad load(m_objects.GetMessageLog(), "the saved state", MeasureState(state));
    Enable(false);
    SetLinksPaused(true);
    for (IProxyValueUpdate* proxy : std::vector(m_proxies)) proxy->UpdateValue();

    RestoreCounts(state, m_persistentObjects);
    for (const CCharString& name : GetUnmentionedNames(state, m_persistentObjects)) {
        ResetToDefault(name.GetString(), m_persistentObjects);
    }
    RestoreValues<IParam>(state.paramStates, m_persistentObjects);
    RestoreValues<ICurve>(state.curveStates, m_persistentObjects);
    RestoreValues<ISurface>(state.surfaceStates, m_persistentObjects);
    RestoreValues<IString>(state.stringStates, m_persistentObjects);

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
