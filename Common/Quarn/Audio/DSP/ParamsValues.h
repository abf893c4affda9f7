#pragma once

#include <array>
#include <initializer_list>
#include <vector>

#include "Quarn/Containers/Vector.h"

namespace Quarn::Audio::DSP {

/// One value for each parameter, in the order of their descriptors.
using IConstParamsValues = Containers::IConstValueVector<float>;

/// A fixed number of values. An index out of range reads as 0 and is not written.
class CParamsValues : public Containers::IValueVector<float> {
public:
    explicit CParamsValues(int count = 0);
    explicit CParamsValues(const IConstParamsValues& source);
    CParamsValues(std::initializer_list<float> values) : m_values(values) {}

    int GetCount() const override { return static_cast<int>(m_values.size()); }
    float GetValue(int index) const override { return Contains(index) ? m_values[index] : 0; }
    void SetValue(int index, float value) override {
        if (Contains(index)) m_values[index] = value;
    }

protected:
    void SetCount(int count);

private:
    bool Contains(int index) const { return static_cast<std::size_t>(index) < m_values.size(); }

    std::vector<float> m_values;
};

/// Values whose number can change.
class CDynamicParamsValues : public CParamsValues {
public:
    using CParamsValues::CParamsValues;
    using CParamsValues::SetCount;

    /// Takes the source's count and values.
    void Assign(const IConstParamsValues& source);
};

/// Does nothing unless the two counts are equal.
void CopyParamsValues(const IConstParamsValues& source, CParamsValues& destination);

/// False when there are no values to compare.
bool EqualParamsValues(const IConstParamsValues& a, const IConstParamsValues& b);

/// How the input parameters move during a block. No rows: nothing changed; one: new values; two: linear ramps; three:
/// curved ramps.
class IParamsVariations {
public:
    enum ERow {
        kValuesRow,      ///< at the first frame
        kIncrementsRow,  ///< added to the values after each frame
        kCurvaturesRow,  ///< added to the increments after each frame
        kMaxRows
    };

    virtual int GetRowCount() const = 0;
    /// The row must be below the row count.
    virtual const IConstParamsValues* GetRow(int row) const = 0;
    virtual ~IParamsVariations() = default;
};

/// Storage for all three rows, of which any number may be in use; at first, all.
class CParamsVariations : public IParamsVariations {
public:
    explicit CParamsVariations(int paramCount);

    int GetRowCount() const override { return m_rowCount; }
    const CParamsValues* GetRow(int row) const override { return &m_rows[row]; }
    CParamsValues* GetRow(int row) { return &m_rows[row]; }

    /// Does nothing unless the row exists and there is a value for each parameter.
    void SetRow(int row, const IConstParamsValues& values);
    /// Limited to the rows there are.
    void SetRowCount(int count);

private:
    std::array<CParamsValues, kMaxRows> m_rows;
    int m_rowCount = kMaxRows;
};

/// Variations that hold just the rows in use.
class CDynamicParamsVariations : public IParamsVariations {
public:
    int GetRowCount() const override { return static_cast<int>(m_rows.size()); }
    const CDynamicParamsValues* GetRow(int row) const override { return &m_rows[row]; }

    std::vector<CDynamicParamsValues>& GetRows() { return m_rows; }

private:
    std::vector<CDynamicParamsValues> m_rows;
};

}  // namespace Quarn::Audio::DSP
