/*
 * Measures and writes text through GDI, also when it is turned, and puts it on 32-bit bitmaps with
 * their alpha kept. For the latter, Draw first asks the cache for a stored result; failing that,
 * Write renders the text into two temporary bitmaps and Merge carries the touched pixels over to
 * the target. Boxes above the size limit skip the cache and go through Write in bands. Positions
 * given by callers are logical, while the layer's box, its pieces and the clip are in device
 * coordinates.
 */
#include "Quarn/Graphics/Surfaces/GdiText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "Quarn/Core/Numeric.h"
#include "Quarn/Graphics/BitmapOperations.h"
#include "Quarn/Graphics/FontDescription.h"
#include "Quarn/Graphics/Gdi.h"
#include "Quarn/Graphics/Region.h"
#include "Quarn/Graphics/Surfaces/PixelFormats.h"

namespace Quarn::Graphics {
namespace {

using Core::Align::EHAlign;
using Core::Align::EVAlign;

C2DSize GetLineExtent(HDC dc, const char* text) {
    SIZE extent{};
    // This call measures as if the font were not turned, so the rotation is applied to the result
    // by the callers.
    GetTextExtentPoint32A(dc, text, lstrlenA(text), &extent);
    return {extent.cx, extent.cy};
}

/// The rounded sum of the given shares of a line's width and height.
int Project(const C2DSize& line, double widthShare, double heightShare) {
    return Core::SaturateToInt(line.width * widthShare + line.height * heightShare + 0.5);
}

/// Where a rotated line starts within its bounding box.
C2DPoint GetRotatedTextStart(const C2DSize& line, double angle) {
    // For a line of 100 by 20, a quarter turn gives (0, 100), as the text runs up from the bottom;
    // a half turn gives (100, 20), as it runs back from the far corner.
    const double sine = std::sin(angle);
    const double backwards = std::max(-std::cos(angle), 0.0);
    return {Project(line, backwards, std::max(-sine, 0.0)), Project(line, std::max(sine, 0.0), backwards)};
}

UINT TextFormatToDrawTextFlags(const CTextFormat& format) {
    UINT flags = DT_LEFT | DT_TOP;
    if (format.singleLine) flags |= DT_SINGLELINE;
    if (format.wordBreak) flags |= DT_WORDBREAK;
    if (format.hAlign == EHAlign::Center) flags |= DT_CENTER;
    if (format.hAlign == EHAlign::Right) flags |= DT_RIGHT;
    // DrawText heeds vertical centring and bottom alignment only together with DT_SINGLELINE.
    if (format.vAlign == EVAlign::Center) flags |= DT_VCENTER;
    if (format.vAlign == EVAlign::Bottom) flags |= DT_BOTTOM;
    return flags;
}

/// Text of that coverage over a pixel of that alpha; never below a channel, so that the pixel stays premultiplied.
std::uint8_t GetAlphaUnderText(int alpha, int coverage, const CRGBColor& color) {
    // Coverage 0 keeps the alpha and 255 makes it 255; an alpha of 128 under a coverage of 128
    // gives 48896 / 255, which is 191.
    const auto composed = static_cast<std::uint8_t>((alpha * 255 + coverage * (255 - alpha)) / 255);
    return std::max({composed, color.red, color.green, color.blue});
}

/// A face name without what may follow its end.
std::array<char, LF_FACESIZE> CopyFaceName(const char (&name)[LF_FACESIZE]) {
    std::array<char, LF_FACESIZE> copy{};
    // At most 31 characters are copied and the rest stays zero, so the copy is terminated and
    // equal names give equal arrays.
    std::copy_n(name, strnlen(name, LF_FACESIZE - 1), copy.begin());
    return copy;
}

/// The font selected in the device context and the one that the system chose for it; false if either is unknown.
bool ReadFont(HDC dc, CTextLayerState& state) {
    LOGFONTA font{};
    TEXTMETRICA chosen{};
    // On failure the state may be partly filled, so the caller must drop it.
    if (GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) != sizeof font) return false;
    if (!GetTextMetricsA(dc, &chosen) || GetTextFaceA(dc, LF_FACESIZE, state.chosenFace.data()) == 0) return false;
    state.font = {font.lfHeight,        font.lfWidth,     font.lfEscapement,    font.lfOrientation, font.lfWeight,
                  font.lfItalic,        font.lfUnderline, font.lfStrikeOut,     font.lfCharSet,     font.lfOutPrecision,
                  font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
    state.faceName = CopyFaceName(font.lfFaceName);
    state.chosenMetrics = {
        chosen.tmHeight,          chosen.tmAscent,           chosen.tmDescent,          chosen.tmInternalLeading,
        chosen.tmExternalLeading, chosen.tmAveCharWidth,     chosen.tmMaxCharWidth,     chosen.tmWeight,
        chosen.tmOverhang,        chosen.tmDigitizedAspectX, chosen.tmDigitizedAspectY, chosen.tmFirstChar,
        chosen.tmLastChar,        chosen.tmDefaultChar,      chosen.tmBreakChar,        chosen.tmItalic,
        chosen.tmUnderlined,      chosen.tmStruckOut,        chosen.tmPitchAndFamily,   chosen.tmCharSet};
    return true;
}

/// The pieces of the clip region inside the box; false when there are too many or they cannot be read.
bool ReadClip(HDC dc, const C2DRectangle& box, CTextLayerState& state) {
    CSimple2DRegion clip;
    // The result is 1 for a clip region, 0 for none and negative for an error; having none is a
    // valid state, not a failure.
    const int found = GetClipRgn(dc, clip.GetHandle());
    if (found < 0) return false;
    state.clipped = found == 1;
    if (!state.clipped) return true;

    // Pieces outside the box cannot affect the text, so they should not count towards the limit.
    // The region is in device coordinates, and the box must be too.
    clip.IntersectRect(box);
    // Laid out like RGNDATA with room for a fixed number of rectangles, which saves an allocation
    // for each text.
    struct {
        RGNDATAHEADER header;
        RECT pieces[CTextLayerState::kMaxClipPieces];
    } data{};
    const DWORD size = GetRegionData(clip.GetHandle(), 0, nullptr);
    if (size < sizeof data.header || size > sizeof data) return false;
    if (GetRegionData(clip.GetHandle(), size, reinterpret_cast<RGNDATA*>(&data)) != size) return false;
    if (data.header.nCount > CTextLayerState::kMaxClipPieces) return false;
    state.clipPieces = static_cast<int>(data.header.nCount);
    for (int i = 0; i < state.clipPieces; ++i) state.clip[static_cast<std::size_t>(i)] = FromRECT(data.pieces[i]);
    return true;
}

// Smoothing is set for the whole system and changes the glyphs' pixels without a trace in the
// device context, so it has to be part of the state.
std::array<unsigned, 4> ReadFontSmoothing() {
    std::array<unsigned, 4> settings{};
    const UINT questions[] = {SPI_GETFONTSMOOTHING, SPI_GETFONTSMOOTHINGTYPE, SPI_GETFONTSMOOTHINGCONTRAST,
                              SPI_GETFONTSMOOTHINGORIENTATION};
    for (std::size_t i = 0; i < settings.size(); ++i) {
        // A setting that cannot be read counts as 0.
        UINT value = 0;
        SystemParametersInfoA(questions[i], 0, &value, 0);
        settings[i] = value;
    }
    return settings;
}

}  // namespace

void CLayerText::WriteOn(HDC dc) const {
    if (format) {
        WriteTextInRect(dc, text, place, *format, angle);
    } else {
        WriteTextAt(dc, text, place.GetTopLeft());
    }
}

double GetTextAngle(const IFontDescription& font) { return font.GetEscapement() * (std::numbers::pi / 180.0); }

C2DSize GetRotatedTextExtent(HDC dc, const char* text, double angle) {
    const C2DSize line = GetLineExtent(dc, text);
    const double sine = std::abs(std::sin(angle));
    const double cosine = std::abs(std::cos(angle));
    // A line of 100 by 20 turned by a quarter needs 20 by 100.
    return {Project(line, cosine, sine), Project(line, sine, cosine)};
}

C2DSize GetLaidOutTextExtent(HDC dc, const char* text, const CTextFormat& format, int width, double angle) {
    // Turned text is measured as a single line even if the format breaks words, because
    // WriteTextInRect writes it that way.
    if (format.singleLine || angle != 0.0) return GetRotatedTextExtent(dc, text, angle);
    RECT box{0, 0, width, 0};
    // DT_CALCRECT draws nothing: it breaks the lines at the given width and changes the box to fit
    // them.
    DrawTextA(dc, text, -1, &box, TextFormatToDrawTextFlags(format) | DT_CALCRECT);
    return {box.right, box.bottom};
}

C2DRectangle GetTextAtBox(HDC dc, const char* text, const C2DPoint& position, double angle) {
    const C2DSize line = GetLineExtent(dc, text);
    const C2DPoint margin{line.height, line.height};
    const C2DSize room{2 * line.height, 2 * line.height};
    // With a line of 100 by 20, a quarter turn and the position (50, 200), the line starts (0,
    // 100) inside its bounds, so the box begins at (30, 80) and measures 60 by 140.
    return {position - GetRotatedTextStart(line, angle) - margin, GetRotatedTextExtent(dc, text, angle) + room};
}

void WriteTextAt(HDC dc, const char* text, const C2DPoint& position) {
    TextOutA(dc, position.x, position.y, text, lstrlenA(text));
}

void WriteTextInRect(HDC dc, const char* text, const C2DRectangle& rectangle, const CTextFormat& format, double angle) {
    if (angle != 0.0) {
        // Only the rectangle's corner matters for a turned line; its size and the format have no
        // effect.
        WriteTextAt(dc, text, rectangle.GetTopLeft() + GetRotatedTextStart(GetLineExtent(dc, text), angle));
    } else {
        RECT box = ToRECT(rectangle);
        DrawTextA(dc, text, -1, &box, TextFormatToDrawTextFlags(format));
    }
}

CAlphaTextLayer::CAlphaTextLayer(IDrawSurface& target, const C2DRectangle& box)
    : m_target(target), m_position(box.GetTopLeft()), m_deviceBox(box.MovedBy(target.GetOrigin())) {
    const C2DSize bitmap = target.GetConstBitmap()->GetSize();
    // The target must have a bitmap. In one 200 wide, a box 100 wide at device x 150 is cut to 50.
    // The left and top edges are never moved, because the text is placed from that corner.
    const C2DPoint room = C2DPoint{bitmap.width, bitmap.height} - m_deviceBox.GetTopLeft();
    m_deviceBox.width = std::min(m_deviceBox.width, room.x);
    m_deviceBox.height = std::min(m_deviceBox.height, room.y);
}

C2DRectangle CAlphaTextLayer::GetVisibleBox() const {
    return IntersectRectangles(m_deviceBox, C2DRectangle(m_target.GetConstBitmap()->GetSize()));
}

std::optional<CTextLayerState> CAlphaTextLayer::ReadState(const CLayerText& text) const {
    if (!CTextLayerCache::Admits(text.text, GetVisibleBox())) return std::nullopt;
    const HDC dc = m_target.GetDC();
    // The layer takes logical coordinates to be device coordinates moved by the viewport's origin.
    if (GetPlainDeviceOffset(dc) != m_target.GetOrigin()) return std::nullopt;

    CTextLayerState state;
    const IBitmap& bitmap = *m_target.GetConstBitmap();
    state.bitmapSize = bitmap.GetSize();
    state.bitsPerPixel = bitmap.GetBitsPerPixel();
    state.origin = m_target.GetOrigin();
    state.deviceBox = m_deviceBox;
    state.place = text.place;
    state.format = text.format;
    state.angle = text.angle;
    state.textColor = GetTextColor(dc);
    state.backgroundColor = GetBkColor(dc);
    state.backgroundMode = GetBkMode(dc);
    // The layer writes with its own alignment, but a text aligned otherwise must not find this one.
    state.textAlign = GetTextAlign(dc);
    state.smoothing = ReadFontSmoothing();
    // Without a state the text is still drawn, only never restored or stored.
    if (!ReadFont(dc, state) || !ReadClip(dc, m_deviceBox, state)) return std::nullopt;
    return state;
}

void CAlphaTextLayer::Draw(const CLayerText& text) const {
    // GDI may hold back drawing calls, and the pixels are read directly from here on.
    GdiFlush();
    // The product is taken in 64 bits, as 65536 by 65536 would overflow an int. A box of exactly
    // 1024 by 1024 still goes in one piece.
    if (std::int64_t{m_deviceBox.width} * m_deviceBox.height > kMaxLayerPixels) return DrawInBands(text);
    const std::optional<CTextLayerState> state = ReadState(text);
    const CPixelBox target{GetPixels32(m_target.GetConstBitmap()->GetHandle()), m_target.GetConstBitmap()->GetSize(),
                           GetVisibleBox()};
    CTextLayerCache& cache = CTextLayerCache::GetInstance();
    if (state && cache.Restore(text.text, *state, target)) return;

    // The pixels must be copied before Write changes them, since the cache is given both what was
    // there and what the text made of it.
    std::vector<std::uint32_t> before = state ? CTextLayerCache::Copy(target) : std::vector<std::uint32_t>{};
    if (Write(text, m_deviceBox) && state) cache.Store(text.text, *state, std::move(before), target);
}

void CAlphaTextLayer::DrawInBands(const CLayerText& text) const {
    const C2DRectangle visible = GetVisibleBox();
    // Also keeps the division below from meeting a zero width.
    if (visible.IsEmpty()) return;
    // A visible part of 3000 by 1000 gets 349 rows a band, so its bands have 349, 349 and 302
    // rows. At least one row is taken, or the loop would not advance.
    const int rows = static_cast<int>(std::max<std::int64_t>(kMaxLayerPixels / visible.width, 1));
    for (int y = visible.y; y < visible.GetBottom(); y += rows) {
        if (!Write(text, {visible.x, y, visible.width, std::min(rows, visible.GetBottom() - y)})) return;
    }
}

bool CAlphaTextLayer::Write(const CLayerText& text, const C2DRectangle& piece) const {
    const CDIBBitmap colors(32, piece.GetSize());
    const CDIBBitmap coverage(24, piece.GetSize());
    if (!colors.GetHandle() || !coverage.GetHandle()) return false;

    // The text's coordinates stay those of the whole box, whatever part of it the layers hold.
    const C2DPoint shift = piece.GetTopLeft() - m_deviceBox.GetTopLeft();
    const auto moveToPiece = [&](HDC layer) {
        // For a band that starts 349 rows below the box's top, the origin moves up by 349, so that
        // the text's row 349 lands on the layer's row 0.
        if (shift != C2DPoint{}) SetViewportOrgEx(layer, -shift.x, -shift.y, nullptr);
    };
    const HDC target = m_target.GetDC();
    const CMemoryDC colorLayer(target, colors.GetHandle());
    CopyClipRegion(colorLayer.Get(), piece);
    // The copy has to come before moveToPiece, because its destination (0, 0) is subject to the
    // viewport origin. The source is read in the target's logical coordinates.
    BitBlt(colorLayer.Get(), 0, 0, piece.width, piece.height, target, m_position.x + shift.x, m_position.y + shift.y,
           SRCCOPY);
    // Sets a mark that the text will erase: GDI zeroes the alpha where it writes, so a pixel that
    // is still opaque afterwards was not touched.
    MakeOpaque(colors.GetHandle());
    CopyTextStyle(colorLayer.Get(), CRGBColor::FromColorRef(GetTextColor(target)),
                  CRGBColor::FromColorRef(GetBkColor(target)));
    moveToPiece(colorLayer.Get());
    text.WriteOn(colorLayer.Get());

    // An opaque background covers its pixels as fully as the glyphs do.
    const CMemoryDC coverageLayer(target, coverage.GetHandle());
    CopyTextStyle(coverageLayer.Get(), kWhite, kWhite);
    moveToPiece(coverageLayer.Get());
    // This layer needs no clip region, as Merge looks at the coverage only where the clipped
    // colour layer was written.
    text.WriteOn(coverageLayer.Get());

    Merge(colors, coverage, piece);
    return true;
}

void CAlphaTextLayer::CopyClipRegion(HDC layer, const C2DRectangle& piece) const {
    CSimple2DRegion clip;
    if (GetClipRgn(m_target.GetDC(), clip.GetHandle()) != 1) return;
    // Moves the region from the bitmap's pixels to the layer's: for a piece at (30, 80), pixel
    // (35, 90) becomes (5, 10).
    clip.Offset(-piece.GetTopLeft());
    // GDI selects a copy, so the local region may go at the end of the method.
    SelectClipRgn(layer, clip.GetHandle());
}

void CAlphaTextLayer::CopyTextStyle(HDC layer, const CRGBColor& color, const CRGBColor& background) const {
    SetTextColor(layer, color.ToColorRef());
    SetBkColor(layer, background.ToColorRef());
    // The font is borrowed from the target's context and must not be deleted through the layer.
    SelectObject(layer, GetCurrentObject(m_target.GetDC(), OBJ_FONT));
    SetBkMode(layer, GetBkMode(m_target.GetDC()));
}

void CAlphaTextLayer::Merge(const IBitmap& colors, const IBitmap& coverage, const C2DRectangle& piece) const {
    using Format = CDIB32BGRIterator;
    const TDIBPixels<Format> target(ReadBitmapHeader(m_target.GetConstBitmap()->GetHandle()));
    const TDIBPixels<Format> colorPixels(ReadBitmapHeader(colors.GetHandle()));
    const TDIBPixels<CDIB24BGRIterator> coveragePixels(ReadBitmapHeader(coverage.GetHandle()));

    // A box may begin above or left of the bitmap, where there are no pixels to write; the right
    // and bottom edges were already cut in the constructor.
    for (int y = std::max(piece.y, 0); y < piece.GetBottom(); ++y) {
        for (int x = std::max(piece.x, 0); x < piece.GetRight(); ++x) {
            const C2DPoint inLayer{x - piece.x, y - piece.y};
            const std::uint32_t written = colorPixels.Read(inLayer.x, inLayer.y);
            if (Format::GetAlpha(written) == kOpaque) continue;

            const CRGBColor color = Format::ToColor(written);
            // Subpixel smoothing can cover the three channels differently, but a pixel has one
            // alpha, so they are reduced to one value.
            const int covered = CDIB24BGRIterator::ToColor(coveragePixels.Read(inLayer.x, inLayer.y)).GetLuminance();
            const std::uint8_t alpha = GetAlphaUnderText(Format::GetAlpha(target.Read(x, y)), covered, color);
            // The colour already contains the background that the text was blended over, so it
            // replaces the pixel instead of being blended again.
            target.Write(x, y, Format::FromColor(color, alpha));
        }
    }
}

}  // namespace Quarn::Graphics
