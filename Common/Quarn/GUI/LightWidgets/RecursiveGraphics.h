#pragma once

#include <cstdint>
#include <memory>

#include "Quarn/GUI/Types.h"
#include "Quarn/Graphics/Graphics2D.h"
#include "Quarn/Graphics/KeptPixels.h"

namespace Quarn::GUI {

class CLightWidget;
class ILightWidget;

/// Whether the widget covers all of its place with opaque pixels, so that a paint draws nothing of what lies wholly
/// under it: only the pictures known to do so count, a colour, and an opaque image that is tiled, stretched or at
/// least as large as its widget.
bool HidesWhatLiesUnder(const ILightWidget& widget);

/// What a paint of a widget's children leaves out: met from the top child down, the largest opaque one seen so far
/// (`HidesWhatLiesUnder`) hides those that lie wholly under it, and the widget's own drawing where it covers all that
/// is painted. A stack of backgrounds so costs one of them, and a page over others none of theirs. The paint and the
/// measure of what the first one costs (`SkinEngine::MeasurePaintCost`) both decide so.
class CPaintCover {
public:
    /// Whether the child, of which `seen` is painted, lies wholly under the children met before it; if not, and it is
    /// visible and hides what lies under it, it covers those below it where it covers more than the cover so far.
    bool IsHidden(const ILightWidget& child, const C2DRectangle& seen);
    /// Whether the children met so far cover all of `painted`, so that the parent's own drawing is left out.
    bool Covers(const C2DRectangle& painted) const;

private:
    C2DRectangle m_cover;
    std::int64_t m_area = 0;
};

/// Draws a light widget with its children, through an offscreen when the widget is buffered or not fully opaque.
class CRecursiveGraphics : public Graphics::I2DGraphics {
public:
    explicit CRecursiveGraphics(CLightWidget& owner);
    ~CRecursiveGraphics() override;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    /// Whether the widget or any descendant is hit, visible or not.
    bool HitTest(const C2DPoint& point) const override;
    bool IsTransparent() const override;
    Core::TIArgEventProvider<const C2DRectangle&>& GetInvalidateEvent() const override;
    C2DSize GetSize() const override;
    void SetSize(const C2DSize& size) override;
    Core::IEventProvider& GetSizeChangedEvent() const override;

    void SetBuffered(bool buffered);
    bool IsBuffered() const { return m_buffered; }
    /// The buffered picture is out of date.
    void SetDirty() { m_dirty = true; }

    /// The offscreen holds the whole widget up to this many pixels, four times a full-HD window, and while the
    /// allowance of its window has room for it (`Graphics::CPixelAllowance`). Otherwise, or when the system cannot
    /// make the whole one, the widget is drawn through an offscreen of only the part that is painted, and is not
    /// buffered; past the allowance, that part is not kept either.
    static constexpr std::int64_t kMaxWholePixels = std::int64_t{1} << 23;
    /// The offscreen kept between paints: the whole widget, or the part last painted.
    C2DSize GetKeptSize() const;

private:
    void DrawTree(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region);
    /// Null when there is no offscreen. Unless the widget is buffered, only `part` is brought up to date.
    Graphics::IDrawSurface* UpdateOffscreen(const C2DRectangle& part);
    /// Draws the part alone, at the offscreen's origin. Null when there is no offscreen.
    Graphics::IDrawSurface* UpdatePartOffscreen(const C2DRectangle& part);
    void DropOffscreen();

    CLightWidget& m_owner;
    std::unique_ptr<Graphics::IBitmap> m_offscreen;
    // Kept with the offscreen, because making a surface for each paint costs the system more than many a widget's
    // drawing; the offscreen is selected in it, so it is also what the offscreen is copied from. [the thread of the
    // host's window] Its key is the offscreen: it goes stale, and is made anew, when the offscreen is replaced for
    // another size, and goes with it when the widget stops being buffered. Each paint draws on it inside one saved
    // state, which gives the next paint the surface as it was made.
    std::unique_ptr<Graphics::IDrawSurface> m_offscreenSurface;
    Graphics::CKeptPixels m_keptPixels;  // of m_offscreen
    bool m_buffered = false;
    bool m_dirty = true;
};

}  // namespace Quarn::GUI
