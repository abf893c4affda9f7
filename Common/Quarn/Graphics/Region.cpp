/*
 * Keeps an area as a GDI region and answers questions about it through region calls. Emptiness is
 * judged by the bounding box, and results are built in temporary regions, so that queries leave
 * the region itself unchanged.
 */
#include "Quarn/Graphics/Region.h"

#include "Quarn/Graphics/Gdi.h"

namespace Quarn::Graphics {
namespace {

C2DRectangle GetRegionBounds(HRGN region) {
    RECT box{};
    // A handle that cannot be read gives the same zeros as an empty region.
    return GetRgnBox(region, &box) == ERROR ? C2DRectangle{} : FromRECT(box);
}

// GDI would swap the edges of a negative size, which covers nothing for us.
HRGN CreateRegion(const C2DRectangle& rectangle) {
    const RECT edges = rectangle.IsEmpty() ? RECT{} : ToRECT(rectangle);
    return CreateRectRgnIndirect(&edges);
}

}  // namespace

CSimple2DRegion::CSimple2DRegion(const C2DRectangle& rectangle) : m_handle(CreateRegion(rectangle)) {}

C2DRectangle CSimple2DRegion::GetBoundingRect() const { return GetRegionBounds(GetHandle()); }

bool CSimple2DRegion::IsEmpty() const { return IsRegionEmpty(GetHandle()); }

std::unique_ptr<ISimple2DRegion> CSimple2DRegion::Clone() const {
    // CombineRgn writes into a region that must already exist, hence the empty one to start with.
    auto copy = std::make_unique<CSimple2DRegion>();
    CombineRgn(copy->GetHandle(), GetHandle(), nullptr, RGN_COPY);
    return copy;
}

void CSimple2DRegion::IntersectRect(const C2DRectangle& rectangle) {
    CombineRgn(GetHandle(), CSimple2DRegion(rectangle).GetHandle(), GetHandle(), RGN_AND);
}

void CSimple2DRegion::Offset(const C2DPoint& offset) { OffsetRgn(GetHandle(), offset.x, offset.y); }

C2DRectangle CSimple2DRegion::GetIntersectionBounds(const C2DRectangle& rectangle) const {
    const CSimple2DRegion common(rectangle);
    // The constant object keeps its handle, but the area behind it shrinks to the common part.
    CombineRgn(common.GetHandle(), common.GetHandle(), GetHandle(), RGN_AND);
    return common.GetBoundingRect();
}

bool IsRegionEmpty(HRGN region) { return GetRegionBounds(region).IsEmpty(); }

std::vector<C2DRectangle> GetRegionRectangles(HRGN region) {
    // Without a buffer the call returns the bytes needed.
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER)) return {};
    // DWORD elements keep the header aligned; 50 bytes would round up to 13 elements.
    std::vector<DWORD> buffer((size + sizeof(DWORD) - 1) / sizeof(DWORD));
    auto* const data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) != size) return {};
    const auto* const rectangles = reinterpret_cast<const RECT*>(data->Buffer);
    std::vector<C2DRectangle> pieces;
    for (DWORD i = 0; i < data->rdh.nCount; ++i) pieces.push_back(FromRECT(rectangles[i]));
    return pieces;
}

}  // namespace Quarn::Graphics
