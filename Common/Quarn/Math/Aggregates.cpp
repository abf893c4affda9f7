#include "Quarn/Math/Aggregates.h"

#include <algorithm>

namespace Quarn::Math {

TNFunctionsAggregate<IFunction>::TNFunctionsAggregate(int count) : m_functions(std::max(count, 0)) {}

void TNFunctionsAggregate<IFunction>::SetCount(int count) { m_functions.resize(std::max(count, 0)); }

void TNFunctionsAggregate<IFunction>::SetFunction(int index, Core::TOwnership<const IFunction>&& function) {
    if (Contains(index)) m_functions[index] = std::move(function);
}

bool TNFunctionsAggregate<IFunction>::Serialize(Serialization::IWriteDataStream& stream) const {
    return WriteFunctionList(stream, "functions", "item", m_functions);
}

bool TNFunctionsAggregate<IFunction>::DeSerialize(const Serialization::IReadDataStream& stream) {
    if (ReadFunctionList(stream, "functions", "item", m_functions)) return true;
    m_functions.clear();
    return false;
}

float CFunctionsComposition::GetValue(float x) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (const IFunction* function = GetFunction(i)) x = function->GetValue(x);
    }
    return x;
}

float CJoinedFunctions::GetValue(float x) const {
    int index = 0;
    while (index < std::ssize(m_joints) && x > m_joints[index]) ++index;
    const IFunction* piece = GetFunction(index);
    return piece ? piece->GetValue(x) : 0;
}

void CJoinedFunctions::SetCount(int count) {
    TAggregateObject::SetCount(count);
    m_joints.resize(std::max(count, 1) - 1);
}

void CJoinedFunctions::SetJoint(int index, float position) {
    if (index >= 0 && index < std::ssize(m_joints)) m_joints[index] = position;
}

}  // namespace Quarn::Math
