#include "Quarn/Graphics/ImageFile.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/ImageFileCheck.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"

namespace Quarn::Graphics {
namespace {

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// libpng leaves a failed read with longjmp, which runs no destructors: whatever the read acquires is a member.
class CPngReader {
public:
    explicit CPngReader(const char* path)
        : m_file(std::fopen(path, "rb")),
          m_png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
          m_info(png_create_info_struct(m_png)) {}
    CPngReader(const CPngReader&) = delete;
    CPngReader& operator=(const CPngReader&) = delete;
    ~CPngReader() { png_destroy_read_struct(&m_png, &m_info, nullptr); }

    /// The pixels as the file has them, not premultiplied; null on any failure.
    TGdiObject<HBITMAP> Read() {
        return m_file && m_info && IsSoundPngFile(m_file.get()) && TryDecode() ? std::move(m_bitmap) : nullptr;
    }

private:
    bool TryDecode() {
        if (setjmp(png_jmpbuf(m_png)) != 0) return false;
        png_init_io(m_png, m_file.get());
        png_read_info(m_png, m_info);
        RequestBGRA();
        if (!AllocateRows()) return false;
        png_read_image(m_png, m_rows.data());
        return true;
    }

    void RequestBGRA() {
        png_set_expand(m_png);
        png_set_strip_16(m_png);
        png_set_gray_to_rgb(m_png);
        png_set_filler(m_png, kOpaque, PNG_FILLER_AFTER);
        png_set_bgr(m_png);
        png_set_interlace_handling(m_png);
        png_read_update_info(m_png, m_info);
    }

    bool AllocateRows() {
        const png_uint_32 width = png_get_image_width(m_png, m_info);
        const png_uint_32 height = png_get_image_height(m_png, m_info);
        if (std::int64_t{width} * height > kMaxImagePixels) return false;
        m_bitmap = CreateDIBSectionBitmap({static_cast<int>(width), static_cast<int>(height)}, 32);
        if (!m_bitmap) return false;

        const auto pixels = GetPixels32(m_bitmap.get());
        for (std::size_t row = height; row-- > 0;) m_rows.push_back(reinterpret_cast<png_bytep>(&pixels[row * width]));
        return true;
    }

    std::unique_ptr<std::FILE, CFileCloser> m_file;
    png_structp m_png;
    png_infop m_info;
    TGdiObject<HBITMAP> m_bitmap;
    std::vector<png_bytep> m_rows;
};

}  // namespace

TGdiObject<HBITMAP> LoadImageFile(const char* path, bool& hasAlpha) {
    const char* extension = path ? std::strrchr(path, '.') : nullptr;
    const bool isPng = extension && lstrcmpiA(extension, ".png") == 0;
    return isPng ? LoadPNGFile(path, hasAlpha) : LoadBitmapFile(path, hasAlpha);
}

TGdiObject<HBITMAP> LoadPNGFile(const char* path, bool& hasAlpha) {
    auto bitmap = path ? CPngReader(path).Read() : nullptr;
    PremultiplyAlpha(bitmap.get());
    hasAlpha = std::ranges::any_of(GetPixels32(bitmap.get()),
                                   [](std::uint32_t pixel) { return CDIB32BGRIterator::GetAlpha(pixel) < kOpaque; });
    return bitmap;
}

TGdiObject<HBITMAP> LoadBitmapFile(const char* path, bool& hasAlpha) {
    if (!path || *path == '\0') return nullptr;
    if (!IsSoundBitmapFile(path)) {
        hasAlpha = false;
        return nullptr;
    }
    TGdiObject<HBITMAP> bitmap(static_cast<HBITMAP>(
        LoadImageA(nullptr, path, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION | LR_DEFAULTSIZE | LR_LOADFROMFILE)));
    if (ReadBitmapHeader(bitmap.get()).bmBitsPixel != 32) {
        hasAlpha = false;
        return ConvertTo32BitDIB(std::move(bitmap));
    }
    // Many tools write 32 bits a pixel with the fourth byte 0 everywhere, for pictures that have no alpha at all.
    hasAlpha = std::ranges::any_of(GetPixels32(bitmap.get()),
                                   [](std::uint32_t pixel) { return CDIB32BGRIterator::GetAlpha(pixel) != 0; });
    if (hasAlpha) {
        PremultiplyAlpha(bitmap.get());
    } else {
        MakeOpaque(bitmap.get());
    }
    return bitmap;
}

}  // namespace Quarn::Graphics
