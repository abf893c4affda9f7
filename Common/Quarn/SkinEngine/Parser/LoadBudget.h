#pragma once

#include <concepts>
#include <set>

#include "Quarn/SkinEngine/Parser/ParseLog.h"
#include "Quarn/SkinEngine/Parser/ReadingBudget.h"

namespace Quarn::SkinEngine {

/// What one load may cost: the file given to `CSkinParser::ParseFile`, every file that it reads and every replay, with
/// all that the handlers do for them. Its limit is `kUnitsPerByte` units for each byte of the distinct files that the
/// load reads, and `kAllowance` more: a file read a thousand times counts once, and each of its readings is spent on.
/// Whoever works for the load spends on it where the work is done, the reader of each file included. Once it is spent,
/// the load stops: nothing more is read, replayed, included or handed to a handler. [the parser's thread]
class CLoadBudget : public CReadingBudget {
public:
    /// What the preprocessor spends, in the reader's units. An element costs what dispatching it takes, a recorded,
    /// replayed or handled one alike, and each byte of its name and attributes costs what the copies take that are made
    /// of it on its way; a byte that a substitution produces is such a byte. A step of a definition chain looks up the
    /// definition and passes over each of its attributes. A reading makes a reader, which allocates from the budget
    /// too, and opens the file; a reading begins only with room for the reader.
    static constexpr std::uint64_t kElementCost = 512;
    static constexpr std::uint64_t kAttributeCost = 64;
    static constexpr std::uint64_t kTextByteCost = 4;
    static constexpr std::uint64_t kReplayCost = 256;
    static constexpr std::uint64_t kDefinitionStepCost = 256;
    static constexpr std::uint64_t kDefinitionAttributeCost = 64;
    static constexpr std::uint64_t kReadingCost = 16 * 1024;
    static constexpr std::uint64_t kReadByteCost = 1;
    static constexpr std::uint64_t kReaderRoom = 256 * 1024;

    /// Refusals go to the log.
    explicit CLoadBudget(CParseLog log) : CReadingBudget(0), m_log(log) {}

    /// Raises the limit by the file's bytes the first time that the load reads it. `key` names the file however a skin
    /// spells it.
    void AddFile(const Core::CCharString& key, std::uint64_t size) {
        if (m_files.insert(key).second) AddDocument(size);
    }

    /// Spends `units` on work that `cause` names, such as "replaying elements", for what `describe()` names, such as
    /// "the REPEAT at line 3 of skin.xml". False once the budget is spent; the charge that spends it logs the error.
    template <std::invocable Describe>
    bool Charge(std::uint64_t units, const char* cause, Describe&& describe) {
        const bool wasSpent = IsSpent();
        if (Spend(units)) return true;
        if (!wasSpent) Refuse(cause, Core::CCharString(describe()));
        return false;
    }

private:
    void Refuse(const char* cause, const Core::CCharString& place) const;

    CParseLog m_log;
    std::set<Core::CCharString> m_files;  ///< the keys of those read so far
};

}  // namespace Quarn::SkinEngine
