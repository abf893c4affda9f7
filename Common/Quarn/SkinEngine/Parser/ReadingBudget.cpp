/*
 * Counts work against two limits, the whole load's and the reader's own. The reader's work goes
 * through both counters, other work only through the load's, and passing either limit sets one
 * lasting flag. Sums stop at the largest value instead of wrapping.
 */
#include "Quarn/SkinEngine/Parser/ReadingBudget.h"

#include <limits>

namespace Quarn::SkinEngine {

namespace {

constexpr std::uint64_t kMost = std::numeric_limits<std::uint64_t>::max();

// Compares before adding: with a = kMost - 2 and b = 5, b exceeds the 2 left, so the result is
// kMost.
std::uint64_t AddUpToMost(std::uint64_t a, std::uint64_t b) { return b > kMost - a ? kMost : a + b; }

std::uint64_t GetDocumentLimit(std::uint64_t size) {
    return size > kMost / CReadingBudget::kUnitsPerByte ? kMost : size * CReadingBudget::kUnitsPerByte;
}

}  // namespace

CReadingBudget::CReadingBudget(std::uint64_t documentSize)
    : m_readingLimit(AddUpToMost(kAllowance, GetDocumentLimit(documentSize))), m_documentBytes(documentSize) {}

void CReadingBudget::AddDocument(std::uint64_t size) {
    m_readingLimit = AddUpToMost(m_readingLimit, GetDocumentLimit(size));
    m_documentBytes = AddUpToMost(m_documentBytes, size);
}

void CReadingBudget::AllowReader(std::uint64_t units) { m_readingLimit = AddUpToMost(m_readingLimit, units); }

bool CReadingBudget::Spend(std::uint64_t units) {
    m_readingSpent = AddUpToMost(m_readingSpent, units);
    // An earlier overrun of the load's limit keeps its place as the reason.
    if (!m_isSpent && m_readingSpent > m_readingLimit) m_isSpent = m_isReadingLimitPassed = true;
    return SpendBesideReading(units);
}

bool CReadingBudget::SpendBesideReading(std::uint64_t units) {
    // What is refused once the budget is spent is not done, and so counts nothing.
    if (m_isSpent) return false;
    m_spent = AddUpToMost(m_spent, units);
    m_isSpent = m_isSpent || m_spent > kLimit;
    return !m_isSpent;
}

}  // namespace Quarn::SkinEngine
