#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Quarn/Graphics/TextFormat.h"
#include "Quarn/Graphics/Types.h"

namespace Quarn::Graphics {

/// Everything but the text and the pixels beneath it that decides what `CAlphaTextLayer` leaves on a bitmap. Handles
/// are not part of it: the system gives a deleted object's handle to the next one.
struct CTextLayerState {
    static constexpr int kMaxClipPieces = 8;

    C2DSize bitmapSize;
    int bitsPerPixel = 0;
    C2DPoint origin;
    C2DRectangle deviceBox;

    // Where the text goes, in the layer's coordinates. A line from a point has no format.
    C2DRectangle place;
    std::optional<CTextFormat> format;
    double angle = 0;

    std::uint32_t textColor = 0;
    std::uint32_t backgroundColor = 0;
    int backgroundMode = 0;
    unsigned textAlign = 0;

    // The font as it was asked for, and the one that the system chose for it, which private fonts may change.
    std::array<int, 13> font{};
    std::array<char, 32> faceName{};
    std::array<char, 32> chosenFace{};
    std::array<int, 20> chosenMetrics{};
    // The system's font smoothing: whether, how, its contrast and its order of sub-pixels.
    std::array<unsigned, 4> smoothing{};

    // The pieces of the clip region inside the box, in device coordinates; none without a clip region.
    bool clipped = false;
    int clipPieces = 0;
    std::array<C2DRectangle, kMaxClipPieces> clip{};

    bool operator==(const CTextLayerState&) const = default;
};

/// A box of a 32-bit DIB section's pixels, which lie bottom row first. A box that is not wholly inside the bitmap is
/// neither read nor written.
struct CPixelBox {
    std::span<std::uint32_t> pixels;
    C2DSize bitmapSize;
    C2DRectangle box;
};

/// The last texts that `CAlphaTextLayer` wrote, each with the pixels that it found in its box and those that it left
/// there. The system writes the same text over the same pixels in the same state the same way, so a match is copied
/// instead of being written again. It holds `kEntries` at most, none larger than `kMaxPixels` or with a longer text
/// than `kMaxTextLength`. An entry never goes stale, as its key is all that decides what the system leaves. The
/// instance is the process's, shared by the editors of every thread. [any thread, under its own lock]
class CTextLayerCache {
public:
    static constexpr std::size_t kEntries = 8;
    static constexpr int kMaxPixels = 32 * 1024;
    static constexpr std::size_t kMaxTextLength = 1024;

    static CTextLayerCache& GetInstance();

    /// Whether a text written in that box would be kept.
    static bool Admits(std::string_view text, const C2DRectangle& box);

    /// Puts back what was left when the same text in the same state was written over the same pixels, and says so.
    bool Restore(std::string_view text, const CTextLayerState& state, const CPixelBox& target);
    /// Keeps what the text left, with `before` from `Copy` of the same box before it was written. Forgets the least
    /// recently used text when it is full.
    void Store(std::string_view text, const CTextLayerState& state, std::vector<std::uint32_t> before,
               const CPixelBox& after);
    void Clear();

    /// How many texts have been put back since the process started, which shows whether they are found.
    int GetRestoredCount() const;

    /// The box's pixels, row after row from the top.
    static std::vector<std::uint32_t> Copy(const CPixelBox& source);

private:
    struct CEntry {
        std::string text;
        CTextLayerState state;
        std::vector<std::uint32_t> before;
        std::vector<std::uint32_t> after;
    };

    mutable std::mutex m_lock;
    std::vector<CEntry> m_entries;  // the most recently used first
    int m_restored = 0;
};

}  // namespace Quarn::Graphics
