#include "Quarn/SkinEngine/Parser/NestingGuard.h"

namespace Quarn::SkinEngine {

namespace {

/// Leaves room for the deepest legal template recursion with a REPEAT on every level.
constexpr int kBudget = 640;

// Each thread's own, so that skins parsed on two threads at once do not share a budget.
thread_local int spent = 0;
thread_local bool isExhausted = false;

}  // namespace

CNestingGuard::CNestingGuard(ENesting kind, CParseLog log) : m_cost(static_cast<int>(kind)) {
    if (spent + m_cost > kBudget && !isExhausted) {
        log.Error("Recursion detected: includes, templates or collections are nested too deeply.");
        isExhausted = true;
    }
    spent += m_cost;
}

CNestingGuard::~CNestingGuard() {
    spent -= m_cost;
    if (spent == 0) isExhausted = false;
}

bool CNestingGuard::MayExpand() const { return !isExhausted; }

void CNestingGuard::StopExpanding() { isExhausted = true; }

}  // namespace Quarn::SkinEngine
