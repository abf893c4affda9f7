#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

/// No label is long enough to show from this many pixels outside the ruler.
constexpr int kLabelReach = 1024;

/// A direction that takes at most this many steps is walked by repeated addition, which is what has always placed the
/// labels. One of more steps is laid out from what the window shows.
constexpr double kMaxWalkedSteps = 1 << 20;

}  // namespace

CGUIRulerGraphics::CGUIRulerGraphics(const Controls::IParamViewerConfig& axis)
    : m_axis(axis), m_axisListener(axis.GetConfigChangedEvent(), [this] { Invalidate(); }) {
    m_label.SetTransparent(true);
}

void CGUIRulerGraphics::SetTextColor(const Graphics::CRGBColor& color) {
    if (color == m_label.GetColor()) return;
    m_label.SetColor(color);
    Invalidate();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font) {
    m_label.SetFont(font);
    Invalidate();
}

void CGUIRulerGraphics::FitHeightToText() {
    if (const int height = m_label.GetSize().height) SetSize({GetSize().width, height});
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    m_visitedPositions = 0;
    m_madeLabels = 0;
    const float count = GetVisiblePositionsOr(m_axis, GetSize().width);
    const float origin = m_axis.GetNormalizedDefault(false);
    if (count <= 1 || !std::isfinite(origin)) return;

    m_labelValue.EditInfo().CopyFrom(m_axis.GetParamInfo());
    m_labelValue.SetValue(m_axis.NormalizedToValue(origin));
    ++m_madeLabels;
    const int lift = m_centered ? m_label.GetSize().height / 2 : 0;
    const std::pair<int, int> visible = GetVisibleSpan(surface);
    if (visible.first >= visible.second) return;
    // The pixels along the axis where the labels that are decided start: about what is painted of a long ruler,
    // within a few labels' length.
    const int length = m_vertical ? GetSize().height : GetSize().width;
    const auto [originWidth, originHeight] = m_label.GetSize();
    const int reach = std::min(kLabelReach, 4 * ((m_vertical ? originHeight : originWidth) + 2 * originHeight));
    const std::pair<int, int> wanted = length <= kMaxWholeLength
                                           ? std::pair{-kLabelReach, length + kLabelReach}
                                           : std::pair{visible.first - reach, visible.second + reach};
    const SPositions positions = GetLabelPositions(origin, 1 / (count - 1), wanted);
    for (const SLabel& label : FindReadableLabels(positions, lift)) {
        DrawLabel(surface, positions.values[label.index], label, visible);
    }
}

std::pair<int, int> CGUIRulerGraphics::GetVisibleSpan(const Graphics::IDrawSurface& surface) const {
    // Not only the ruler's bounds: a label may stick out of them, and a surface may let it show there.
    const Core::C2DRectangle area = surface.GetClipRect();
    if (area.IsEmpty()) return {0, 0};
    return m_vertical ? std::pair{area.y, area.GetBottom()} : std::pair{area.x, area.GetRight()};
}

CGUIRulerGraphics::SPositions CGUIRulerGraphics::GetLabelPositions(float origin, float spacing,
                                                                   const std::pair<int, int>& wanted) const {
    SPositions positions;
    const auto keep = [&](float position) -> std::optional<std::size_t> {
        if (!IsWanted(position, wanted)) return std::nullopt;
        positions.values.push_back(position);
        return positions.values.size() - 1;
    };
    const std::optional<std::size_t> originIndex = keep(origin);
    positions.towardsOne = positions.values.size();
    AddLabelPositions(positions.values, originIndex, origin, spacing, spacing, wanted, keep);
    positions.towardsZero = positions.values.size();
    AddLabelPositions(positions.values, originIndex, origin, -spacing, spacing, wanted, keep);
    return positions;
}

template <class Keep>
void CGUIRulerGraphics::AddLabelPositions(std::vector<float>& positions, std::optional<std::size_t> originIndex,
                                          float origin, float step, float spacing, const std::pair<int, int>& wanted,
                                          Keep keep) const {
    // An axis may have millions of positions; one label to a pixel is all that there is time for. Of the positions
    // that share a pixel the first is labelled, but the end of the axis takes its pixel from its neighbours.
    const double reach = step > 0 ? 1 + spacing / 2.0 - origin : origin + spacing / 2.0;
    if (reach / spacing <= kMaxWalkedSteps) {
        std::optional<std::size_t> owner = originIndex;  // of the pixel of the latest position, if it is kept
        float end = originIndex ? positions[*originIndex] : origin;
        int previous = GetDistance(origin);
        Walk(origin + step, step, [&](float position) {
            if (step > 0 ? position > 1 + spacing / 2 : position < -spacing / 2) return false;
            end = position;
            const int distance = GetDistance(position);
            if (std::exchange(previous, distance) != distance) owner = keep(position);
            return true;
        });
        if (owner) positions[*owner] = end;
        return;
    }

    // Distances grow outwards from the origin: the pixel's distance, negated towards 0.
    const int direction = step > 0 ? 1 : -1;
    const auto positionAt = [&](std::int64_t k) {
        return static_cast<float>(static_cast<double>(origin) + static_cast<double>(step) * static_cast<double>(k));
    };
    const auto distanceAt = [&](std::int64_t k) { return direction * GetDistance(positionAt(k)); };
    const std::int64_t last = static_cast<std::int64_t>(std::floor(reach / spacing));
    if (last < 1) return;
    // The first of the positions from `first` to `last` at least `distance` away, or none.
    const auto firstReaching = [&](std::int64_t distance, std::int64_t first) -> std::optional<std::int64_t> {
        if (distanceAt(last) < distance) return std::nullopt;
        for (std::int64_t end = last; first < end;) {
            const std::int64_t middle = first + (end - first) / 2;
            if (distanceAt(middle) < distance) {
                first = middle + 1;
            } else {
                end = middle;
            }
        }
        return first;
    };

    // The distances whose labels are wanted, as `IsWanted` takes them.
    const auto [from, to] = wanted;
    const std::int64_t margin = m_margin;
    const std::int64_t height = GetSize().height;
    const std::pair<std::int64_t, std::int64_t> near =
        m_vertical ? std::pair{height - margin - to + 1, height - margin - from + 1}
                   : std::pair{from - margin, to - margin};
    const auto [nearest, farthest] = direction > 0 ? near : std::pair{1 - near.second, 1 - near.first};

    const int originDistance = direction * GetDistance(origin);
    const int lastDistance = distanceAt(last);
    constexpr std::size_t kNoOwner = SIZE_MAX;
    std::size_t owner = lastDistance == originDistance ? originIndex.value_or(kNoOwner) : kNoOwner;
    std::int64_t k = 1;
    for (std::int64_t distance = std::max<std::int64_t>(originDistance + 1, nearest);;) {
        const std::optional<std::int64_t> reaching = firstReaching(distance, k);
        if (!reaching) break;
        k = *reaching;
        const int reached = distanceAt(k);
        if (reached >= farthest) break;
        const std::optional<std::size_t> kept = keep(positionAt(k));
        if (reached == lastDistance) owner = kept.value_or(kNoOwner);
        distance = std::int64_t{reached} + 1;
    }
    if (owner != kNoOwner) positions[owner] = positionAt(last);
}

std::vector<CGUIRulerGraphics::SLabel> CGUIRulerGraphics::FindReadableLabels(const SPositions& positions, int lift) {
    std::vector<SLabel> readable;
    const auto meets = [](std::int64_t start, std::int64_t end, const SLabel& other) {
        return start < end && other.start < other.end && start < other.end && other.start < end;
    };
    // Kept boxes follow one another along the axis in each direction, and the origin's parts the two directions: a
    // box that meets any kept one meets the latest of its direction or the origin's.
    std::optional<SLabel> origin;
    if (positions.towardsOne > 0) {
        origin = MakeLabel(positions, 0, lift);
        readable.push_back(*origin);
    }
    for (const auto& [first, end] : {std::pair{positions.towardsOne, positions.towardsZero},
                                     std::pair{positions.towardsZero, positions.values.size()}}) {
        std::optional<SLabel> latest;
        // After a label that meets a kept one: where its box starts from its anchor, and its length.
        bool isAfterCovered = false;
        std::int64_t coveredOffset = 0;
        std::int64_t coveredLength = 0;
        const auto isCovered = [&](std::int64_t start, std::int64_t length) {
            return (origin && meets(start, start + length, *origin)) ||
                   (latest && meets(start, start + length, *latest));
        };
        for (std::size_t index = end; index-- > first;) {
            const std::int64_t anchor = GetAnchor(positions.values[index], lift);
            if (isCovered(anchor, 1) || (isAfterCovered && isCovered(anchor + coveredOffset, coveredLength))) continue;
            const SLabel label = MakeLabel(positions, index, lift);
            isAfterCovered = isCovered(label.start, label.end - label.start);
            if (isAfterCovered) {
                coveredOffset = label.start - anchor;
                coveredLength = label.end - label.start;
                continue;
            }
            latest = label;
            readable.push_back(label);
        }
    }
    std::ranges::sort(readable, {}, &SLabel::index);
    return readable;
}

CGUIRulerGraphics::SLabel CGUIRulerGraphics::MakeLabel(const SPositions& positions, std::size_t index, int lift) {
    ++m_madeLabels;
    const float position = positions.values[index];
    m_labelValue.SetValue(m_axis.NormalizedToValue(position));
    const auto [labelWidth, labelHeight] = m_label.GetSize();
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    if (m_vertical) {
        const std::int64_t top = GetSize().height - pixel - lift;
        return {
            index, top, top + labelHeight, {GetSize().width - labelWidth - 1, Core::ToCoordinate(top)}, labelHeight};
    }
    const std::int64_t left = pixel - (m_centered ? labelWidth / 2 : 0);
    return {index, left, left + labelWidth, {Core::ToCoordinate(left), 0}, labelHeight};
}

std::int64_t CGUIRulerGraphics::GetAnchor(float position, int lift) const {
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    return m_vertical ? GetSize().height - pixel - lift : pixel;
}

bool CGUIRulerGraphics::IsWanted(float position, const std::pair<int, int>& wanted) const {
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    const std::int64_t along = m_vertical ? GetSize().height - pixel : pixel;
    return along >= wanted.first && along < wanted.second;
}

int CGUIRulerGraphics::GetDistance(float position) const {
    ++m_visitedPositions;
    const auto length = static_cast<float>(m_vertical ? GetSize().height : GetSize().width);
    return RoundToPixel(position * (length - 2 * static_cast<float>(m_margin) - 1));
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, float position, const SLabel& label,
                                  const std::pair<int, int>& visible) {
    // A glyph may overhang its box, though by less than the height of a line.
    const std::int64_t start = label.start - label.height;
    const std::int64_t end = label.end + label.height;
    if (start >= visible.second || end <= visible.first) return;

    m_labelValue.SetValue(m_axis.NormalizedToValue(position));
    const Graphics::CScopedSurfaceState state(surface);
    surface.OffsetOrigin(label.corner);
    m_label.Draw(surface, nullptr);
}

}  // namespace Quarn::DataModel::GUIWidgets
