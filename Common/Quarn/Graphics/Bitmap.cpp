#include "Quarn/Graphics/Bitmap.h"

#include <climits>
#include <cstring>

#include "Quarn/Graphics/Surfaces/PixelFormats.h"

namespace Quarn::Graphics {
namespace {

template <class Pixels>
class TPixelAccess : public IRGBPixelAccess {
public:
    explicit TPixelAccess(const Pixels& pixels) : m_pixels(pixels) {}

    CRGBColor GetPixel(const C2DPoint& point) const override {
        return Pixels::ToColor(m_pixels.Read(point.x, point.y));
    }
    void SetPixel(const C2DPoint& point, const CRGBColor& color) override {
        m_pixels.Write(point.x, point.y, Pixels::FromColor(color));
    }

private:
    Pixels m_pixels;
};

template <class Iterator>
using TDIBPixelAccess = TPixelAccess<TDIBPixels<Iterator>>;
using CPixelAccess = TPixelAccess<CDCPixels>;

/// For the depths that pack several pixels into a byte.
class CSysBitmapPixelAccess : public CPixelAccess {
public:
    explicit CSysBitmapPixelAccess(std::unique_ptr<IDrawSurface> surface)
        : CPixelAccess(CDCPixels(surface->GetDC())), m_surface(std::move(surface)) {}

private:
    std::unique_ptr<IDrawSurface> m_surface;
};

std::unique_ptr<IRGBPixelAccess> CreatePixelAccess(const IBitmap& bitmap) {
    const BITMAP header = ReadBitmapHeader(bitmap.GetHandle());
    if (!header.bmBits) return nullptr;
    return WithPixelFormat(
        header.bmBitsPixel,
        [&]<class Iterator>(Iterator) {
            return std::make_unique<TDIBPixelAccess<Iterator>>(TDIBPixels<Iterator>(header));
        },
        [&]() -> std::unique_ptr<IRGBPixelAccess> {
            auto surface = bitmap.CreateConstDrawSurface();
            return surface ? std::make_unique<CSysBitmapPixelAccess>(std::move(surface)) : nullptr;
        });
}

}  // namespace

C2DSize CBitmap::GetSize() const { return GetBitmapSize(GetHandle()); }

int CBitmap::GetBitsPerPixel() const { return ReadBitmapHeader(GetHandle()).bmBitsPixel; }

void* CBitmap::GetBits() { return ReadBitmapHeader(GetHandle()).bmBits; }

const void* CBitmap::GetConstBits() const { return ReadBitmapHeader(GetHandle()).bmBits; }

std::unique_ptr<IDrawSurface> CBitmap::CreateDrawSurface(const IDrawSurface* reference) {
    return CreateConstDrawSurface(reference);
}

std::unique_ptr<IDrawSurface> CBitmap::CreateConstDrawSurface(const IDrawSurface* reference) const {
    const HDC dc = CreateCompatibleDC(reference ? reference->GetDC() : nullptr);
    auto surface = CreateBitmapDrawSurface(dc, static_cast<HBITMAP>(SelectObject(dc, GetHandle())));
    if (!surface) DeleteDC(dc);
    return surface;
}

void CBitmap::Clear() {
    const BITMAP header = ReadBitmapHeader(GetHandle());
    if (!header.bmBits || header.bmBitsPixel < 8) return;
    const std::int64_t bytes = GetRowStride(header.bmWidth, header.bmBitsPixel) * header.bmHeight;
    std::memset(header.bmBits, 0, static_cast<std::size_t>(bytes));
}

std::unique_ptr<ISharedImage> CBitmap::CreateSharedImage() const { return std::make_unique<CSharedImage>(m_resource); }

std::unique_ptr<const IRGBPixelAccess> CBitmap::CreateConstDIBPixelAccess() const { return CreatePixelAccess(*this); }

std::unique_ptr<IRGBPixelAccess> CBitmap::CreateDIBPixelAccess() { return CreatePixelAccess(*this); }

std::unique_ptr<ISharedBitmap> CSharedBitmap::Clone() const { return std::make_unique<CSharedBitmap>(m_resource); }

CDIBBitmap::CDIBBitmap(int bitsPerPixel, const C2DSize& size)
    : CSharedBitmap(CreateDIBSectionBitmap(size, bitsPerPixel)), m_bitsPerPixel(bitsPerPixel) {}

void CDIBBitmap::Resize(const C2DSize& size) {
    if (size == GetSize()) return;
    m_bitsPerPixel = GetBitsPerPixel();
    Attach(CreateDIBSectionBitmap(size, m_bitsPerPixel));
}

int CDIBBitmap::GetBitsPerPixel() const { return GetHandle() ? CBitmap::GetBitsPerPixel() : m_bitsPerPixel; }

TGdiObject<HBITMAP> CreateDIBSectionBitmap(const C2DSize& size, int bitsPerPixel) {
    if (size.IsEmpty() || GetRowStride(size.width, bitsPerPixel) > INT_MAX / size.height) return nullptr;

    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = size.width;
    info.header.biHeight = size.height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    if (bitsPerPixel == 1 || bitsPerPixel == 8) {
        const int white = (1 << bitsPerPixel) - 1;
        for (int i = 0; i <= white; ++i) {
            const auto grey = static_cast<BYTE>(i * 255 / white);
            info.colors[i] = {grey, grey, grey, 0};
        }
    }

    void* bits = nullptr;
    return TGdiObject<HBITMAP>(
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS, &bits, nullptr, 0));
}

}  // namespace Quarn::Graphics
