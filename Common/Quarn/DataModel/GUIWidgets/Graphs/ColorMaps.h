#pragma once

#include <utility>

#include "Quarn/DataModel/Controls/FunctionViewers.h"
#include "Quarn/DataModel/GUIWidgets/SkinnedWidget.h"
#include "Quarn/DataModel/GUIWidgets/WidgetGraphics.h"
#include "Quarn/Graphics/Bitmap.h"

// Values as colours, from black to white at first. A stepped axis is sampled once for each position, and the samples
// are stretched over the widget. Viewers and axes must outlive their graphics. [GUI thread]

namespace Quarn::DataModel::GUIWidgets {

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

private:
    template <class T>
    void ChangeSetting(T& setting, const T& value) {
        if (std::exchange(setting, value) != value) m_changed.Notify();
    }
    /// The samples of a block of the grid of `counts`, into the bitmap's top-left corner.
    void Sample(const Core::C2DSize& counts, const Core::C2DRectangle& block);

    const Controls::ISurfaceViewer& m_viewer;
    Graphics::CHSVColorRange m_colors;
    float m_sampleRate = 1;
    bool m_antiAlias = false;
    Graphics::CDIBBitmap m_samples{32};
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

private:
    int GetLength() const { return m_vertical ? GetSize().height : GetSize().width; }
    void Sample(int count, int first, int end);

    const Controls::IParamViewerConfig& m_axis;
    Graphics::CHSVColorRange m_colors;
    bool m_vertical = false;
    Graphics::CDIBBitmap m_samples{32};
    Core::CScopedListener m_axisListener;
};

class CGUIColorScaleViewer : public TViewerWidget<Controls::CParamViewerConfig, CColorScaleGraphics> {
public:
    explicit CGUIColorScaleViewer(const Objects::IConstParamInfo& info) : TViewerWidget(info) {}
};

}  // namespace Quarn::DataModel::GUIWidgets
