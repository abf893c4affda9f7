#include "Quarn/Graphics/DrawSurface.h"

#include "Quarn/Graphics/Surfaces/BitmapSurface.h"

namespace Quarn::Graphics {

std::unique_ptr<IAdaptedDrawSurface> CreateDrawSurface(HDC dc) {
    if (!dc) return nullptr;
    if (auto surface = CreateBitmapDrawSurface(dc)) return surface;
    return std::make_unique<CDrawSurface>(dc);
}

std::unique_ptr<IAdaptedDrawSurface> CreateBitmapDrawSurface(HDC dc, HBITMAP previousBitmap) {
    using Surface = std::unique_ptr<IAdaptedDrawSurface>;
    const auto bitmap = static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP));
    const BITMAP header = ReadBitmapHeader(bitmap);
    if (!header.bmBits) return nullptr;
    return WithPixelFormat(
        header.bmBitsPixel,
        [&]<class Iterator>(Iterator) { return std::make_unique<TDIBSurface<Iterator>>(dc, bitmap, previousBitmap); },
        [&]() -> Surface { return std::make_unique<CBitmapSurface>(dc, bitmap, previousBitmap); });
}

C2DSize MeasureText(const char* text, const CTextFormat& format, int width, const IFont* font) {
    CDIBBitmap bitmap(32, {2, 2});
    const auto surface = bitmap.CreateDrawSurface();
    if (!surface) return {};

    const CScopedSurfaceState state(*surface);
    if (font) surface->SetFont(*font);
    // The system takes a width of 0 literally, and would break after every word.
    CTextFormat layout = format;
    if (width == 0) layout.wordBreak = false;
    return surface->MeasureTextInRect(text, layout, width);
}

}  // namespace Quarn::Graphics
