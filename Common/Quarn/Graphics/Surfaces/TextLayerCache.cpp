/*
 * Remembers the pixels before and after a text was drawn, and copies the result back when the same
 * drawing is about to be repeated. A caller takes Copy of the box, draws, and hands both states to
 * Store; a later Restore with equal text, state and underlying pixels replaces the drawing. The
 * entries and the counter are shared between threads, so they are touched only under m_lock.
 */
#include "Quarn/Graphics/Surfaces/TextLayerCache.h"

#include <algorithm>

namespace Quarn::Graphics {
namespace {

/// The pixels of one row of the box, from the top.
std::span<std::uint32_t> GetRow(const CPixelBox& area, int row) {
    const auto width = static_cast<std::size_t>(area.bitmapSize.width);
    // The box counts rows from the top but the bitmap stores the bottom row first. In a bitmap 10
    // high, row 0 of a box at y = 2 is stored row 10 - 1 - 2 = 7.
    const auto fromBottom = static_cast<std::size_t>(area.bitmapSize.height - 1 - (area.box.y + row));
    return area.pixels.subspan(fromBottom * width + static_cast<std::size_t>(area.box.x),
                               static_cast<std::size_t>(area.box.width));
}

std::size_t CountPixels(const C2DRectangle& box) {
    return static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height);
}

bool IsInside(const CPixelBox& area) {
    return !area.box.IsEmpty() && area.box.x >= 0 && area.box.y >= 0 && area.box.GetRight() <= area.bitmapSize.width &&
           area.box.GetBottom() <= area.bitmapSize.height &&
           area.pixels.size() == CountPixels(C2DRectangle(area.bitmapSize));
}

bool HasPixels(const CPixelBox& area, const std::vector<std::uint32_t>& pixels) {
    // Equal counts also keep the subspans below within the stored pixels.
    if (pixels.size() != CountPixels(area.box)) return false;
    const auto width = static_cast<std::size_t>(area.box.width);
    for (int row = 0; row < area.box.height; ++row) {
        const auto stored = std::span(pixels).subspan(static_cast<std::size_t>(row) * width, width);
        if (!std::ranges::equal(GetRow(area, row), stored)) return false;
    }
    return true;
}

void WritePixels(const CPixelBox& area, const std::vector<std::uint32_t>& pixels) {
    const auto width = static_cast<std::size_t>(area.box.width);
    for (int row = 0; row < area.box.height; ++row) {
        std::ranges::copy(std::span(pixels).subspan(static_cast<std::size_t>(row) * width, width),
                          GetRow(area, row).begin());
    }
}

}  // namespace

CTextLayerCache& CTextLayerCache::GetInstance() {
    static CTextLayerCache instance;
    return instance;
}

bool CTextLayerCache::Admits(std::string_view text, const C2DRectangle& box) {
    // The product is taken in 64 bits because large sides would overflow an int. A box of 256 by
    // 128 is exactly 32768 pixels and still admitted.
    return text.size() <= kMaxTextLength && !box.IsEmpty() &&
           std::int64_t{box.width} * box.height <= std::int64_t{kMaxPixels};
}

std::vector<std::uint32_t> CTextLayerCache::Copy(const CPixelBox& source) {
    std::vector<std::uint32_t> pixels;
    if (!IsInside(source)) return pixels;
    pixels.reserve(CountPixels(source.box));
    for (int row = 0; row < source.box.height; ++row) std::ranges::copy(GetRow(source, row), back_inserter(pixels));
    return pixels;
}

bool CTextLayerCache::Restore(std::string_view text, const CTextLayerState& state, const CPixelBox& target) {
    if (!IsInside(target)) return false;
    const std::scoped_lock lock(m_lock);
    const auto found = std::ranges::find_if(m_entries, [&](const CEntry& entry) {
        // The pixels are compared last, as that is the costliest test and is needed only when text
        // and state agree.
        return entry.text == text && entry.state == state && HasPixels(target, entry.before);
    });
    if (found == m_entries.end()) return false;
    // The copy must come before the rotation, after which the iterator refers to a different
    // entry.
    WritePixels(target, found->after);
    // Moves the match to the front and keeps the order of the rest: with C found, A B C D becomes
    // C A B D.
    std::rotate(m_entries.begin(), found, found + 1);
    ++m_restored;
    return true;
}

void CTextLayerCache::Store(std::string_view text, const CTextLayerState& state, std::vector<std::uint32_t> before,
                            const CPixelBox& after) {
    // Copy returns nothing for a box outside its bitmap, so a failed `before` has the wrong size
    // and is dropped here.
    if (!Admits(text, after.box) || !IsInside(after) || before.size() != CountPixels(after.box)) return;
    // The pixels are copied before the lock is taken, so other threads wait only while the list
    // changes.
    CEntry entry{std::string(text), state, std::move(before), Copy(after)};
    const std::scoped_lock lock(m_lock);
    // The last entry is the one unused for longest, since both Restore and Store put theirs in
    // front.
    if (m_entries.size() == kEntries) m_entries.pop_back();
    m_entries.insert(m_entries.begin(), std::move(entry));
}

void CTextLayerCache::Clear() {
    const std::scoped_lock lock(m_lock);
    // The count of restored texts is kept.
    m_entries.clear();
}

int CTextLayerCache::GetRestoredCount() const {
    const std::scoped_lock lock(m_lock);
    return m_restored;
}

}  // namespace Quarn::Graphics
