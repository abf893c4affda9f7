#pragma once

#include "Quarn/Math/Function.h"
#include "Quarn/Math/LibraryIds.h"

namespace Quarn::Math {

/// Base of a function class C that has no state, so that its class id says all there is to store. [any thread]
template <class C, class I>
class TStatelessFunction : public TFunctionObject<C, I> {
public:
    /// The shared instance, which lives until the module unloads.
    static const I& GetInstance() {
        static const C instance;
        return instance;
    }

    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

/// The function F of `FunctionsLibrary` as an object.
template <float (*F)(float)>
class TFunction final : public TStatelessFunction<TFunction<F>, IFunction> {
public:
    static constexpr const char* kTypeId = FunctionsLibrary::kFunctionIds.Of<F>();

    float GetValue(float x) const override { return F(x); }
    void GetValues(std::span<const float> x, std::span<float> values) const override {
        for (std::size_t i = 0; i < x.size(); ++i) values[i] = F(x[i]);
    }
};

/// The function F of `FunctionsLibrary` as an object.
template <float (*F)(float, float)>
class TBinaryFunction final : public TStatelessFunction<TBinaryFunction<F>, IBinaryFunction> {
public:
    static constexpr const char* kTypeId = FunctionsLibrary::kBinaryFunctionIds.Of<F>();

    float GetValue(float x, float y) const override { return F(x, y); }
};

/// What a curve and a surface are until somebody says otherwise.
using CIdentityFunction = TFunction<&FunctionsLibrary::Identity>;
using CAverageFunction = TBinaryFunction<&FunctionsLibrary::Average>;

}  // namespace Quarn::Math
