#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/GdiObject.h"

// A film strip shows a frame at a time, and a long one holds many frames that a user rarely sees all of: 128 frames of
// 128 x 128 hold 8 MB decoded, and a few such knob styles held all of a window's allowance. So a strip read from a
// PNG file keeps the file's bytes, and decodes the bands of rows that a paint draws, into a bounded cache of its
// thread. The strip is decoded once whole when it is read, to learn whether it has alpha and that all of it decodes,
// so that it is refused, shown opaque or blended exactly as the whole picture would be.

namespace Quarn::Graphics {

class CPngRowReader;

/// How many times the rows of film strips were decoded for a paint, row by row, in this process so far. [any thread]
std::uint64_t CountDecodedStripRows();

/// What a film strip holds for as long as it lives: the bytes of its file as they were read, and what they decode to.
struct SStripSource {
    std::uint64_t serial = 0;  ///< Unique in the process: the key of its bands, never reused.
    std::shared_ptr<const std::vector<std::uint8_t>> file;
    C2DSize size;
    bool hasAlpha = false;
    /// A frame's, or a part of a large frame (`kMaxBandBytes`).
    int bandRows = 1;

    std::size_t GetBandBytes() const { return std::size_t{4} * size.width * bandRows; }
    /// The bands before a missing one that a reader keeps on its way to it: `kKeptBeforeBytes` of them.
    int GetKeptBefore() const;
};

/// The decoded bands of the film strips of one thread: those drawn, the most recently drawn first, within `kMaxBytes`,
/// and those that a reader decoded on its way to a drawn one, the last `kKeptBeforeBytes` of each strip's way and the
/// newest `kMaxPassedBytes` of all, which move to the drawn ones when they are drawn. It also keeps the readers of the
/// last strips decoded, which go on from where they stopped, and counts the strips that it let decode whole for good
/// (`TryKeepWhole`), which any thread may drop. A band's key is its strip's serial and its index. A band never goes
/// stale, since a strip's bytes never change: a file that changes on disk is read anew as a strip of its own by the
/// picture cache (`CGraphicResourcesManager`), and the bands of a strip that is gone are only dropped as others come.
/// Only the thread whose pictures its strips are may use it, as only that thread draws them.
class CStripBands {
public:
    /// 512 frames of 128 x 128 shown at once, or 500 strips of frames of up to 256 x 64: the frames that a window
    /// shows are kept whatever the frames that it decodes on the way to them.
    static constexpr std::size_t kMaxBytes = std::size_t{32} << 20;
    /// A band is a frame, or a part of one of more than this, which are split into equal bands.
    static constexpr std::size_t kMaxBandBytes = std::size_t{256} << 10;
    /// A reader that passes bands to reach a missing one keeps this many bytes of those just before it: a knob of
    /// 128 x 128 turned down finds its next 64 frames decoded.
    static constexpr std::size_t kKeptBeforeBytes = std::size_t{4} << 20;
    /// What the passed bands of all strips hold: those that the first paint of 11 knob styles of 128 x 128 passed, 64
    /// frames above each knob's, so that none of them is decoded from the top again as the knobs turn up a little.
    static constexpr std::size_t kMaxPassedBytes = std::size_t{48} << 20;
    /// A reader holds some 50 KB, mostly its inflater's window: one for each of the knob styles of a large skin, each
    /// turned down a frame a tick, goes on from where it stopped.
    static constexpr int kMaxReaders = 32;
    /// A strip whose frames above its readers were drawn this many times, each decoding from the top (up to 35 ms for
    /// the last frame of 128 of 128 x 128), as knobs moved back and forth over more than the bands keep, is decoded
    /// whole once and drawn as a whole picture is, within `kMaxWholeBytes`.
    static constexpr int kStartsBeforeWhole = 3;
    /// Strips kept whole, within all that the bands hold, `kMaxHeldBytes`: 11 knob styles of 128 frames of 128 x 128
    /// make 88 MB, which a window opened before strips were decoded as drawn held whole from its opening; those turned
    /// back and forth over more than their bands keep are kept whole. With the drawn bands and a strip's passed ones,
    /// the bands never hold more than 100 MB.
    static constexpr std::size_t kMaxWholeBytes = std::size_t{64} << 20;
    /// The passed bands go first, down to a strip's way, where strips kept whole and bands hold more than this.
    static constexpr std::size_t kMaxHeldBytes = std::size_t{96} << 20;

    CStripBands();
    CStripBands(const CStripBands&) = delete;
    CStripBands& operator=(const CStripBands&) = delete;
    ~CStripBands();

    /// The band, decoded now if need be, until the next call; null when its rows do not decode. `startedAnew` tells
    /// whether a reader had to decode the strip from its top to reach a band below its first.
    const IImage* GetBand(const SStripSource& strip, int band, bool* startedAnew = nullptr);

    /// Whether a strip of `bytes` decoded may be kept whole, and then counts them, and drops the strip's bands.
    bool TryKeepWhole(const SStripSource& strip, std::size_t bytes);
    /// Of a strip kept whole that is gone. [any thread]
    void ForgetWhole(std::size_t bytes) { m_wholeBytes.fetch_sub(bytes, std::memory_order_relaxed); }

    /// Of the bands drawn and passed, and of the strips kept whole.
    std::size_t GetHeldBytes() const {
        return m_drawnBytes + m_passedBytes + m_wholeBytes.load(std::memory_order_relaxed);
    }
    std::size_t GetBandsCount() const { return m_drawn.size() + m_passed.size(); }

private:
    using CKey = std::pair<std::uint64_t, int>;
    struct CBand {
        CKey key;
        CImage image;
        std::size_t bytes;
    };
    using CBands = std::list<CBand>;
    struct CReader {
        std::uint64_t serial;
        std::unique_ptr<CPngRowReader> reader;
    };

    /// A reader of the strip that has not passed the row, made anew if need be.
    CPngRowReader& GetReader(const SStripSource& strip, int row);
    /// Moves a band to the front of the drawn ones.
    const IImage& Draw(CBands::iterator band, bool wasPassed);
    void Trim();

    CBands m_drawn;
    CBands m_passed;                                            // the newest first
    std::map<CKey, std::pair<CBands::iterator, bool>> m_index;  // whether it is among the passed ones
    std::size_t m_drawnBytes = 0;
    std::size_t m_passedBytes = 0;
    std::list<CReader> m_readers;             // the most recent first
    std::vector<std::uint32_t> m_passedRows;  // of a band that is decoded only to be passed
    std::atomic<std::size_t> m_wholeBytes = 0;
};

/// A vertical film strip whose bands of rows are decoded when they are drawn (`DrawParts`). A caller that asks for its
/// bitmap (`GetHandle`) has the whole picture decoded and kept for the strip's life, as from `LoadPNGFile`.
class CFilmStripImage : public ISharedImage {
public:
    CFilmStripImage(std::shared_ptr<const SStripSource> source, std::shared_ptr<CStripBands> bands);

    HBITMAP GetConstHandle() const override;
    HBITMAP GetHandle() const override { return GetConstHandle(); }
    C2DSize GetSize() const override { return m_shared->source->size; }
    int GetBitsPerPixel() const override { return 32; }
    void DrawParts(const C2DRectangle& part, const C2DPoint& destination, const TPartDraw& draw) const override;
    const void* GetIdentity() const override { return m_shared.get(); }

    std::unique_ptr<ISharedImage> Clone() const override { return std::make_unique<CFilmStripImage>(*this); }
    std::unique_ptr<const ISharedImage> CloneConst() const override { return Clone(); }
    int GetShareCount() const override { return static_cast<int>(m_shared.use_count()); }

    const SStripSource& GetSource() const { return *m_shared->source; }
    /// What a decoding of all its rows makes, 4 bytes a pixel.
    std::uint64_t GetDecodedBytes() const;

private:
    struct CShared {
        CShared(std::shared_ptr<const SStripSource> source, std::shared_ptr<CStripBands> bands);
        CShared(const CShared&) = delete;
        CShared& operator=(const CShared&) = delete;
        ~CShared();

        std::shared_ptr<const SStripSource> source;
        std::shared_ptr<CStripBands> bands;
        /// Decoded for a caller that asked for the bitmap, or for draws that decoded from the top too often.
        mutable std::unique_ptr<CImage> whole;
        mutable int startsAnew = 0;
        /// Whether `whole` is counted in the bands' bytes.
        mutable bool isWholeKept = false;
    };

    const CImage* GetWhole() const;

    std::shared_ptr<const CShared> m_shared;
};

/// What reading a film strip gave.
struct SReadStrip {
    /// Null when the file did not load, or is not one that can be decoded a band at a time.
    std::unique_ptr<CFilmStripImage> image;
    bool hasAlpha = false;
    /// Whether the file is one that a film strip can be read from: a PNG file whose rows follow one another. Any other
    /// is read whole (`LoadImageFile`).
    bool isStripFile = false;
};

/// Reads a PNG file as a film strip of `frames` frames, whose bands `bands` will keep, after decoding it once whole,
/// which the strip does not keep: the picture is refused where `LoadPNGFile` would refuse it, and has alpha where it
/// would.
SReadStrip ReadFilmStripFile(const char* path, int frames, std::shared_ptr<CStripBands> bands);

/// The hit mask of `MakeAlphaMask` for the strip, made a band at a time.
std::unique_ptr<ISharedBitmap> MakeFilmStripAlphaMask(const CFilmStripImage& strip);

}  // namespace Quarn::Graphics
