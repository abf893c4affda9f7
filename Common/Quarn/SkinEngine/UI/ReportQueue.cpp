/*
 * Collects reports while no box may open, and shows them later as one. `Add` stores each report
 * with the log entries it lists, `ShowAll` drains the queue box by box, and `TakeAll` merges what
 * is waiting, either by joining texts or by building a new report from the stored entries.
 */
#include "Quarn/SkinEngine/UI/ReportQueue.h"

#include <algorithm>
#include <ranges>
#include <utility>

namespace Quarn::SkinEngine {

using Core::EMessageKind;

namespace {

constexpr std::string_view kFirstLine = "\n- ";

// Kinds other than warnings and information, such as errors, are listed whatever the flags say.
bool IsListed(EMessageKind kind, bool showWarnings, bool showInformation) {
    if (kind == EMessageKind::Warning) return showWarnings;
    if (kind == EMessageKind::Information) return showInformation;
    return true;
}

}  // namespace

void CSkinReportQueue::Add(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInformation) {
    if (m_isMuted) return;
    auto report = BuildSkinParsingReport(log, showWarnings, showInformation);
    if (!report) return;
    SPending pending{std::move(*report), {}};
    // Copied, since the log is the caller's, and `TakeAll` may need the entries after it is gone.
    for (const auto& entry : log.GetEntries()) {
        if (IsListed(entry.kind, showWarnings, showInformation)) pending.listed.push_back(entry);
    }
    m_reports.push_back(std::move(pending));
    // Comes last, so that a listener finds the report already queued.
    m_added.Notify();
}

SSkinParsingReport CSkinReportQueue::TakeAll() {
    // Emptied at once, so that what is added while the box is up waits for the next one. At least
    // one report must be waiting, as the code below reads the first and the most severe; `ShowAll`
    // checks this.
    std::deque<SPending> reports = std::exchange(m_reports, {});
    if (reports.size() == 1) return std::move(reports.front().report);

    // A greater kind value is a milder one, so the maximum is the most severe report. If that is
    // information, so are all the others.
    const auto isLessSevere = [](const SPending& left, const SPending& right) {
        return left.report.kind > right.report.kind;
    };
    if (std::ranges::max_element(reports, isLessSevere)->report.kind == EMessageKind::Information) {
        // Each lists the success that it noted, which a report made anew would note once more.
        SSkinParsingReport all = std::move(reports.front().report);
        for (const SPending& pending : reports | std::views::drop(1)) {
            const std::string_view text = pending.report.text.View();
            // Drops the heading: "Done\n- a" adds only "\n- a". A text without the marker adds
            // nothing, as the start is capped at its size.
            all.text += Core::CCharString(text.substr(std::min(text.find(kFirstLine), text.size())));
        }
        return all;
    }

    CoreUtilities::CMemMessageLog listed;
    for (const SPending& pending : reports) {
        for (const auto& entry : pending.listed) listed.Log(entry.kind, entry.text.GetString(), entry.verbosity);
    }
    // `Add` has filtered the entries by its own flags already, so both are let through here.
    return *BuildSkinParsingReport(listed, /*showWarnings=*/true, /*showInformation=*/true);
}

void CSkinReportQueue::ShowAll(void* ownerWindow) {
    if (std::exchange(m_isShowing, true)) return;
    // Taken before the first box opens. Once it is no longer alive, the queue was cleared or
    // deleted, and no member may be touched, not even `m_isShowing`, which `Clear` has reset
    // itself.
    const GUI::CLifetimeWatch queue = m_untilCleared.Watch();
    while (!m_reports.empty()) {
        ShowSkinParsingReport(ownerWindow, TakeAll());
        if (!queue.IsAlive()) return;
    }
    m_isShowing = false;
}

void CSkinReportQueue::Clear() {
    m_untilCleared.Renew();
    m_reports.clear();
    m_isShowing = false;
}

}  // namespace Quarn::SkinEngine
