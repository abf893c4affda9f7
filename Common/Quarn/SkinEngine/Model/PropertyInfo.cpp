#include "Quarn/SkinEngine/Model/PropertyInfo.h"

namespace Quarn::SkinEngine {

using namespace DataModel::Objects;
using Core::CCharString;

CCharString GetPropertyName(const Containers::IConstNamedAttributes& attributes, const CCharString& property) {
    const CCharString id = attributes.GetValue("id");
    return id.IsEmpty() ? id : id + "." + property;
}

CParamInfo DescribeSwitch(const char* name, const char* states, bool isOnByDefault) {
    return {name, 0, EParamType::Boolean, 1, isOnByDefault ? 1.0f : 0.0f, "", std::make_unique<CEnumToText>(0, states)};
}

CParamInfo DescribeInteger(const char* name, int min, int max, int defaultValue, const char* unit) {
    CParamInfo info(name, static_cast<float>(min), EParamType::Float, static_cast<float>(max),
                    static_cast<float>(defaultValue), unit);
    info.SetType(EParamType::Integer);
    return info;
}

}  // namespace Quarn::SkinEngine
