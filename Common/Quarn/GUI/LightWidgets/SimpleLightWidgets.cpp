#include "Quarn/GUI/LightWidgets/SimpleLightWidgets.h"

#include "Quarn/System/Win32.h"

namespace Quarn::GUI::LightWidgets {

CGraphicsLightWidget::CGraphicsLightWidget(std::unique_ptr<Graphics::I2DGraphics> graphics)
    : m_graphics(std::move(graphics)) {
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget() { DisconnectGraphics(); }

CTextLightWidget::CTextLightWidget(bool transparent) {
    m_drawer.SetTransparent(transparent);
    m_drawer.SetBackgroundColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    m_drawer.SetColor(Graphics::CRGBColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() { DisconnectGraphics(); }

CBitmapLightWidget::CBitmapLightWidget() { ConnectGraphics(); }

CBitmapLightWidget::~CBitmapLightWidget() { DisconnectGraphics(); }

}  // namespace Quarn::GUI::LightWidgets
