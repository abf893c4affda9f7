/*
 * Gives a stored number as the value of a function of no, one or two variables. The template keeps
 * the number and its storage, and the final classes fix the kind and the type id.
 */
#pragma once

#include <algorithm>

#include "Quarn/Math/Function.h"
#include "Quarn/Serialization/DataStream.h"

namespace Quarn::Math {

/// Base of the function class C of kind I that gives one number, whatever its arguments.
template <class C, class I, class... Arguments>
class TConstantValue : public TFunctionObject<C, I> {
public:
    explicit TConstantValue(float value = 0) : m_value(value) {}

    // The parameters are unnamed because they do not affect the result; for CConstant the pack is
    // empty.
    float GetValue(Arguments...) const override { return m_value; }
    void SetValue(float value) { m_value = value; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        return stream.WriteFloat("value", m_value);
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        return stream.ReadFloat("value", m_value);
    }

private:
    float m_value;
};

// Built without an argument it is 0, which CreateDefaultFunction relies on for constants.
class CConstant final : public TConstantValue<CConstant, IConstant> {
public:
    static constexpr const char* kTypeId = "{8794ACBA-1CC8-4ab8-902F-3A2C352E66CE}";
    using TConstantValue::TConstantValue;
};

class CConstantFunction final : public TConstantValue<CConstantFunction, IFunction, float> {
public:
    static constexpr const char* kTypeId = "{72E2E475-5248-41cb-BBE2-9E1F1E4BAF30}";
    using TConstantValue::TConstantValue;

    void GetValues(std::span<const float> x, std::span<float> values) const override {
        // Writes x.size() values and leaves the rest of a longer span alone. The 0 is a dummy
        // argument, and x is never read, so both spans may be the same.
        std::fill_n(values.begin(), x.size(), GetValue(0));
    }
};

class CConstantBinaryFunction final : public TConstantValue<CConstantBinaryFunction, IBinaryFunction, float, float> {
public:
    static constexpr const char* kTypeId = "{D21815E0-885C-4996-B493-90E08E953055}";
    using TConstantValue::TConstantValue;
};

}  // namespace Quarn::Math
