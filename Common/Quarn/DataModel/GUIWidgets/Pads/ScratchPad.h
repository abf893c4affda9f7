#pragma once

#include "Quarn/Core/Numeric.h"
#include "Quarn/DataModel/GUIWidgets/Input/KeyboardControls.h"
#include "Quarn/DataModel/GUIWidgets/Input/MouseControls.h"
#include "Quarn/Graphics/EmptyGraphics.h"

namespace Quarn::DataModel::GUIWidgets {

/// A widget that moves X and Y with drags and arrows, and Z with the wheel, "+" and "-". It takes the focus when the
/// mouse enters it. The parameters must outlive it. [GUI thread]
class CBaseThreeAxisWidget : public GUI::CLightWidget {
public:
    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }
    Controls::CParamControl& GetZControl() { return m_z; }

    GUI::IMouseTarget& GetMouseHandler() final { return m_mouse; }
    GUI::IKeyboardTarget& GetKeyboardHandler() final { return m_keyboard; }

protected:
    CBaseThreeAxisWidget(IParam& x, IParam& y, IParam& z) : m_x(x), m_y(y), m_z(z) { SetAutoFocus(true); }

    CInputAxes& GetAxes() { return m_axes; }
    const CInputAxes& GetAxes() const { return m_axes; }

private:
    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    CInputAxes m_axes{m_x, m_y, m_z};
    CScratchPadMouseControl m_mouse{*this, m_axes};
    CScratchPadKeyboardControl m_keyboard{*this, m_axes};
};

/// An invisible area for three parameters.
class CParamScratchPad : public CBaseThreeAxisWidget {
public:
    CParamScratchPad(IParam& x, IParam& y, IParam& z) : CBaseThreeAxisWidget(x, y, z) { ConnectGraphics(); }
    ~CParamScratchPad() override { DisconnectGraphics(); }

    /// The length of a drag across the whole range, and the number of steps of a continuous parameter; 40 at first.
    void SetPixelRangeX(int pixels) { SetPixelRange(CInputAxes::kX, pixels); }
    void SetPixelRangeY(int pixels) { SetPixelRange(CInputAxes::kY, pixels); }
    void SetPixelRangeZ(int pixels) { SetPixelRange(CInputAxes::kZ, pixels); }
    int GetPixelRangeX() const { return GetPixelRange(CInputAxes::kX); }
    int GetPixelRangeY() const { return GetPixelRange(CInputAxes::kY); }
    int GetPixelRangeZ() const { return GetPixelRange(CInputAxes::kZ); }
    /// The wheel and the keys go on moving Z.
    void DisableZDialog() { GetAxes().DisableDialog(); }

    Graphics::I2DGraphics& GetGraphics() final { return m_look; }

private:
    void SetPixelRange(CInputAxes::EAxis axis, int pixels) {
        GetAxes().SetPixelRange(axis, static_cast<float>(pixels));
    }
    int GetPixelRange(CInputAxes::EAxis axis) const {
        return Core::SaturateToInt(GetAxes().GetPixelRange(axis) + 0.5f);
    }

    Graphics::C2DEmptyGraphics m_look;
};

}  // namespace Quarn::DataModel::GUIWidgets
