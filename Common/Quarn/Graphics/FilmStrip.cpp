/*
 * Shows long PNG film strips without holding them decoded: the file's bytes stay in memory, and
 * bands of rows are decoded as paints need them. `ReadFilmStripFile` decodes the strip once to
 * check it, picks the band height and wraps the source in a `CFilmStripImage`. `DrawParts` then
 * cuts a requested area at band borders and asks the shared `CStripBands` for each piece, which
 * comes from the cache or from a reader that only moves forward. A strip that keeps forcing
 * readers back to its top is switched to one whole bitmap if the byte limits allow it. The
 * whole-bitmap and hit-mask paths use readers of their own and leave the cached bands alone.
 */
#include "Quarn/Graphics/FilmStrip.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/ImageFile.h"
#include "Quarn/Graphics/ImageFileCheck.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {
namespace {

// Counts rows decoded for bands, drawn or merely passed, and for strips that `DrawParts` turns
// whole. The check in `ReadFilmStripFile`, the hit mask and a bitmap made for `GetConstHandle` are
// not counted. Relaxed order is enough, as no other data is published through it.
std::atomic<std::uint64_t> g_decodedRows = 0;
std::atomic<std::uint64_t> g_lastSerial = 0;

struct CFileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

/// The rows of a band of the strip, which the last may not fill.
int GetBandHeight(const SStripSource& strip, int band) {
    // A strip of 1000 rows in bands of 128 has 1000 - 7 * 128 = 104 rows left for band 7.
    return std::min(strip.bandRows, strip.size.height - band * strip.bandRows);
}

/// Pointers to the rows of a bottom-up 32-bit bitmap, the top row first.
std::vector<std::uint32_t*> GetRowsFromTop(HBITMAP bitmap, const C2DSize& size) {
    const auto pixels = GetPixels32(bitmap);
    std::vector<std::uint32_t*> rows(static_cast<std::size_t>(size.height));
    for (int row = 0; row < size.height; ++row) {
        // Row 0 of a picture 3 rows high is the third row in memory, at pixel 2 * width. At 32
        // bits a row needs no padding, so width alone is the stride. The pointers are good only
        // while the bitmap lives.
        rows[row] = &pixels[static_cast<std::size_t>(size.height - 1 - row) * size.width];
    }
    return rows;
}

/// The next band that the reader reaches, decoded into a bitmap of its own and premultiplied, as `LoadPNGFile`
/// premultiplies the whole picture; null when it does not decode.
TGdiObject<HBITMAP> DecodeBand(CPngRowReader& reader, const SStripSource& strip) {
    // The reader must stand at the first row of a band, since its position alone decides which
    // band this is and how high.
    const C2DSize size{strip.size.width, GetBandHeight(strip, reader.GetNextRow() / strip.bandRows)};
    auto bitmap = CreateDIBSectionBitmap(size, 32);
    // The bitmap is tested first, so when it cannot be made the reader has not moved and can still
    // be used.
    if (!bitmap || !reader.ReadRows(GetRowsFromTop(bitmap.get(), size).data(), size.height)) return nullptr;
    g_decodedRows.fetch_add(static_cast<std::uint64_t>(size.height), std::memory_order_relaxed);
    PremultiplyAlpha(bitmap.get());
    return bitmap;
}

}  // namespace

std::uint64_t CountDecodedStripRows() { return g_decodedRows.load(std::memory_order_relaxed); }

int SStripSource::GetKeptBefore() const {
    // Bands of 64 KB give 64. The lower bound of 1 covers a single row that is itself larger than
    // `kKeptBeforeBytes`.
    return static_cast<int>(std::max<std::size_t>(CStripBands::kKeptBeforeBytes / GetBandBytes(), 1));
}

// Constructor and destructor are defined here because the header only declares `CPngRowReader`,
// and destroying the `unique_ptr` members of `m_readers` needs the complete type.
CStripBands::CStripBands() = default;

CStripBands::~CStripBands() = default;

// A reader cannot go back: one whose next row is 1280 serves row 1280 and those below it, but not
// row 1152. Among several that fit, the most recently used is taken, not the nearest. The chosen
// reader always ends up at the front, so the one dropped for space is the least recently used.
CPngRowReader& CStripBands::GetReader(const SStripSource& strip, int row) {
    const auto found = std::ranges::find_if(m_readers, [&](const CReader& reader) {
        return reader.serial == strip.serial && reader.reader->IsReady() && reader.reader->GetNextRow() <= row;
    });
    if (found != m_readers.end()) {
        m_readers.splice(m_readers.begin(), m_readers, found);
    } else {
        m_readers.push_front({strip.serial, std::make_unique<CPngRowReader>(strip.file)});
        if (m_readers.size() > kMaxReaders) m_readers.pop_back();
    }
    return *m_readers.front().reader;
}

// Splicing moves the list node itself, so the iterator stored in `m_index` stays valid and just
// its flag has to change. The byte totals must move with the band, or `Trim` would work from wrong
// sums.
const IImage& CStripBands::Draw(CBands::iterator band, bool wasPassed) {
    if (wasPassed) {
        m_passedBytes -= band->bytes;
        m_drawnBytes += band->bytes;
        m_index[band->key].second = false;
    }
    m_drawn.splice(m_drawn.begin(), wasPassed ? m_passed : m_drawn, band);
    Trim();
    return m_drawn.front().image;
}

// Drops from the back of each list, where the bands longest unused or longest passed are. Has to
// run after anything that adds to either list.
void CStripBands::Trim() {
    const auto drop = [this](CBands& bands, std::size_t& bytes) {
        // The index entry goes first, because its key is read from the band that `pop_back`
        // destroys.
        m_index.erase(bands.back().key);
        bytes -= bands.back().bytes;
        bands.pop_back();
    };
    // The band drawn last stays, however large.
    while (m_drawnBytes > kMaxBytes && m_drawn.size() > 1) drop(m_drawn, m_drawnBytes);
    while (!m_passed.empty() &&
           (m_passedBytes > kMaxPassedBytes || (m_passedBytes > kKeptBeforeBytes && GetHeldBytes() > kMaxHeldBytes))) {
        drop(m_passed, m_passedBytes);
    }
}

// With strips of 8 MB, the eighth brings the whole ones to exactly 64 MB and is still accepted,
// while a ninth is refused, provided the total held allows as much. A refusal changes nothing, so
// the caller may ask again later.
bool CStripBands::TryKeepWhole(const SStripSource& strip, std::size_t bytes) {
    if (m_wholeBytes.load(std::memory_order_relaxed) + bytes > kMaxWholeBytes || GetHeldBytes() + bytes > kMaxHeldBytes)
        return false;
    // Other threads can only lower this count, through `ForgetWhole`, so the limit checked above
    // still holds when the bytes are added.
    m_wholeBytes.fetch_add(bytes, std::memory_order_relaxed);
    const auto drop = [&](CBands& bands, std::size_t& held) {
        for (auto band = bands.begin(); band != bands.end();) {
            if (band->key.first != strip.serial) {
                ++band;
                continue;
            }
            m_index.erase(band->key);
            held -= band->bytes;
            band = bands.erase(band);
        }
    };
    // From here on the strip is drawn from its whole bitmap, so its bands and readers would only
    // take up space.
    drop(m_drawn, m_drawnBytes);
    drop(m_passed, m_passedBytes);
    std::erase_if(m_readers, [&](const CReader& reader) { return reader.serial == strip.serial; });
    return true;
}

// A cached band is returned at once. Otherwise a reader runs down to the band, and what it passes
// is either kept or thrown away. With 64 bands kept, a new reader sent to band 100 discards bands
// 0 to 35, keeps 36 to 99 as passed ones and draws 100.
const IImage* CStripBands::GetBand(const SStripSource& strip, int band, bool* startedAnew) {
    if (startedAnew) *startedAnew = false;
    if (const auto found = m_index.find({strip.serial, band}); found != m_index.end()) {
        return &Draw(found->second.first, found->second.second);
    }
    const int top = band * strip.bandRows;
    if (band < 0 || top >= strip.size.height) return nullptr;

    CPngRowReader& reader = GetReader(strip, top);
    // A reader still at row 0 is a new one. For band 0 that is no detour, so it does not count as
    // starting anew.
    if (startedAnew) *startedAnew = top > 0 && reader.GetNextRow() == 0;
    while (reader.IsReady() && reader.GetNextRow() <= top) {
        const int passed = reader.GetNextRow() / strip.bandRows;
        const CKey key{strip.serial, passed};
        // A band already in the index must not be added twice: its old list node would stay behind
        // with no index entry. The wanted band never takes this branch, as the lookup above did
        // not find it.
        if (passed < band - strip.GetKeptBefore() || m_index.contains(key)) {
            // Decoded only to be passed.
            const C2DSize size{strip.size.width, GetBandHeight(strip, passed)};
            // One buffer is reused for discarded bands, which avoids making a bitmap for each. Its
            // rows run from the top, unlike those of a DIB section.
            m_passedRows.resize(static_cast<std::size_t>(size.width) * size.height);
            std::vector<std::uint32_t*> rows(static_cast<std::size_t>(size.height));
            for (int row = 0; row < size.height; ++row) rows[row] = &m_passedRows[std::size_t{1} * row * size.width];
            if (reader.ReadRows(rows.data(), size.height)) {
                g_decodedRows.fetch_add(static_cast<std::uint64_t>(size.height), std::memory_order_relaxed);
            }
            continue;
        }
        auto bitmap = DecodeBand(reader, strip);
        if (!bitmap) break;
        const std::size_t bytes = std::size_t{4} * strip.size.width * GetBandHeight(strip, passed);
        // Even the wanted band enters the passed list first, so that `Draw` can move it and adjust
        // both totals in the usual way.
        m_passed.push_front({key, CImage(std::move(bitmap)), bytes});
        m_passedBytes += bytes;
        m_index[key] = {m_passed.begin(), true};
        if (passed == band) return &Draw(m_passed.begin(), true);
        Trim();
    }
    // A reader that failed is of no further use.
    std::erase_if(m_readers, [](const CReader& reader) { return !reader.reader->IsReady(); });
    return nullptr;
}

CFilmStripImage::CShared::CShared(std::shared_ptr<const SStripSource> source, std::shared_ptr<CStripBands> bands)
    : source(std::move(source)), bands(std::move(bands)) {}

// Gives back what `TryKeepWhole` counted, once the last clone of the image is gone. The `bands`
// pointer held here keeps the cache alive until then.
CFilmStripImage::CShared::~CShared() {
    if (isWholeKept) bands->ForgetWhole(std::size_t{4} * source->size.width * source->size.height);
}

CFilmStripImage::CFilmStripImage(std::shared_ptr<const SStripSource> source, std::shared_ptr<CStripBands> bands)
    : m_shared(std::make_shared<CShared>(std::move(source), std::move(bands))) {}

HBITMAP CFilmStripImage::GetConstHandle() const {
    const CImage* whole = GetWhole();
    return whole ? whole->GetConstHandle() : nullptr;
}

std::uint64_t CFilmStripImage::GetDecodedBytes() const {
    const C2DSize size = GetSize();
    return std::uint64_t{4} * static_cast<std::uint64_t>(size.width) * static_cast<std::uint64_t>(size.height);
}

// The result is shared by all clones. A failure is not remembered, so the next call tries to
// decode again.
const CImage* CFilmStripImage::GetWhole() const {
    if (m_shared->whole) return m_shared->whole.get();
    const C2DSize size = GetSize();
    auto bitmap = CreateDIBSectionBitmap(size, 32);
    CPngRowReader reader(m_shared->source->file);
    if (!bitmap || !reader.ReadRows(GetRowsFromTop(bitmap.get(), size).data(), size.height)) return nullptr;
    PremultiplyAlpha(bitmap.get());
    m_shared->whole = std::make_unique<CImage>(std::move(bitmap));
    return m_shared->whole.get();
}

void CFilmStripImage::DrawParts(const C2DRectangle& part, const C2DPoint& destination, const TPartDraw& draw) const {
    const SStripSource& source = GetSource();
    const C2DRectangle clipped = IntersectRectangles(part, C2DRectangle(source.size));
    if (clipped.IsEmpty()) return;
    // `TryKeepWhole` must come last in the condition, because its success already counts the bytes
    // and drops the bands. Until the strip is kept whole, draws go through the bands even if
    // `GetConstHandle` has made a whole bitmap.
    if (m_shared->startsAnew >= CStripBands::kStartsBeforeWhole && !m_shared->isWholeKept &&
        m_shared->bands->TryKeepWhole(source, static_cast<std::size_t>(GetDecodedBytes()))) {
        m_shared->isWholeKept = true;
        // A strip that does not decode whole draws nothing, as its bands would.
        if (!m_shared->whole && GetWhole()) {
            g_decodedRows.fetch_add(static_cast<std::uint64_t>(source.size.height), std::memory_order_relaxed);
        }
    }
    if (m_shared->isWholeKept) {
        if (m_shared->whole) draw(*m_shared->whole, clipped, destination);
        return;
    }
    // For rows 100 to 300 drawn at y = 10 with bands of 128, band 0 gives its rows from 100 at y =
    // 10, band 1 all its rows at y = 38, and band 2 its first 44 at y = 166. A band that does not
    // decode leaves a gap, and the loop goes on below it.
    for (int top = clipped.y; top < clipped.GetBottom();) {
        const int band = top / source.bandRows;
        const int bandTop = band * source.bandRows;
        const int bottom = std::min(clipped.GetBottom(), bandTop + source.bandRows);
        bool startedAnew = false;
        const IImage* image = m_shared->bands->GetBand(source, band, &startedAnew);
        if (startedAnew) ++m_shared->startsAnew;
        if (image) {
            draw(*image, {clipped.x, top - bandTop, clipped.width, bottom - top},
                 destination + C2DPoint{0, top - clipped.y});
        }
        top = bottom;
    }
}

// Every early return leaves `isStripFile` false, which sends the caller to the reader of whole
// pictures.
SReadStrip ReadFilmStripFile(const char* path, int frames, std::shared_ptr<CStripBands> bands) {
    SReadStrip read;
    const char* extension = path ? std::strrchr(path, '.') : nullptr;
    if (!extension || lstrcmpiA(extension, ".png") != 0) return read;
    const std::unique_ptr<std::FILE, CFileCloser> file(std::fopen(path, "rb"));
    if (!file || !IsSoundPngFile(file.get())) return read;
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[64 * 1024];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, file.get())) > 0;) {
        bytes.insert(bytes.end(), block, block + got);
    }
    auto source = std::make_shared<SStripSource>();
    source->file = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));

    // Any file that this reader cannot go through whole is left to the decoder of whole pictures, which then refuses
    // or reads it as it always has.
    CPngRowReader reader(source->file);
    if (!reader.IsReady()) return read;
    source->size = reader.GetSize();
    // A frame count below 1 is taken as 1, and a count above the number of rows still gives frames
    // of one row.
    const int frameRows = std::max(source->size.height / std::max(frames, 1), 1);
    const std::size_t frameBytes = std::size_t{4} * source->size.width * frameRows;
    // Rounded up: a frame of 512 x 512 takes 1 MB, so it is split into 4 parts of 128 rows, while
    // one of 128 x 128 takes 64 KB and stays a single band.
    const auto parts = static_cast<int>((frameBytes + CStripBands::kMaxBandBytes - 1) / CStripBands::kMaxBandBytes);
    source->bandRows = std::max((frameRows + parts - 1) / parts, 1);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(source->size.width) * source->bandRows);
    std::vector<std::uint32_t*> rows(static_cast<std::size_t>(source->bandRows));
    for (int row = 0; row < source->bandRows; ++row) rows[row] = &pixels[std::size_t{1} * row * source->size.width];
    const bool mayHaveAlpha = reader.HasAlphaChannel();
    for (int band = 0; band * source->bandRows < source->size.height; ++band) {
        const int height = GetBandHeight(*source, band);
        if (!reader.ReadRows(rows.data(), height)) return read;
        // Once alpha is found the scan is skipped, but reading goes on to prove that the remaining
        // rows decode. Only `height` rows are scanned, since a short last band leaves rows of the
        // band before it in the buffer.
        source->hasAlpha = source->hasAlpha ||
                           (mayHaveAlpha && std::any_of(pixels.begin(), pixels.begin() + height * source->size.width,
                                                        [](std::uint32_t pixel) {
                                                            return CDIB32BGRIterator::GetAlpha(pixel) < kOpaque;
                                                        }));
    }
    // Drawn from an atomic counter, so strips read on several threads at once get different keys.
    source->serial = ++g_lastSerial;
    // Must be read before the next line moves `source` away.
    read.hasAlpha = source->hasAlpha;
    read.image = std::make_unique<CFilmStripImage>(std::move(source), std::move(bands));
    read.isStripFile = true;
    return read;
}

// Works through the strip in chunks with one reader, which carries on where the previous chunk
// ended. Any failure gives null rather than a partly filled mask.
std::unique_ptr<ISharedBitmap> MakeFilmStripAlphaMask(const CFilmStripImage& strip) {
    const SStripSource& source = strip.GetSource();
    auto mask = std::make_unique<CDIBBitmap>(1, source.size);
    auto* const bits = static_cast<std::uint8_t*>(mask->GetBits());
    if (!bits) return nullptr;
    // The rows of a 1-bit DIB section, bottom-up, each padded to 4 bytes.
    const std::size_t stride = (static_cast<std::size_t>(source.size.width) + 31) / 32 * 4;
    // A few large pieces, as each costs the system some bitmaps and copies.
    const int chunkRows = static_cast<int>(std::max<std::size_t>(
        (std::size_t{1} << 20) / (std::size_t{4} * static_cast<std::size_t>(source.size.width)), 1));
    CPngRowReader reader(source.file);
    for (int top = 0; top < source.size.height; top += chunkRows) {
        const C2DSize size{source.size.width, std::min(chunkRows, source.size.height - top)};
        auto chunk = CreateDIBSectionBitmap(size, 32);
        if (!chunk || !reader.ReadRows(GetRowsFromTop(chunk.get(), size).data(), size.height)) return nullptr;
        PremultiplyAlpha(chunk.get());
        const auto chunkMask = MakeAlphaMask(CImage(std::move(chunk)));
        const auto* const chunkBits = chunkMask ? static_cast<const std::uint8_t*>(chunkMask->GetConstBits()) : nullptr;
        if (!chunkBits) return nullptr;
        for (int row = 0; row < size.height; ++row) {
            std::memcpy(bits + stride * static_cast<std::size_t>(source.size.height - 1 - (top + row)),
                        chunkBits + stride * static_cast<std::size_t>(size.height - 1 - row), stride);
        }
    }
    return mask;
}

}  // namespace Quarn::Graphics
