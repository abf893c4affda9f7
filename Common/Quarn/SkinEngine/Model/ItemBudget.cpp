#include "Quarn/SkinEngine/Model/ItemBudget.h"

namespace Quarn::SkinEngine {

namespace {

// Each thread's own: skins and model files are loaded on several threads at once.
thread_local CSkinParser* currentLoad = nullptr;

}  // namespace

bool CItemBudget::Spend(std::uint64_t units) {
    if (!CanSpend(units)) return false;
    m_spent += units;
    return true;
}

CLoadBudgetScope::CLoadBudgetScope(CSkinParser& parser) : m_isOutermost(currentLoad == nullptr) {
    if (m_isOutermost) currentLoad = &parser;
}

CLoadBudgetScope::~CLoadBudgetScope() {
    if (m_isOutermost) currentLoad = nullptr;
}

CSkinParser* CLoadBudgetScope::GetCurrent() { return currentLoad; }

}  // namespace Quarn::SkinEngine
