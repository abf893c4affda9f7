#include "Quarn/SkinEngine/Parser/ReadingBudget.h"

#include <limits>

namespace Quarn::SkinEngine {

namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

std::uint64_t AddUpToMost(std::uint64_t a, std::uint64_t b) { return b > kMost - a ? kMost : a + b; }

}  // namespace

CReadingBudget::CReadingBudget(std::uint64_t documentSize)
    : m_limit(AddUpToMost(kAllowance, documentSize > kMost / kUnitsPerByte ? kMost : documentSize * kUnitsPerByte)) {}

bool CReadingBudget::Spend(std::uint64_t units) {
    m_spent = AddUpToMost(m_spent, units);
    m_isSpent = m_isSpent || m_spent > m_limit;
    return !m_isSpent;
}

}  // namespace Quarn::SkinEngine
