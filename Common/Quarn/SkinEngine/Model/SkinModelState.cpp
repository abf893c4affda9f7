/*
 * Clears, writes and reads the five value lists of a model state through one shared traversal, so
 * the three operations agree on keys, item names and order. ForEachList takes the version and a
 * visitor, and the version decides whether the collection counts are visited. Writing uses the
 * current version, while reading uses the one found in the stream.
 */
#include "Quarn/SkinEngine/Model/SkinModelState.h"

#include "Quarn/Serialization/ContainerSerializers.h"

namespace Quarn::SkinEngine {

namespace {

constexpr int kVersion = 2;
constexpr int kFirstVersionWithCounts = 2;

/// Calls `visit(key, itemName, list)` for every list of that version, even after one has failed.
template <class State, class Visitor>
bool ForEachList(State& state, int version, Visitor visit) {
    bool ok = visit("paramStates", "param", state.paramStates);
    ok &= visit("curveStates", "curve", state.curveStates);
    ok &= visit("surfaceStates", "surface", state.surfaceStates);
    ok &= visit("stringStates", "string", state.stringStates);
    if (version >= kFirstVersionWithCounts) {
        ok &= visit("collectionCountStates", "collection", state.collectionCountStates);
    }
    return ok;
}

}  // namespace

void CSkinModelState::Clear() {
    ForEachList(*this, kVersion, [](const char*, const char*, auto& list) {
        list.clear();
        return true;
    });
}

bool CSkinModelState::Serialize(Serialization::IWriteDataStream& stream) const {
    const auto write = [&](const char* key, const char* itemName, const auto& list) {
        return stream.WriteObject(key, Serialization::TStdContainerSerializer(list, itemName));
    };
    // Written ahead of the lists, and its result is combined last so that a failure here does not
    // keep the lists from being written.
    const bool hasVersion = stream.WriteInt("version", kVersion);
    return ForEachList(*this, kVersion, write) && hasVersion;
}

bool CSkinModelState::DeSerialize(const Serialization::IReadDataStream& stream) {
    Clear();
    // A version below 2, such as this initial 0, leaves the counts empty after Clear and out of
    // the result. Version 2 or higher asks for all five lists.
    int version = 0;
    stream.ReadInt("version", version);
    return ForEachList(*this, version, [&](const char* key, const char* itemName, auto& list) {
        return stream.ReadObject(key, Serialization::TStdContainerDeSerializer(list, itemName));
    });
}

}  // namespace Quarn::SkinEngine
