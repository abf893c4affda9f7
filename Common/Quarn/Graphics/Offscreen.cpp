/*
 * Makes device-dependent bitmaps and hands out surfaces that draw on them. A surface borrows the
 * bitmap by selecting it into a memory context of its own, so the bitmap has to outlive it.
 */
#include "Quarn/Graphics/Offscreen.h"

#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/GdiSurface.h"

namespace Quarn::Graphics {
namespace {

class COffscreenSurface : public CDrawSurface {
public:
    COffscreenSurface(HBITMAP bitmap, const IDrawSurface* reference)
        : CDrawSurface(CreateCompatibleDC(reference ? reference->GetDC() : nullptr)), m_selection(GetDC(), bitmap) {}

private:
    // As a member it is destroyed before the base class, so the selection ends before the base is
    // torn down.
    CScopedSelection m_selection;
};

TGdiObject<HBITMAP> CreateDeviceBitmap(const C2DSize& size, const IDrawSurface* reference) {
    if (size.IsEmpty()) return nullptr;
    const HDC dc = reference ? reference->GetDC() : GetDC(nullptr);
    TGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc, size.width, size.height));
    // The screen's context is only lent and has to be given back, while a reference keeps its own.
    if (!reference) ReleaseDC(nullptr, dc);
    return bitmap;
}

}  // namespace

C2DSize COffscreen::GetSize() const { return GetBitmapSize(GetHandle()); }

std::unique_ptr<IDrawSurface> COffscreen::CreateDrawSurface(const IDrawSurface* reference) {
    return CreateConstDrawSurface(reference);
}

std::unique_ptr<IDrawSurface> COffscreen::CreateConstDrawSurface(const IDrawSurface* reference) const {
    return GetHandle() ? std::make_unique<COffscreenSurface>(GetHandle(), reference) : nullptr;
}

CDDBOffscreen::CDDBOffscreen(const C2DSize& size, const IDrawSurface* reference)
    : COffscreen(CreateDeviceBitmap(size, reference)) {}

}  // namespace Quarn::Graphics
