#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "Quarn/Math/Function.h"

struct CFormulaNode;

/// Compiles formula text into a function of kind T that mirrors the syntax tree and owns all its nodes.
/// It knows "pi", thirteen functions of one argument, "min" and "max"; names are case-sensitive.
template <class T>
class TLocalFormulaBuilder {
public:
    /// Null when the text is null, does not parse, or uses anything that this builder does not know.
    std::unique_ptr<T> Build(const char* text);

protected:
    using IFunction = Quarn::Math::IFunction;
    using IBinaryFunction = Quarn::Math::IBinaryFunction;

    ~TLocalFormulaBuilder() = default;

    // The steps in which builders differ. Each gives null for what it cannot build.
    virtual std::unique_ptr<T> BuildIdentifier(const std::string& name);
    virtual std::unique_ptr<T> BuildUnaryCall(const CFormulaNode& call);
    virtual std::unique_ptr<T> BuildBinaryCall(const CFormulaNode& call);

    /// The function, applied to the node's only child.
    std::unique_ptr<T> ApplyFunction(const CFormulaNode& node, std::unique_ptr<IFunction> function);
    /// The function, applied to the node's two children.
    std::unique_ptr<T> BuildOperator(const CFormulaNode& node, std::unique_ptr<IBinaryFunction> function);

    /// The library function that a call names, or null.
    static const IFunction* FindUnaryFunction(std::string_view name);
    static const IBinaryFunction* FindBinaryFunction(std::string_view name);

private:
    std::unique_ptr<T> BuildNode(const CFormulaNode& node);
    std::unique_ptr<T> BuildFormulaCall(const CFormulaNode& call);
};

extern template class TLocalFormulaBuilder<Quarn::Math::IConstant>;
extern template class TLocalFormulaBuilder<Quarn::Math::IFunction>;
extern template class TLocalFormulaBuilder<Quarn::Math::IBinaryFunction>;

class CConstantFormulaBuilder : public TLocalFormulaBuilder<Quarn::Math::IConstant> {};

/// Also knows one variable. A null name, here and below, stands for the usual one.
class CFunctionFormulaBuilder : public TLocalFormulaBuilder<Quarn::Math::IFunction> {
public:
    explicit CFunctionFormulaBuilder(const char* variable = nullptr) : m_variable(variable ? variable : "x") {}

protected:
    std::unique_ptr<IFunction> BuildIdentifier(const std::string& name) override;

private:
    std::string m_variable;
};

/// Also knows two variables; when they share a name, it means the first.
class CBinaryFunctionFormulaBuilder : public TLocalFormulaBuilder<Quarn::Math::IBinaryFunction> {
public:
    explicit CBinaryFunctionFormulaBuilder(const char* first = nullptr, const char* second = nullptr)
        : m_first(first ? first : "x"), m_second(second ? second : "y") {}

protected:
    std::unique_ptr<IBinaryFunction> BuildIdentifier(const std::string& name) override;

private:
    std::string m_first;
    std::string m_second;
};

std::unique_ptr<Quarn::Math::IConstant> BuildConstant(const char* text);
std::unique_ptr<Quarn::Math::IFunction> BuildFunction(const char* text, const char* variable);
