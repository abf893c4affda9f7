/*
 * Decodes PNG and BMP files into 32-bit bitmaps with premultiplied alpha, and reads PNG rows in
 * steps from bytes in memory. LoadImageFile picks the loader by extension, and each loader checks
 * the file before decoding it and reports whether the pixels have alpha. CPngRowReader starts
 * decoding in its constructor and then hands out rows strictly from top to bottom, not
 * premultiplied. Both PNG paths share one set of libpng conversions and set a new jump target in
 * each method that calls into the decoder.
 */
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

/// What every reader asks of libpng: rows of 0xAARRGGBB pixels, opaque where the file has no alpha.
void RequestBGRAPixels(png_structp png, png_infop info) {
    // Turns palettes, low gray depths and transparent colours into full channels, so that the
    // later steps meet only 8- or 16-bit samples.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    // Adds a fourth byte only where there is no alpha channel after the expansion. Placed after
    // the colours, and with these in blue, green, red order, it becomes the top byte of a
    // little-endian pixel.
    png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    // Must follow the requests above, since it applies them to the row layout that info describes.
    png_read_update_info(png, info);
}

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
        // libpng gives no info struct without a read struct, so checking m_info covers m_png too.
        return m_file && m_info && IsSoundPngFile(m_file.get()) && TryDecode() ? std::move(m_bitmap) : nullptr;
    }

private:
    bool TryDecode() {
        // An error inside libpng returns here with a nonzero value. The bitmap and rows are
        // members, so the destructor still frees them.
        if (setjmp(png_jmpbuf(m_png)) != 0) return false;
        png_init_io(m_png, m_file.get());
        png_read_info(m_png, m_info);
        RequestBGRA();
        if (!AllocateRows()) return false;
        png_read_image(m_png, m_rows.data());
        return true;
    }

    void RequestBGRA() { RequestBGRAPixels(m_png, m_info); }

    bool AllocateRows() {
        const png_uint_32 width = png_get_image_width(m_png, m_info);
        const png_uint_32 height = png_get_image_height(m_png, m_info);
        // Checked in 64 bits before allocating, so the dimensions in a header cannot ask for more
        // than the limit.
        if (std::int64_t{width} * height > kMaxImagePixels) return false;
        m_bitmap = CreateDIBSectionBitmap({static_cast<int>(width), static_cast<int>(height)}, 32);
        if (!m_bitmap) return false;

        const auto pixels = GetPixels32(m_bitmap.get());
        // The bitmap stores its bottom row first, so the file's first row goes to the end of the
        // memory. With 3 rows of 4 pixels, the row pointers start at pixels 8, 4 and 0.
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

/// libpng leaves a failed read with longjmp, which runs no destructors: what a read acquires lives here.
struct CPngRowReader::CState {
    explicit CState(std::shared_ptr<const std::vector<std::uint8_t>> file)
        : bytes(std::move(file)),
          png(png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr)),
          info(png_create_info_struct(png)) {}
    CState(const CState&) = delete;
    CState& operator=(const CState&) = delete;
    ~CState() { png_destroy_read_struct(&png, &info, nullptr); }

    static void Read(png_structp png, png_bytep data, png_size_t length) {
        auto* state = static_cast<CState*>(png_get_io_ptr(png));
        // The position grows only by lengths that passed this check, so the subtraction cannot
        // wrap. png_error does not return: it jumps to the setjmp of the running Try method, and
        // nothing is copied.
        if (length > state->bytes->size() - state->at) png_error(png, "the file ends early");
        std::memcpy(data, state->bytes->data() + state->at, length);
        state->at += length;
    }

    bool TryStart() {
        if (setjmp(png_jmpbuf(png)) != 0) return false;
        png_set_read_fn(png, this, Read);
        png_read_info(png, info);
        // An interlaced file spreads its rows over several passes, so finished rows could not be
        // handed out one after another.
        if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) return false;
        // Must be asked before RequestBGRAPixels, which changes info to describe the converted
        // rows. A transparent colour or palette alpha counts as well as a real alpha channel.
        hasAlphaChannel =
            (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
        RequestBGRAPixels(png, info);
        const png_uint_32 width = png_get_image_width(png, info);
        const png_uint_32 height = png_get_image_height(png, info);
        if (std::int64_t{width} * height > kMaxImagePixels) return false;
        size = {static_cast<int>(width), static_cast<int>(height)};
        return true;
    }

    bool TryReadRows(std::uint32_t* const* rows, int count) {
        // The jump target is set again for each call, because the one from TryStart ended when
        // that function returned.
        if (setjmp(png_jmpbuf(png)) != 0) return false;
        for (int row = 0; row < count; ++row) png_read_row(png, reinterpret_cast<png_bytep>(rows[row]), nullptr);
        return true;
    }

    std::shared_ptr<const std::vector<std::uint8_t>> bytes;
    std::size_t at = 0;
    png_structp png;
    png_infop info;
    C2DSize size;
    bool hasAlphaChannel = false;
    bool isReady = false;
    int nextRow = 0;
};

CPngRowReader::CPngRowReader(std::shared_ptr<const std::vector<std::uint8_t>> bytes)
    : m_state(std::make_unique<CState>(std::move(bytes))) {
    m_state->isReady = m_state->png && m_state->info && m_state->TryStart();
}

CPngRowReader::~CPngRowReader() = default;

bool CPngRowReader::IsReady() const { return m_state->isReady; }

C2DSize CPngRowReader::GetSize() const { return m_state->size; }

bool CPngRowReader::HasAlphaChannel() const { return m_state->hasAlphaChannel; }

int CPngRowReader::GetNextRow() const { return m_state->nextRow; }

bool CPngRowReader::ReadRows(std::uint32_t* const* rows, int count) {
    // A refused count leaves the reader usable: with 100 rows and the next at 96, asking for 5
    // fails, and asking for 4 still works.
    if (!m_state->isReady || count < 0 || count > m_state->size.height - m_state->nextRow) return false;
    // One failed read ends the reader, and later calls stop at the check above.
    m_state->isReady = m_state->TryReadRows(rows, count);
    m_state->nextRow += count;
    return m_state->isReady;
}

TGdiObject<HBITMAP> LoadImageFile(const char* path, bool& hasAlpha) {
    const char* extension = path ? std::strrchr(path, '.') : nullptr;
    // Only the last dot counts, and case does not: "a.PNG" is a PNG, "a.png.bmp" is not. A null
    // path goes to LoadBitmapFile, which returns null for it.
    const bool isPng = extension && lstrcmpiA(extension, ".png") == 0;
    return isPng ? LoadPNGFile(path, hasAlpha) : LoadBitmapFile(path, hasAlpha);
}

TGdiObject<HBITMAP> LoadPNGFile(const char* path, bool& hasAlpha) {
    auto bitmap = path ? CPngReader(path).Read() : nullptr;
    PremultiplyAlpha(bitmap.get());
    // Premultiplying changes the colours but not the alpha, so the scan may follow it. A file
    // whose alpha channel is opaque throughout reports no alpha.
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
    // Other depths carry no alpha here, so they are converted and reported as opaque.
    if (ReadBitmapHeader(bitmap.get()).bmBitsPixel != 32) {
        hasAlpha = false;
        return ConvertTo32BitDIB(std::move(bitmap));
    }
    // Many tools write 32 bits a pixel with the fourth byte 0 everywhere, for pictures that have no alpha at all.
    hasAlpha = std::ranges::any_of(GetPixels32(bitmap.get()),
                                   [](std::uint32_t pixel) { return CDIB32BGRIterator::GetAlpha(pixel) != 0; });
    // A single nonzero fourth byte makes the whole channel count as alpha. Otherwise the zeros
    // must be replaced, or blending would show nothing of the picture.
    if (hasAlpha) {
        PremultiplyAlpha(bitmap.get());
    } else {
        MakeOpaque(bitmap.get());
    }
    return bitmap;
}

}  // namespace Quarn::Graphics
