#pragma once

#include <cstdint>
#include <functional>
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
///
/// Places are kept in grids of square cells, one grid for each size of child: a child lies in the grid whose cells
/// are the smallest that are as large as it is, so it is listed in at most four cells, and a search reads in each grid
/// only the cells that the rectangle touches.
class CChildPlaces {
public:
    /// Puts the child on top of the others.
    void Add(const ILightWidget& child);
    void Remove(const ILightWidget& child);
    void Clear();
    void Raise(const ILightWidget& child);
    /// Reads the child's place again.
    void Update(const ILightWidget& child);

    /// Calls `visit` with each child above `child` whose place overlaps `rectangle`, from the lowest to the topmost,
    /// until it answers false. None for a widget that is not listed.
    void VisitAbove(const ILightWidget& child, const C2DRectangle& rectangle,
                    const std::function<bool(const ILightWidget&)>& visit) const;

    /// The side of the finest grid's cells; each coarser grid has cells twice as large.
    static constexpr int kCellSide = 64;

    /// How many cells and listed places the searches have read, for tests that show what a search costs.
    std::uint64_t CountReads() const { return m_reads; }

private:
    struct SCellRange {
        std::int64_t left = 0, top = 0, right = 0, bottom = 0;  // inclusive

        std::int64_t Count() const { return (right - left + 1) * (bottom - top + 1); }
        bool Contains(std::int64_t column, std::int64_t row) const {
            return left <= column && column <= right && top <= row && row <= bottom;
        }
    };
    struct SEntry {
        const ILightWidget* child = nullptr;
        std::uint64_t order = 0;
        C2DRectangle place;
        int grid = -1;           // none while the place is empty
        SCellRange cells;        // of the place, in its grid
        std::uint32_t slots[4];  // its index in each of its cells, left to right and then top to bottom
    };
    struct SListed {
        SEntry* entry;
        int corner;  // which of the entry's cells this is
    };
    using Cells = std::unordered_map<std::int64_t, std::vector<SListed>>;

    static int GetGrid(const C2DRectangle& place);
    static SCellRange GetCells(const C2DRectangle& rectangle, int grid);
    static std::int64_t GetKey(std::int64_t column, std::int64_t row) { return (column << 32) ^ (row & 0xFFFFFFFF); }
    void Index(SEntry& entry);
    void Unindex(const SEntry& entry);

    std::unordered_map<const ILightWidget*, SEntry> m_entries;  // nodes stay put, so the cells point into them
    std::vector<Cells> m_grids;                                 // from the finest cells up
    std::uint64_t m_nextOrder = 0;
    mutable std::uint64_t m_reads = 0;
};

}  // namespace Quarn::GUI
