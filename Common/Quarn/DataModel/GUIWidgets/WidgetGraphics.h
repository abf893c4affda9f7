#pragma once

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/DataModel/GUIWidgets/WidgetStates.h"
#include "Quarn/Graphics/ImageDrawers.h"

namespace Quarn::DataModel::Controls {
class IParamViewerConfig;
}

namespace Quarn::DataModel::GUIWidgets {

/// Graphics that are a drawer of the same size. A subclass listens to its model and feeds the drawer, which asks for a
/// repaint only when that changes what it shows.
template <class Drawer>
class TDrawerGraphics : public Graphics::C2DGraphicsBase {
public:
    Drawer& GetDrawer() { return m_drawer; }
    const Drawer& GetDrawer() const { return m_drawer; }

    /// Takes the size of the drawer's images. Call it once they are loaded.
    void UpdateSize() {
        m_drawer.UpdateSize();
        SetSize(m_drawer.GetSize());
    }

    void SetSize(const Core::C2DSize& size) override {
        m_drawer.SetSize(size);
        C2DGraphicsBase::SetSize(size);
    }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override {
        m_drawer.Draw(surface, clip);
    }
    bool HitTest(const Core::C2DPoint& point) const override { return m_drawer.HitTest(point); }
    bool IsTransparent() const override { return m_drawer.IsTransparent(); }

protected:
    template <class... Arguments>
    explicit TDrawerGraphics(const Arguments&... arguments) : m_drawer(arguments...) {}

    Drawer m_drawer;

private:
    Core::TScopedArgListener<const Core::C2DRectangle&> m_invalidationForwarder{
        m_drawer.GetInvalidateEvent(), [this](const Core::C2DRectangle& rectangle) { Invalidate(rectangle); }};
};

/// Shows the image of the drawer's catalog that belongs to the state, which must outlive it.
class CPushableImageWidgetGraphics : public TDrawerGraphics<Graphics::CMultiImageDrawer> {
public:
    explicit CPushableImageWidgetGraphics(const IConstPushableState& state);

private:
    Core::CScopedListener m_stateListener;
};

/// The base of graphs that tell how far their zoomed content reaches beyond them, for a skin's scroll bars.
class CZoomableGraphics : public Graphics::C2DGraphicsBase {
public:
    float GetXExtraPixels() const;
    float GetYExtraPixels() const;
    /// Fires when the size or the zoom of either axis changes.
    Core::IEventProvider& GetExtraPixelsEvent() const { return m_extraPixelsChanged; }

protected:
    /// The axes must be built already, and outlive this object.
    CZoomableGraphics(const Controls::IParamViewerConfig& xAxis, const Controls::IParamViewerConfig& yAxis);

private:
    const Controls::IParamViewerConfig& m_xAxis;
    const Controls::IParamViewerConfig& m_yAxis;
    mutable Core::CEventProvider m_extraPixelsChanged;
    Core::CScopedListener m_xZoomListener;
    Core::CScopedListener m_yZoomListener;
    Core::CScopedListener m_sizeListener;
};

}  // namespace Quarn::DataModel::GUIWidgets
