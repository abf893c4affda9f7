#pragma once

#include <functional>
#include <memory>

#include "Quarn/DataModel/Objects/CaptureFunction.h"

namespace Quarn::Testing {

/// A math function of kind `I` that is a callable, and cannot be stored.
template <class I, class... Arguments>
class TCallableFunction : public Math::TFunctionObject<TCallableFunction<I, Arguments...>, I> {
public:
    static constexpr const char* kTypeId = "callable";

    explicit TCallableFunction(std::function<float(Arguments...)> callable) : m_callable(std::move(callable)) {}
    float GetValue(Arguments... arguments) const override { return m_callable(arguments...); }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
    std::function<float(Arguments...)> m_callable;
};

/// A curve whose axes run from 0 to 1, with their defaults at 0.
class CTestCurve : public DataModel::Objects::CCaptureCurve {
public:
    explicit CTestCurve(std::function<float(float)> function = std::identity()) {
        EditInfo().EditXInfo().SetMax(1);
        EditInfo().EditYInfo().SetMax(1);
        Set(std::move(function));
    }

    void Set(std::function<float(float)> function) {
        SetValue(TCallableFunction<Math::IFunction, float>(std::move(function)));
    }
};

/// A surface whose axes run from 0 to 1, with their defaults at 0.
class CTestSurface : public DataModel::Objects::CCaptureSurface {
public:
    explicit CTestSurface(std::function<float(float, float)> function) {
        EditInfo().EditXInfo().SetMax(1);
        EditInfo().EditYInfo().SetMax(1);
        EditInfo().EditZInfo().SetMax(1);
        Set(std::move(function));
    }

    void Set(std::function<float(float, float)> function) {
        SetValue(TCallableFunction<Math::IBinaryFunction, float, float>(std::move(function)));
    }
};

}  // namespace Quarn::Testing
