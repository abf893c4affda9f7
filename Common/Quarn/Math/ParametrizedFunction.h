#pragma once

#include <memory>

#include "Quarn/Containers/Iterator.h"
#include "Quarn/Math/Function.h"

namespace Quarn::Math {

/// A function of kind T with named parameters. Setting one changes the function in place and tells nobody.
template <class T>
class TIParametrizedFunction {
public:
    /// Yields each name once, in no particular order. It must not outlive the function.
    using NamesIterator = Containers::IConstValueIterator<const char*>;

    /// The same object for as long as this one lives.
    virtual const T& GetFunction() const = 0;

    /// The setters return false for a null name and for one that is no parameter of their sort. They keep a clone of
    /// the function that they are given.
    virtual bool SetParameter(const char* name, float value) = 0;
    virtual bool SetFunctionParameter(const char* name, const IFunction& function) = 0;
    virtual bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) = 0;

    virtual std::unique_ptr<NamesIterator> GetParametersNames() const = 0;
    virtual std::unique_ptr<NamesIterator> GetFunctionParametersNames() const = 0;
    virtual std::unique_ptr<NamesIterator> GetBinaryFunctionParametersNames() const = 0;

    virtual ~TIParametrizedFunction() = default;
};

}  // namespace Quarn::Math
