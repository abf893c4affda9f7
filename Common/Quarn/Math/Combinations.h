#pragma once

#include "Quarn/Math/FunctionMember.h"
#include "Quarn/Math/HeldBytes.h"

// The inner nodes of compiled formulas. Their members are never null: those that are not given or cannot be read
// are the defaults of `CreateDefaultFunction`.
namespace Quarn::Math {

/// Two functions of kind I whose values a third one joins.
template <class I>
class TNFunctionsCombination : public virtual I, public IHeldBytes {
public:
    std::size_t GetHeldBytes() const override {
        return sizeof(*this) + GetMemberHeldBytes(m_first) + GetMemberHeldBytes(m_second) +
               GetMemberHeldBytes(m_combine);
    }
    std::size_t GetSharedBytes() const override {
        return GetMemberSharedBytes(m_first) + GetMemberSharedBytes(m_second) + GetMemberSharedBytes(m_combine);
    }

    TNFunctionsCombination() = default;
    // None of the three may be null: they are stored as given, and Combine dereferences them.
    TNFunctionsCombination(TMember<I> first, TMember<I> second, TMember<IBinaryFunction> combine)
        : m_first(std::move(first)), m_second(std::move(second)), m_combine(std::move(combine)) {}

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        bool ok = WriteMember(stream, "func1", m_first);
        // The failure is collected with &= instead of returning early, so the remaining members
        // are still written. In the last line the call stands left of && for the same reason.
        ok &= WriteMember(stream, "func2", m_second);
        return WriteMember(stream, "combineFunction", m_combine) && ok;
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        // A member that fails to read becomes its default and the others are still read, so the
        // object can be evaluated even when the result is false.
        bool ok = ReadMember(stream, "func1", m_first);
        ok &= ReadMember(stream, "func2", m_second);
        return ReadMember(stream, "combineFunction", m_combine) && ok;
    }

protected:
    // The parameter pack lets one body serve functions of no, one and two variables. Both members
    // get the same arguments, and their order matters to the joining function: Square and Identity
    // joined by Difference give 9 - 3 = 6 at x = 3.
    float Combine(auto... arguments) const {
        const float first = m_first->GetValue(arguments...);
        return m_combine->GetValue(first, m_second->GetValue(arguments...));
    }

private:
    // Left at the defaults, a combination of one-variable functions is the identity, as the
    // average of x and x is x. For constants it is 0, and for two variables it is their average.
    TMember<I> m_first = CreateDefaultFunction<I>();
    TMember<I> m_second = CreateDefaultFunction<I>();
    TMember<IBinaryFunction> m_combine = CreateDefaultFunction<IBinaryFunction>();
};

// Both bases inherit IConstant virtually, so the object has a single one: storage comes from the
// first base, Clone and GetTypeId from the second.
class CConstantsCombination final : public TNFunctionsCombination<IConstant>,
                                    public TFunctionObject<CConstantsCombination, IConstant> {
public:
    // GetTypeId returns this id, and members are stored together with their class id, so changing
    // it cuts the link to objects already stored.
    static constexpr const char* kTypeId = "{5145420A-1DCF-449e-8AC4-0006CF96D0F2}";
    using TNFunctionsCombination::TNFunctionsCombination;

    float GetValue() const override { return Combine(); }
};

// GetValues is not overridden, so a batch goes through the loop in IFunction, one Combine per
// argument.
class CFunctionsCombination final : public TNFunctionsCombination<IFunction>,
                                    public TFunctionObject<CFunctionsCombination, IFunction> {
public:
    static constexpr const char* kTypeId = "{FA439331-DF20-4e00-8922-1FEEE83F9B39}";
    using TNFunctionsCombination::TNFunctionsCombination;

    float GetValue(float x) const override { return Combine(x); }
};

// Both inner functions see x and y: Sum and Distance joined by Product give 8 * 2 = 16 at (5, 3).
class CBinaryFunctionsCombination final : public TNFunctionsCombination<IBinaryFunction>,
                                          public TFunctionObject<CBinaryFunctionsCombination, IBinaryFunction> {
public:
    static constexpr const char* kTypeId = "{A8FBFEF4-0FFE-41a6-83AC-D8B94B84AABF}";
    using TNFunctionsCombination::TNFunctionsCombination;

    float GetValue(float x, float y) const override { return Combine(x, y); }
};

/// Base of the class C that applies a function of one variable to the value of a function of kind I, which it stores
/// under the name `C::kInnerName`.
template <class C, class I, class... Arguments>
class TComposition : public TFunctionObject<C, I>, public IHeldBytes {
public:
    std::size_t GetHeldBytes() const override {
        // sizeof(C) measures the concrete object instead of this base.
        return sizeof(C) + GetMemberHeldBytes(m_outer) + GetMemberHeldBytes(m_inner);
    }
    std::size_t GetSharedBytes() const override {
        return GetMemberSharedBytes(m_outer) + GetMemberSharedBytes(m_inner);
    }

    TComposition() = default;
    // Neither may be null, since GetValue uses both unchecked.
    TComposition(TMember<IFunction> outer, TMember<I> inner) : m_outer(std::move(outer)), m_inner(std::move(inner)) {}

    // The inner function runs first: Square applied to Sum gives 9 at (1, 2).
    float GetValue(Arguments... arguments) const override { return m_outer->GetValue(m_inner->GetValue(arguments...)); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        const bool ok = WriteMember(stream, "function", m_outer);
        // The call comes before ok, so the inner function is written even if the outer one failed.
        return WriteMember(stream, C::kInnerName, m_inner) && ok;
    }

    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        const bool ok = ReadMember(stream, "function", m_outer);
        return ReadMember(stream, C::kInnerName, m_inner) && ok;
    }

private:
    TMember<IFunction> m_outer = CreateDefaultFunction<IFunction>();
    TMember<I> m_inner = CreateDefaultFunction<I>();
};

// The argument pack is empty, so GetValue takes nothing and applies the outer function to the
// constant's value.
class CConstantComposition final : public TComposition<CConstantComposition, IConstant> {
public:
    static constexpr const char* kTypeId = "{83F37E7C-0ABF-4083-9F35-DD6310CC0951}";
    // Part of the stored form: under another name, the inner function of existing data would be
    // absent and read back as the default.
    static constexpr const char* kInnerName = "constFunction";
    using TComposition::TComposition;
};

class CBinaryFunctionComposition final
    : public TComposition<CBinaryFunctionComposition, IBinaryFunction, float, float> {
public:
    static constexpr const char* kTypeId = "{D9BEEC6F-C530-46c7-A19C-FF009E5E2C26}";
    static constexpr const char* kInnerName = "binaryFunction";
    using TComposition::TComposition;
};

/// Base of the class C that stands for a function of kind I which can be replaced at any time.
template <class C, class I, class... Arguments>
class TFunctionProxy : public TFunctionObject<C, I>, public IHeldBytes {
public:
    std::size_t GetHeldBytes() const override { return sizeof(C) + GetMemberHeldBytes(m_target); }
    std::size_t GetSharedBytes() const override { return GetMemberSharedBytes(m_target); }

    /// The target must not be null.
    void SetFunction(TMember<I> target) { m_target = std::move(target); }

    // The target is looked up at each call, so whoever borrows the proxy sees a replacement at the
    // next evaluation. A clone has its own copy of the target and does not follow later
    // replacements.
    float GetValue(Arguments... arguments) const override { return m_target->GetValue(arguments...); }

    bool Serialize(Serialization::IWriteDataStream& stream) const override {
        return WriteMember(stream, "value", m_target);
    }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override {
        // Reading replaces the current target even on failure, when the default takes its place.
        return ReadMember(stream, "value", m_target);
    }

private:
    // Makes a fresh proxy usable before SetFunction: with two variables it averages, giving 4 at
    // (2, 6).
    TMember<I> m_target = CreateDefaultFunction<I>();
};

class CFunctionProxy final : public TFunctionProxy<CFunctionProxy, IFunction, float> {
public:
    static constexpr const char* kTypeId = "{709DCE8B-8C2B-44c4-AF00-EF02D7F53121}";
};

class CBinaryFunctionProxy final : public TFunctionProxy<CBinaryFunctionProxy, IBinaryFunction, float, float> {
public:
    static constexpr const char* kTypeId = "{3F409A8F-20F5-4531-80DA-99441215C125}";
};

}  // namespace Quarn::Math
