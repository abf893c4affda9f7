#pragma once

#include <array>

#include "Quarn/GUI/LightWidgets/LightWidget.h"
#include "Quarn/Graphics/ImageDrawers.h"

namespace Quarn::DataModel::GUIWidgets {

/// A frame of any size from nine images: the corners as they are, the edges and the centre tiled over the rest. A
/// missing image takes no room. [GUI thread]
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase {
public:
    /// In the order of painting.
    enum ESlot { kTopLeft, kTopRight, kBottomLeft, kBottomRight, kTop, kLeft, kRight, kBottom, kCenter, kSlotsCount };

    CImageGroupBoxGraphics();

    /// The parts keep their places until the next `SetSize`. `mask`, which may be null, serves the hit test.
    void SetImage(ESlot slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask = nullptr);
    void SetAlphaImage(ESlot slot, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* mask = nullptr);

    void SetSize(const Core::C2DSize& size) override;
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    struct CPart {
        Graphics::CImageGraphics image;
        Core::C2DRectangle place;
    };

    std::array<CPart, kSlotsCount> m_parts;
};

/// Lets the mouse through until told otherwise.
class CGUIImageGroupBox : public GUI::CLightWidget {
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    CImageGroupBoxGraphics& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

private:
    CImageGroupBoxGraphics m_look;
};

}  // namespace Quarn::DataModel::GUIWidgets
