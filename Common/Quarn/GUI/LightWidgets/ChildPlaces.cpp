#include "Quarn/GUI/LightWidgets/ChildPlaces.h"

#include <algorithm>
#include <utility>

#include "Quarn/GUI/LightWidgets/ILightWidget.h"

namespace Quarn::GUI {
namespace {

std::int64_t GetCell(std::int64_t coordinate) {
    const std::int64_t side = CChildPlaces::kCellSide;
    return coordinate >= 0 ? coordinate / side : -((-coordinate + side - 1) / side);
}

void Erase(std::vector<const ILightWidget*>& list, const ILightWidget* child) {
    if (const auto found = std::ranges::find(list, child); found != list.end()) {
        *found = list.back();
        list.pop_back();
    }
}

}  // namespace

CChildPlaces::SCellRange CChildPlaces::GetCells(const C2DRectangle& rectangle) {
    return {GetCell(rectangle.x), GetCell(rectangle.y), GetCell(std::int64_t{rectangle.x} + rectangle.width - 1),
            GetCell(std::int64_t{rectangle.y} + rectangle.height - 1)};
}

void CChildPlaces::Add(const ILightWidget& child) {
    const auto [added, isNew] = m_entries.try_emplace(&child);
    if (!isNew) return;
    added->second.order = ++m_nextOrder;
    added->second.place = {child.GetPosition(), child.GetSize()};
    Index(child, added->second);
}

void CChildPlaces::Remove(const ILightWidget& child) {
    const auto found = m_entries.find(&child);
    if (found == m_entries.end()) return;
    Unindex(child, found->second);
    m_entries.erase(found);
}

void CChildPlaces::Clear() {
    m_entries.clear();
    m_cells.clear();
    m_large.clear();
}

void CChildPlaces::Raise(const ILightWidget& child) {
    if (const auto found = m_entries.find(&child); found != m_entries.end()) found->second.order = ++m_nextOrder;
}

void CChildPlaces::Update(const ILightWidget& child) {
    const auto found = m_entries.find(&child);
    if (found == m_entries.end()) return;
    const C2DRectangle place(child.GetPosition(), child.GetSize());
    if (place == found->second.place) return;
    Unindex(child, found->second);
    found->second.place = place;
    Index(child, found->second);
}

void CChildPlaces::Index(const ILightWidget& child, SEntry& entry) {
    entry.isIndexed = !entry.place.IsEmpty();
    if (!entry.isIndexed) return;
    const SCellRange cells = GetCells(entry.place);
    if (cells.Count() > kMaxCellsOfChild) return m_large.push_back(&child);
    for (std::int64_t row = cells.top; row <= cells.bottom; ++row) {
        for (std::int64_t column = cells.left; column <= cells.right; ++column) {
            m_cells[GetKey(column, row)].push_back(&child);
        }
    }
}

void CChildPlaces::Unindex(const ILightWidget& child, const SEntry& entry) {
    if (!entry.isIndexed) return;
    const SCellRange cells = GetCells(entry.place);
    if (cells.Count() > kMaxCellsOfChild) return Erase(m_large, &child);
    for (std::int64_t row = cells.top; row <= cells.bottom; ++row) {
        for (std::int64_t column = cells.left; column <= cells.right; ++column) {
            const auto cell = m_cells.find(GetKey(column, row));
            if (cell == m_cells.end()) continue;
            Erase(cell->second, &child);
            if (cell->second.empty()) m_cells.erase(cell);
        }
    }
}

std::vector<const ILightWidget*> CChildPlaces::FindAbove(const ILightWidget& child,
                                                         const C2DRectangle& rectangle) const {
    const auto listed = m_entries.find(&child);
    if (listed == m_entries.end() || rectangle.IsEmpty()) return {};
    const std::uint64_t order = listed->second.order;

    std::vector<std::pair<std::uint64_t, const ILightWidget*>> above;
    const auto consider = [&](const ILightWidget* other, const SEntry& entry) {
        if (entry.order > order && !IntersectRectangles(entry.place, rectangle).IsEmpty()) {
            above.emplace_back(entry.order, other);
        }
    };
    const SCellRange cells = GetCells(rectangle);
    // A rectangle over many cells of few children is quicker checked against each child.
    if (cells.Count() > static_cast<std::int64_t>(m_entries.size())) {
        for (const auto& [other, entry] : m_entries) consider(other, entry);
    } else {
        for (std::int64_t row = cells.top; row <= cells.bottom; ++row) {
            for (std::int64_t column = cells.left; column <= cells.right; ++column) {
                const auto cell = m_cells.find(GetKey(column, row));
                if (cell == m_cells.end()) continue;
                for (const ILightWidget* other : cell->second) consider(other, m_entries.at(other));
            }
        }
        for (const ILightWidget* other : m_large) consider(other, m_entries.at(other));
    }

    std::ranges::sort(above);
    const auto [end, last] = std::ranges::unique(above);
    above.erase(end, last);
    std::vector<const ILightWidget*> children;
    children.reserve(above.size());
    for (const auto& [ignored, other] : above) children.push_back(other);
    return children;
}

}  // namespace Quarn::GUI
