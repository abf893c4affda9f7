#pragma once

#include <atomic>
#include <cstdint>
#include <memory>

#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

/// What the windows of one thread keep for drawing between paints, together: the windows' offscreens, the widgets'
/// offscreens and the stretched copies of pictures. Whatever would pass the bound is drawn a part at a time instead,
/// without being kept. [its thread takes; any thread may give back, as a widget may die on another]
class CPixelAllowance {
public:
    /// Twice the pixels of a 4K display (3840 x 2160) and some: 64 MiB at 32 bits a pixel. It holds a window that
    /// fills such a display with as much again for the translucent and stretched widgets in it, and keeps what the
    /// windows hold for drawing far within 100 MB.
    static constexpr std::int64_t kMaxPixels = std::int64_t{1} << 24;

    /// The calling thread's, made on its first use. Holders keep it alive, so it may outlast its thread.
    static std::shared_ptr<CPixelAllowance> ForThisThread();

    /// Takes `pixels`, or nothing and false when that would pass the bound.
    bool Take(std::int64_t pixels);
    void Give(std::int64_t pixels) { m_taken -= pixels; }
    std::int64_t GetTaken() const { return m_taken; }

private:
    std::atomic<std::int64_t> m_taken = 0;
};

/// A share of the calling thread's allowance, given back when it is released or dies. [its thread]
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
