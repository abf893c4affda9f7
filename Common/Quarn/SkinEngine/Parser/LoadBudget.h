#pragma once

#include <concepts>
#include <set>
#include <utility>
#include <vector>

#include "Quarn/SkinEngine/Parser/ParseLog.h"
#include "Quarn/SkinEngine/Parser/ReadingBudget.h"

namespace Quarn::SkinEngine {

/// What one load may cost: the file given to `CSkinParser::ParseFile`, every file that it reads and every replay, with
/// all that the handlers do for them. Its limit is the goal, `LoadWeights::kLimit`: about a second of work or 100 MB.
/// The reader's part of it is bounded by `kUnitsPerByte` units for each byte of the distinct files that the load reads,
/// and `kAllowance` more: a file read a thousand times counts once, and each of its readings is spent on. Whoever works
/// for the load spends on it where the work is done, the reader of each file included. Once it is spent, the load
/// stops: nothing more is read, replayed, included or handed to a handler. [the parser's thread]
class CLoadBudget : public CReadingBudget {
public:
    /// What the preprocessor spends, in the reader's units. An element costs what dispatching it takes, a recorded,
    /// replayed or handled one alike, and each byte of its name and attributes costs what the copies take that are made
    /// of it on its way; a byte that a substitution produces is such a byte. A step of a definition chain looks up the
    /// definition and passes over each of its attributes. A reading makes a reader, which allocates from the budget
    /// too, and opens the file; a reading begins only with room for the reader.
    static constexpr std::uint64_t kElementCost = LoadWeights::kElement;
    static constexpr std::uint64_t kAttributeCost = LoadWeights::kAttribute;
    static constexpr std::uint64_t kTextByteCost = LoadWeights::kTextByte;
    static constexpr std::uint64_t kReplayCost = LoadWeights::kReplay;
    static constexpr std::uint64_t kDefinitionStepCost = LoadWeights::kDefinitionStep;
    static constexpr std::uint64_t kDefinitionAttributeCost = LoadWeights::kDefinitionAttribute;
    static constexpr std::uint64_t kReadingCost = LoadWeights::kReading;
    static constexpr std::uint64_t kReadByteCost = LoadWeights::kReadByte;
    static constexpr std::uint64_t kReaderRoom = LoadWeights::kReaderRoom;
    /// What the load keeps of an included file that it has read, to hand it on again at the next INCLUDE of it: each
    /// element, with its block, and each byte of its texts.
    static constexpr std::uint64_t kKeptElementCost = LoadWeights::kKeptElement;
    /// Each further INCLUDE of a file that the load keeps: the system is asked whether the file is there, its path is
    /// spelled again, and each element is handed on with a copy of its attributes.
    static constexpr std::uint64_t kIncludedAgainCost = LoadWeights::kIncludedAgain;
    /// Building a formula from its text, and each byte of the text; a function of a variable costs far more.
    static constexpr std::uint64_t kFormulaCost = LoadWeights::kFormula;
    static constexpr std::uint64_t kFunctionFormulaCost = LoadWeights::kFunctionFormula;
    static constexpr std::uint64_t kFormulaByteCost = LoadWeights::kFormulaByte;
    /// Telling that a file is missing asks the system for the full path of its spelling and its folder's, and keeps
    /// the spelling for the report; listing a folder reads each of its names.
    static constexpr std::uint64_t kMissingFileCost = LoadWeights::kMissingFile;
    static constexpr std::uint64_t kListedNameCost = LoadWeights::kListedName;

    /// Refusals go to the log.
    explicit CLoadBudget(CParseLog log) : CReadingBudget(0), m_log(log) {}
    CLoadBudget(const CLoadBudget&) = delete;
    CLoadBudget& operator=(const CLoadBudget&) = delete;
    ~CLoadBudget();

    /// The most that one load which ended on this thread spent, since the last call; the next call counts afresh. It
    /// lets the benchmark set what the weights foretell beside what loads take.
    static std::uint64_t TakeMostSpentOnThisThread();

    /// Raises the reader's limit by the file's bytes the first time that the load reads it, and at each later reading
    /// by the room that making its reader takes, which the load pays for. `key` names the file however a
    /// skin spells it.
    void AddFile(const Core::CCharString& key, std::uint64_t size) {
        if (m_files.insert(key).second) {
            AddDocument(size);
        } else {
            AllowReader(kReaderRoom);
        }
    }

    /// Spends `units` on work that `cause` names, such as "replaying elements", for what `describe()` names, such as
    /// "the REPEAT at line 3 of skin.xml". False once the budget is spent; the charge that spends it logs the error.
    template <std::invocable Describe>
    bool Charge(std::uint64_t units, const char* cause, Describe&& describe) {
        const bool wasSpent = IsSpent();
        if (SpendBesideReading(units)) {
            Tally(cause, units);
            return true;
        }
        if (!wasSpent) Refuse(cause, Core::CCharString(describe()));
        return false;
    }

    /// Stops the load for what its cost does not tell, such as a nesting deeper than a thread's stack holds: `error`
    /// is logged, unless the budget was spent before, and the rest is spent.
    void Stop(const Core::CCharString& error) {
        if (!IsSpent()) m_log.Error("Fatal error: " + error);
        SpendBesideReading(GetLimit() + 1);
    }

    /// The work that has spent the most of the budget so far, such as "building widgets"; what the reader spends on
    /// its own is "reading files". Null before anything was spent.
    const char* GetCostliestWork() const;
    /// Why the load stops when `cause` spends the last of its budget: the limit, the work and where it was asked for,
    /// and the work that spent the most of the budget, where that is another.
    Core::CCharString DescribeRefusal(const char* cause, const Core::CCharString& place) const;

private:
    void Tally(const char* cause, std::uint64_t units);
    void Refuse(const char* cause, const Core::CCharString& place) const;

    CParseLog m_log;
    std::set<Core::CCharString> m_files;  ///< the keys of those read so far
    /// What each kind of work has spent, by the cause that charged it; a handful of kinds, each a text of the code's.
    std::vector<std::pair<const char*, std::uint64_t>> m_spentByWork;
};

}  // namespace Quarn::SkinEngine
