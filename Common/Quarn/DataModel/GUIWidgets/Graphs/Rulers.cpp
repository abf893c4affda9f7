#include "Quarn/DataModel/GUIWidgets/Graphs/Rulers.h"

#include <optional>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

/// No label is long enough to show from this many pixels outside what is visible of the ruler. Only labels nearer than
/// this are made, which bounds the work of a paint by the visible length, not by that of the ruler.
constexpr int kLabelReach = 1024;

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
    const float count = GetVisiblePositionsOr(m_axis, GetSize().width);
    const float origin = m_axis.GetNormalizedDefault(false);
    if (count <= 1 || !std::isfinite(origin)) return;

    m_labelValue.EditInfo().CopyFrom(m_axis.GetParamInfo());
    m_labelValue.SetValue(m_axis.NormalizedToValue(origin));
    const int lift = m_centered ? m_label.GetSize().height / 2 : 0;
    const std::pair<int, int> visible = GetVisibleSpan(surface);
    if (visible.first >= visible.second) return;
    for (const float position : GetLabelPositions(origin, 1 / (count - 1), visible)) {
        DrawLabel(surface, position, lift, visible);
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
        // An axis may have millions of positions; one label to a pixel is all that there is time for. Of the positions
        // that share a pixel the first is labelled, but the end of the axis takes its pixel from its neighbours.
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
    }
    return positions;
}

bool CGUIRulerGraphics::IsWithinReach(float position, const std::pair<int, int>& visible) const {
    const std::int64_t pixel = std::int64_t{m_margin} + GetDistance(position);
    const std::int64_t along = m_vertical ? GetSize().height - pixel : pixel;
    return along >= std::int64_t{visible.first} - kLabelReach && along - kLabelReach < visible.second;
}

int CGUIRulerGraphics::GetDistance(float position) const {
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
