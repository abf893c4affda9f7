#pragma once

#include <climits>
#include <vector>

#include "Quarn/Core/CharString.h"
#include "Quarn/Core/MessageLog.h"

namespace Quarn::CoreUtilities {

/// Keeps messages in the order in which they were logged. [one thread at a time]
class CMemMessageLog : public Core::IMessageLog {
public:
    struct Entry {
        Core::EMessageKind kind;
        Core::CCharString text;
        unsigned verbosity;
    };

    void Log(Core::EMessageKind kind, const char* text, unsigned verbosity = 0) override;

    /// More verbose messages are dropped, and those already kept are no longer counted.
    void SetMaxVerbosity(unsigned verbosity) { m_maxVerbosity = verbosity; }

    int Count() const;
    int CountFrom(Core::EMessageKind kind) const;
    void Clear() { m_entries.clear(); }
    void ClearFrom(Core::EMessageKind kind);

    const std::vector<Entry>& GetEntries() const { return m_entries; }

private:
    bool Passes(unsigned verbosity) const { return verbosity <= m_maxVerbosity; }

    unsigned m_maxVerbosity = UINT_MAX;
    std::vector<Entry> m_entries;
};

}  // namespace Quarn::CoreUtilities
