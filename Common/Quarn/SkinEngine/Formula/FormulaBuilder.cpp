/*
 * Turns the syntax tree from ParseFormula into function objects of the math library, operands
 * first. BuildNode dispatches on the token type: literals become constants, names and calls go to
 * virtual steps that a derived builder can override, and operators are looked up in tables.
 * ApplyFunction and BuildOperator call BuildNode for the operands and join them with the classes
 * that TFormulaKind gives for T. A null from one step is passed up, so a single unknown part makes
 * the whole formula null.
 */
#include "Quarn/SkinEngine/Formula/FormulaBuilder.h"

#include <exception>
#include <limits>
#include <numbers>

#include "Quarn/Core/NumberText.h"
#include "Quarn/Math/LibraryFunction.h"
#include "Quarn/SkinEngine/Formula/FormulaKind.h"
#include "Quarn/SkinEngine/Formula/FormulaTree.h"

// Last, because it defines the token types as macros.
#include "FormulaParser.h"

using namespace Quarn::Math;
using namespace Quarn::Math::FunctionsLibrary;

namespace {

/// A name or a token type, and the library function of kind I that it stands for.
template <class Key, class I>
struct TMeaning {
    Key key;
    // The accessor is called only on a match, so the constexpr tables need no instance at compile
    // time.
    const I& (*getFunction)();
};

template <auto F>
constexpr auto kUnary = &TFunction<F>::GetInstance;
template <auto F>
constexpr auto kBinary = &TBinaryFunction<F>::GetInstance;

constexpr TMeaning<std::string_view, IFunction> kUnaryCalls[] = {
    {"exp", kUnary<&Exp>},   {"log", kUnary<&Log>},         {"cosh", kUnary<&Cosh>}, {"sinh", kUnary<&Sinh>},
    {"tanh", kUnary<&Tanh>}, {"sqrt", kUnary<&SquareRoot>}, {"cos", kUnary<&Cos>},   {"sin", kUnary<&Sin>},
    {"tan", kUnary<&Tan>},   {"floor", kUnary<&Floor>},     {"ceil", kUnary<&Ceil>}, {"round", kUnary<&Round>},
    {"abs", kUnary<&Abs>},
};

constexpr TMeaning<std::string_view, IBinaryFunction> kBinaryCalls[] = {{"min", kBinary<&Min>}, {"max", kBinary<&Max>}};

// Negation and subtraction have token types of their own, NEGATE and MINUS, so the type alone
// tells how many operands a node must have.
constexpr TMeaning<unsigned, IFunction> kUnaryOperators[] = {{NEGATE, kUnary<&Negate>}, {NOT, kUnary<&Not>}};

constexpr TMeaning<unsigned, IBinaryFunction> kBinaryOperators[] = {
    {OR, kBinary<&Or>},           {AND, kBinary<&And>},
    {EQUALS, kBinary<&Equality>}, {NOTEQUALS, kBinary<&NotEqual>},
    {LTH, kBinary<&LowerThan>},   {LTEQ, kBinary<&LowerThanEqual>},
    {GT, kBinary<&GreaterThan>},  {GTEQ, kBinary<&GreaterThanEqual>},
    {PLUS, kBinary<&Sum>},        {MINUS, kBinary<&Difference>},
    {MULT, kBinary<&Product>},    {DIV, kBinary<&Division>},
    {POW, kBinary<&Power>},
};

// The result is a shared library instance, so callers clone it before a node takes ownership. Key
// is deduced from both arguments, so the key passed must have exactly the table's key type.
template <class Key, class I, std::size_t N>
const I* Find(const TMeaning<Key, I> (&table)[N], Key key) {
    for (const auto& row : table) {
        if (row.key == key) return &row.getFunction();
    }
    return nullptr;
}

template <class T>
std::unique_ptr<T> MakeConstant(float value) {
    return std::make_unique<typename TFormulaKind<T>::Constant>(value);
}

template <class T>
std::unique_ptr<T> BuildNumber(const std::string& digits) {
    // Parsed as double so that the range can be checked before the cast: 1e39 is a valid double
    // but exceeds the float maximum of about 3.4e38.
    double value = 0;
    // A literal beyond the range of float would be infinite, which no stored form keeps.
    const bool fits = Quarn::Core::ParseDouble(digits.c_str(), value) > 0 && value <= std::numeric_limits<float>::max();
    return fits ? MakeConstant<T>(static_cast<float>(value)) : nullptr;
}

}  // namespace

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::Build(const char* text) {
    if (!text) return nullptr;
    // Running out of memory, for instance, also ends as null, so callers have a single kind of
    // failure to check.
    try {
        const std::optional<CFormulaNode> root = ParseFormula(text);
        return root ? BuildNode(*root) : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::BuildNode(const CFormulaNode& node) {
    switch (node.type) {
        // A plain name arrives as PARAM with the name in its child, while IDENT is a call that
        // holds the function's name itself and has the arguments as children.
        case PARAM: return node.children.size() == 1 ? BuildIdentifier(node.children[0].text) : nullptr;
        case INTEGER:
        case FLOAT: return BuildNumber<T>(node.text);
        case BOOLEAN: return MakeConstant<T>(node.text == "true" ? 1.0f : 0.0f);
        case IDENT: return BuildFormulaCall(node);
    }
    if (const auto* function = Find(kUnaryOperators, node.type)) return ApplyFunction(node, function->Clone());
    if (const auto* function = Find(kBinaryOperators, node.type)) return BuildOperator(node, function->Clone());
    return nullptr;
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::BuildFormulaCall(const CFormulaNode& call) {
    // The number of arguments picks the table that is searched, so "min(x)" and "sin(x, x)" both
    // give null although the names are known.
    switch (call.children.size()) {
        case 1: return BuildUnaryCall(call);
        case 2: return BuildBinaryCall(call);
        default: return nullptr;
    }
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::BuildIdentifier(const std::string& name) {
    return name == "pi" ? MakeConstant<T>(std::numbers::pi_v<float>) : nullptr;
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::BuildUnaryCall(const CFormulaNode& call) {
    const IFunction* function = FindUnaryFunction(call.text);
    return function ? ApplyFunction(call, function->Clone()) : nullptr;
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::BuildBinaryCall(const CFormulaNode& call) {
    const IBinaryFunction* function = FindBinaryFunction(call.text);
    return function ? BuildOperator(call, function->Clone()) : nullptr;
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::ApplyFunction(const CFormulaNode& node,
                                                          std::unique_ptr<IFunction> function) {
    if (node.children.size() != 1) return nullptr;
    // For "sin(cos(x))" this builds "cos(x)" first, through another ApplyFunction, and the sine is
    // then composed around it.
    auto argument = BuildNode(node.children[0]);
    if (!argument) return nullptr;
    return TFormulaKind<T>::Compose(std::move(function), std::move(argument));
}

template <class T>
std::unique_ptr<T> TLocalFormulaBuilder<T>::BuildOperator(const CFormulaNode& node,
                                                          std::unique_ptr<IBinaryFunction> function) {
    if (node.children.size() != 2) return nullptr;
    auto left = BuildNode(node.children[0]);
    if (!left) return nullptr;
    auto right = BuildNode(node.children[1]);
    if (!right) return nullptr;
    using Combination = typename TFormulaKind<T>::Combination;
    // The left operand must go first, because the order matters for operators such as MINUS, DIV
    // and LTH.
    return std::make_unique<Combination>(std::move(left), std::move(right), std::move(function));
}

template <class T>
const IFunction* TLocalFormulaBuilder<T>::FindUnaryFunction(std::string_view name) {
    return Find(kUnaryCalls, name);
}

template <class T>
const IBinaryFunction* TLocalFormulaBuilder<T>::FindBinaryFunction(std::string_view name) {
    return Find(kBinaryCalls, name);
}

// The member templates are defined only in this source file, so each kind must be instantiated
// here, matching the extern declarations in the header. Another T would not link.
template class TLocalFormulaBuilder<IConstant>;
template class TLocalFormulaBuilder<IFunction>;
template class TLocalFormulaBuilder<IBinaryFunction>;

std::unique_ptr<IFunction> CFunctionFormulaBuilder::BuildIdentifier(const std::string& name) {
    // The qualified name calls the base version directly; a virtual call would come back here
    // without end. As the constants are tried first, a variable named "pi" still means the number.
    if (auto constant = TLocalFormulaBuilder::BuildIdentifier(name)) return constant;
    return name == m_variable ? std::make_unique<CIdentityFunction>() : nullptr;
}

std::unique_ptr<IBinaryFunction> CBinaryFunctionFormulaBuilder::BuildIdentifier(const std::string& name) {
    if (auto constant = TLocalFormulaBuilder::BuildIdentifier(name)) return constant;
    if (name == m_first) return std::make_unique<TBinaryFunction<&X>>();
    if (name == m_second) return std::make_unique<TBinaryFunction<&Y>>();
    return nullptr;
}

std::unique_ptr<IConstant> BuildConstant(const char* text) { return CConstantFormulaBuilder().Build(text); }

// The builder is a temporary, and the result does not depend on it: the variable becomes an
// identity function, and its name is not kept.
std::unique_ptr<IFunction> BuildFunction(const char* text, const char* variable) {
    return CFunctionFormulaBuilder(variable).Build(text);
}
