#include "Quarn/Math/LUTFunction.h"

namespace Quarn::Math {

using namespace Serialization;

float TCircularLUTFunction<CSplineTable>::GetValue(float x) const {
    const float position = GetTable().GetPosition(x) + static_cast<float>(m_offset);
    const auto count = static_cast<float>(GetCount());
    return GetTable().GetValueAtPosition(position >= count ? position - count : position);
}

bool TCircularLUTFunction<CSplineTable>::Serialize(IWriteDataStream& stream) const {
    const bool ok = TTableFunction::Serialize(stream);
    return stream.WriteInt("offset", m_offset) && ok;
}

bool TCircularLUTFunction<CSplineTable>::DeSerialize(const IReadDataStream& stream) {
    const bool ok = TTableFunction::DeSerialize(stream);
    return stream.ReadInt("offset", m_offset) && ok;
}

float TDeprecatedCircularLUTFunction<CSplineTable>::GetValue(float x) const {
    const CSplineTable& table = GetTable();
    const float shifted = x + m_offsetValue;
    return table.GetValue(shifted > table.GetMax() ? shifted - (table.GetMax() - table.GetMin()) : shifted);
}

bool TDeprecatedCircularLUTFunction<CSplineTable>::Serialize(IWriteDataStream& stream) const {
    const bool ok = TTableFunction::Serialize(stream);
    return stream.WriteFloat("offsetValue", m_offsetValue) && ok;
}

bool TDeprecatedCircularLUTFunction<CSplineTable>::DeSerialize(const IReadDataStream& stream) {
    const bool ok = TTableFunction::DeSerialize(stream);
    return stream.ReadFloat("offsetValue", m_offsetValue) && ok;
}

}  // namespace Quarn::Math
