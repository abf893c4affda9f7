/*
 * Applies the verbosity limit both when a message is stored and when it is counted. Raising the
 * limit later therefore brings kept entries back into the counts, but not messages that were
 * dropped.
 */
#include "Quarn/CoreUtilities/MemMessageLog.h"

#include <algorithm>

namespace Quarn::CoreUtilities {

void CMemMessageLog::Log(Core::EMessageKind kind, const char* text, unsigned verbosity) {
    if (Passes(verbosity)) m_entries.push_back({kind, text, verbosity});
}

int CMemMessageLog::Count() const {
    return static_cast<int>(
        std::ranges::count_if(m_entries, [&](const Entry& entry) { return Passes(entry.verbosity); }));
}

int CMemMessageLog::CountFrom(Core::EMessageKind kind) const {
    return static_cast<int>(std::ranges::count_if(
        m_entries, [&](const Entry& entry) { return entry.kind == kind && Passes(entry.verbosity); }));
}

// Ignores the limit, so entries that CountFrom leaves out go too.
void CMemMessageLog::ClearFrom(Core::EMessageKind kind) {
    std::erase_if(m_entries, [kind](const Entry& entry) { return entry.kind == kind; });
}

}  // namespace Quarn::CoreUtilities
