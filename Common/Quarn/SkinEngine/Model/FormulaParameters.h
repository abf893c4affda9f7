#pragma once

#include "Quarn/Containers/Iterator.h"
#include "Quarn/Math/ParametrizedFunction.h"
#include "Quarn/SkinEngine/Model/SkinModelExposure.h"

// The parameters of a formula are the identifiers of other model objects.
namespace Quarn::SkinEngine {

template <class Visitor>
void ForEachName(const std::unique_ptr<Containers::IConstValueIterator<const char*>>& names, Visitor visit) {
    for (names->First(); !names->IsDone(); names->Next()) visit(names->GetValue());
}

/// Requests every object that the formula reads. False when there is no formula.
template <class T>
bool ExposeFormulaParameters(ISkinModelExposure& exposure, const Math::TIParametrizedFunction<T>* formula) {
    if (!formula) return false;

    const auto expose = [&](const char* name) { exposure.Expose(name); };
    ForEachName(formula->GetParametersNames(), expose);
    ForEachName(formula->GetFunctionParametersNames(), expose);
    ForEachName(formula->GetBinaryFunctionParametersNames(), expose);
    return true;
}

}  // namespace Quarn::SkinEngine
