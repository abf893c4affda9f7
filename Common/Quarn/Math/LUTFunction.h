#pragma once

#include "Quarn/Core/LookupTable.h"
#include "Quarn/Math/Function.h"
#include "Quarn/Math/HeldBytes.h"
#include "Quarn/Serialization/LookupTableSerializer.h"

namespace Quarn::Math {

using CNearestTable = Core::TLookupTable<float, Core::TNearestInterpolator<float, float>>;
using CLinearTable = Core::TLookupTable<float, Core::TLinearInterpolator<float, float>>;
using CSplineTable = Core::TLookupTable<float, Core::TConstrainedSplineInterpolator<float, float>>;

/// Base of the function class C that holds a lookup table and stores it.
template <class C, class Table>
class TTableFunction : public TFunctionObject<C, IFunction>, public IHeldBytes {
public:
    std::size_t GetHeldBytes() const override { return sizeof(C) + m_table.GetValues().size_bytes(); }

    Table& GetTable() { return m_table; }
    const Table& GetTable() const { return m_table; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        return stream.WriteObject("table", Serialization::TLookupTableSerializer(m_table));
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        return stream.ReadObject("table", Serialization::TLookupTableDeSerializer(m_table));
    }

private:
    Table m_table;
};

template <class Table>
inline constexpr const char* kLUTFunctionId = nullptr;
template <>
inline constexpr const char* kLUTFunctionId<CNearestTable> = "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}";
template <>
inline constexpr const char* kLUTFunctionId<CLinearTable> = "{1AB22102-22F5-45b9-BDAF-54B85C61968F}";
template <>
inline constexpr const char* kLUTFunctionId<CSplineTable> = "{CBE364D9-829B-4dd4-91B0-69DE39D28923}";

/// A lookup table as a function.
template <class Table>
class TLUTFunction final : public TTableFunction<TLUTFunction<Table>, Table> {
public:
    static constexpr const char* kTypeId = kLUTFunctionId<Table>;

    float GetValue(float x) const override { return this->GetTable().GetValue(x); }
    void GetValues(std::span<const float> x, std::span<float> values) const override {
        this->GetTable().ReadValues(x, values);
    }
};

template <class Table>
class TCircularLUTFunction;

/// A table rotated by a stored number of values. It does not interpolate across the seam.
template <>
class TCircularLUTFunction<CSplineTable> final
    : public TTableFunction<TCircularLUTFunction<CSplineTable>, CSplineTable>,
      public virtual Containers::ICount {
public:
    static constexpr const char* kTypeId = "{AAC13163-0B6E-4a60-A1BE-257878A0B336}";

    int GetCount() const override { return GetTable().GetCount(); }
    void SetCount(int count) override { GetTable().SetCount(count); }

    float GetValue(float x) const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    int m_offset = 0;
};

template <class Table>
class TDeprecatedCircularLUTFunction;

/// A table rotated by a stored distance along x; kept so that old states stay readable.
template <>
class TDeprecatedCircularLUTFunction<CSplineTable> final
    : public TTableFunction<TDeprecatedCircularLUTFunction<CSplineTable>, CSplineTable> {
public:
    static constexpr const char* kTypeId = "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}";

    float GetValue(float x) const override;
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    float m_offsetValue = 0;
};

}  // namespace Quarn::Math
