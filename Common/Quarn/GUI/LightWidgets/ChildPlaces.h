#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Quarn/GUI/Types.h"

namespace Quarn::GUI {

class ILightWidget;

/// Where a widget's children lie and which lies above which, so that finding the children above one of them that
/// overlap a rectangle costs what lies near the rectangle, not what the parent holds. [GUI thread of the host's window]
///
/// Its key is the child. A child's place is what it last reported (`Update`): its position and its picture's size. It
/// goes stale when the child moves or its picture changes size, and the child reports again at each of those and at
/// each of its invalidations. The order goes stale when the parent's list changes, which reports each change. A stale
/// place can only leave a child out that lies over the rectangle now, which then is not cut from what is repainted:
/// more is painted, never less.
class CChildPlaces {
public:
    /// Puts the child on top of the others.
    void Add(const ILightWidget& child);
    void Remove(const ILightWidget& child);
    void Clear();
    void Raise(const ILightWidget& child);
    /// Reads the child's place again.
    void Update(const ILightWidget& child);

    /// The children above `child` whose places overlap `rectangle`, from the lowest to the topmost. None for a widget
    /// that is not listed.
    std::vector<const ILightWidget*> FindAbove(const ILightWidget& child, const C2DRectangle& rectangle) const;

    /// A child over more cells than this, as a background is, is kept in a list that every search reads.
    static constexpr int kCellSide = 64;
    static constexpr std::int64_t kMaxCellsOfChild = 64;

private:
    struct SCellRange {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive

        std::int64_t Count() const { return (right - left + 1) * (bottom - top + 1); }
    };
    struct SEntry {
        std::uint64_t order = 0;
        C2DRectangle place;
        bool isIndexed = false;  // in the cells or in the large list
    };

    static SCellRange GetCells(const C2DRectangle& rectangle);
    static std::int64_t GetKey(std::int64_t column, std::int64_t row) { return (column << 32) ^ (row & 0xFFFFFFFF); }
    void Index(const ILightWidget& child, SEntry& entry);
    void Unindex(const ILightWidget& child, const SEntry& entry);

    std::unordered_map<const ILightWidget*, SEntry> m_entries;
    std::unordered_map<std::int64_t, std::vector<const ILightWidget*>> m_cells;
    std::vector<const ILightWidget*> m_large;
    std::uint64_t m_nextOrder = 0;
};

}  // namespace Quarn::GUI
