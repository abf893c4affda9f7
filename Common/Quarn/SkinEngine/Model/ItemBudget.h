#pragma once

#include <cstdint>

#include "Quarn/SkinEngine/Parser/LoadWeights.h"

namespace Quarn::SkinEngine {

class CSkinParser;

/// What the items of a collection may cost while they live, in the units of a load (`LoadWeights`): a unit is some
/// 10 ns of work or a byte of memory, and the limit is the same as a load's, so that a count set at any time builds no
/// more than a load may. Items of collections that stand in an item spend the budget of that item's collection.
/// [the model's thread]
class CItemBudget {
public:
    static constexpr std::uint64_t kUnitsPerByte = LoadWeights::kUnitsPerByte;
    static constexpr std::uint64_t kLimit = LoadWeights::kLimit;

    /// What any item costs beside its content: its model, parser, log and model factory.
    static constexpr std::uint64_t kItemCost = LoadWeights::kItem;
    /// What an item with widgets costs on top of that: its skin data, its builder and the layout of its cells.
    static constexpr std::uint64_t kWidgetItemCost = LoadWeights::kWidgetItem;
    /// What each recorded element costs, beside its bytes, for the object that it makes when an item replays it.
    static constexpr std::uint64_t kElementCost = LoadWeights::kItemElement;
    /// The same in an item with widgets, for what the widget and its cell hold.
    static constexpr std::uint64_t kWidgetElementCost = LoadWeights::kItemWidgetElement;
    /// What each variable of an item costs beside its bytes, such as the counterpart that a FOREACH names.
    static constexpr std::uint64_t kVariableCost = LoadWeights::kItemVariable;

    /// `contentSize` in bytes, which the limit no longer depends on.
    explicit CItemBudget(std::uint64_t /*contentSize*/) : m_limit(kLimit) {}

    bool CanSpend(std::uint64_t units) const { return units <= m_limit - m_spent; }
    /// Counts `units` more unless that would pass the limit; false then, and nothing is counted.
    bool Spend(std::uint64_t units);
    /// For items that are gone.
    void Refund(std::uint64_t units) { m_spent -= units < m_spent ? units : m_spent; }
    std::uint64_t GetSpent() const { return m_spent; }
    std::uint64_t GetLimit() const { return m_limit; }

private:
    std::uint64_t m_limit;
    std::uint64_t m_spent = 0;
};

/// Makes the parser's load that which runs on this thread, for as long as the scope lasts: the items built meanwhile
/// spend the load's budget on top of their collection's, and their parsers replay on it. A scope inside another changes
/// nothing, so the outermost load holds. [the thread of the load]
class CLoadBudgetScope {
public:
    /// The parser is borrowed.
    explicit CLoadBudgetScope(CSkinParser& parser);
    CLoadBudgetScope(const CLoadBudgetScope&) = delete;
    CLoadBudgetScope& operator=(const CLoadBudgetScope&) = delete;
    ~CLoadBudgetScope();

    /// The parser of the load; null outside one. Its budget is there only while it reads.
    static CSkinParser* GetCurrent();

private:
    bool m_isOutermost;
};

}  // namespace Quarn::SkinEngine
