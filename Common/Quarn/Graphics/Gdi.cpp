#include "Quarn/Graphics/Gdi.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

#include "Quarn/Graphics/GdiObject.h"

namespace Quarn::Graphics {
namespace {

/// Whether the first row in memory is the top one. The header keeps the sign of its height on some systems and not on
/// others, but the system's own copy of the bits always begins at the top.
std::optional<bool> IsTopRowFirst(HBITMAP bitmap, const BITMAP& header) {
    if (header.bmHeight < 2) return false;
    auto* const first = static_cast<std::uint32_t*>(header.bmBits);
    const std::uint32_t* const last = first + (header.bmHeight - 1) * (header.bmWidthBytes / 4);
    const std::uint32_t saved = *first;
    // Where the two rows begin alike, the first is told apart for a moment.
    if (*first == *last) *first = ~*last;
    std::uint32_t top = 0;
    const bool read = GetBitmapBits(bitmap, sizeof top, &top) == sizeof top;
    const bool topRowFirst = top == *first;
    *first = saved;
    if (!read) return std::nullopt;
    return topRowFirst;
}

}  // namespace

void CGdiObjectDeleter::operator()(void* handle) const { DeleteObject(handle); }

BITMAP ReadBitmapHeader(HBITMAP bitmap) {
    GdiFlush();
    BITMAP header{};
    return bitmap && GetObjectA(bitmap, sizeof header, &header) != 0 ? header : BITMAP{};
}

DIBSECTION ReadDIBSection(HBITMAP bitmap) {
    GdiFlush();
    DIBSECTION section{};
    if (!bitmap || GetObjectA(bitmap, sizeof section, &section) != sizeof section || !section.dsBm.bmBits) return {};
    if (section.dsBm.bmBitsPixel != 32) return section;
    const auto topRowFirst = IsTopRowFirst(bitmap, section.dsBm);
    if (!topRowFirst) return {};
    const LONG height = std::abs(section.dsBmih.biHeight);
    section.dsBmih.biHeight = *topRowFirst ? -height : height;
    return section;
}

std::optional<C2DPoint> GetPlainDeviceOffset(HDC dc) {
    if (GetGraphicsMode(dc) != GM_COMPATIBLE || GetMapMode(dc) != MM_TEXT || GetLayout(dc) != 0) return std::nullopt;
    POINT viewport{};
    POINT window{};
    if (!GetViewportOrgEx(dc, &viewport) || !GetWindowOrgEx(dc, &window)) return std::nullopt;
    return C2DPoint{viewport.x - window.x, viewport.y - window.y};
}

C2DSize GetBitmapSize(HBITMAP bitmap) {
    const BITMAP header = ReadBitmapHeader(bitmap);
    return {header.bmWidth, header.bmHeight};
}

}  // namespace Quarn::Graphics
