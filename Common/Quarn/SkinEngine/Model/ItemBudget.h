#pragma once

#include <cstdint>
#include <memory>

#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"
#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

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

/// A change of the counts of collections on this thread, with all the changes that it makes in turn. What the items
/// that it takes away cost is given back when the outermost change ends, though they live until nothing uses them: a
/// later count is built whether or not their thread has had the time to destroy them, while a count that never
/// settles builds no more in one change than its budget pays for. [the thread of the change]
class CCountChange {
public:
    CCountChange();
    CCountChange(const CCountChange&) = delete;
    CCountChange& operator=(const CCountChange&) = delete;
    ~CCountChange();

    /// Gives `units` back to `budget` when the outermost change ends, or at once outside one.
    static void GiveBack(std::shared_ptr<CItemBudget> budget, std::uint64_t units);
};

/// Tells whether a collection on this thread has refused to grow since the watch was made: its budget, or its load's,
/// could not pay for the items that a count asked for, and the count stayed where it was. [the thread of the change]
class CRefusalWatch {
public:
    CRefusalWatch();
    CRefusalWatch(const CRefusalWatch&) = delete;
    CRefusalWatch& operator=(const CRefusalWatch&) = delete;

    bool HasSeenRefusal() const;
    /// For the collection that undoes a refused growth.
    static void NoteRefusal();
    /// Whether a collection on this thread is taking back the items of a growth that it refused, which nobody but
    /// their own links has seen.
    static bool IsTakingBack();
    /// For that collection, for as long as it takes them back.
    [[nodiscard]] static Core::CScopedFlag TakeBack();

private:
    std::uint64_t m_refusalsBefore;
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

/// A load for work that no file's load covers, such as a state restored on its own, for as long as it lives: the items
/// built meanwhile spend its budget, of the load's kind, as they would a file's, and their parsers replay on it. It may
/// go on from where an earlier load stopped. Inside another load it changes nothing, so that load holds.
/// [the thread of the load]
class CDetachedLoad {
public:
    /// `log` is borrowed and may be null. `what` names the work in the error of a refusal, as in "the saved state"; the
    /// budget is that of a load of `bytes` that has spent `spent` already.
    CDetachedLoad(Core::IMessageLog* log, const char* what, std::uint64_t bytes, std::uint64_t spent = 0);
    CDetachedLoad(const CDetachedLoad&) = delete;
    CDetachedLoad& operator=(const CDetachedLoad&) = delete;

private:
    CSkinParser m_parser;
    CLoadBudget m_budget;
    CLoadBudgetScope m_scope;  // after the parser, whose budget it makes the thread's
};

}  // namespace Quarn::SkinEngine
