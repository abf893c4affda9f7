#pragma once

#include <cstdint>
#include <memory>

#include "Quarn/GUI/WidgetInterfaces.h"
#include "Quarn/Graphics/Bitmap.h"
#include "Quarn/Graphics/KeptPixels.h"
#include "Quarn/Graphics/Offscreen.h"

namespace Quarn::GUI {

/// Answers WM_PAINT for a widget: paints what shows through it, then the widget. With an offscreen only the stale parts
/// are rendered, and the rest is copied. A widget larger than what the allowance of its window has left
/// (`Graphics::CPixelAllowance`) keeps no offscreen: what is painted is rendered a band of `kBandPixels` at a time. So
/// is a widget whose offscreen the system cannot make, and without a band either it is rendered straight onto the
/// screen. A widget that the system leaves unpainted, or that gets no band, says so once in the system's debug log.
/// [the window's thread]
class CWidgetPainter {
public:
    explicit CWidgetPainter(IWidget& widget) : m_widget(widget) {}

    void SetOffscreenType(EOffscreenType type);
    void MarkStale(const C2DRectangle& rectangle);
    void MarkAllStale() { m_allStale = true; }

    /// Paints and validates the window's update region.
    void Paint();
    /// Writes `kShortageReport` to the system's debug log, the first time only.
    void ReportShortage();

    /// 4 MiB at 32 bits a pixel: a few hundred rows of a wide window.
    static constexpr std::int64_t kBandPixels = std::int64_t{1} << 20;
    static constexpr const char* kShortageReport =
        "The system is short of memory or of GDI objects: a window is painted without its offscreen, or not at all.\n";

private:
    /// False when the system could not give the widget a band, so that it was rendered straight onto the screen.
    bool PaintThroughOffscreen(Graphics::IDrawSurface& screen, const Graphics::CSimple2DRegion& update);
    bool PaintInBands(Graphics::IDrawSurface& screen, const Graphics::CSimple2DRegion& update);
    void DropOffscreens();
    /// Null when the client area is empty.
    Graphics::IDrawSurface* OpenOffscreen(const Graphics::IDrawSurface& screen);

    IWidget& m_widget;
    EOffscreenType m_type = EOffscreenType::None;
    std::unique_ptr<Graphics::CDIBBitmap> m_bitmap;
    std::unique_ptr<Graphics::CDDBOffscreen> m_deviceOffscreen;
    // A surface on whichever of the two is in use, kept because making one for each paint costs the system more than
    // many a widget's drawing. [the window's thread] Its key is that offscreen: it goes stale, and is made anew, when
    // the offscreen is replaced for another client size or type. Each paint gives the surface back its clip and, unless
    // the toolkit's own drawer draws, its whole saved state, which gives the next paint the surface as it was made. It
    // dies before the offscreens.
    std::unique_ptr<Graphics::IDrawSurface> m_offscreenSurface;
    Graphics::CKeptPixels m_keptPixels;  // of whichever offscreen is in use
    Graphics::CSimple2DRegion m_stale;
    bool m_allStale = true;
    bool m_hasReportedShortage = false;
};

/// Draws into somebody else's device context, as far as its clip region lets it. False when the system could give it
/// no surface or region for that.
bool DrawIntoDeviceContext(Graphics::I2DDrawer& drawer, HDC dc);

}  // namespace Quarn::GUI
