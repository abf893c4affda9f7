#pragma once

#include "Quarn/Graphics/ImageCatalog.h"
#include "Tests/Support/Canvas.h"

namespace Quarn::Testing {

/// Gives every state an opaque image of one 0xRRGGBB colour.
inline void FillCatalog(Graphics::CImageCatalog& catalog, const Core::C2DSize& size, std::uint32_t color = 0xFFFFFF) {
    const auto image = MakeSolidImage(size, 0xFF000000 | color);
    for (int index = 0; index < catalog.GetCount(); ++index) catalog.SetImage(index, *image);
}

/// Gives a knob or an image button that many frames of 20 x 20.
template <class Widget>
void LoadFilmStrip(Widget& widget, int imagesCount) {
    widget.SetImagesCount(imagesCount);
    FillCatalog(widget.GetLook().GetDrawer().GetCatalog(), {20, 20 * imagesCount});
    widget.GetLook().UpdateSize();
}

/// Gives a slider or a linear meter a blue track that is lit in red, and a green thumb unless its size is empty.
template <class Widget>
void LoadTrack(Widget& widget, const Core::C2DSize& track, const Core::C2DSize& thumb = {}) {
    auto& look = widget.GetLook();
    FillCatalog(look.GetTrack().GetPlainImages(), track, 0x0000FF);
    FillCatalog(look.GetTrack().GetSelectedImages(), track, 0xFF0000);
    if (!thumb.IsEmpty()) FillCatalog(look.GetThumbImages(), thumb, 0x00FF00);
    look.UpdateSize();
}

/// The widget's own picture, as the rows of a canvas.
template <class Widget>
std::vector<std::string> DrawRows(Widget& widget) {
    CCanvas canvas(widget.GetSize().width, widget.GetSize().height);
    widget.GetGraphics().Draw(canvas.GetSurface(), nullptr);
    return canvas.GetRows();
}

}  // namespace Quarn::Testing
