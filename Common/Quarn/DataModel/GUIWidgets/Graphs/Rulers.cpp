#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

/// No label is long enough to show from this many pixels outside what is visible of the ruler. Only labels nearer than
/// this are made, which bounds the work of a paint by the visible length, not by that of the ruler.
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
    const float count = GetVisiblePositionsOr(m_axis, GetSize().width);
    const float origin = m_axis.GetNormalizedDefault(false);
    if (count <= 1 || !std::isfinite(origin)) return;

    m_labelValue.EditInfo().CopyFrom(m_axis.GetParamInfo());
    m_labelValue.SetValue(m_axis.NormalizedToValue(origin));
    const int lift = m_centered ? m_label.GetSize().height / 2 : 0;
    const std::pair<int, int> visible = GetVisibleSpan(surface);
    if (visible.first >= visible.second) return;
    const std::vector<float> positions = GetLabelPositions(origin, 1 / (count - 1), visible);
    const std::vector<bool> shown = FindShownLabels(positions, lift, visible);
    for (std::size_t index = 0; index < positions.size(); ++index) {
        if (shown[index]) DrawLabel(surface, positions[index], lift, visible);
    }
}

std::pair<int, int> CGUIRulerGraphics::GetVisibleSpan(const Graphics::IDrawSurface& surface) const {
    // Not only the ruler's bounds: a label may stick out of them, and a surface may let it show there.
    const Core::C2DRectangle area = surface.GetClipRect();
    if (area.IsEmpty()) return {0, 0};
    return m_vertical ? std::pair{area.y, area.GetBottom()} : std::pair{area.x, area.GetRight()};
}

std::vector<float> CGUIRulerGraphics::GetLabelPositions(float origin, float spacing,
                                                        const std::pair<int, int>& visible) const {
    std::vector<float> positions;
    const auto keep = [&](float position) -> std::optional<std::size_t> {
        if (!IsWithinReach(position, visible)) return std::nullopt;
        positions.push_back(position);
        return positions.size() - 1;
    };
    const std::optional<std::size_t> originIndex = keep(origin);
    for (const float step : {spacing, -spacing}) {
        AddLabelPositions(positions, originIndex, origin, step, spacing, visible, keep);
    }
    return positions;
}

template <class Keep>
void CGUIRulerGraphics::AddLabelPositions(std::vector<float>& positions, std::optional<std::size_t> originIndex,
                                          float origin, float step, float spacing, const std::pair<int, int>& visible,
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

    // The distances whose labels may reach the visible pixels, as `IsWithinReach` takes them.
    const auto [from, to] = visible;
    const std::int64_t margin = m_margin;
    const std::int64_t height = GetSize().height;
    const std::pair<std::int64_t, std::int64_t> near =
        m_vertical ? std::pair{height - margin - to - kLabelReach + 1, height - margin - from + kLabelReach + 1}
                   : std::pair{from - kLabelReach - margin, to + kLabelReach - margin};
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

std::vector<bool> CGUIRulerGraphics::FindShownLabels(const std::vector<float>& positions, int lift,
                                                     const std::pair<int, int>& visible) {
    // How far outside the visible pixels each label starts.
    std::vector<std::pair<std::int64_t, std::size_t>> distances;
    distances.reserve(positions.size());
    for (std::size_t index = 0; index < positions.size(); ++index) {
        const std::int64_t anchor = GetAnchor(positions[index], lift);
        const std::int64_t outside = anchor < visible.first     ? visible.first - anchor
                                     : anchor >= visible.second ? anchor - visible.second + 1
                                                                : 0;
        distances.emplace_back(anchor < visible.first ? -outside : outside, index);
    }
    std::ranges::stable_sort(
        distances, [](const auto& left, const auto& right) { return std::abs(left.first) < std::abs(right.first); });

    std::vector<bool> shown(positions.size(), false);
    std::int64_t reach = 0;
    bool before = false;
    bool after = false;
    for (const auto& [distance, index] : distances) {
        if (distance != 0) {
            bool& sideSeen = distance < 0 ? before : after;
            if (std::abs(distance) > reach && sideSeen) continue;
            sideSeen = true;
        }
        m_labelValue.SetValue(m_axis.NormalizedToValue(positions[index]));
        const auto [labelWidth, labelHeight] = m_label.GetSize();
        // A glyph may overhang its box, though by less than the height of a line.
        reach = std::max<std::int64_t>(reach, std::int64_t{m_vertical ? labelHeight : labelWidth} + 2 * labelHeight);
        shown[index] = true;
    }
    return shown;
}

std::int64_t CGUIRulerGraphics::GetAnchor(float position, int lift) const {
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    return m_vertical ? GetSize().height - pixel - lift : pixel;
}

bool CGUIRulerGraphics::IsWithinReach(float position, const std::pair<int, int>& visible) const {
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    const std::int64_t along = m_vertical ? GetSize().height - pixel : pixel;
    return along >= std::int64_t{visible.first} - kLabelReach && along - kLabelReach < visible.second;
}

int CGUIRulerGraphics::GetDistance(float position) const {
    ++m_visitedPositions;
    const auto length = static_cast<float>(m_vertical ? GetSize().height : GetSize().width);
    return RoundToPixel(position * (length - 2 * static_cast<float>(m_margin) - 1));
}

void CGUIRulerGraphics::DrawLabel(Graphics::IDrawSurface& surface, float position, int lift,
                                  const std::pair<int, int>& visible) {
    const auto [width, height] = GetSize();
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    m_labelValue.SetValue(m_axis.NormalizedToValue(position));
    const auto [labelWidth, labelHeight] = m_label.GetSize();
    const Core::C2DPoint corner =
        m_vertical ? Core::C2DPoint{width - labelWidth - 1, Core::ToCoordinate(height - pixel - lift)}
                   : Core::C2DPoint{Core::ToCoordinate(pixel - (m_centered ? labelWidth / 2 : 0)), 0};
    // A glyph may overhang its box, though by less than the height of a line.
    const std::int64_t start = std::int64_t{m_vertical ? corner.y : corner.x} - labelHeight;
    const std::int64_t end = start + (m_vertical ? labelHeight : labelWidth) + 2 * labelHeight;
    if (start >= visible.second || end <= visible.first) return;

    const Graphics::CScopedSurfaceState state(surface);
    surface.OffsetOrigin(corner);
    m_label.Draw(surface, nullptr);
}

}  // namespace Quarn::DataModel::GUIWidgets
