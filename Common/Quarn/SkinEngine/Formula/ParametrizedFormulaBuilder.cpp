/*
 * Compiles a formula text into a function whose unknown names stay adjustable after the build. The
 * builder derives from the plain builder of the same kind and overrides its hooks for identifiers
 * and calls, so that a name the plain builder does not know becomes a node created by the result
 * object. That object keeps a raw pointer to each such node under its name, while the finished
 * tree, handed over at the end of Build, owns the nodes. Setting a parameter later looks the name
 * up and changes the recorded nodes in place, so the text is not parsed again.
 */
#include "Quarn/SkinEngine/Formula/ParametrizedFormulaBuilder.h"

#include <map>
#include <span>
#include <vector>

#include "Quarn/Containers/StdIterator.h"
#include "Quarn/Core/CharString.h"
#include "Quarn/SkinEngine/Formula/FormulaKind.h"
#include "Quarn/SkinEngine/Formula/FormulaTree.h"

using namespace Quarn::Containers;
using namespace Quarn::Math;

namespace {

/// For each name, the nodes that stand for it, in the order of their creation. The formula's tree owns them.
template <class Node>
class TParameterNodes {
public:
    // Each use of a name gets its own node: `a + a * x` records two under `a`, and setting `a`
    // must reach both. The recorded pointer does not keep the node alive, so it is valid only
    // while the returned node lives.
    std::unique_ptr<Node> Create(const std::string& name) {
        auto node = std::make_unique<Node>();
        m_nodes[name.c_str()].push_back(node.get());
        return node;
    }

    /// Empty for a null or unknown name.
    std::span<Node* const> Find(const char* name) const {
        const auto found = name ? m_nodes.find(name) : m_nodes.end();
        if (found == m_nodes.end()) return {};
        return found->second;
    }

    // The names are the keys of the map, so one that the formula uses several times is listed
    // once.
    std::unique_ptr<IConstValueIterator<const char*>> GetNames() const {
        return std::make_unique<TStdConstValueIterator<const char*, decltype(m_nodes), CFirstAdapt>>(m_nodes);
    }

private:
    std::map<Quarn::Core::CCharString, std::vector<Node*>> m_nodes;
};

/// One clone serves all the proxies: the first owns it, and the others borrow it.
template <class Proxy, class I>
bool Retarget(std::span<Proxy* const> proxies, const I& function) {
    // False tells the caller that the formula has no such name. The check also has to come before
    // front(), which needs an element.
    if (proxies.empty()) return false;
    std::unique_ptr<I> clone = function.Clone();
    // The borrowers are switched first, because the move below leaves `clone` null. It also means
    // that, on a second call, they have let go of the old clone before its owner replaces it.
    for (Proxy* proxy : proxies.subspan(1)) proxy->SetFunction(TMember<I>(*clone));
    proxies.front()->SetFunction(std::move(clone));
    return true;
}

// Holds the tree and, beside it, the tables that point into it. GetFunction dereferences
// m_function unchecked, so an object without a tree must not leave the builder.
template <class T>
class TParametrizedFunction final : public TIParametrizedFunction<T> {
public:
    using typename TIParametrizedFunction<T>::NamesIterator;

    // New nodes for a name, each of which must end up in the tree that `SetFunction` is given.
    auto CreateValueNode(const std::string& name) { return m_values.Create(name); }
    auto CreateFunctionNode(const std::string& name) { return m_functions.Create(name); }
    auto CreateBinaryFunctionNode(const std::string& name) { return m_binaryFunctions.Create(name); }

    void SetFunction(std::unique_ptr<T> function) { m_function = std::move(function); }
    const T& GetFunction() const override { return *m_function; }

    bool SetParameter(const char* name, float value) override {
        const auto constants = m_values.Find(name);
        for (auto* constant : constants) constant->SetValue(value);
        return !constants.empty();
    }
    bool SetFunctionParameter(const char* name, const IFunction& function) override {
        return Retarget(m_functions.Find(name), function);
    }
    bool SetBinaryFunctionParameter(const char* name, const IBinaryFunction& function) override {
        return Retarget(m_binaryFunctions.Find(name), function);
    }

    std::unique_ptr<NamesIterator> GetParametersNames() const override { return m_values.GetNames(); }
    std::unique_ptr<NamesIterator> GetFunctionParametersNames() const override { return m_functions.GetNames(); }
    std::unique_ptr<NamesIterator> GetBinaryFunctionParametersNames() const override {
        return m_binaryFunctions.GetNames();
    }

private:
    // The tables are separate, so one name can be several parameters: in `f + f(x)`, SetParameter
    // changes the first `f` and SetFunctionParameter the second.
    TParameterNodes<typename TFormulaKind<T>::Constant> m_values;
    TParameterNodes<CFunctionProxy> m_functions;
    TParameterNodes<CBinaryFunctionProxy> m_binaryFunctions;
    std::unique_ptr<T> m_function;
};

template <class T>
class TParametrizedFunctionFormulaBuilder final : public TFormulaKind<T>::Builder {
    using Plain = typename TFormulaKind<T>::Builder;

public:
    using Plain::Plain;

    std::unique_ptr<TIParametrizedFunction<T>> Build(const char* text) {
        auto result = std::make_unique<TParametrizedFunction<T>>();
        // The overridden hooks run inside Plain::Build and register their nodes through this
        // pointer, so it has to be set before that call.
        m_result = result.get();
        std::unique_ptr<T> function = Plain::Build(text);
        m_result = nullptr;
        // A failed build may already have destroyed nodes that the tables point to, so the result
        // is dropped with them.
        if (!function) return nullptr;
        result->SetFunction(std::move(function));
        return result;
    }

private:
    // The plain builder is asked first, so the names it knows keep their meaning. With the
    // variable `x`, `x * gain` makes a parameter of `gain` alone.
    std::unique_ptr<T> BuildIdentifier(const std::string& name) override {
        if (auto known = Plain::BuildIdentifier(name)) return known;
        return m_result->CreateValueNode(name);
    }

    // For calls the name alone decides. Retrying a library call whose argument failed would double the work per level.
    std::unique_ptr<T> BuildUnaryCall(const CFormulaNode& call) override {
        // With ten nested library calls around a bad argument, a retry at each level would build
        // that argument 2^10 = 1024 times.
        if (Plain::FindUnaryFunction(call.text)) return Plain::BuildUnaryCall(call);
        return Plain::ApplyFunction(call, m_result->CreateFunctionNode(call.text));
    }

    std::unique_ptr<T> BuildBinaryCall(const CFormulaNode& call) override {
        if (Plain::FindBinaryFunction(call.text)) return Plain::BuildBinaryCall(call);
        // The new node takes the place of an operator, with the arguments of the call as its
        // operands.
        return Plain::BuildOperator(call, m_result->CreateBinaryFunctionNode(call.text));
    }

    TParametrizedFunction<T>* m_result = nullptr;  // during Build only
};

using CParametrizedFunctionFormulaBuilder = TParametrizedFunctionFormulaBuilder<IFunction>;
using CParametrizedBinaryFunctionFormulaBuilder = TParametrizedFunctionFormulaBuilder<IBinaryFunction>;

}  // namespace

std::unique_ptr<TIParametrizedFunction<IConstant>> BuildParametrizedConstant(const char* text) {
    // No variable is named here, so an identifier that the plain builder does not know becomes a
    // value parameter.
    return TParametrizedFunctionFormulaBuilder<IConstant>().Build(text);
}

std::unique_ptr<TIParametrizedFunction<IFunction>> BuildParametrizedFunction(const char* text, const char* variable) {
    return CParametrizedFunctionFormulaBuilder(variable).Build(text);
}

// The text stands between the two variables, as in `x, "x + y", y`. All three have the same type,
// so the compiler does not notice a swap.
std::unique_ptr<TIParametrizedFunction<IBinaryFunction>> BuildParametrizedBinaryFunction(const char* firstVariable,
                                                                                         const char* text,
                                                                                         const char* secondVariable) {
    return CParametrizedBinaryFunctionFormulaBuilder(firstVariable, secondVariable).Build(text);
}
