#pragma once

#include <vector>

#include "Quarn/Math/Function.h"
#include "Quarn/Serialization/NamedValues.h"

namespace Quarn::SkinEngine {

/// The values of a model's persistent objects, by identifier.
struct CSkinModelState : virtual Serialization::ISerializable {
    /// Ends the name of a collection's count.
    static constexpr std::string_view kCountSuffix = ".count";

    void Clear();

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// After a failure each list holds the items before its first unreadable one.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    std::vector<Serialization::TSerializableNamedValue<float>> paramStates;
    std::vector<Serialization::TSerializableNamedTypedPointer<Math::IFunction>> curveStates;
    std::vector<Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>> surfaceStates;
    std::vector<Serialization::TSerializableNamedValue<char*>> stringStates;
    std::vector<Serialization::TSerializableNamedValue<int>> collectionCountStates;
};

}  // namespace Quarn::SkinEngine
