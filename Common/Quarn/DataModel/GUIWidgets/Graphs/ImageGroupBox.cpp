/*
 * Lays out nine image parts as a frame, then paints and hit-tests them from the stored layout.
 * `SetSize` turns the image sizes into one rectangle for each part, and `Draw` and `HitTest` go by
 * those rectangles, shifting into a part's own coordinates before they hand over to its image. The
 * widget at the end owns such a frame and connects it as its graphics for as long as it lives.
 */
#include "Quarn/DataModel/GUIWidgets/Graphs/ImageGroupBox.h"

#include <algorithm>

namespace Quarn::DataModel::GUIWidgets {

using Graphics::ISharedBitmap;
using Graphics::ISharedImage;

CImageGroupBoxGraphics::CImageGroupBoxGraphics() {
    for (const ESlot slot : {kTop, kLeft, kRight, kBottom, kCenter}) {
        m_parts[slot].image.SetDrawMode(Graphics::EImageDrawMode::Tiled);
    }
}

void CImageGroupBoxGraphics::SetImage(ESlot slot, const ISharedImage& image, const ISharedBitmap* mask) {
    m_parts[slot].image.SetImage(image, mask);
    Invalidate();
}

void CImageGroupBoxGraphics::SetAlphaImage(ESlot slot, const ISharedImage& image, const ISharedBitmap* mask) {
    m_parts[slot].image.SetAlphaImage(image, mask);
    Invalidate();
}

void CImageGroupBoxGraphics::SetSize(const Core::C2DSize& size) {
    C2DGraphicsBase::SetSize(size);
    for (CPart& part : m_parts) part.image.UpdateSize();

    const int width = GetSize().width;
    const int height = GetSize().height;
    const auto w = [this](ESlot slot) { return m_parts[slot].image.GetSize().width; };
    const auto h = [this](ESlot slot) { return m_parts[slot].image.GetSize().height; };
    // Clamped, since the two sides may need more than there is: sides of 10 and 15 leave 75 of a
    // width of 100, but 0 of 20, not -5.
    const auto widthBetween = [&](ESlot left, ESlot right) { return std::max(width - w(left) - w(right), 0); };
    const auto heightBetween = [&](ESlot top, ESlot bottom) { return std::max(height - h(top) - h(bottom), 0); };

    m_parts[kTopLeft].place = {0, 0, w(kTopLeft), h(kTopLeft)};
    m_parts[kTopRight].place = {width - w(kTopRight), 0, w(kTopRight), h(kTopRight)};
    m_parts[kBottomLeft].place = {0, height - h(kBottomLeft), w(kBottomLeft), h(kBottomLeft)};
    m_parts[kBottomRight].place = {width - w(kBottomRight), height - h(kBottomRight), w(kBottomRight), h(kBottomRight)};
    m_parts[kTop].place = {w(kTopLeft), 0, widthBetween(kTopLeft, kTopRight), h(kTop)};
    m_parts[kLeft].place = {0, h(kTopLeft), w(kLeft), heightBetween(kTopLeft, kBottomLeft)};
    m_parts[kRight].place = {width - w(kRight), h(kTopRight), w(kRight), heightBetween(kTopRight, kBottomRight)};
    m_parts[kBottom].place = {w(kBottomLeft), height - h(kBottom), widthBetween(kBottomLeft, kBottomRight), h(kBottom)};
    // Bounded by the edges, whereas each edge is bounded by its two corners.
    m_parts[kCenter].place = {w(kLeft), h(kTop), widthBetween(kLeft, kRight), heightBetween(kTop, kBottom)};
}

void CImageGroupBoxGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    for (CPart& part : m_parts) {
        // A fresh region for each part, because the steps below narrow and shift it.
        const auto region = clip ? clip->Clone() : std::make_unique<Graphics::CSimple2DRegion>(GetBounds());
        region->IntersectRect(part.place);
        if (region->IsEmpty()) continue;

        const Core::C2DPoint corner = part.place.GetTopLeft();
        // The region moves against the origin: with a corner at x = 90, pixel 95 of the graph
        // becomes pixel 5 of the part.
        region->Offset(-corner);
        surface.OffsetOrigin(corner);
        part.image.Draw(surface, region.get());
        surface.OffsetOrigin(-corner);
    }
}

bool CImageGroupBoxGraphics::HitTest(const Core::C2DPoint& point) const {
    return std::ranges::any_of(m_parts, [&](const CPart& part) {
        return part.place.Contains(point) && part.image.HitTest(point - part.place.GetTopLeft());
    });
}

bool CImageGroupBoxGraphics::IsTransparent() const {
    if (std::ranges::any_of(m_parts, [](const CPart& part) { return part.image.IsTransparent(); })) return true;
    const auto hasPixels = [](const CPart& part) { return !part.image.GetImageSize().IsEmpty(); };
    const auto filled = std::ranges::count_if(m_parts, hasPixels);
    const bool isAllCenter = filled == 1 && hasPixels(m_parts[kCenter]);
    // With eight images and no centre, 8 differs from 9 and the frame counts as transparent. A
    // lone centre does not, as absent edges leave it the whole area.
    return filled != kSlotsCount && !isAllCenter;
}

CGUIImageGroupBox::CGUIImageGroupBox() {
    SetMouseSensitive(false);
    ConnectGraphics();
}

// Runs before `m_look` is destroyed, so the graphics still exist while they are disconnected.
CGUIImageGroupBox::~CGUIImageGroupBox() { DisconnectGraphics(); }

}  // namespace Quarn::DataModel::GUIWidgets
