/*
 * Maps a kind of formula to its builder, its node classes and a Compose function, so that
 * TLocalFormulaBuilder can create nodes without knowing the kind. The primary template is only
 * declared, so a kind without a specialization does not compile. Compose takes ownership of both
 * parts and returns the node for the outer function applied to the inner one.
 */
#pragma once

#include <memory>

#include "Quarn/Math/Aggregates.h"
#include "Quarn/Math/Combinations.h"
#include "Quarn/Math/Constants.h"
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"

/// The plain builder of formulas of kind T, and the classes of their nodes.
template <class T>
struct TFormulaKind;

template <>
struct TFormulaKind<Quarn::Math::IConstant> {
    using Builder = CConstantFormulaBuilder;
    using Constant = Quarn::Math::CConstant;
    using Combination = Quarn::Math::CConstantsCombination;

    static auto Compose(std::unique_ptr<Quarn::Math::IFunction> outer, std::unique_ptr<Quarn::Math::IConstant> inner) {
        return std::make_unique<Quarn::Math::CConstantComposition>(std::move(outer), std::move(inner));
    }
};

template <>
struct TFormulaKind<Quarn::Math::IFunction> {
    using Builder = CFunctionFormulaBuilder;
    using Constant = Quarn::Math::CConstantFunction;
    using Combination = Quarn::Math::CFunctionsCombination;

    static auto Compose(std::unique_ptr<Quarn::Math::IFunction> outer, std::unique_ptr<Quarn::Math::IFunction> inner) {
        auto composition = std::make_unique<Quarn::Math::CFunctionsComposition>(2);
        // The inner function takes slot 0 and the outer one slot 1: for "sin(cos(x))", cosine is 0
        // and sine is 1. Swapping them would mean "cos(sin(x))".
        composition->SetFunction(0, std::move(inner));
        composition->SetFunction(1, std::move(outer));
        return composition;
    }
};

template <>
struct TFormulaKind<Quarn::Math::IBinaryFunction> {
    using Builder = CBinaryFunctionFormulaBuilder;
    using Constant = Quarn::Math::CConstantBinaryFunction;
    using Combination = Quarn::Math::CBinaryFunctionsCombination;

    static auto Compose(std::unique_ptr<Quarn::Math::IFunction> outer,
                        std::unique_ptr<Quarn::Math::IBinaryFunction> inner) {
        return std::make_unique<Quarn::Math::CBinaryFunctionComposition>(std::move(outer), std::move(inner));
    }
};
