#pragma once

#include "Quarn/Graphics/Types.h"
#include "Quarn/System/Win32.h"

// Small helpers for code that talks to GDI itself.

namespace Quarn::Graphics {

constexpr RECT ToRECT(const C2DRectangle& rectangle) {
    return {rectangle.x, rectangle.y, rectangle.GetRight(), rectangle.GetBottom()};
}

constexpr C2DRectangle FromRECT(const RECT& rect) {
    return {rect.left, rect.top, Core::ToCoordinate(std::int64_t{rect.right} - rect.left),
            Core::ToCoordinate(std::int64_t{rect.bottom} - rect.top)};
}

/// Keeps a bitmap, brush, font or pen selected in a device context for as long as it lives.
class CScopedSelection {
public:
    CScopedSelection(HDC dc, HGDIOBJ object) : m_dc(dc), m_previous(SelectObject(dc, object)) {}
    CScopedSelection(const CScopedSelection&) = delete;
    CScopedSelection& operator=(const CScopedSelection&) = delete;
    ~CScopedSelection() {
        if (m_previous) SelectObject(m_dc, m_previous);
    }

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}  // namespace Quarn::Graphics
