#include "Quarn/SkinEngine/UI/ReportQueue.h"

#include <utility>

namespace Quarn::SkinEngine {

void CSkinReportQueue::Add(CoreUtilities::CMemMessageLog& log, bool showWarnings, bool showInformation) {
    auto report = BuildSkinParsingReport(log, showWarnings, showInformation);
    if (!report) return;
    m_reports.push_back(std::move(*report));
    m_added.Notify();
}

void CSkinReportQueue::ShowAll(void* ownerWindow) {
    if (std::exchange(m_isShowing, true)) return;
    const GUI::CLifetimeWatch queue = m_untilCleared.Watch();
    while (!m_reports.empty()) {
        const SSkinParsingReport report = std::move(m_reports.front());
        m_reports.pop_front();
        ShowSkinParsingReport(ownerWindow, report);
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
