#include "Quarn/Graphics/Gdi.h"

#include "Quarn/Graphics/GdiObject.h"

namespace Quarn::Graphics {

void CGdiObjectDeleter::operator()(void* handle) const { DeleteObject(handle); }

BITMAP ReadBitmapHeader(HBITMAP bitmap) {
    GdiFlush();
    BITMAP header{};
    return bitmap && GetObjectA(bitmap, sizeof header, &header) != 0 ? header : BITMAP{};
}

C2DSize GetBitmapSize(HBITMAP bitmap) {
    const BITMAP header = ReadBitmapHeader(bitmap);
    return {header.bmWidth, header.bmHeight};
}

}  // namespace Quarn::Graphics
