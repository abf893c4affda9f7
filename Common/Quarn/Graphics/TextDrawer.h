#pragma once

#include <memory>

#include "Quarn/Core/ScopedListener.h"
#include "Quarn/Core/Value.h"
#include "Quarn/Graphics/Font.h"
#include "Quarn/Graphics/Graphics2D.h"

namespace Quarn::Graphics {

/// Shows the current text of a source, which must outlive it. It starts as one centred line in the default font, black
/// on opaque black, with a size that follows the text.
class CTextDrawer : public C2DGraphicsBase {
public:
    explicit CTextDrawer(const Core::TIConstValue<const char*>& source);

    void SetColor(const CRGBColor& color) { SetAppearance(m_color, color); }
    CRGBColor GetColor() const { return m_color; }
    void SetBackgroundColor(const CRGBColor& color) { SetAppearance(m_backgroundColor, color); }
    CRGBColor GetBackgroundColor() const { return m_backgroundColor; }
    void SetTransparent(bool transparent) { SetAppearance(m_transparent, transparent); }

    /// Keeps a clone.
    void SetFont(const IFont& font);
    const IFont& GetFont() const { return *m_font; }
    void SetTextFormat(const CTextFormat& format);
    CTextFormat GetTextFormat() const { return m_format; }

    /// Chooses the dimensions that follow the text. A fixed width is where the text wraps, if its format lets it.
    void SetAutoSize(bool width, bool height);
    void EnableAutoSize() { SetAutoSize(true, true); }
    /// Fits the automatic dimensions to the text. Every change of text, font or format does so by itself.
    void AutoSize();
    /// The size that the text takes when wrapped at `width`; 0 is no limit.
    C2DSize MeasureForWidth(int width) const;

    void Draw(IDrawSurface& surface, const ISimple2DRegion* clip) override;
    bool HitTest(const C2DPoint&) const override { return true; }
    bool IsTransparent() const override { return m_transparent; }

private:
    void OnTextChanged();

    const Core::TIConstValue<const char*>& m_source;
    std::unique_ptr<IFont> m_font;
    CTextFormat m_format{
        .singleLine = true, .vAlign = Core::Align::EVAlign::Center, .hAlign = Core::Align::EHAlign::Center};
    CRGBColor m_color = kBlack;
    CRGBColor m_backgroundColor = kBlack;
    bool m_transparent = false;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    Core::CScopedListener m_textListener;
};

}  // namespace Quarn::Graphics
