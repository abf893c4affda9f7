/*
 * Places a thumb image by two parameters, inside margins that its centre does not cross. The
 * thumb's rectangle is computed anew from the viewers, the margins and the image whenever it is
 * needed. The last one is kept so that a move can also repaint the place that the thumb leaves.
 */
#include "Quarn/DataModel/GUIWidgets/Pads/Joystick.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {

using Core::C2DPoint;
using Core::C2DRectangle;
using Core::C2DSize;

CImageJoystickGraphics::CImageJoystickGraphics(const IConstPushableState& state, const Controls::IParamViewer& x,
                                               const Controls::IParamViewer& y)
    : m_state(state), m_x(x), m_y(y) {}

void CImageJoystickGraphics::SetMargin(int& margin, int pixels) {
    if (std::exchange(margin, pixels) == pixels) return;
    m_lastThumbRect = GetThumbRect();
    m_marginsChanged.Notify();
    Invalidate();
}

C2DSize CImageJoystickGraphics::GetTravel() const {
    // The product is formed in 64 bits so that a large margin cannot overflow. The result is
    // negative when the margins overlap, and GetThumbRect then treats it as 0.
    return {Core::ToCoordinate(GetSize().width - std::int64_t{2} * m_horizontalMargin),
            Core::ToCoordinate(GetSize().height - std::int64_t{2} * m_verticalMargin)};
}

C2DRectangle CImageJoystickGraphics::GetThumbRect() const {
    const C2DSize travel = GetTravel();
    // The vertical axis is turned round because screen coordinates grow downwards. In a width of
    // 100 with margins of 10, the travel is 80 and the centre lies between 10 and 90.
    const C2DPoint onTravel{PositionToIndex(m_x.GetNormalizedValue(), std::max(travel.width, 0)),
                            PositionToIndex(1 - m_y.GetNormalizedValue(), std::max(travel.height, 0))};
    const C2DPoint center = onTravel + C2DPoint{m_horizontalMargin, m_verticalMargin};
    // The normal image sets the size for every state, so a change of state does not shift the
    // thumb.
    const C2DSize thumb = m_thumbImages.GetImageSize(PushableWidget::kNormal);
    return {center - C2DPoint{thumb.width / 2, thumb.height / 2}, thumb};
}

void CImageJoystickGraphics::MoveThumb() {
    const C2DRectangle previous = std::exchange(m_lastThumbRect, GetThumbRect());
    if (previous == m_lastThumbRect) return;
    Invalidate(previous);
    Invalidate(m_lastThumbRect);
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* clip) {
    m_lastThumbRect = GetThumbRect();  // filling the catalog changes it without notice
    const C2DRectangle part = clip ? IntersectRectangles(m_lastThumbRect, clip->GetBoundingRect()) : m_lastThumbRect;
    if (part.IsEmpty()) return;
    // The same part is given twice, first relative to the image and then to the surface.
    m_thumbImages.Draw(m_state.GetValue(), surface, part.MovedBy(-m_lastThumbRect.GetTopLeft()), part.GetTopLeft());
}

bool CImageJoystickGraphics::HitTest(const C2DPoint& point) const {
    const C2DRectangle thumb = GetThumbRect();
    return !thumb.IsEmpty() && m_thumbImages.HitTest(m_state.GetValue(), point, thumb.GetTopLeft());
}

void CGUIImageParamJoystick::FollowTravel() {
    const C2DSize travel = m_look.GetTravel();
    GetAxes().SetPixelRange(CInputAxes::kX, static_cast<float>(travel.width));
    GetAxes().SetPixelRange(CInputAxes::kY, static_cast<float>(travel.height));
}

}  // namespace Quarn::DataModel::GUIWidgets
