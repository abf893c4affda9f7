/*
 * Charges the pictures kept for drawing to a shared pixel count. `CKeptPixels::Keep` takes from
 * the allowance of the thread's innermost scope, or from the thread's own outside every scope, and
 * `Release` gives the same amount back to the same allowance. Scopes link through a thread-local
 * pointer, so they must end in reverse order, on the thread that made them.
 */
#include "Quarn/Graphics/KeptPixels.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>

#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {
namespace {

// A plain pointer, which has nothing to destroy at the thread's end.
thread_local const std::shared_ptr<CPixelAllowance>* currentScope = nullptr;

}  // namespace

std::shared_ptr<CPixelAllowance> CPixelAllowance::ForThisThread() {
    // Not a thread-local object: its destructor would run at the thread's end, when the module may be gone.
    static std::mutex lock;
    static std::map<DWORD, std::weak_ptr<CPixelAllowance>> allowances;
    const std::scoped_lock guard(lock);
    std::weak_ptr<CPixelAllowance>& entry = allowances[GetCurrentThreadId()];
    if (std::shared_ptr<CPixelAllowance> allowance = entry.lock()) return allowance;
    // This erases the thread's own expired entry too, which leaves `entry` dangling, hence the
    // second lookup below.
    std::erase_if(allowances, [](const auto& other) { return other.second.expired(); });
    auto allowance = std::make_shared<CPixelAllowance>();
    allowances[GetCurrentThreadId()] = allowance;
    return allowance;
}

bool CPixelAllowance::Take(std::int64_t pixels) {
    // A failed exchange reloads `taken`, so the bound is tested again against the newer count.
    for (std::int64_t taken = m_taken; pixels <= m_maxPixels - taken;) {
        if (m_taken.compare_exchange_weak(taken, taken + pixels)) return true;
    }
    return false;
}

CPixelAllowance::CScope::CScope(std::shared_ptr<CPixelAllowance> allowance)
    : m_allowance(std::move(allowance)), m_outer(currentScope) {
    if (m_allowance) currentScope = &m_allowance;
}

CPixelAllowance::CScope::~CScope() { currentScope = m_outer; }

const std::shared_ptr<CPixelAllowance>* CPixelAllowance::CScope::GetCurrent() { return currentScope; }

bool CKeptPixels::Keep(const C2DSize& size) {
    const std::int64_t pixels = std::int64_t{std::max(size.width, 0)} * std::max(size.height, 0);
    const std::shared_ptr<CPixelAllowance>* const window = CPixelAllowance::CScope::GetCurrent();
    // Outside every scope, a share of the same size stays with whichever allowance it came from.
    if (pixels == m_pixels && m_allowance && (!window || *window == m_allowance)) return true;
    // Giving back first lets a share grow in place: holding 10 of 16, it can still become 12.
    Release();
    if (pixels == 0) return true;
    std::shared_ptr<CPixelAllowance> allowance = window ? *window : CPixelAllowance::ForThisThread();
    if (!allowance->Take(pixels)) return false;
    m_allowance = std::move(allowance);
    m_pixels = pixels;
    return true;
}

void CKeptPixels::Release() {
    if (m_allowance) m_allowance->Give(m_pixels);
    m_allowance.reset();
    m_pixels = 0;
}

}  // namespace Quarn::Graphics
