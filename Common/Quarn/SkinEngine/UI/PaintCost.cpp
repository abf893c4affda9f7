#include "Quarn/SkinEngine/UI/PaintCost.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "Quarn/Containers/Iterator.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/GUI/LightWidgets/RecursiveGraphics.h"
#include "Quarn/GUI/Native/WidgetPainter.h"
#include "Quarn/Graphics/FilmStrip.h"
#include "Quarn/Graphics/ImageDrawers.h"
#include "Quarn/Graphics/KeptPixels.h"
#include "Quarn/Graphics/TextDrawer.h"
#include "Quarn/SkinEngine/Parser/LoadWeights.h"

namespace Quarn::SkinEngine {

namespace {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;
using Graphics::CImageGraphics;
using Graphics::EImageDrawMode;

std::uint64_t Area(const C2DSize& size) {
    return static_cast<std::uint64_t>(std::max(size.width, 0)) * static_cast<std::uint64_t>(std::max(size.height, 0));
}

/// The side of the tile that the drawer lays along an axis of `wanted` pixels, where it may grow one for a 32-bit
/// picture: the picture's, doubled as the drawer doubles it.
int GetGrownSide(int side, int wanted) {
    while (side < wanted && side <= CImageGraphics::kMaxGrownSide / 2) side *= 2;
    return side;
}

/// How many tiles of `side` pixels, laid from 0, the pixels from `offset` on for `length` meet.
std::uint64_t CountTilesAlong(int offset, int length, int side) {
    return static_cast<std::uint64_t>((offset + length - 1) / side - offset / side + 1);
}

/// Walks a window's widgets in the order of its first paint, taking what each keeps between paints from a model of
/// the window's allowance (`Graphics::CPixelAllowance`): past it, a widget is drawn a part at a time at each paint,
/// and a tiled picture is laid a tile of its own size at a time, which is what costs most. A tiled picture grows its
/// larger tile where it is drawn; one that is not visible at the first paint is laid as the larger tile that it grows
/// once it shows, from what the allowance has left then.
class CPaintMeasure {
public:
    std::uint64_t GetUnits() const { return m_units; }

    /// Of the window's offscreen, which the window holds whatever its widgets are, from its allowance where that has
    /// room for it; past it, the window is painted a band at a time, which it holds for the paint.
    void KeepWindow(const C2DSize& size) {
        const std::uint64_t pixels = Area(size);
        const auto band = static_cast<std::uint64_t>(GUI::CWidgetPainter::kBandPixels);
        m_units += (TryKeep(pixels) ? pixels : std::min(pixels, band)) * LoadWeights::kWindowPixel;
    }

    /// Of a widget that the first paint reaches; `isOwnDrawn` is false where its children cover all of it that is
    /// painted, so that its own picture is not drawn.
    void Measure(const GUI::ILightWidget& widget, const C2DRectangle& place, const C2DRectangle& seen, bool isDrawn,
                 bool isOwnDrawn) {
        const std::uint64_t pixels = Area(seen.GetSize());
        if (widget.IsBuffered() || widget.GetOpacity() < 1.0f) {
            // Its offscreen is drawn whole and held, which costs more than drawing it, or else the part that is painted
            // is drawn at each paint.
            const std::uint64_t whole = Area(place.GetSize());
            const bool isKept = whole <= GUI::CRecursiveGraphics::kMaxWholePixels && TryKeep(whole);
            m_units += isKept ? whole * LoadWeights::kKeptPixel : pixels * LoadWeights::kBlendedPixel;
        }
        if (!isOwnDrawn) return;
        m_units +=
            widget.IsTransparent() ? pixels * LoadWeights::kBlendedPixel : pixels / LoadWeights::kOpaquePixelsPerUnit;
        const Graphics::I2DGraphics& graphics = widget.GetConstGraphics();
        if (!seen.IsEmpty() &&
            (dynamic_cast<const Graphics::CTextDrawer*>(&graphics) ||
             dynamic_cast<const DataModel::GUIWidgets::TDrawerGraphics<Graphics::CTextDrawer>*>(&graphics))) {
            m_units += LoadWeights::kSeenText;
        }
        if (const auto* image = dynamic_cast<const CImageGraphics*>(&graphics)) {
            MeasurePicture(*image, seen, seen.GetTopLeft() - place.GetTopLeft(), isDrawn);
        }
        using CStripGraphics = DataModel::GUIWidgets::TDrawerGraphics<Graphics::CMultiFilmStripDrawer>;
        if (const auto* strip = dynamic_cast<const CStripGraphics*>(&widget.GetConstGraphics());
            strip && !seen.IsEmpty()) {
            MeasureStrip(strip->GetDrawer());
        }
    }

private:
    bool HasRoom(std::uint64_t pixels) const {
        return m_keptPixels + pixels <= static_cast<std::uint64_t>(Graphics::CPixelAllowance::kWindowPixels);
    }

    bool TryKeep(std::uint64_t pixels) {
        if (!HasRoom(pixels)) return false;
        m_keptPixels += pixels;
        return true;
    }

    void MeasurePicture(const CImageGraphics& image, const C2DRectangle& seen, const C2DPoint& offset, bool isDrawn) {
        const C2DSize size = image.GetSize();
        const C2DSize tile = image.GetImageSize();
        if (tile.IsEmpty() || seen.IsEmpty()) return;
        if (image.GetDrawMode() == EImageDrawMode::Stretched) {
            // The copy is stretched whole once; past the allowance, the part that is painted at each paint.
            const bool isKept = Area(size) <= CImageGraphics::kMaxKeptPixels && TryKeep(Area(size));
            m_units +=
                isKept ? Area(size) * LoadWeights::kKeptPixel : Area(seen.GetSize()) * LoadWeights::kBlendedPixel;
        } else if (image.GetDrawMode() == EImageDrawMode::Tiled) {
            // The larger tile is held while the picture lives, 4 bytes a pixel.
            const C2DSize grown{GetGrownSide(tile.width, size.width), GetGrownSide(tile.height, size.height)};
            const bool isGrown = grown == tile || (isDrawn ? TryKeep(Area(grown)) : HasRoom(Area(grown)));
            if (isGrown && isDrawn && grown != tile) m_units += Area(grown) * LoadWeights::kKeptPixel;
            const C2DSize laid = isGrown ? grown : tile;
            m_units += CountTilesAlong(offset.x, seen.width, laid.width) *
                       CountTilesAlong(offset.y, seen.height, laid.height) * LoadWeights::kTile;
        }
    }

    /// A film strip decodes the bands of its frame, from the top, and keeps them and the bands before them that its
    /// cache keeps (`Graphics::CStripBands`). The widgets that show one strip share its bands.
    void MeasureStrip(const Graphics::CMultiFilmStripDrawer& drawer) {
        const Graphics::CImageElement* element = drawer.GetCatalog().GetElement(drawer.GetImageIndex());
        const auto* image = element ? dynamic_cast<const Graphics::CFilmStripImage*>(&element->GetImage()) : nullptr;
        if (!image) return;
        const Graphics::SStripSource& source = image->GetSource();
        const C2DRectangle frame = IntersectRectangles(drawer.GetFrameSource(), C2DRectangle(source.size));
        if (frame.IsEmpty()) return;
        const int lastBand = (frame.GetBottom() - 1) / source.bandRows;
        const std::uint64_t rowBytes = std::uint64_t{4} * static_cast<std::uint64_t>(source.size.width);
        const auto endRow = static_cast<std::uint64_t>(std::min((lastBand + 1) * source.bandRows, source.size.height));
        std::uint64_t& decoded = m_decodedRows[source.serial];
        if (endRow > decoded) {
            m_units += (endRow - decoded) * rowBytes / LoadWeights::kDecodedBytesPerUnit;
            decoded = endRow;
        }
        for (int band = std::max(lastBand - source.GetKeptBefore(), 0); band <= lastBand; ++band) {
            if (m_heldBands.insert({source.serial, band}).second)
                m_units += source.GetBandBytes() * LoadWeights::kPictureByte;
        }
    }

    std::uint64_t m_units = 0;
    std::uint64_t m_keptPixels = 0;
    std::unordered_map<std::uint64_t, std::uint64_t> m_decodedRows;  // by the strips' serials
    std::set<std::pair<std::uint64_t, int>> m_heldBands;
};

/// Counts the pairs of `places` that overlap, up to `most`: sorted by their left edges, each is set only against those
/// before it that reach past that edge, so that a row of many costs about as many steps as it holds.
std::uint64_t CountOverlaps(std::vector<C2DRectangle>& places, std::uint64_t most) {
    std::ranges::sort(places, {}, [](const C2DRectangle& place) { return place.x; });
    std::vector<const C2DRectangle*> reaching;
    std::uint64_t overlaps = 0;
    for (const C2DRectangle& place : places) {
        std::erase_if(reaching, [&](const C2DRectangle* before) { return before->GetRight() <= place.x; });
        for (const C2DRectangle* before : reaching) {
            if (!IntersectRectangles(*before, place).IsEmpty() && ++overlaps >= most) return overlaps;
        }
        reaching.push_back(&place);
    }
    return overlaps;
}

}  // namespace

std::uint64_t MeasurePaintCost(const GUI::ILightWidget& root, std::uint64_t prepaid) {
    struct SVisit {
        const GUI::ILightWidget* widget;
        C2DPoint origin;    // of its parent, in the root's parent
        C2DRectangle clip;  // what its ancestors let through, there
        bool isDrawn;       // whether it and its ancestors are visible at the first paint
        bool
            isHidden;  // whether an opaque sibling of it or of an ancestor hides it wholly, so that no paint reaches it
    };
    const C2DRectangle rootPlace(root.GetPosition(), root.GetSize());
    CPaintMeasure measure;
    measure.KeepWindow(rootPlace.GetSize());
    std::vector<SVisit> waiting{{&root, {}, rootPlace, true, false}};
    // Past these the load is refused anyway.
    constexpr std::uint64_t kMostOverlaps = LoadWeights::kLimit / LoadWeights::kOverlap + 1;
    std::uint64_t overlaps = 0;
    std::vector<C2DRectangle> places;
    while (!waiting.empty()) {
        const SVisit visit = waiting.back();
        waiting.pop_back();
        const C2DRectangle place(visit.origin + visit.widget->GetPosition(), visit.widget->GetSize());
        const C2DRectangle seen = IntersectRectangles(place, visit.clip);
        // In the order of the paint: a parent, then its children from the lowest. As the paint does, the largest
        // opaque child seen from the top hides those that lie wholly under it, and the parent's own picture where it
        // covers all of it that is painted. What is hidden so costs nothing at the first paint: neither its pixels nor
        // what it would keep, a larger tile or an offscreen, which only a paint that reaches it builds. A later paint
        // that shows it draws it then, and keeps what it grows from what the window's allowance has left, which bounds
        // what all of the window's paints keep.
        const auto list = visit.widget->GetChildren();
        places.clear();
        GUI::CPaintCover cover;
        for (list->Last(); !seen.IsEmpty() && !list->IsDone(); list->Previous()) {
            const GUI::ILightWidget* child = list->GetCurrent();
            const C2DRectangle childSeen =
                IntersectRectangles(C2DRectangle(place.GetTopLeft() + child->GetPosition(), child->GetSize()), seen);
            const bool isHidden = cover.IsHidden(*child, childSeen);
            waiting.push_back(
                {child, place.GetTopLeft(), seen, visit.isDrawn && child->IsVisible(), visit.isHidden || isHidden});
            if (!child->GetSize().IsEmpty()) places.emplace_back(child->GetPosition(), child->GetSize());
        }
        if (!visit.isHidden) measure.Measure(*visit.widget, place, seen, visit.isDrawn, !cover.Covers(seen));
        if (seen.IsEmpty()) continue;
        // Each paint and each invalidation of a child looks over those laid over it.
        overlaps += CountOverlaps(places, kMostOverlaps - overlaps);
        if (overlaps >= kMostOverlaps) break;
    }
    return measure.GetUnits() + (overlaps - std::min(overlaps, prepaid)) * LoadWeights::kOverlap;
}

}  // namespace Quarn::SkinEngine
