#include "Quarn/DataModel/GUIWidgets/Graphs/ColorMaps.h"

#include <climits>

#include "Quarn/DataModel/GUIWidgets/Graphs/Sampling.h"

namespace Quarn::DataModel::GUIWidgets {
namespace {

using Core::C2DRectangle;
using Core::C2DSize;

/// What the settings ask for along an axis: a sample for each position of a stepped one.
float GetWantedSamples(const Controls::IParamViewerConfig& axis, int pixels, float sampleRate) {
    const float positions = axis.GetVisiblePositionsCount();
    return positions == Controls::kContinuous ? static_cast<float>(pixels) * sampleRate : positions;
}

/// What is sampled of that, at most `perPixel` to a pixel.
int CountSamples(const Controls::IParamViewerConfig& axis, int pixels, float sampleRate, int perPixel) {
    const float positions = axis.GetVisiblePositionsCount();
    const int wanted = Core::SaturateToInt(positions == Controls::kContinuous ? static_cast<float>(pixels) * sampleRate
                                                                              : positions + 0.5f);
    return LimitSamples(wanted, pixels, perPixel);
}

/// Along one axis, the samples that the surface shows and how they are stretched onto it.
struct SSpan {
    int first = 0;  // the samples computed, from the first to before the end
    int end = 0;
    int source = 0;  // the stretch's source, in the bitmap's pixels: it starts before them to take in all the samples
    int sourceLength = 0;
    int target = 0;  // the pixels that they are stretched onto
    int targetLength = 0;
};

/// Of `count` samples spread over `pixels` pixels, those that the pixels from `first` to before `end` show, when the
/// picture is stretched or, with a sample to a pixel each way, copied.
SSpan GetSpan(int count, int pixels, int first, int end, bool isStretched) {
    const auto at = [&](int pixel) { return static_cast<int>(std::int64_t{pixel} * count / pixels); };
    // The stretch multiplies a place in the samples by the pixels, and a place in the pixels by the samples.
    if ((std::int64_t{count} + 2) * (std::int64_t{pixels} + 2) <= INT_MAX) {
        // Among all the samples, each pixel is stretched from the very samples of the whole picture: those about its
        // place, which two more at each side cover, with the stretch's rounding of that place.
        const int margin = isStretched ? 2 : 0;
        const int from = std::max(at(first) - margin, 0);
        const int to = std::min(at(end) + margin, count);
        return {from, to, -from, count, 0, pixels};
    }
    // Past that, which no whole picture reaches, the shown pixels are stretched from their samples alone.
    if (count == pixels) return {first, end, 0, end - first, first, end - first};
    const int from = at(first);
    const int to = static_cast<int>(std::min((std::int64_t{end} * count + pixels - 1) / pixels, std::int64_t{count}));
    return {from, to, 0, to - from, first, end - first};
}

/// Grows the bitmap until it holds that many samples. False when there are none, or too many.
bool MakeRoom(Graphics::CDIBBitmap& bitmap, const C2DSize& counts) {
    const auto isAffordable = [](const C2DSize& size) { return std::int64_t{size.width} * size.height <= kMaxSamples; };
    if (counts.IsEmpty() || !isAffordable(counts)) return false;
    const C2DSize present = bitmap.GetSize();
    const C2DSize grown{std::max(present.width, counts.width), std::max(present.height, counts.height)};
    bitmap.Resize(isAffordable(grown) ? grown : counts);
    return bitmap.GetHandle() != nullptr;
}

}  // namespace

CGUISurfaceColorMapDrawer::CGUISurfaceColorMapDrawer(const Controls::ISurfaceViewer& viewer)
    : CZoomableGraphics(viewer.GetConstXConfig(), viewer.GetConstYConfig()),
      m_viewer(viewer),
      m_staleListener(GetInvalidateEvent(), [this](const C2DRectangle&) { m_stretch.MarkStale(); }),
      m_surfaceListener(viewer.GetSurfaceChangedEvent(), [this] { Invalidate(); }) {}

C2DSize CGUISurfaceColorMapDrawer::GetSamplesCount() const {
    return {CountSamples(m_viewer.GetConstXConfig(), GetSize().width, m_sampleRate, kSurfaceSamplesPerPixel),
            CountSamples(m_viewer.GetConstYConfig(), GetSize().height, m_sampleRate, kSurfaceSamplesPerPixel)};
}

std::pair<float, float> CGUISurfaceColorMapDrawer::GetWantedSamplesCount() const {
    return {GetWantedSamples(m_viewer.GetConstXConfig(), GetSize().width, m_sampleRate),
            GetWantedSamples(m_viewer.GetConstYConfig(), GetSize().height, m_sampleRate)};
}

void CGUISurfaceColorMapDrawer::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const C2DSize counts = GetSamplesCount();
    if (counts.width < 2 || counts.height < 2) {
        // Nothing is sampled: the bitmap shows what it holds.
        if (MakeRoom(m_samples, counts)) surface.StretchBitmap(m_samples, C2DRectangle(counts), GetBounds());
        return;
    }
    const C2DRectangle shown = IntersectRectangles(surface.GetClipRect(), GetBounds());
    if (shown.IsEmpty()) return;
    const auto stretch = [&](Graphics::IDrawSurface& whole) { DrawSamples(whole, counts, GetBounds()); };
    if (!m_stretch.Draw(surface, shown, GetSize(), counts, stretch)) DrawSamples(surface, counts, shown);
}

void CGUISurfaceColorMapDrawer::DrawSamples(Graphics::IDrawSurface& surface, const C2DSize& counts,
                                            const C2DRectangle& shown) {
    // Only the samples of the part are computed and kept.
    const bool isStretched = counts != GetSize();
    const SSpan x = GetSpan(counts.width, GetSize().width, shown.x, shown.GetRight(), isStretched);
    const SSpan y = GetSpan(counts.height, GetSize().height, shown.y, shown.GetBottom(), isStretched);
    const C2DRectangle block(x.first, y.first, x.end - x.first, y.end - y.first);
    if (!MakeRoom(m_samples, block.GetSize())) return;
    Sample(counts, block);
    surface.StretchBitmap(m_samples, C2DRectangle(x.source, y.source, x.sourceLength, y.sourceLength),
                          C2DRectangle(x.target, y.target, x.targetLength, y.targetLength));
}

void CGUISurfaceColorMapDrawer::Sample(const C2DSize& counts, const C2DRectangle& block) {
    // Sample rows run upwards; the block's rows, as the bitmap's, downwards from its top.
    const auto pixels = m_samples.CreateDIBPixelAccess();
    for (int column = block.x; column < block.GetRight(); ++column) {
        const float x = GetSamplePosition(column, counts.width);
        for (int row = counts.height - block.GetBottom(); row < counts.height - block.y; ++row) {
            const float z = m_viewer.GetNormalizedSurfaceValue(x, GetSamplePosition(row, counts.height), true);
            pixels->SetPixel({column - block.x, counts.height - 1 - row - block.y}, m_colors.GetColorAt(z));
        }
    }
}

CColorScaleGraphics::CColorScaleGraphics(const Controls::IParamViewerConfig& axis)
    : m_axis(axis),
      m_staleListener(GetInvalidateEvent(), [this](const C2DRectangle&) { m_stretch.MarkStale(); }),
      m_axisListener(axis.GetConfigChangedEvent(), [this] { Invalidate(); }) {}

void CColorScaleGraphics::SetLowColor(const Graphics::CRGBColor& color) {
    m_colors.SetStartColor(color);
    Invalidate();
}

void CColorScaleGraphics::SetHighColor(const Graphics::CRGBColor& color) {
    m_colors.SetEndColor(color);
    Invalidate();
}

int CColorScaleGraphics::GetSamplesCount() const { return CountSamples(m_axis, GetLength(), 1, kScaleSamplesPerPixel); }

float CColorScaleGraphics::GetWantedSamplesCount() const { return GetWantedSamples(m_axis, GetLength(), 1); }

void CColorScaleGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const int count = GetSamplesCount();
    const Graphics::CScopedSurfaceState state(surface);
    surface.IntersectClipRect(GetBounds());
    const auto makeStrip = [this](int length) { return m_vertical ? C2DSize{1, length} : C2DSize{length, 1}; };
    if (count < 2) {
        // Nothing is computed: the bitmap shows what it holds.
        if (MakeRoom(m_samples, makeStrip(count))) {
            surface.StretchBitmap(m_samples, C2DRectangle(makeStrip(count)), GetBounds());
        }
        return;
    }
    const C2DRectangle shown = IntersectRectangles(surface.GetClipRect(), GetBounds());
    if (shown.IsEmpty()) return;
    const auto stretch = [&](Graphics::IDrawSurface& whole) { DrawSamples(whole, count, GetBounds()); };
    if (!m_stretch.Draw(surface, shown, GetSize(), makeStrip(count), stretch)) DrawSamples(surface, count, shown);
}

void CColorScaleGraphics::DrawSamples(Graphics::IDrawSurface& surface, int count, const C2DRectangle& shown) {
    // Only the colours of the part are computed and kept.
    const auto makeStrip = [this](int length) { return m_vertical ? C2DSize{1, length} : C2DSize{length, 1}; };
    const int across = m_vertical ? GetSize().width : GetSize().height;
    const bool isStretched = count != GetLength() || across != 1;
    const SSpan along = m_vertical ? GetSpan(count, GetLength(), shown.y, shown.GetBottom(), isStretched)
                                   : GetSpan(count, GetLength(), shown.x, shown.GetRight(), isStretched);
    if (!MakeRoom(m_samples, makeStrip(along.end - along.first))) return;
    Sample(count, along.first, along.end);
    surface.StretchBitmap(m_samples,
                          m_vertical ? C2DRectangle(0, along.source, 1, along.sourceLength)
                                     : C2DRectangle(along.source, 0, along.sourceLength, 1),
                          m_vertical ? C2DRectangle(0, along.target, across, along.targetLength)
                                     : C2DRectangle(along.target, 0, along.targetLength, across));
}

void CColorScaleGraphics::Sample(int count, int first, int end) {
    // Colours from `first` to before `end` along the strip, which runs upwards when vertical: its top shows the last.
    const float min = m_axis.GetParamInfo().GetMin();
    const float max = m_axis.GetParamInfo().GetMax();
    const float span = max != min ? max - min : 1;
    const auto pixels = m_samples.CreateDIBPixelAccess();
    for (int pixel = first; pixel < end; ++pixel) {
        const int i = m_vertical ? count - 1 - pixel : pixel;
        const float value = m_axis.NormalizedToValue(GetSamplePosition(i, count));
        pixels->SetPixel(m_vertical ? Core::C2DPoint{0, pixel - first} : Core::C2DPoint{pixel - first, 0},
                         m_colors.GetColorAt((value - min) / span));
    }
}

}  // namespace Quarn::DataModel::GUIWidgets
