#pragma once

#include "Quarn/DataModel/Info/ParamInfo.h"

namespace Quarn::DataModel::Objects {

/// A converter that also expands "{unit}", "{min}", "{max}", "{default}", "{name}" and "{comment}" from its own copy of
/// a descriptor, and "{text_value}" with that descriptor's converter. It starts as "{text_value} {unit}".
class CParamDataToText : public CParamValueToText {
public:
    CParamDataToText();
    /// A copy, like a clone, starts with a blank descriptor.
    CParamDataToText(const CParamDataToText& other);

    std::unique_ptr<IParamValueToText> Clone() const override;

    /// Copies the descriptor and notifies.
    void SetParamInfo(const IConstParamInfo& info);

protected:
    Core::CCharString Expand(std::string_view placeholder, float value) const override;

private:
    CParamInfo m_info;
};

}  // namespace Quarn::DataModel::Objects
