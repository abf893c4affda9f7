/*
 * Keeps what a load spends by cause, so that the error that ends it can name the costliest work.
 * Charge tallies here what it accepts, and a refusal builds its text from that tally. As a budget
 * is destroyed, its total raises a per-thread maximum, which stays until it is taken.
 */
#include "Quarn/SkinEngine/Parser/LoadBudget.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

namespace Quarn::SkinEngine {

namespace {

thread_local std::uint64_t mostSpent = 0;

}  // namespace

CLoadBudget::~CLoadBudget() { mostSpent = std::max(mostSpent, GetSpent()); }

std::uint64_t CLoadBudget::TakeMostSpentOnThisThread() { return std::exchange(mostSpent, 0); }

namespace {

constexpr const char* kReadingFiles = "reading files";

}  // namespace

void CLoadBudget::Tally(const char* cause, std::uint64_t units) {
    for (auto& [work, spent] : m_spentByWork) {
        // Equal texts may lie at different addresses, so a pointer match is only a shortcut.
        if (work == cause || std::strcmp(work, cause) == 0) {
            spent += units;
            return;
        }
    }
    // Keeps the pointer, not a copy: the text must outlive the budget.
    m_spentByWork.emplace_back(cause, units);
}

const char* CLoadBudget::GetCostliestWork() const {
    // The reader's own work is not charged by cause: it spends block by block.
    const char* costliest = GetReadingSpent() > 0 ? kReadingFiles : nullptr;
    std::uint64_t most = GetReadingSpent();
    for (const auto& [work, spent] : m_spentByWork) {
        // With 50 spent by the reader and 30 charged as "reading files", this entry counts 80 and
        // beats another's 70.
        const std::uint64_t total = spent + (std::strcmp(work, kReadingFiles) == 0 ? GetReadingSpent() : 0);
        if (total > most) {
            most = total;
            costliest = work;
        }
    }
    return costliest;
}

Core::CCharString CLoadBudget::DescribeRefusal(const char* cause, const Core::CCharString& place) const {
    Core::CCharString text = Core::CCharString("loading would take more than the ") +
                             std::to_string(GetLimit()).c_str() + " units of work that one load may do: " + cause +
                             ", for " + place;
    const char* costliest = GetCostliestWork();
    // Left out when the refused work is itself the costliest, which the text already names.
    if (costliest && std::strcmp(costliest, cause) != 0) text += Core::CCharString(", most of them on ") + costliest;
    return text;
}

void CLoadBudget::Refuse(const char* cause, const Core::CCharString& place) const {
    m_log.Error("Fatal error: " + DescribeRefusal(cause, place));
}

}  // namespace Quarn::SkinEngine
