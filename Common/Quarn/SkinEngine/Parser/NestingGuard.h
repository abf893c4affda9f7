#pragma once

#include "Quarn/SkinEngine/Parser/ParseLog.h"

namespace Quarn::SkinEngine {

/// What is being expanded. The values are shares of one budget, roughly by the stack and memory that a level takes.
enum class ENesting { Replay = 1, File = 8, CollectionItem = 12 };

/// Stands for one level of expansion, and keeps a skin that expands without end from overflowing the host's stack.
///
/// The levels are counted per thread, because collection items nest through parsers of their own. Once the budget is
/// spent every further guard refuses until the outermost one is gone: a body that expands twice per level would
/// otherwise stay within the limit and still never finish.
class CNestingGuard {
public:
    /// The guard that first exceeds the budget logs an error.
    CNestingGuard(ENesting kind, CParseLog log);
    CNestingGuard(const CNestingGuard&) = delete;
    CNestingGuard& operator=(const CNestingGuard&) = delete;
    ~CNestingGuard();

    /// When false, expand nothing and fail.
    bool MayExpand() const;
    /// Spends the budget silently, for a runaway that was found and reported otherwise.
    void StopExpanding();

private:
    int m_cost;
};

}  // namespace Quarn::SkinEngine
