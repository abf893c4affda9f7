#include "Quarn/DataModel/GUIWidgets/Pads/MouseCoordinates.h"

#include "Quarn/DataModel/GUIWidgets/Rounding.h"

namespace Quarn::DataModel::GUIWidgets {

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event) {
    if (!event.IsAnyButtonDown()) WritePointer(event.GetPosition());
}

void CMouseCoordinatesMouseControl::WritePointer(const Core::C2DPoint& point) const {
    const Core::C2DSize size = m_widget.GetSize();
    if (!Core::C2DRectangle(size).Contains(point)) return;

    const Core::C2DPoint last{size.width - 1, size.height - 1};
    const CEditPermit permit(m_widget);
    if (permit && last.x > 0) m_x.SetNormalizedValue(IndexToPosition(point.x, last.x));
    if (permit && last.y > 0) m_y.SetNormalizedValue(IndexToPosition(last.y - point.y, last.y));
}

}  // namespace Quarn::DataModel::GUIWidgets
