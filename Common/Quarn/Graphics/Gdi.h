#pragma once

#include <cstdint>
#include <memory>
#include <optional>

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

/// All zeros when the bitmap cannot be read. Completes GDI's pending drawing, so that the bits may be touched.
BITMAP ReadBitmapHeader(HBITMAP bitmap);

/// All zeros unless the bitmap is a DIB section. Completes GDI's pending drawing, as `ReadBitmapHeader` does. At 32
/// bits, the height in `dsBmih` is negative exactly when the top row comes first in memory; finding that out may change
/// the first pixel for a moment. [the thread that draws into the bitmap]
DIBSECTION ReadDIBSection(HBITMAP bitmap);

C2DSize GetBitmapSize(HBITMAP bitmap);

/// How far the device's pixels lie from logical coordinates: the viewport's origin less the window's. Nothing when the
/// device context scales, turns or mirrors.
std::optional<C2DPoint> GetPlainDeviceOffset(HDC dc);

/// The bytes in one row of a DIB, padding included.
constexpr std::int64_t GetRowStride(int width, int bitsPerPixel) {
    return (std::int64_t{width} * bitsPerPixel + 31) / 32 * 4;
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

/// A memory device context with a bitmap selected, to blit from or to.
class CMemoryDC {
public:
    /// Compatible with `reference`, or with the screen for null.
    CMemoryDC(HDC reference, HBITMAP bitmap) : m_dc(CreateCompatibleDC(reference)), m_selection(m_dc.get(), bitmap) {}

    HDC Get() const { return m_dc.get(); }

private:
    struct CDeleter {
        void operator()(HDC dc) const { DeleteDC(dc); }
    };

    std::unique_ptr<HDC__, CDeleter> m_dc;
    CScopedSelection m_selection;
};

}  // namespace Quarn::Graphics
