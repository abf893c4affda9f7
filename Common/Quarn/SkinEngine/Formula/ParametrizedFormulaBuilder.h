#pragma once

#include <memory>

#include "Quarn/Math/ParametrizedFunction.h"

// These compile formulas as the builders of FormulaBuilder.h do, but turn what those do not know into parameters:
// `name` is a value, 0 until it is set; `name(a)` a function, the identity until it is set; `name(a, b)` a function of
// two variables, the average until it is set. A text that is null or cannot be built gives null.

std::unique_ptr<Quarn::Math::TIParametrizedFunction<Quarn::Math::IConstant>> BuildParametrizedConstant(
    const char* text);

std::unique_ptr<Quarn::Math::TIParametrizedFunction<Quarn::Math::IFunction>> BuildParametrizedFunction(
    const char* text, const char* variable);

std::unique_ptr<Quarn::Math::TIParametrizedFunction<Quarn::Math::IBinaryFunction>> BuildParametrizedBinaryFunction(
    const char* firstVariable, const char* text, const char* secondVariable);
