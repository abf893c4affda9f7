#pragma once

#include "Quarn/DataModel/GUIWidgets/Pads/ScratchPad.h"
#include "Quarn/Graphics/ImageCatalog.h"

namespace Quarn::DataModel::GUIWidgets {

/// A thumb whose centre lies at two positions, from left to right and from bottom to top. Only the thumb is drawn and
/// takes the mouse. The state and the viewers must outlive it.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase {
public:
    CImageJoystickGraphics(const IConstPushableState& state, const Controls::IParamViewer& x,
                           const Controls::IParamViewer& y);

    /// One for each pushable state. The normal one gives the thumb its size.
    Graphics::CImageCatalog& GetThumbImages() { return m_thumbImages; }

    /// Between each edge and the travel of the thumb's centre.
    void SetHorizontalMargin(int pixels) { SetMargin(m_horizontalMargin, pixels); }
    void SetVerticalMargin(int pixels) { SetMargin(m_verticalMargin, pixels); }
    int GetHorizontalMargin() const { return m_horizontalMargin; }
    int GetVerticalMargin() const { return m_verticalMargin; }
    Core::IEventProvider& GetMarginsChangedEvent() const { return m_marginsChanged; }
    /// What the margins leave, which is negative where they overlap.
    Core::C2DSize GetTravel() const;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override { return true; }

private:
    void SetMargin(int& margin, int pixels);
    Core::C2DRectangle GetThumbRect() const;
    void MoveThumb();

    const IConstPushableState& m_state;
    const Controls::IParamViewer& m_x;
    const Controls::IParamViewer& m_y;
    Graphics::CImageCatalog m_thumbImages{PushableWidget::kStatesCount};
    int m_horizontalMargin = 0;
    int m_verticalMargin = 0;
    Core::C2DRectangle m_lastThumbRect;
    mutable Core::CEventProvider m_marginsChanged;
    Core::CScopedListener m_xListener{m_x.GetNormalizedValueChangedEvent(), [this] { MoveThumb(); }};
    Core::CScopedListener m_yListener{m_y.GetNormalizedValueChangedEvent(), [this] { MoveThumb(); }};
    Core::CScopedListener m_sizeListener{GetSizeChangedEvent(), [this] { MoveThumb(); }};
    Core::CScopedListener m_stateListener{m_state.GetValueChangedEvent(), [this] { Invalidate(); }};
};

/// A thumb that follows the pointer over a rectangle. Dragging it does not show it pushed.
class CGUIImageParamJoystick : public CBaseThreeAxisWidget {
public:
    CGUIImageParamJoystick(IParam& x, IParam& y, IParam& z) : CBaseThreeAxisWidget(x, y, z) { ConnectGraphics(); }
    ~CGUIImageParamJoystick() override { DisconnectGraphics(); }

    /// Does away with the fine-edit dialog. To stop the wheel and the keys, disable the Z control too.
    void DisableThirdAxis() { GetAxes().DisableDialog(); }

    CPushableWidgetState& GetPushableState() { return m_pushableState; }
    CImageJoystickGraphics& GetLook() { return m_look; }
    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

private:
    void FollowTravel();

    CPushableWidgetState m_pushableState{*this};
    CImageJoystickGraphics m_look{m_pushableState, GetXControl(), GetYControl()};
    Core::CScopedListener m_sizeListener{m_look.GetSizeChangedEvent(), [this] { FollowTravel(); }};
    Core::CScopedListener m_marginsListener{m_look.GetMarginsChangedEvent(), [this] { FollowTravel(); }};
};

}  // namespace Quarn::DataModel::GUIWidgets
