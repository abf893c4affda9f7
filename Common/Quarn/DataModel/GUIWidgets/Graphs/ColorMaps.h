#pragma once

#include <utility>

#include "Quarn/DataModel/Controls/FunctionViewers.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/KeptPixels.h"

// Values as colours, from black to white at first. A stepped axis is sampled once for each position, and the samples
// are stretched over the widget. Viewers and axes must outlive their graphics. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

/// The stretch of all the samples of a picture over the whole of it, which a paint of a part copies from: a stretch
/// clipped to a part does not give there the pixels of the whole one. Its key is the picture's size and its count of
/// samples each way; it goes stale when its owner says so (when what the samples show changes), and it is made anew
/// at every paint of the whole picture. It is kept within the painted window's allowance, as stretched pictures are; a
/// picture that it cannot keep is stretched for the painted part alone. [GUI thread of its window]
class CStretchedSamples {
public:
    /// Four times a full-HD window, as a stretched image keeps.
    static constexpr std::int64_t kMaxKeptPixels = std::int64_t{1} << 23;

    void MarkStale() { m_isStale = true; }
    /// Draws what the surface shows of the picture from the kept stretch, after making it anew with `stretch` (which
    /// draws the whole picture on the surface that it is given) when it is stale, keyed otherwise, or `shown` is
    /// the whole picture. False, drawing nothing, when the stretch cannot be kept.
    template <class Stretch>
    bool Draw(Graphics::IDrawSurface& surface, const Core::C2DRectangle& shown, const Core::C2DSize& size,
              const Core::C2DSize& counts, Stretch stretch) {
        if (!Update(shown == Core::C2DRectangle(size), size, counts, stretch)) return false;
        surface.DrawBitmap(m_picture, shown.GetTopLeft(), shown.GetTopLeft(), shown.GetSize());
        return true;
    }
    /// The size of the stretch kept: empty when none is.
    Core::C2DSize GetKeptSize() const { return m_picture.GetSize(); }

private:
    template <class Stretch>
    bool Update(bool isWhole, const Core::C2DSize& size, const Core::C2DSize& counts, Stretch stretch) {
        if (std::int64_t{size.width} * size.height > kMaxKeptPixels || !m_keptPixels.Keep(size)) return Drop();
        if (!isWhole && !m_isStale && m_counts == counts && m_picture.GetSize() == size) return true;
        m_picture.Resize(size);
        const auto pictureSurface = m_picture.GetHandle() ? m_picture.CreateDrawSurface(nullptr) : nullptr;
        if (!pictureSurface) return Drop();
        stretch(*pictureSurface);
        m_counts = counts;
        m_isStale = false;
        return true;
    }
    bool Drop() {
        m_keptPixels.Release();
        m_picture.Resize({});
        m_isStale = true;
        return false;
    }

    Graphics::CDIBBitmap m_picture{32};
    Graphics::CKeptPixels m_keptPixels;  // of m_picture
    Core::C2DSize m_counts;
    bool m_isStale = true;
};

/// A surface seen from above, with X to the right and Y upwards. The setters announce a change but ask for no repaint.
class CGUISurfaceColorMapDrawer : public CZoomableGraphics {
public:
    explicit CGUISurfaceColorMapDrawer(const Controls::ISurfaceViewer& viewer);

    void SetLowColor(const Graphics::CRGBColor& color) { ChangeSetting(m_colors.start, Graphics::RGBToHSV(color)); }
    void SetHighColor(const Graphics::CRGBColor& color) { ChangeSetting(m_colors.end, Graphics::RGBToHSV(color)); }
    /// Has no effect on the picture.
    void SetAntiAlias(bool antiAlias) { ChangeSetting(m_antiAlias, antiAlias); }
    /// Samples per pixel along a continuous axis.
    void SetSampleRate(float rate) { ChangeSetting(m_sampleRate, rate); }
    Core::IEventProvider& GetChangedEvent() const { return m_changed; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return false; }

    /// The columns and rows of samples that a paint takes, at most `kSurfaceSamplesPerPixel` to a pixel each way.
    Core::C2DSize GetSamplesCount() const;
    /// Those that the settings ask for, which `GetSamplesCount` may bound.
    std::pair<float, float> GetWantedSamplesCount() const;
    const CStretchedSamples& GetStretch() const { return m_stretch; }

private:
    template <class T>
    void ChangeSetting(T& setting, const T& value) {
        if (std::exchange(setting, value) == value) return;
        m_stretch.MarkStale();
        m_changed.Notify();
    }
    /// Samples and stretches the part of the picture that is `shown` onto the surface.
    void DrawSamples(Graphics::IDrawSurface& surface, const Core::C2DSize& counts, const Core::C2DRectangle& shown);
    /// The samples of a block of the grid of `counts`, into the bitmap's top-left corner.
    void Sample(const Core::C2DSize& counts, const Core::C2DRectangle& block);

    const Controls::ISurfaceViewer& m_viewer;
    Graphics::CHSVColorRange m_colors;
    float m_sampleRate = 1;
    bool m_antiAlias = false;
    Graphics::CDIBBitmap m_samples{32};
    CStretchedSamples m_stretch;
    Core::TScopedArgListener<const Core::C2DRectangle&>
        m_staleListener;  // before any other listener of the invalidation, so that it hears first
    mutable Core::CEventProvider m_changed;
    Core::CScopedListener m_surfaceListener;
};

class CGUISurfaceColorMap : public TViewerWidget<Controls::CSurfaceViewer, CGUISurfaceColorMapDrawer> {
public:
    explicit CGUISurfaceColorMap(const IConstSurface& surface) : TViewerWidget(surface) {}
};

/// The legend of a colour map: at each position of an axis, the colour of that value within the parameter's range.
class CColorScaleGraphics : public Graphics::C2DGraphicsBase {
public:
    explicit CColorScaleGraphics(const Controls::IParamViewerConfig& axis);

    void SetLowColor(const Graphics::CRGBColor& color);
    void SetHighColor(const Graphics::CRGBColor& color);
    /// From now on the axis runs upwards instead of to the right.
    void SetVertical() { SetAppearance(m_vertical, true); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return false; }

    /// The colours that a paint computes, at most `kScaleSamplesPerPixel` to a pixel along the strip.
    int GetSamplesCount() const;
    /// Those that the axis asks for, which `GetSamplesCount` may bound.
    float GetWantedSamplesCount() const;
    const CStretchedSamples& GetStretch() const { return m_stretch; }

private:
    int GetLength() const { return m_vertical ? GetSize().height : GetSize().width; }
    /// Computes and stretches the colours of the part of the strip that is `shown` onto the surface.
    void DrawSamples(Graphics::IDrawSurface& surface, int count, const Core::C2DRectangle& shown);
    void Sample(int count, int first, int end);

    const Controls::IParamViewerConfig& m_axis;
    Graphics::CHSVColorRange m_colors;
    bool m_vertical = false;
    Graphics::CDIBBitmap m_samples{32};
    CStretchedSamples m_stretch;
    Core::TScopedArgListener<const Core::C2DRectangle&>
        m_staleListener;  // before any other listener of the invalidation, so that it hears first
    Core::CScopedListener m_axisListener;
};

class CGUIColorScaleViewer : public TViewerWidget<Controls::CParamViewerConfig, CColorScaleGraphics> {
public:
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : TViewerWidget(info) {}
};

}  // namespace Quarn::DataModel::GUIWidgets
