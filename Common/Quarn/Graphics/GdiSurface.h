#pragma once

#include <memory>
#include <vector>

#include "Quarn/Graphics/DrawSurface.h"
#include "Quarn/Graphics/FontDescription.h"
#include "Quarn/Graphics/GdiObject.h"
#include "Quarn/Graphics/Surfaces/LinePattern.h"
#include "Quarn/Graphics/Surfaces/Pen.h"
#include "Quarn/System/Win32.h"

namespace Quarn::Graphics {

/// Draws everything through GDI, and is the base of all other surfaces.
class CDrawSurface : public IAdaptedDrawSurface {
public:
    /// Owns the device context from now on. It may be null.
    explicit CDrawSurface(HDC dc) { Attach(dc); }
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;
    ~CDrawSurface() override { Attach(nullptr); }

    HDC Detach() override;
    HDC GetDC() const override { return m_dc; }

    void SetColor(const CRGBColor& color) override;
    void SetLineStyle(ELineStyle style) override;
    void DrawAntiAliasedLine(const C2DFloatPoint& from, const C2DFloatPoint& to) override;
    void DrawLine(const C2DPoint& from, const C2DPoint& to) override;
    void DrawAntiAliasedPolyline(std::span<const C2DFloatPoint> points) override;
    void DrawPolyline(std::span<const C2DPoint> points) override;
    void DrawAntiAliasedPoint(const C2DFloatPoint& point) override { DrawAntiAliasedPoints({&point, 1}); }
    void DrawPoint(const C2DPoint& point) override { DrawPoints({&point, 1}); }
    void DrawAntiAliasedPoints(std::span<const C2DFloatPoint> points) override;
    void DrawPoints(std::span<const C2DPoint> points) override;
    void DrawAntiAliasedSegments(std::span<const C2DFloatPoint> ends) override;
    void DrawSegments(std::span<const C2DPoint> ends) override;
    void DrawRectangle(const C2DRectangle& rectangle) override;
    void SetFillColor(const CRGBColor& color) override;
    void FillRectangle(const C2DRectangle& rectangle) override;

    void DrawImage(const IImage& image, const C2DPoint& source, const C2DPoint& destination,
                   const C2DSize& size) override;
    void DrawImageAlpha(const IImage& image, const C2DPoint& source, const C2DPoint& destination, const C2DSize& size,
                        std::uint8_t opacity) override;
    void StretchImage(const IImage& image, const C2DRectangle& source, const C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                    const C2DSize& size) override;
    void DrawBitmapAlpha(const IBitmap& bitmap, const C2DPoint& source, const C2DPoint& destination,
                         const C2DSize& size, std::uint8_t opacity) override;
    void StretchBitmap(const IBitmap& bitmap, const C2DRectangle& source, const C2DRectangle& destination) override;
    void DrawWholeImage(const IImage& image, const C2DPoint& destination) override;
    void DrawWholeImageAlpha(const IImage& image, const C2DPoint& destination, std::uint8_t opacity) override;
    void StretchWholeImage(const IImage& image, const C2DRectangle& destination) override;
    void CopySurface(const IDrawSurface& surface, const C2DPoint& source, const C2DPoint& destination,
                     const C2DSize& size) override;

    void DrawTextAt(const char* text, const C2DPoint& position) override;
    void DrawTextInRect(const char* text, const C2DRectangle& rectangle, const CTextFormat& format) override;
    void SetFont(const IFont& font) override;
    void SetBackgroundMode(bool transparent) override;
    C2DSize GetTextSize(const char* text) const override;
    C2DSize MeasureTextInRect(const char* text, const CTextFormat& format, int width) const override;

    void OffsetOrigin(const C2DPoint& offset) override;
    C2DPoint GetOrigin() const override;
    C2DRectangle GetClipRect() const override;
    void IntersectClipRect(const C2DRectangle& rectangle) override;
    void SaveState() override;
    void RestoreState() override;

    IBitmap* GetBitmap() override { return const_cast<IBitmap*>(GetConstBitmap()); }
    const IBitmap* GetConstBitmap() const override { return nullptr; }

    /// How many memory contexts the surfaces of this process have made to blit pictures from. [any thread]
    static int CountSourceContexts();

protected:
    /// The colour of lines and points.
    CRGBColor GetPenColor() const { return m_pen ? m_pen->GetColor() : kBlack; }
    /// The pattern of lines, and what fills its gaps.
    CLineLook GetLineLook() const;
    /// What `FillRectangle` fills with; null before the first `SetFillColor`.
    HBRUSH GetFillBrush() const { return m_fillBrush.Get(); }

private:
    /// Gives back the current device context and takes over another.
    void Attach(HDC dc);
    CPen& GetPen();
    /// The font selected in the device context, read afresh for every text that is drawn or measured; its escapement
    /// turns the text.
    const CFontDescription& RefreshFontDescription() const;
    bool HasAlphaChannel() const;
    void Stretch(HBITMAP bitmap, const C2DRectangle& from, const C2DRectangle& to);
    /// The memory context that a picture is selected into for a blit from it, compatible with the surface's own; null
    /// when the system cannot make one.
    HDC GetSourceDC();
    /// GDI leaves an alpha of 0 where it covers a 32-bit bitmap. Blended later, those colours would be added to the
    /// background instead of hiding it.
    void RestoreOpacity(const C2DRectangle& area);

    /// What a restore brings back beside the device context's own state and the pen.
    struct CSavedState {
        int dcState;
        TSharedGdiObject<HBRUSH> fillBrush;
    };

    HDC m_dc = nullptr;
    mutable CFontDescription m_fontDescription;
    HWND m_window = nullptr;  // null for a memory device context
    // Never selected in the device context, so it may be deleted at any time.
    TSharedGdiObject<HBRUSH> m_fillBrush;
    std::unique_ptr<CPen> m_pen;
    std::vector<CSavedState> m_savedStates;
    struct SDeleteDC {
        void operator()(HDC dc) const { DeleteDC(dc); }
    };
    // Kept from the first blit from a picture until the outermost saved state is restored, which ends a paint, or
    // another context is attached, its key: making one costs the system more than a small blit, 20 us under Wine, half
    // of what drawing a small picture took. So a surface kept between paints holds no more between them than before.
    // [the surface's thread] A picture stays selected in it only for the length of a blit, so that another context may
    // select it in between.
    std::unique_ptr<HDC__, SDeleteDC> m_sourceDC;
};

}  // namespace Quarn::Graphics
