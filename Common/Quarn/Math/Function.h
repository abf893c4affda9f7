#pragma once

#include <cstddef>
#include <memory>
#include <span>

#include "Quarn/Serialization/Serializable.h"

namespace Quarn::Math {

/// A function of one variable. As with the other two kinds, evaluating it has no side effects, and a clone shares
/// nothing with its source.
class IFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* kTypeId = "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}";

    virtual float GetValue(float x) const = 0;
    /// The value at each of `x`, bit for bit what `GetValue` gives, in `values`: as long as `x`, or `x` itself. Graphs
    /// read a curve so at every paint, and functions that can share work between neighbouring arguments do.
    virtual void GetValues(std::span<const float> x, std::span<float> values) const {
        for (std::size_t i = 0; i < x.size(); ++i) values[i] = GetValue(x[i]);
    }
    virtual std::unique_ptr<IFunction> Clone() const = 0;
};

/// A function of two variables.
class IBinaryFunction : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* kTypeId = "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}";

    virtual float GetValue(float x, float y) const = 0;
    virtual std::unique_ptr<IBinaryFunction> Clone() const = 0;
};

/// A function of no variable.
class IConstant : public virtual Serialization::ITypeSerializable {
public:
    static constexpr const char* kTypeId = "{EAD44198-7EE3-4880-BC12-476597EF40AA}";

    virtual float GetValue() const = 0;
    virtual std::unique_ptr<IConstant> Clone() const = 0;
};

/// Base of a concrete function class C of kind I. C has a copy constructor and a `kTypeId` of its own.
template <class C, class I>
class TFunctionObject : public virtual I {
public:
    std::unique_ptr<I> Clone() const override { return std::make_unique<C>(static_cast<const C&>(*this)); }
    const char* GetTypeId() const override { return C::kTypeId; }
};

}  // namespace Quarn::Math
