/*
 * Builds the dotted names and the value descriptors through which a skin reaches an element's
 * settings; the three functions keep no state and do not call each other.
 */
#include "Quarn/SkinEngine/Model/PropertyInfo.h"

#include <string_view>

#include "Quarn/Core/Text.h"

namespace Quarn::SkinEngine {

using namespace DataModel::Objects;
using Core::CCharString;

CCharString GetPropertyName(const Containers::IConstNamedAttributes& attributes, const CCharString& property) {
    const char* id = attributes.GetValue("id");
    if (Core::IsNullOrEmpty(id)) return {};
    // Every widget asks for the names of a dozen properties, so each is made in one piece.
    const std::string_view stem = id;
    CCharString name;
    // The one extra character is the dot: id "gain" and property "min" reserve 4 + 1 + 3 = 8 for
    // "gain.min".
    name.Reserve(static_cast<int>(stem.size()) + 1 + property.GetLength());
    name.AppendBuffer(stem.data(), static_cast<int>(stem.size()));
    name.AppendBuffer(".", 1);
    name.AppendBuffer(property.GetString(), property.GetLength());
    return name;
}

CParamInfo DescribeSwitch(const char* name, const char* states, bool isOnByDefault) {
    // The range is 0 to 1, so with "disabled;enabled" a default of 1 stands for the second name.
    return {name, 0, EParamType::Boolean, 1, isOnByDefault ? 1.0f : 0.0f, "", std::make_unique<CEnumToText>(0, states)};
}

CParamInfo DescribeInteger(const char* name, int min, int max, int defaultValue, const char* unit) {
    CParamInfo info(name, static_cast<float>(min), EParamType::Float, static_cast<float>(max),
                    static_cast<float>(defaultValue), unit);
    // Only the type changes after construction, so the info is still set up for display as a
    // float.
    info.SetType(EParamType::Integer);
    return info;
}

}  // namespace Quarn::SkinEngine
