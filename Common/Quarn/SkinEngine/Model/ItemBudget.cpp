#include "Quarn/SkinEngine/Model/ItemBudget.h"

#include <filesystem>
#include <system_error>

namespace Quarn::SkinEngine {

namespace {

// Each thread's own: skins and model files are loaded on several threads at once.
thread_local CReadingBudget* currentLoad = nullptr;

}  // namespace

bool CItemBudget::Spend(std::uint64_t units) {
    if (!CanSpend(units)) return false;
    m_spent += units;
    return true;
}

CLoadBudgetScope::CLoadBudgetScope(CReadingBudget& budget) : m_isOutermost(currentLoad == nullptr) {
    if (m_isOutermost) currentLoad = &budget;
}

CLoadBudgetScope::~CLoadBudgetScope() {
    if (m_isOutermost) currentLoad = nullptr;
}

CReadingBudget* CLoadBudgetScope::GetCurrent() { return currentLoad; }

std::uint64_t CLoadBudgetScope::GetFileSize(const char* path) {
    std::error_code error;
    const std::uintmax_t size = path ? std::filesystem::file_size(path, error) : 0;
    return error ? 0 : size;
}

}  // namespace Quarn::SkinEngine
