#pragma once

#include <memory>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/Graphics/KeptPixels.h"

namespace Quarn::Graphics {
class CDIBBitmap;
}

namespace Quarn::GUI {

/// Paints a native widget into a surface, with its opacity, by asking its window to print itself. A translucent widget
/// larger than what the allowance of its window has left (`Graphics::CPixelAllowance`) is printed and
/// blended a band at a time, and nothing is kept. [GUI thread]
class CWidgetDrawer final : public Graphics::I2DDrawer {
public:
    explicit CWidgetDrawer(IWidget& widget, bool includeChildren = false);
    ~CWidgetDrawer() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const C2DPoint& point) const override;

private:
    void Print(Graphics::IDrawSurface& surface) const;
    void DrawInBands(Graphics::IDrawSurface& surface, const C2DRectangle& part, std::uint8_t alpha) const;

    IWidget& m_widget;
    bool m_includeChildren;
    std::unique_ptr<Graphics::CDIBBitmap> m_blendSource;  // only while the widget is not opaque
    Graphics::CKeptPixels m_keptPixels;                   // of m_blendSource
    Core::CScopedListener m_opacityListener;
};

}  // namespace Quarn::GUI
