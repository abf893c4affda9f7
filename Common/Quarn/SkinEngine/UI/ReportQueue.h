#pragma once

#include <deque>
#include <vector>

#include "Quarn/Core/EventProvider.h"
#include "Quarn/Core/ScopedFlag.h"
#include "Quarn/GUI/Lifetime.h"
#include "Quarn/SkinEngine/Parser/ParsingReport.h"

namespace Quarn::SkinEngine {

/// The reports that the user has yet to see. They arise deep inside a load or a change of the model, where no message
/// box may open: it dispatches messages, and the host may answer one by deleting the plug-in. [GUI thread]
///
/// What is added until the reports are shown reaches the user in one box, so that a load whose items each fail shows
/// their errors together with its own.
class CSkinReportQueue {
public:
    /// Adds what `BuildSkinParsingReport` makes of the log, if anything, unless the queue is muted.
    void Add(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInformation);
    /// For a change that nobody asked to see, such as a state that the host reads: what it adds is dropped.
    [[nodiscard]] Core::CScopedFlag Mute() { return Core::CScopedFlag(m_isMuted); }
    Core::IEventProvider& GetAddedEvent() const { return m_added; }

    /// Shows what was added in one box, as `ShowSkinParsingReport` does, and then what was added while it was up, in
    /// the next. The queue may be cleared or deleted meanwhile. While a report is up, a further call leaves the rest to
    /// the first.
    void ShowAll(void* ownerWindow);
    void Clear();

private:
    struct SPending {
        SSkinParsingReport report;
        std::vector<CoreUtilities::CMemMessageLog::Entry> listed;  // the entries of the log that it lists
    };

    /// One report of all those added.
    SSkinParsingReport TakeAll();

    std::deque<SPending> m_reports;
    bool m_isShowing = false;
    bool m_isMuted = false;
    GUI::CLifetime m_untilCleared;
    mutable Core::CEventProvider m_added;
};

}  // namespace Quarn::SkinEngine
