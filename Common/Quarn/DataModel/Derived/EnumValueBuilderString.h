#pragma once

#include <cmath>

#include "Quarn/Core/Numeric.h"
#include "Quarn/DataModel/Objects/CaptureString.h"

namespace Quarn::DataModel::Objects {

/// The names of an enumeration's values, separated by semicolons: each new text renames the values of the borrowed
/// descriptor. The descriptor owns the converter that it is given, so it may outlive this string.
class CParamTextEnumValueBuilderString : public CCaptureString {
public:
    explicit CParamTextEnumValueBuilderString(IParamInfo& target) : m_target(target) {}

protected:
    void StoreValue(const char* text) override {
        CCaptureString::StoreValue(text);
        const int first = Core::SaturateToInt(std::floor(m_target.GetMin() + 0.5));
        m_target.SetValueToText(std::make_unique<CEnumToText>(first, GetValue()));
    }

private:
    IParamInfo& m_target;
};

}  // namespace Quarn::DataModel::Objects
