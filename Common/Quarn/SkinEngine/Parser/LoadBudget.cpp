#include "Quarn/SkinEngine/Parser/LoadBudget.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Quarn::SkinEngine {

namespace {

thread_local std::uint64_t mostSpent = 0;

}  // namespace

CLoadBudget::~CLoadBudget() { mostSpent = std::max(mostSpent, GetSpent()); }

std::uint64_t CLoadBudget::TakeMostSpentOnThisThread() { return std::exchange(mostSpent, 0); }

void CLoadBudget::Refuse(const char* cause, const Core::CCharString& place) const {
    m_log.Error(Core::CCharString("Fatal error: loading would take more than the ") +
                std::to_string(GetLimit()).c_str() + " units of work that one load may do: " + cause + ", for " +
                place);
}

}  // namespace Quarn::SkinEngine
