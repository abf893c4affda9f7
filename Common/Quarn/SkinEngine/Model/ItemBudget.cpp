#include "Quarn/SkinEngine/Model/ItemBudget.h"

#include "Quarn/SkinEngine/Parser/SkinParser.h"

namespace Quarn::SkinEngine {

bool CItemBudget::Spend(std::uint64_t units) {
    if (!CanSpend(units)) return false;
    m_spent += units;
    return true;
}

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

}  // namespace Quarn::SkinEngine
