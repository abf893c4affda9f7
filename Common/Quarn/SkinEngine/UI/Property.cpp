#include "Quarn/SkinEngine/UI/Property.h"

#include "Quarn/Core/Numeric.h"

namespace Quarn::SkinEngine {

using namespace DataModel::Objects;

CParamInfo SProperty::Describe(const char* name, float currentValue) const {
    CParamInfo info(label ? label : name, min, EType::Float, max, defaultValue.value_or(currentValue));
    // Set afterwards, so that whole numbers too are shown with decimals.
    info.SetType(type);
    if (valueNames) info.SetValueToText(std::make_unique<CEnumToText>(Core::SaturateToInt(min), valueNames));
    if (format) info.SetValueToText(std::make_unique<CParamValueToText>(format));
    return info;
}

}  // namespace Quarn::SkinEngine
