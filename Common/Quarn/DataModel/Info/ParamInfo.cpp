#include "Quarn/DataModel/Info/ParamInfo.h"

#include <utility>

namespace Quarn::DataModel::Objects {

CParamInfo::CParamInfo() : CParamInfo("", 0, EParamType::Float, 0, 0) {}

CParamInfo::CParamInfo(const char* name, float min, EParamType type, float max, float defaultValue, const char* unit,
                       std::unique_ptr<IParamValueToText> converter)
    : CBaseObjectInfo(name),
      m_type(type),
      m_min(min),
      m_max(max),
      m_default(defaultValue),
      m_converter(std::move(converter)) {
    StoreUnit(unit);
    if (!m_converter) m_converter = std::make_unique<CParamValueToText>(IsDiscrete(type) ? "%.0f" : "%.2f");
}

CParamInfo::CParamInfo(const IConstParamInfo& other)
    : CParamInfo(other.GetName(), other.GetMin(), other.GetType(), other.GetMax(), other.GetDefault(), other.GetUnit(),
                 other.GetValueToText().Clone()) {
    StoreComment(other.GetComment());
}

CParamInfo::CParamInfo(const CParamInfo& other) : CParamInfo(static_cast<const IConstParamInfo&>(other)) {}

CParamInfo::~CParamInfo() = default;

template <class T>
void CParamInfo::Update(T& field, T value) {
    if (field == value) return;
    field = value;
    NotifyChanged();
}

void CParamInfo::SetType(EParamType type) { Update(m_type, type); }
void CParamInfo::SetMin(float min) { Update(m_min, min); }
void CParamInfo::SetDefault(float defaultValue) { Update(m_default, defaultValue); }
void CParamInfo::SetMax(float max) { Update(m_max, max); }

void CParamInfo::SetName(const char* name) {
    StoreName(name);
    NotifyChanged();
}

void CParamInfo::SetComment(const char* comment) {
    StoreComment(comment);
    NotifyChanged();
}

void CParamInfo::SetUnit(const char* unit) {
    StoreUnit(unit);
    NotifyChanged();
}

void CParamInfo::SetValueToText(Core::TOwnership<IParamValueToText> converter) {
    m_converter = std::move(converter);
    NotifyChanged();
}

void CParamInfo::CopyFrom(const IConstParamInfo& other) {
    StoreTextsOf(other);
    StoreUnit(other.GetUnit());
    m_type = other.GetType();
    m_min = other.GetMin();
    m_max = other.GetMax();
    m_default = other.GetDefault();
    m_converter = other.GetValueToText().Clone();
    NotifyChanged();
}

}  // namespace Quarn::DataModel::Objects
