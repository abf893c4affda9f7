#pragma once

#include <memory>

#include "Quarn/DataModel/CaptureText.h"
#include "Quarn/GUI/LightWidgets/LightWidget.h"
#include "Quarn/Graphics/ImageDrawers.h"
#include "Quarn/Graphics/TextDrawer.h"

// Light widgets that only show something.

namespace Quarn::GUI::LightWidgets {

class CGraphicsLightWidget : public CLightWidget {
public:
    explicit CGraphicsLightWidget(std::unique_ptr<Graphics::I2DGraphics> graphics);
    ~CGraphicsLightWidget() override;

    Graphics::I2DGraphics& GetGraphics() override { return *m_graphics; }

private:
    std::unique_ptr<Graphics::I2DGraphics> m_graphics;
};

/// A text of its own, empty at first, in the system's colours for windows.
class CTextLightWidget : public CLightWidget {
public:
    explicit CTextLightWidget(bool transparent);
    ~CTextLightWidget() override;

    DataModel::CCaptureText& GetText() { return m_text; }
    Graphics::CTextDrawer& GetDrawer() { return m_drawer; }
    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }

private:
    DataModel::CCaptureText m_text;
    Graphics::CTextDrawer m_drawer{m_text};
};

class CBitmapLightWidget : public CLightWidget {
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    Graphics::CImageGraphics& GetDrawer() { return m_drawer; }
    Graphics::I2DGraphics& GetGraphics() override { return m_drawer; }

private:
    Graphics::CImageGraphics m_drawer;
};

}  // namespace Quarn::GUI::LightWidgets
