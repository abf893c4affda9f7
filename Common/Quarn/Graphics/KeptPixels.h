#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

/// What is kept for drawing between paints, together, up to a bound: the offscreens of a window and of its widgets and
/// the stretched copies of its pictures. Whatever would pass the bound is drawn a part at a time instead, without being
/// kept. Each window has one of its own (`CScope`), so that what it shows never depends on what other windows hold;
/// drawing for no window takes from its thread's. [its thread takes; any thread may give back, as a widget may die on
/// another]
class CPixelAllowance {
public:
    /// A window's: three times the pixels of a 4K display (3840 x 2160). It holds the offscreen of a window that fills
    /// such a display, a backdrop stretched over all of it, and as much again for its other stretched, buffered and
    /// translucent pictures, in 99.5 MB at 32 bits a pixel: within 100 MB a window, however many a thread has.
    static constexpr std::int64_t kWindowPixels = std::int64_t{3} * 3840 * 2160;
    /// A thread's, for what is drawn for none of its windows: twice the pixels of a 4K display and some, 64 MiB.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

    explicit CPixelAllowance(std::int64_t maxPixels = kMaxPixels) : m_maxPixels(maxPixels) {}

    /// The calling thread's, made on its first use. Holders keep it alive, so it may outlast its thread.
    static std::shared_ptr<CPixelAllowance> ForThisThread();

    /// Takes `pixels`, or nothing and false when that would pass the bound.
    bool Take(std::int64_t pixels);
    void Give(std::int64_t pixels) { m_taken -= pixels; }
    std::int64_t GetTaken() const { return m_taken; }
    std::int64_t GetMaxPixels() const { return m_maxPixels; }

    /// While it lives, what the calling thread keeps for drawing comes from `allowance`, the painted window's, in place
    /// of the thread's; a null one changes nothing. Scopes nest; the innermost counts. [its thread]
    class CScope {
    public:
        explicit CScope(std::shared_ptr<CPixelAllowance> allowance);
        CScope(const CScope&) = delete;
        CScope& operator=(const CScope&) = delete;
        ~CScope();

        /// The innermost scope's allowance on the calling thread; null outside every scope.
        static const std::shared_ptr<CPixelAllowance>* GetCurrent();

    private:
        std::shared_ptr<CPixelAllowance> m_allowance;
        const std::shared_ptr<CPixelAllowance>* m_outer;
    };

private:
    const std::int64_t m_maxPixels;
    std::atomic<std::int64_t> m_taken = 0;
};

/// A share of an allowance, given back when it is released or dies: of the window being painted when it was kept,
/// else of the calling thread's. A share kept again while another window is painted moves to that one's. [its thread]
class CKeptPixels {
public:
    CKeptPixels() = default;
    CKeptPixels(const CKeptPixels&) = delete;
    CKeptPixels& operator=(const CKeptPixels&) = delete;
    ~CKeptPixels() { Release(); }

    /// Holds a share for a picture of that size in place of the one held. False, holding nothing, when the allowance
    /// has no room for it.
    bool Keep(const C2DSize& size);
    void Release();

private:
    std::shared_ptr<CPixelAllowance> m_allowance;
    std::int64_t m_pixels = 0;
};

}  // namespace Quarn::Graphics
