#pragma once

#include <span>
#include <vector>

#include "Quarn/Containers/Vector.h"
#include "Quarn/Math/FunctionMember.h"
#include "Quarn/Math/HeldBytes.h"
#include "Quarn/Math/LibraryIds.h"

namespace Quarn::Math {

template <class I>
class TNFunctionsAggregate;

/// A function made of a list of others. Each entry is owned, borrowed or null; a copy owns clones of them all.
template <>
class TNFunctionsAggregate<IFunction> : public virtual IFunction, public virtual Containers::ICount, public IHeldBytes {
public:
    /// Starts with `count` null entries.
    explicit TNFunctionsAggregate(int count = 0);

    virtual std::unique_ptr<TNFunctionsAggregate> CloneAggregate() const = 0;
    std::unique_ptr<IFunction> Clone() const override { return CloneAggregate(); }

    int GetCount() const override { return static_cast<int>(m_functions.size()); }
    /// Keeps the leading entries; new ones are null.
    void SetCount(int count) override;

    /// An index outside the list changes nothing, and leaves `function` as it is.
    void SetFunction(int index, Core::TOwnership<const IFunction>&& function);

    /// Makes these functions the whole list, and borrows them.
    template <class... Functions>
    void SetOperands(const Functions&... operands) {
        SetCount(sizeof...(operands));
        int index = 0;
        (SetFunction(index++, Core::TOwnership<const IFunction>(operands)), ...);
    }

    std::size_t GetHeldBytes() const override {
        std::size_t bytes = sizeof(*this) + m_functions.capacity() * sizeof(m_functions[0]);
        for (const auto& function : m_functions) bytes += GetMemberHeldBytes(function);
        return bytes;
    }
    std::size_t GetSharedBytes() const override {
        std::size_t bytes = 0;
        for (const auto& function : m_functions) bytes += GetMemberSharedBytes(function);
        return bytes;
    }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    /// The list is empty after a failure.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

protected:
    /// Null for a null entry and for an index outside the list.
    const IFunction* GetFunction(int index) const { return Contains(index) ? m_functions[index].Get() : nullptr; }

private:
    bool Contains(int index) const { return index >= 0 && index < static_cast<int>(m_functions.size()); }

    FunctionList m_functions;
};

/// Base of a concrete aggregate C, which has a copy constructor and a `kTypeId` of its own.
template <class C>
class TAggregateObject : public TNFunctionsAggregate<IFunction> {
public:
    using TNFunctionsAggregate::TNFunctionsAggregate;

    std::unique_ptr<TNFunctionsAggregate> CloneAggregate() const override {
        return std::make_unique<C>(static_cast<const C&>(*this));
    }
    const char* GetTypeId() const override { return C::kTypeId; }
};

/// Folds the values of its entries from the left with F: the library's `Sum`, `Difference`, `Product` or `Division`.
/// A first entry that is null or missing counts as 0; later null entries are skipped.
template <float (*F)(float, float)>
class TFunctionsOperation final : public TAggregateObject<TFunctionsOperation<F>> {
public:
    static constexpr const char* kTypeId = FunctionsLibrary::kOperationIds.Of<F>();
    using TAggregateObject<TFunctionsOperation>::TAggregateObject;

    float GetValue(float x) const override {
        const IFunction* first = this->GetFunction(0);
        float result = first ? first->GetValue(x) : 0;
        for (int i = 1; i < this->GetCount(); ++i) {
            if (const IFunction* function = this->GetFunction(i)) result = F(result, function->GetValue(x));
        }
        return result;
    }
};

/// Applies its entries one after the other, entry 0 first, skipping null ones.
class CFunctionsComposition final : public TAggregateObject<CFunctionsComposition> {
public:
    static constexpr const char* kTypeId = "{C6B18AB7-10C4-46c3-975E-91255060ECA9}";
    using TAggregateObject::TAggregateObject;

    float GetValue(float x) const override;
    void GetValues(std::span<const float> x, std::span<float> values) const override;
};

/// A piecewise function: entry i applies above joint i - 1, up to and including joint i. A null piece gives 0.
/// The joints are not stored, and reading leaves them as they are.
class CJoinedFunctions final : public TAggregateObject<CJoinedFunctions> {
public:
    static constexpr const char* kTypeId = "{FEC6B81A-965B-4a54-81E8-17EE06F6E35E}";

    float GetValue(float x) const override;
    /// Hands each run of arguments that fall on one piece to that piece together.
    void GetValues(std::span<const float> x, std::span<float> values) const override;

    /// Also makes the joints one fewer than the pieces; new ones lie at 0.
    void SetCount(int count) override;

    /// The owner keeps the joints in ascending order. An index that names no joint is ignored.
    void SetJoint(int index, float position);
    std::span<float> GetJoints() { return m_joints; }
    std::span<const float> GetJoints() const { return m_joints; }

private:
    int GetPieceIndex(float x) const;

    std::vector<float> m_joints;
};

}  // namespace Quarn::Math
