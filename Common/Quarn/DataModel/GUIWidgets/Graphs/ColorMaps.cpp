#include "Quarn/DataModel/GUIWidgets/Graphs/ColorMaps.h"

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
    if (counts == GetSize() && counts.width > 1 && counts.height > 1) {
        // A sample to a pixel: only those that the surface shows are needed.
        const C2DRectangle shown = IntersectRectangles(surface.GetClipRect(), GetBounds());
        if (shown.IsEmpty() || !MakeRoom(m_samples, shown.GetSize())) return;
        Sample(counts, shown);
        surface.StretchBitmap(m_samples, C2DRectangle(shown.GetSize()), shown);
        return;
    }
    if (!MakeRoom(m_samples, counts)) return;
    if (counts.width > 1 && counts.height > 1) Sample(counts, C2DRectangle(counts));
    surface.StretchBitmap(m_samples, C2DRectangle(counts), GetBounds());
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
    : m_axis(axis), m_axisListener(axis.GetConfigChangedEvent(), [this] { Invalidate(); }) {}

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
    if (count == GetLength() && count > 1) {
        // A colour to a pixel: only those that the surface shows are needed.
        const C2DRectangle shown = IntersectRectangles(surface.GetClipRect(), GetBounds());
        const int first = m_vertical ? shown.y : shown.x;
        const int end = m_vertical ? shown.GetBottom() : shown.GetRight();
        const C2DSize strip = m_vertical ? C2DSize{1, end - first} : C2DSize{end - first, 1};
        if (shown.IsEmpty() || !MakeRoom(m_samples, strip)) return;
        Sample(count, first, end);
        const C2DRectangle target = m_vertical ? C2DRectangle(0, first, GetSize().width, end - first)
                                               : C2DRectangle(first, 0, end - first, GetSize().height);
        surface.StretchBitmap(m_samples, C2DRectangle(strip), target);
        return;
    }
    const C2DSize strip = m_vertical ? C2DSize{1, count} : C2DSize{count, 1};
    if (!MakeRoom(m_samples, strip)) return;
    if (count > 1) Sample(count, 0, count);
    surface.StretchBitmap(m_samples, C2DRectangle(strip), GetBounds());
}

void CColorScaleGraphics::Sample(int count, int first, int end) {
    // Pixels from `first` to past `end` along the strip, which runs upwards when vertical: its top shows the last.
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
