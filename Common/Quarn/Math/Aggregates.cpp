/*
 * Evaluates functions built from a list of others, either by passing a value through the entries
 * in turn or by picking one entry per argument. The shared base owns the list and its storage, and
 * the concrete classes reach entries through GetFunction, which may give null. The batch versions
 * split or chain whole spans so that the entries' own GetValues do the work.
 */
#include "Quarn/Math/Aggregates.h"

#include <algorithm>

namespace Quarn::Math {

// A negative count becomes 0; converted to an unsigned size it would ask for a huge list.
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
    // Drops the entries that could be read, so that a partial list is never evaluated.
    m_functions.clear();
    return false;
}

float CFunctionsComposition::GetValue(float x) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (const IFunction* function = GetFunction(i)) x = function->GetValue(x);
    }
    return x;
}

void CFunctionsComposition::GetValues(std::span<const float> x, std::span<float> values) const {
    // The arguments are copied once, then the entries rewrite the buffer in place, which GetValues
    // permits. With null entries only, the result is x itself.
    if (x.data() != values.data()) std::ranges::copy(x, values.begin());
    for (int i = 0; i < GetCount(); ++i) {
        if (const IFunction* function = GetFunction(i)) function->GetValues(values.first(x.size()), values);
    }
}

int CJoinedFunctions::GetPieceIndex(float x) const {
    // Counts the joints that lie below x. With joints 1 and 3, x = 1 gives piece 0, 2 gives 1 and
    // 4 gives 2. NaN fails the comparison and gives piece 0.
    int index = 0;
    while (index < std::ssize(m_joints) && x > m_joints[index]) ++index;
    return index;
}

float CJoinedFunctions::GetValue(float x) const {
    const IFunction* piece = GetFunction(GetPieceIndex(x));
    return piece ? piece->GetValue(x) : 0;
}

void CJoinedFunctions::GetValues(std::span<const float> x, std::span<float> values) const {
    for (std::size_t begin = 0; begin < x.size();) {
        const int index = GetPieceIndex(x[begin]);
        // With one joint at 1, the arguments 0, 0.5, 2 form a run of two and a run of one.
        std::size_t end = begin + 1;
        while (end < x.size() && GetPieceIndex(x[end]) == index) ++end;
        const IFunction* piece = GetFunction(index);
        if (piece) {
            piece->GetValues(x.subspan(begin, end - begin), values.subspan(begin, end - begin));
        } else {
            std::fill(values.begin() + begin, values.begin() + end, 0.0f);
        }
        begin = end;
    }
}

void CJoinedFunctions::SetCount(int count) {
    TAggregateObject::SetCount(count);
    // Three pieces give two joints; a count of one, zero or less gives none.
    m_joints.resize(std::max(count, 1) - 1);
}

void CJoinedFunctions::SetJoint(int index, float position) {
    if (index >= 0 && index < std::ssize(m_joints)) m_joints[index] = position;
}

}  // namespace Quarn::Math
