/*
 * Stores parameter values and the rows that describe their movement. Copies go through
 * CopyParamsValues, which refuses unequal counts, so whoever adopts a source sets the count first.
 */
#include "Quarn/Audio/DSP/ParamsValues.h"

#include <algorithm>

namespace Quarn::Audio::DSP {

CParamsValues::CParamsValues(int count) { SetCount(count); }

CParamsValues::CParamsValues(const IConstParamsValues& source) : CParamsValues(source.GetCount()) {
    CopyParamsValues(source, *this);
}

// A negative count becomes 0. Values that stay in range are kept, and new ones are 0.
void CParamsValues::SetCount(int count) { m_values.resize(std::max(count, 0)); }

void CDynamicParamsValues::Assign(const IConstParamsValues& source) {
    SetCount(source.GetCount());
    CopyParamsValues(source, *this);
}

void CopyParamsValues(const IConstParamsValues& source, CParamsValues& destination) {
    if (source.GetCount() != destination.GetCount()) return;
    for (int i = 0; i < source.GetCount(); ++i) destination.SetValue(i, source.GetValue(i));
}

bool EqualParamsValues(const IConstParamsValues& a, const IConstParamsValues& b) {
    if (a.GetCount() == 0 || a.GetCount() != b.GetCount()) return false;
    for (int i = 0; i < a.GetCount(); ++i) {
        // An exact comparison, so a NaN makes even a set of values differ from itself.
        if (a.GetValue(i) != b.GetValue(i)) return false;
    }
    return true;
}

CParamsVariations::CParamsVariations(int paramCount) { m_rows.fill(CParamsValues(paramCount)); }

void CParamsVariations::SetRow(int row, const IConstParamsValues& values) {
    if (row >= 0 && row < kMaxRows) CopyParamsValues(values, m_rows[row]);
}

// The type is spelled out because kMaxRows is an enumerator, which would not deduce to int. A
// count of 5 becomes 3; the rows keep their values whatever the count.
void CParamsVariations::SetRowCount(int count) { m_rowCount = std::clamp<int>(count, 0, kMaxRows); }

}  // namespace Quarn::Audio::DSP
