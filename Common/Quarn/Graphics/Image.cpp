/*
 * Reads size and colour depth from the bitmap handle at each call, and clones from the resource
 * held.
 */
#include "Quarn/Graphics/Image.h"

#include "Quarn/Graphics/Gdi.h"

namespace Quarn::Graphics {

C2DSize CImage::GetSize() const { return GetBitmapSize(GetHandle()); }

int CImage::GetBitsPerPixel() const { return ReadBitmapHeader(GetHandle()).bmBitsPixel; }

std::unique_ptr<ISharedImage> CSharedImage::Clone() const { return std::make_unique<CSharedImage>(GetResource()); }

}  // namespace Quarn::Graphics
