/*
 * Finds the siblings above a child that overlap a rectangle, without walking all the children. An
 * entry keeps the child's last reported place and an order number that grows with each add or
 * raise, and is listed in up to four cells of one grid. The cells point at the entry and the entry
 * records its slot in each, so a place may change its cells only after the entry is unlisted from
 * the old ones.
 */
#include "Quarn/GUI/LightWidgets/ChildPlaces.h"

#include <algorithm>
#include <utility>

#include "Quarn/GUI/LightWidgets/ILightWidget.h"

namespace Quarn::GUI {
namespace {

std::int64_t GetSide(int grid) { return std::int64_t{CChildPlaces::kCellSide} << grid; }

// Rounds down rather than toward zero, so that cells left of the origin are as wide as the rest:
// with side 64, -1 and -64 give cell -1, and -65 gives -2.
std::int64_t GetCell(std::int64_t coordinate, std::int64_t side) {
    return coordinate >= 0 ? coordinate / side : -((-coordinate + side - 1) / side);
}

}  // namespace

// A side of 64 gives grid 0, 65 gives grid 1 with cells of 128, and 200 gives grid 2 with cells of
// 256. No child is larger than its cell, so it touches at most two along each axis, which the four
// slots of an entry rely on.
int CChildPlaces::GetGrid(const C2DRectangle& place) {
    const int largest = std::max(place.width, place.height);
    int grid = 0;
    while (GetSide(grid) < largest) ++grid;
    return grid;
}

// The range ends at the last pixel, hence the minus one: x 60 and width 10 end at 69, which gives
// columns 0 to 1 at side 64. The sum is widened first so that it cannot overflow an int.
CChildPlaces::SCellRange CChildPlaces::GetCells(const C2DRectangle& rectangle, int grid) {
    const std::int64_t side = GetSide(grid);
    return {GetCell(rectangle.x, side), GetCell(rectangle.y, side),
            GetCell(std::int64_t{rectangle.x} + rectangle.width - 1, side),
            GetCell(std::int64_t{rectangle.y} + rectangle.height - 1, side)};
}

void CChildPlaces::Add(const ILightWidget& child) {
    const auto [added, isNew] = m_entries.try_emplace(&child);
    if (!isNew) return;
    SEntry& entry = added->second;
    entry.child = &child;
    entry.order = ++m_nextOrder;
    entry.place = {child.GetPosition(), child.GetSize()};
    Index(entry);
}

void CChildPlaces::Remove(const ILightWidget& child) {
    const auto found = m_entries.find(&child);
    if (found == m_entries.end()) return;
    // While the entry still exists, since the cells hold pointers to it.
    Unindex(found->second);
    m_entries.erase(found);
}

void CChildPlaces::Clear() {
    m_entries.clear();
    m_grids.clear();
}

// Cells are not sorted by order, so a new number is enough and nothing is relisted.
void CChildPlaces::Raise(const ILightWidget& child) {
    if (const auto found = m_entries.find(&child); found != m_entries.end()) found->second.order = ++m_nextOrder;
}

void CChildPlaces::Update(const ILightWidget& child) {
    const auto found = m_entries.find(&child);
    if (found == m_entries.end()) return;
    SEntry& entry = found->second;
    const C2DRectangle place(child.GetPosition(), child.GetSize());
    if (place == entry.place) return;
    // A small move stays in the same cells.
    if (!place.IsEmpty() && GetGrid(place) == entry.grid) {
        const SCellRange cells = GetCells(place, entry.grid);
        if (cells.left == entry.cells.left && cells.top == entry.cells.top && cells.right == entry.cells.right &&
            cells.bottom == entry.cells.bottom) {
            entry.place = place;
            return;
        }
    }
    Unindex(entry);
    entry.place = place;
    Index(entry);
}

void CChildPlaces::Index(SEntry& entry) {
    // An empty place gets no grid, and Unindex skips such an entry.
    entry.grid = entry.place.IsEmpty() ? -1 : GetGrid(entry.place);
    if (entry.grid < 0) return;
    if (m_grids.size() <= static_cast<std::size_t>(entry.grid)) m_grids.resize(entry.grid + 1);
    Cells& cells = m_grids[entry.grid];
    entry.cells = GetCells(entry.place, entry.grid);
    int corner = 0;
    for (std::int64_t row = entry.cells.top; row <= entry.cells.bottom; ++row) {
        for (std::int64_t column = entry.cells.left; column <= entry.cells.right; ++column, ++corner) {
            std::vector<SListed>& listed = cells[GetKey(column, row)];
            entry.slots[corner] = static_cast<std::uint32_t>(listed.size());
            listed.push_back({&entry, corner});
        }
    }
}

void CChildPlaces::Unindex(const SEntry& entry) {
    if (entry.grid < 0) return;
    Cells& cells = m_grids[entry.grid];
    int corner = 0;
    for (std::int64_t row = entry.cells.top; row <= entry.cells.bottom; ++row) {
        for (std::int64_t column = entry.cells.left; column <= entry.cells.right; ++column, ++corner) {
            const auto cell = cells.find(GetKey(column, row));
            std::vector<SListed>& listed = cell->second;
            const std::uint32_t slot = entry.slots[corner];
            const SListed moved = listed.back();
            // The last listing fills the gap, so nothing else shifts, and its entry is told the
            // new slot. If the entry is itself the last one, this writes its own values back.
            listed[slot] = moved;
            moved.entry->slots[moved.corner] = slot;
            listed.pop_back();
            // VisitAbove weighs its two ways of searching by the number of cells, so empty ones
            // must not stay.
            if (listed.empty()) cells.erase(cell);
        }
    }
}

void CChildPlaces::VisitAbove(const ILightWidget& child, const C2DRectangle& rectangle,
                              const std::function<bool(const ILightWidget&)>& visit) const {
    const auto listed = m_entries.find(&child);
    if (listed == m_entries.end() || rectangle.IsEmpty()) return;
    const std::uint64_t order = listed->second.order;

    std::vector<std::pair<std::uint64_t, const ILightWidget*>> above;
    for (int grid = 0; grid < static_cast<int>(m_grids.size()); ++grid) {
        const Cells& cells = m_grids[grid];
        if (cells.empty()) continue;
        const std::int64_t side = GetSide(grid);
        const auto read = [&](std::int64_t column, std::int64_t row, const std::vector<SListed>& places) {
            for (const SListed& place : places) {
                ++m_reads;
                const SEntry& entry = *place.entry;
                if (entry.order <= order) continue;
                // A place at x 60, 10 wide, is listed in columns 0 and 1. With a rectangle that
                // starts at 0, the shared part starts at 60, so column 0 reports the child and
                // column 1 does not.
                const C2DRectangle common = IntersectRectangles(entry.place, rectangle);
                // A place over several cells is taken from the one that holds the corner of what the two share.
                if (common.IsEmpty() || GetCell(common.x, side) != column || GetCell(common.y, side) != row) continue;
                above.emplace_back(entry.order, entry.child);
            }
        };
        const SCellRange range = GetCells(rectangle, grid);
        // A rectangle over many cells of few children is quicker checked against each cell that holds one.
        if (range.Count() > static_cast<std::int64_t>(cells.size())) {
            for (const auto& [key, places] : cells) {
                ++m_reads;
                // Undoes GetKey: the low half is sign-extended to the row, so 0xFFFFFFFF reads as
                // -1, and clearing that half leaves the column in the upper one.
                const std::int64_t row = static_cast<std::int32_t>(key & 0xFFFFFFFF);
                const std::int64_t column = (key ^ (row & 0xFFFFFFFF)) >> 32;
                if (range.Contains(column, row)) read(column, row, places);
            }
        } else {
            for (std::int64_t row = range.top; row <= range.bottom; ++row) {
                for (std::int64_t column = range.left; column <= range.right; ++column) {
                    ++m_reads;
                    if (const auto cell = cells.find(GetKey(column, row)); cell != cells.end()) {
                        read(column, row, cell->second);
                    }
                }
            }
        }
    }

    // Most searches stop at the first child above, which covers the rest: a heap gives it without sorting them all.
    const auto later = [](const auto& a, const auto& b) { return a.first > b.first; };
    std::ranges::make_heap(above, later);
    while (!above.empty()) {
        std::ranges::pop_heap(above, later);
        const ILightWidget* next = above.back().second;
        above.pop_back();
        if (!visit(*next)) return;
    }
}

}  // namespace Quarn::GUI
