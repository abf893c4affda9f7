#pragma once

#include "Quarn/Graphics/Graphics2D.h"
#include "Quarn/Graphics/ImageCatalog.h"

namespace Quarn::DataModel::GUIWidgets {

/// A straight track, taken from a selected image up to a position and from a plain one beyond it. The travel runs from
/// left to right or, as at first, from bottom to top. [GUI thread]
class CMultiBitmapLinearDrawer : public Graphics::C2DGraphicsBase {
public:
    /// Each of the two catalogs gets that many entries.
    explicit CMultiBitmapLinearDrawer(int imagesCount) : m_plainImages(imagesCount), m_selectedImages(imagesCount) {}

    Graphics::CImageCatalog& GetPlainImages() { return m_plainImages; }
    Graphics::CImageCatalog& GetSelectedImages() { return m_selectedImages; }
    /// Takes the size that holds every image.
    void UpdateSize();

    /// Repaints only when the lit part of the track changes.
    void SetFraction(float fraction);
    float GetFraction() const { return m_fraction; }
    void SetImageIndex(int index) { SetAppearance(m_imageIndex, index); }
    /// Swaps the two images.
    void SetReversed(bool reversed) { SetAppearance(m_reversed, reversed); }
    void SetHorizontal(bool horizontal) { SetAppearance(m_horizontal, horizontal); }
    bool IsHorizontal() const { return m_horizontal; }

    /// The lengths of track outside the travel, at position 0 and at position 1.
    void SetMarginBefore(int pixels) { SetAppearance(m_marginBefore, pixels); }
    void SetMarginAfter(int pixels) { SetAppearance(m_marginAfter, pixels); }
    /// The same margins as they lie on the screen: at the left or top, and at the right or bottom.
    int GetLeadingMargin() const { return m_horizontal ? m_marginBefore : m_marginAfter; }
    int GetTrailingMargin() const { return m_horizontal ? m_marginAfter : m_marginBefore; }
    /// The length of the travel, which is negative when the margins overlap.
    int GetInnerLength() const;

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) override;
    /// Chooses between the two masks as if there were no margins and no reversal.
    bool HitTest(const Core::C2DPoint& point) const override;
    bool IsTransparent() const override;

private:
    /// What a fraction decides of the picture: how many pixels of the travel are lit, and whether each margin is.
    struct CLighting {
        int litLength;
        bool marginBeforeLit;
        bool marginAfterLit;

        bool operator==(const CLighting&) const = default;
    };

    int GetLength() const { return m_horizontal ? GetSize().width : GetSize().height; }
    CLighting GetLighting(float fraction) const;
    /// `from` and `to` are distances from the track's end at position 0.
    void DrawBand(Graphics::IDrawSurface& surface, const Core::C2DRectangle& area, std::int64_t from, std::int64_t to,
                  bool selected) const;
    bool IsCoveredBy(const Graphics::CImageCatalog& images) const;

    Graphics::CImageCatalog m_plainImages;
    Graphics::CImageCatalog m_selectedImages;
    float m_fraction = 0;
    int m_imageIndex = 0;
    bool m_reversed = false;
    bool m_horizontal = false;
    int m_marginBefore = 0;
    int m_marginAfter = 0;
};

}  // namespace Quarn::DataModel::GUIWidgets
