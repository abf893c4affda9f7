#include "Quarn/SkinEngine/Model/ItemBudget.h"

#include <utility>
#include <vector>

#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

namespace {

struct SCountChanges {
    int depth = 0;
    std::vector<std::pair<std::shared_ptr<CItemBudget>, std::uint64_t>> givenBack;
};
thread_local SCountChanges countChanges;
/// How many growths of collections this thread has refused.
thread_local std::uint64_t refusals = 0;
thread_local bool isTakingBack = false;

}  // namespace

bool CItemBudget::Spend(std::uint64_t units) {
    if (!CanSpend(units)) return false;
    m_spent += units;
    return true;
}

CCountChange::CCountChange() { ++countChanges.depth; }

CCountChange::~CCountChange() {
    if (--countChanges.depth > 0) return;
    for (const auto& [budget, units] : std::exchange(countChanges.givenBack, {})) budget->Refund(units);
}

void CCountChange::GiveBack(std::shared_ptr<CItemBudget> budget, std::uint64_t units) {
    if (countChanges.depth > 0) {
        countChanges.givenBack.emplace_back(std::move(budget), units);
    } else {
        budget->Refund(units);
    }
}

CRefusalWatch::CRefusalWatch() : m_refusalsBefore(refusals) {}

bool CRefusalWatch::HasSeenRefusal() const { return refusals != m_refusalsBefore; }

void CRefusalWatch::NoteRefusal() { ++refusals; }

bool CRefusalWatch::IsTakingBack() { return isTakingBack; }

Core::CScopedFlag CRefusalWatch::TakeBack() { return Core::CScopedFlag(isTakingBack); }

// A parser runs one load at a time: when its own load is still the thread's, that one was broken off by a crash that
// the caller of a window procedure swallowed, and this one takes its place.
CLoadBudgetScope::CLoadBudgetScope(CSkinParser& parser)
    : m_isOutermost(CSkinParser::ThreadLoad() == nullptr || CSkinParser::ThreadLoad() == &parser) {
    if (m_isOutermost) CSkinParser::ThreadLoad() = &parser;
}

CLoadBudgetScope::~CLoadBudgetScope() {
    if (m_isOutermost) CSkinParser::ThreadLoad() = nullptr;
}

CSkinParser* CLoadBudgetScope::GetCurrent() { return CSkinParser::ThreadLoad(); }

CDetachedLoad::CDetachedLoad(Core::IMessageLog* log, const char* what, std::uint64_t bytes, std::uint64_t spent)
    : m_parser(log), m_budget(CParseLog(log)), m_scope(m_parser) {
    m_budget.AddFile(what, bytes);
    m_budget.Spend(spent);
    // Refusals name the file being read.
    m_parser.GetPublicState().currentFile = what;
    m_parser.LendLoadBudget(&m_budget);
}

}  // namespace Quarn::SkinEngine
