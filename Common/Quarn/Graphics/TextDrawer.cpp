/*
 * Draws a text that belongs to someone else and keeps its own size in step with it. A change of
 * the source, the font or the format goes through OnTextChanged, which invalidates and then
 * remeasures by AutoSize.
 */
#include "Quarn/Graphics/TextDrawer.h"

namespace Quarn::Graphics {

// The listener is the last member, so the font that its callback measures with already exists when
// it is set up.
CTextDrawer::CTextDrawer(const Core::TIConstValue<const char*>& source)
    : m_source(source),
      m_font(GetDefaultFont().Clone()),
      m_textListener(source.GetValueChangedEvent(), [this] { OnTextChanged(); }) {
    AutoSize();
}

void CTextDrawer::SetFont(const IFont& font) {
    m_font = font.Clone();
    OnTextChanged();
}

void CTextDrawer::SetTextFormat(const CTextFormat& format) {
    m_format = format;
    OnTextChanged();
}

void CTextDrawer::SetAutoSize(bool width, bool height) {
    if (width == m_autoWidth && height == m_autoHeight) return;
    m_autoWidth = width;
    m_autoHeight = height;
    AutoSize();
}

void CTextDrawer::AutoSize() {
    if (!m_autoWidth && !m_autoHeight) return;
    const C2DSize current = GetSize();
    // With automatic width the text is measured without a limit. With a fixed width of 200 and
    // automatic height, it is measured at 200 and only the height is taken over.
    const C2DSize measured = MeasureForWidth(m_autoWidth ? 0 : current.width);
    SetSize({m_autoWidth ? measured.width : current.width, m_autoHeight ? measured.height : current.height});
}

C2DSize CTextDrawer::MeasureForWidth(int width) const {
    return MeasureText(m_source.GetValue(), m_format, width, m_font.get());
}

void CTextDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
    const CScopedSurfaceState state(surface);
    surface.SetColor(m_color);
    surface.SetBackgroundMode(m_transparent);
    surface.SetFont(*m_font);
    if (!m_transparent) {
        surface.SetFillColor(m_backgroundColor);
        surface.FillRectangle(GetBounds());
    }
    surface.DrawTextInRect(m_source.GetValue(), GetBounds(), m_format);
}

void CTextDrawer::OnTextChanged() {
    Invalidate();
    AutoSize();
}

}  // namespace Quarn::Graphics
