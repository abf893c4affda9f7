#include "Quarn/DataModel/Info/ParamDataToText.h"

namespace Quarn::DataModel::Objects {

CParamDataToText::CParamDataToText() : CParamValueToText("%.1f", "{text_value} {unit}") {}

CParamDataToText::CParamDataToText(const CParamDataToText& other) : IParamValueToText(), CParamValueToText(other) {}

std::unique_ptr<IParamValueToText> CParamDataToText::Clone() const { return std::make_unique<CParamDataToText>(*this); }

void CParamDataToText::SetParamInfo(const IConstParamInfo& info) {
    m_info.CopyFrom(info);
    NotifyChanged();
}

Core::CCharString CParamDataToText::Expand(std::string_view placeholder, float value) const {
    if (placeholder == "{text_value}") return m_info.GetValueToText().GetText(value);
    if (placeholder == "{unit}") return m_info.GetUnit();
    if (placeholder == "{name}") return m_info.GetName();
    if (placeholder == "{comment}") return m_info.GetComment();
    if (placeholder == "{min}") return FormatValue(m_info.GetMin());
    if (placeholder == "{max}") return FormatValue(m_info.GetMax());
    if (placeholder == "{default}") return FormatValue(m_info.GetDefault());
    return CParamValueToText::Expand(placeholder, value);
}

}  // namespace Quarn::DataModel::Objects
